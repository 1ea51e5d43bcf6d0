# Runs at install time, inside cmake_install.cmake, where CMAKE_INSTALL_PREFIX
# is the prefix given to cmake --install.
set(program "${CMAKE_INSTALL_PREFIX}/${TALVO_INSTALL_DIR}/TalvoClient")
# The entry names the program unquoted: desktop launchers disagree on quoting
# (xdg-open's own fallback takes the quotes as part of the name), so a path
# that would need it is refused rather than written in a form some desktops
# cannot start.
if(program MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    message(FATAL_ERROR "The install prefix must not contain blanks or any of \"'\\><~|&;$*?#()`[]: ${CMAKE_INSTALL_PREFIX}")
endif()
set(TALVO_PROGRAM "${program}")
configure_file("${TALVO_DESKTOP_TEMPLATE}" "${TALVO_DESKTOP_STAGING}" @ONLY)
file(INSTALL DESTINATION "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications"
     TYPE FILE FILES "${TALVO_DESKTOP_STAGING}")

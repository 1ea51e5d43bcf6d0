#include "SystemErrorText.h"

#include <cstring>

namespace updater {

std::string systemErrorText(int code)
{
    // strerror() invents "Unknown error N" for numbers it does not know;
    // strerrordesc_np() tells them apart by returning null.
    const char* text = strerrordesc_np(code);
    return text ? std::string(text) : std::string();
}

} // namespace updater

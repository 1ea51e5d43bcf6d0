/*
 * Opens the library and fills the function pointers that the class's other calls go through
 * without checking. Those calls are therefore valid only after load has returned true, which
 * requires each of the six symbols to be found.
 */
#include "ProxyLibrary.h"

#include <QByteArray>

bool ProxyLibrary::load()
{
    m_library.setFileName(QStringLiteral(TALVO_PROGRAM_DIR "/libproxy.so"));
    if (!m_library.load())
        return false;
    m_getClient = reinterpret_cast<CClient* (*)()>(m_library.resolve("GetClient"));
    m_delClient = reinterpret_cast<void (*)()>(m_library.resolve("DelClient"));
    m_callLog = reinterpret_cast<int (*)(CClient*, char*, int)>(m_library.resolve("ProxyCallLog"));
    m_clearLog = reinterpret_cast<void (*)(CClient*)>(m_library.resolve("ProxyClearCallLog"));
    m_plug = reinterpret_cast<int (*)(CClient*, int, const char*)>(m_library.resolve("ProxyPlugCamera"));
    m_unplug = reinterpret_cast<int (*)(CClient*, int)>(m_library.resolve("ProxyUnplugCamera"));
    return m_getClient && m_delClient && m_callLog && m_clearLog && m_plug && m_unplug;
}

QStringList ProxyLibrary::callLog(CClient* client)
{
    // The first call passes no buffer and only asks for the length. For "a\nb" that is 3, so 4
    // bytes are allocated to leave room for a terminator, and the result is two entries.
    const int size = m_callLog(client, nullptr, 0);
    if (size <= 0)
        return QStringList();
    QByteArray text(size + 1, '\0');
    m_callLog(client, text.data(), text.size());
    return QString::fromUtf8(text.constData(), size).split(QLatin1Char('\n'));
}

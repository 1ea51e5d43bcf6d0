// Language files: any bytes as an ini file in the language folder, loaded
// into the text table. The settings reader caches files by name and reads a
// file again only when its size or modification time changed, so each input
// gets a modification time of its own.
#include "FuzzSupport.h"
#include "gui/LanguageFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir* programDir = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    silenceQtMessages();
    programDir = new QTemporaryDir;
    FUZZ_CHECK(programDir->isValid());
    FUZZ_CHECK(QDir(programDir->path()).mkdir(QStringLiteral("language")));
    lngAppName = QStringLiteral("Talvo");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    static qint64 run = 0;
    const QString fileName = QStringLiteral("language_EN.ini");
    const QString dir = programDir->path() + QLatin1Char('/');
    {
        QFile file(dir + QStringLiteral("language/") + fileName);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size))
                   == static_cast<qint64>(size));
        FUZZ_CHECK(file.setFileTime(QDateTime::fromMSecsSinceEpoch(++run * 1000),
                                    QFileDevice::FileModificationTime));
    }
    loadLanguage(fileName, dir);
    return 0;
}

// Update packages: any bytes as "update.7z", unpacked into a scratch
// folder under limits scaled down from the deployment's defaults. Whatever
// the archive holds, nothing may appear outside that folder (the folders
// around it are checked after each input), no link may appear inside it,
// and what is inside stays within the limits: no more entries, and no more
// bytes (as sizes or as blocks on disk) than allowed.
#include "FuzzSupport.h"
#include "launcher/PackageExtractor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <sys/stat.h>

namespace {

QTemporaryDir* root = nullptr;

const UnpackLimits kLimits{256 * 1024, 64};

// Only these may exist in the folders around the output folder.
bool onlyHolds(const QString& folder, const QStringList& names)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                 | QDir::NoDotAndDotDot);
    entries.sort();
    QStringList expected = names;
    expected.sort();
    return entries == expected;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    silenceQtMessages();
    root = new QTemporaryDir;
    FUZZ_CHECK(root->isValid());
    FUZZ_CHECK(QDir(root->path()).mkpath(QStringLiteral("a/b")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const QString base = root->path() + QStringLiteral("/a/b/");
    const QString archive = base + QStringLiteral("update.7z");
    const QString out = base + QStringLiteral("out");
    {
        QFile file(archive);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size))
                   == static_cast<qint64>(size));
    }
    FUZZ_CHECK(QDir().mkpath(out));
    extract7zArchive(QFile::encodeName(archive).constData(), QFile::encodeName(out).constData(), kLimits);

    FUZZ_CHECK(onlyHolds(root->path(), {QStringLiteral("a")}));
    FUZZ_CHECK(onlyHolds(root->path() + QStringLiteral("/a"), {QStringLiteral("b")}));
    FUZZ_CHECK(onlyHolds(base, {QStringLiteral("update.7z"), QStringLiteral("out")}));
    // Links are refused: a link unpacked now could point a later file
    // outside the folder.
    QDirIterator it(out, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    qint64 entries = 0;
    qint64 bytes = 0;
    qint64 onDisk = 0;
    while (it.hasNext()) {
        const QByteArray path = QFile::encodeName(it.next());
        FUZZ_CHECK(!it.fileInfo().isSymLink());
        struct stat st;
        FUZZ_CHECK(lstat(path.constData(), &st) == 0);
        ++entries;
        if (S_ISREG(st.st_mode)) {
            bytes += st.st_size;
            onDisk += static_cast<qint64>(st.st_blocks) * 512;
        }
    }
    FUZZ_CHECK(entries <= kLimits.maxEntries);
    FUZZ_CHECK(bytes <= kLimits.maxBytes);
    // Blocks are allocated in whole file-system blocks; one spare per file.
    FUZZ_CHECK(onDisk <= kLimits.maxBytes + entries * 64 * 1024);
    // The next input starts from an empty folder.
    FUZZ_CHECK(QDir(out).removeRecursively());
    return 0;
}

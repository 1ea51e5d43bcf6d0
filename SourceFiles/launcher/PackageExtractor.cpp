/*
 * Unpacks a 7z package with libarchive in two passes. The first checks the catalogue and adds up
 * the declared entries and sizes without writing; the second opens the archive afresh and writes
 * entry by entry, testing name, type, path length and budget before each is created. Helpers
 * return 0 or a failure code, and the first failure travels unchanged to the caller. Readers and
 * the writer are released by the function that obtained them, not by the helpers they are passed
 * to.
 */
#include "PackageExtractor.h"

#include "SevenZipCatalogue.h"
#include "UnpackBudget.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>

namespace {

const int kOpenFailed = 1;
const int kWriteFailed = 11;
const int kRefused = 12;
const int kOverLimit = 13;
const int kDamaged = 2;
const size_t kMaxPathBytes = 1024;

// The reader's own code for a damaged archive, never one of ours.
int readerFailure(struct archive* reader)
{
    // The reader can report system error numbers, which may coincide with the codes above: 12
    // would read as a refused entry, so it becomes 2. A 0 is replaced too, because it would turn a
    // failure into success.
    const int code = archive_errno(reader);
    if (code == 0 || code == kOpenFailed || code == kWriteFailed || code == kRefused || code == kOverLimit)
        return kDamaged;
    return code;
}

// Entry names are relative paths below the output folder; anything that
// could land outside it is refused before a byte is written.
bool isSafeName(const QString& name)
{
    // Both slashes count as separators throughout, whatever the platform.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    // Refuses drive prefixes such as "C:file", and with them other names that have a colon in
    // second place.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    // Compared by whole segments: "a/../b" and "a\..\b" are refused, while "a..b" is an ordinary
    // name.
    const QStringList segments = name.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    return !segments.contains(QStringLiteral(".."));
}

bool isPlainEntry(struct archive_entry* entry)
{
    // Tested apart from the type, since a hard link entry can carry the type of a regular file.
    if (archive_entry_hardlink(entry) || archive_entry_symlink(entry))
        return false;
    const auto type = archive_entry_filetype(entry);
    return type == AE_IFREG || type == AE_IFDIR;
}

// The size an entry declares; a file without one counts as unknown.
qint64 declaredSize(struct archive_entry* entry)
{
    if (archive_entry_size_is_set(entry))
        return archive_entry_size(entry);
    return archive_entry_filetype(entry) == AE_IFREG ? -1 : 0;
}

int overLimit(const UnpackBudget& budget)
{
    qWarning().noquote() << "update package: refused," << budget.refusal();
    return kOverLimit;
}

// The caller owns the returned reader and must free it; on failure there is nothing to free. The
// error text belongs to the reader, so it is logged before the release.
struct archive* openReader(const char* archivePath)
{
    struct archive* reader = archive_read_new();
    archive_read_support_format_7zip(reader);
    if (archive_read_open_filename(reader, archivePath, 64 * 1024) == ARCHIVE_OK)
        return reader;
    qWarning().noquote() << "update package: cannot open" << QString::fromLocal8Bit(archivePath) << ":"
                         << archive_error_string(reader);
    archive_read_free(reader);
    return nullptr;
}

// Counts the entries and sums their declared sizes before anything is
// written. The 7z reader keeps the whole catalogue in memory and skips
// unread data lazily, so this pass decodes nothing.
int checkDeclaredSizes(const char* archivePath, const UnpackLimits& limits)
{
    // A catalogue entry takes far less than 4 KiB, even with a long name.
    const SevenZipCatalogue::Bounds bounds{limits.maxEntries, limits.maxEntries * 4096 + 1024 * 1024};
    QString why;
    // Runs before libarchive sees the file, because opening the catalogue there means loading it
    // whole. A limit of 1000 entries allows 1000 * 4096 + 1048576 = 5144576 bytes.
    if (!SevenZipCatalogue::check(QFile::decodeName(archivePath), bounds, &why)) {
        qWarning().noquote() << "update package: refused," << why;
        return kDamaged;
    }
    struct archive* reader = openReader(archivePath);
    if (!reader)
        return kOpenFailed;
    UnpackBudget budget(limits);
    struct archive_entry* entry = nullptr;
    int result = 0;
    for (;;) {
        const int r = archive_read_next_header(reader, &entry);
        if (r == ARCHIVE_EOF)
            break;
        // A warning still leaves a usable header, so the entry is processed.
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
            result = readerFailure(reader);
            break;
        }
        // Leaves the loop instead of returning, so that the reader is freed below.
        if (!budget.admitEntry(declaredSize(entry))) {
            result = overLimit(budget);
            break;
        }
    }
    archive_read_free(reader);
    return result;
}

int copyData(struct archive* reader, struct archive* writer, UnpackBudget& budget)
{
    const void* buffer = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int r = archive_read_data_block(reader, &buffer, &size, &offset);
        if (r == ARCHIVE_EOF)
            return 0;
        if (r != ARCHIVE_OK)
            return readerFailure(reader);
        // The budget sees the offset as well as the size, because a block may start beyond the end
        // of the previous one. It is asked before the write, so a block over the limit does not
        // reach the disk.
        if (!budget.admitBlock(offset, static_cast<qint64>(size)))
            return overLimit(budget);
        if (archive_write_data_block(writer, buffer, size, offset) != ARCHIVE_OK)
            return kWriteFailed;
    }
}

int extractEntries(struct archive* reader, struct archive* writer, const std::string& folder,
                   const UnpackLimits& limits)
{
    // Counted again while writing: the reader is trusted with nothing.
    UnpackBudget budget(limits);
    struct archive_entry* entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(reader, &entry);
        if (r == ARCHIVE_EOF)
            return 0;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            return readerFailure(reader);
        if (!budget.admitEntry(declaredSize(entry)))
            return overLimit(budget);

        // The UTF-8 form can be null when the stored name does not convert; the local encoding is
        // then used instead.
        const char* utf8 = archive_entry_pathname_utf8(entry);
        const QString name = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
        if (!isSafeName(name) || !isPlainEntry(entry)) {
            qWarning().noquote() << "update package: refused entry" << name;
            return kRefused;
        }
        const std::string target = folder + "/" + name.toLocal8Bit().toStdString();
        // The limit includes the output folder, and 1023 bytes is the longest path accepted.
        if (target.size() >= kMaxPathBytes) {
            qWarning().noquote() << "update package: path too long for entry" << name;
            return kRefused;
        }
        // The entry now points below the output folder. This must follow the name checks, which
        // expect the relative name from the archive.
        archive_entry_set_pathname(entry, target.c_str());
        // Programs keep their execute bits; no set-id or world-writable bits.
        const bool isDir = archive_entry_filetype(entry) == AE_IFDIR;
        // A mode of 04777 becomes 0755 and 0444 becomes 0644. The owner bits are added so that
        // files stay writable and folders can be entered while their content is unpacked.
        archive_entry_set_perm(entry, (archive_entry_perm(entry) & 0755) | (isDir ? 0700 : 0600));
        if (archive_write_header(writer, entry) != ARCHIVE_OK) {
            qWarning().noquote() << "update package: cannot create" << QString::fromLocal8Bit(target.c_str())
                                 << ":" << archive_error_string(writer);
            return kWriteFailed;
        }
        // Folders and empty files are complete with their header and have no data to copy.
        if (archive_entry_filetype(entry) == AE_IFREG && archive_entry_size(entry) > 0) {
            const int copied = copyData(reader, writer, budget);
            if (copied != 0) {
                qWarning().noquote() << "update package: cannot unpack" << name;
                return copied;
            }
        }
        // Finishing an entry can still bring up a write error, so its result counts like that of
        // the writes.
        if (archive_write_finish_entry(writer) != ARCHIVE_OK)
            return kWriteFailed;
    }
}

} // namespace

int extract7zArchive(const char* archivePath, const char* outputFolder, const UnpackLimits& limits)
{
    // Nothing has been created yet when this pass fails.
    const int declared = checkDeclaredSizes(archivePath, limits);
    if (declared != 0)
        return declared;
    struct archive* reader = openReader(archivePath);
    if (!reader)
        return kOpenFailed;
    struct archive* writer = archive_write_disk_new();
    // The names were checked above; the flags still keep libarchive from
    // following a link or a ".." that it meets on the way.
    archive_write_disk_set_options(writer, ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                               | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    const int result = extractEntries(reader, writer, outputFolder, limits);
    // Closing carries out work the writer has put off, so it can fail after the entries succeeded.
    // An earlier failure keeps its own code.
    if (archive_write_close(writer) != ARCHIVE_OK && result == 0) {
        archive_write_free(writer);
        archive_read_free(reader);
        return kWriteFailed;
    }
    archive_write_free(writer);
    archive_read_free(reader);
    return result;
}

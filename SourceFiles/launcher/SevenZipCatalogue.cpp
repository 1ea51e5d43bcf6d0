/*
 * Walks the catalogue of a 7z file and stops at the first count or size that cannot hold. check()
 * locates the catalogue through the fixed start header and hands its bytes to checkCatalogue(),
 * which runs a Walker over them. There top() tells the plain form from the packed one and the
 * section methods go down from it, sharing one read position and one failure text. Nothing is
 * looked up by offset, so each section has to consume exactly its own bytes or the next one is
 * misread.
 */
#include "SevenZipCatalogue.h"

#include <QFile>
#include <QList>
#include <QVector>

namespace {

// Property ids of the 7z catalogue.
enum : quint8 {
    kEnd = 0x00,
    kHeader = 0x01,
    kArchiveProperties = 0x02,
    kAdditionalStreamsInfo = 0x03,
    kMainStreamsInfo = 0x04,
    kFilesInfo = 0x05,
    kPackInfo = 0x06,
    kUnpackInfo = 0x07,
    kSubStreamsInfo = 0x08,
    kSize = 0x09,
    kCrc = 0x0A,
    kFolder = 0x0B,
    kCodersUnpackSize = 0x0C,
    kNumUnpackStream = 0x0D,
    kEncodedHeader = 0x17,
};

const qint64 kStartHeaderSize = 32;

// Reads the catalogue front to back; the first failure sticks.
class Walker
{
public:
    Walker(const QByteArray& data, const SevenZipCatalogue::Bounds& bounds) : m_data(data), m_bounds(bounds) {}

    bool failed() const { return !m_why.isEmpty(); }
    QString why() const { return m_why; }
    bool fail(const QString& why)
    {
        // A caller may add a broader reason to a failure already noted. When the data stops before
        // the folder id, byte() has recorded the early end, and "the folders are missing" is
        // dropped here.
        if (m_why.isEmpty())
            m_why = why;
        return false;
    }

    bool byte(quint8* value)
    {
        if (m_at >= m_data.size())
            return fail(QStringLiteral("the catalogue ends early"));
        *value = static_cast<quint8>(m_data.at(m_at++));
        return true;
    }

    bool skip(quint64 count)
    {
        // Compared in 64 bits before the cast, so a huge count is refused instead of being cut
        // down to a small or negative step.
        if (count > left())
            return fail(QStringLiteral("the catalogue ends early"));
        m_at += static_cast<int>(count);
        return true;
    }

    // Reads the variable-length integer of the 7z format. The leading one bits of the first byte
    // say how many bytes follow, lowest first, and its remaining bits go on top. For 0x81 0x02,
    // extra is 1, high is 0x81 & 0x3F = 1 and low is 2, so the value is 2 + 256 = 258.
    bool number(quint64* value)
    {
        quint8 first = 0;
        if (!byte(&first))
            return false;
        int extra = 0;
        while (extra < 8 && (first & (0x80 >> extra)))
            ++extra;
        // With eight extra bytes the first one carries no value bits, and shifting high by 64
        // would be undefined, so that case uses low alone.
        const quint64 high = extra < 8 ? (first & ((0x80 >> extra) - 1)) : 0;
        quint64 low = 0;
        for (int i = 0; i < extra; ++i) {
            quint8 next = 0;
            if (!byte(&next))
                return false;
            low |= static_cast<quint64>(next) << (8 * i);
        }
        *value = extra < 8 ? low | (high << (8 * extra)) : low;
        return true;
    }

    // Numbers whose values do not matter here.
    bool skipNumbers(quint64 count)
    {
        // Needs no limit on count: each number takes at least one byte, so a false count ends in a
        // failure when the data runs out.
        for (quint64 i = 0; i < count; ++i) {
            quint64 value = 0;
            if (!number(&value))
                return false;
        }
        return true;
    }

    // A count of items that each take at least perItem bytes further on.
    bool count(quint64* value, const char* what, quint64 perItem = 1)
    {
        if (!number(value))
            return false;
        // Dividing avoids the overflow that multiplying the stated count could cause. The check is
        // coarse by one item: with 10 bytes left and 2 per item, 6 still pass, and the shortage
        // shows when the items are read.
        if (*value > left() / perItem + 1)
            return fail(QStringLiteral("it states %1 %2 in a catalogue of %3 bytes")
                            .arg(*value).arg(QLatin1String(what)).arg(m_data.size()));
        return true;
    }

    // Cannot wrap, because byte() and skip() alone move m_at and both check the end first.
    quint64 left() const { return static_cast<quint64>(m_data.size() - m_at); }

    // CRCs of items; which of them are there goes to present when given.
    bool digests(quint64 items, QVector<bool>* present = nullptr)
    {
        quint8 allDefined = 0;
        if (!byte(&allDefined))
            return false;
        // A mask byte covers eight items, hence the factor. This has to precede the vector, whose
        // size comes straight from items.
        if (items > left() * 8 + 8)
            return fail(QStringLiteral("it states %1 checksums in a catalogue of %2 bytes").arg(items).arg(m_data.size()));
        QVector<bool> bits(static_cast<int>(items), allDefined != 0);
        quint64 defined = allDefined != 0 ? items : 0;
        for (quint64 i = 0; allDefined == 0 && i < items; i += 8) {
            quint8 mask = 0;
            if (!byte(&mask))
                return false;
            for (quint64 b = 0; b < 8 && i + b < items; ++b) {
                bits[static_cast<int>(i + b)] = (mask & (0x80 >> b)) != 0;
                defined += bits[static_cast<int>(i + b)] ? 1 : 0;
            }
        }
        if (present)
            *present = bits;
        return skip(4 * defined);
    }

    bool packInfo()
    {
        // The position is read only to get past it. The stream count matters, since the size and
        // CRC lists below have no length of their own.
        quint64 position = 0;
        quint64 streams = 0;
        if (!number(&position) || !count(&streams, "packed streams"))
            return false;
        for (;;) {
            quint8 id = 0;
            if (!byte(&id))
                return false;
            if (id == kEnd)
                return true;
            if (id == kSize) {
                if (!skipNumbers(streams))
                    return false;
            } else if (id == kCrc) {
                if (!digests(streams))
                    return false;
            } else {
                return fail(QStringLiteral("unknown pack information %1").arg(id));
            }
        }
    }

    // The number of streams the folder puts out, in *outputs.
    bool folder(quint64* outputs)
    {
        quint64 coders = 0;
        if (!count(&coders, "coders"))
            return false;
        quint64 inputs = 0;
        *outputs = 0;
        for (quint64 i = 0; i < coders; ++i) {
            quint8 flags = 0;
            // The low four bits give the length of the coder's id, 0x10 announces explicit input
            // and output counts, and 0x20 a sized property block. A flags byte of 0x23 is thus
            // followed by three id bytes, a size and that many property bytes.
            if (!byte(&flags) || !skip(flags & 0x0F))
                return false;
            quint64 in = 1;
            quint64 out = 1;
            if ((flags & 0x10) && (!count(&in, "coder inputs") || !count(&out, "coder outputs")))
                return false;
            inputs += in;
            *outputs += out;
            quint64 properties = 0;
            if ((flags & 0x20) && (!number(&properties) || !skip(properties)))
                return false;
        }
        if (*outputs == 0 || *outputs > left() + 1 || inputs > left() + 1)
            return fail(QStringLiteral("a folder of %1 coders has no usable streams").arg(coders));
        // Every output but the folder's result is bound to an input, and each such pair is stored
        // as two numbers. The test for zero outputs above keeps this subtraction from wrapping.
        const quint64 bindPairs = *outputs - 1;
        if (!skipNumbers(2 * bindPairs))
            return false;
        if (inputs < bindPairs)
            return fail(QStringLiteral("a folder binds more streams than it has"));
        // Inputs left unbound are fed from packed streams, and their indexes are listed only when
        // there are several. With 7 inputs and 4 outputs there are 3 pairs, so 6 numbers, and then
        // 4 indexes.
        const quint64 packed = inputs - bindPairs;
        return packed <= 1 || skipNumbers(packed);
    }

    bool unpackInfo(quint64* folders, quint64* unpacked, QVector<bool>* folderCrcs)
    {
        quint8 id = 0;
        quint8 external = 0;
        if (!byte(&id) || id != kFolder)
            return fail(QStringLiteral("the folders are missing"));
        // A folder takes at least two bytes, its coder count and one flags byte.
        if (!count(folders, "folders", 2) || !byte(&external))
            return false;
        if (external != 0)
            return fail(QStringLiteral("the folders are stored elsewhere"));
        // The sizes come only after the last folder, so the output counts have to be kept until
        // then.
        QList<quint64> outputs;
        for (quint64 i = 0; i < *folders; ++i) {
            quint64 out = 0;
            if (!folder(&out))
                return false;
            outputs << out;
        }
        if (!byte(&id) || id != kCodersUnpackSize)
            return fail(QStringLiteral("the unpacked sizes are missing"));
        // Which output is the folder's result depends on its bindings; the
        // largest of them bounds what the reader may take for it.
        *unpacked = 0;
        // The sum stays at the largest quint64 instead of wrapping, so sizes that overflow still
        // exceed the limit in top().
        for (quint64 out : outputs) {
            quint64 largest = 0;
            for (quint64 i = 0; i < out; ++i) {
                quint64 size = 0;
                if (!number(&size))
                    return false;
                largest = qMax(largest, size);
            }
            *unpacked = largest > ~*unpacked ? ~quint64(0) : *unpacked + largest;
        }
        // Without a CRC list no folder has a CRC of its own. The cast fits because count() has
        // already held the number of folders against the data.
        folderCrcs->fill(false, static_cast<int>(*folders));
        for (;;) {
            if (!byte(&id))
                return false;
            if (id == kEnd)
                return true;
            if (id != kCrc)
                return fail(QStringLiteral("unknown unpack information %1").arg(id));
            if (!digests(*folders, folderCrcs))
                return false;
        }
    }

    bool subStreamsInfo(quint64 folders, const QVector<bool>& folderCrcs)
    {
        // One stream per folder is the rule until a list of counts replaces it. The size and CRC
        // lists are measured with the counts known when they are met.
        quint64 streams = folders;
        QList<quint64> perFolder;
        for (quint64 i = 0; i < folders; ++i)
            perFolder << 1;
        for (;;) {
            quint8 id = 0;
            if (!byte(&id))
                return false;
            if (id == kEnd)
                return true;
            if (id == kNumUnpackStream) {
                streams = 0;
                for (quint64 i = 0; i < folders; ++i) {
                    quint64 n = 0;
                    if (!count(&n, "streams in a folder"))
                        return false;
                    perFolder[static_cast<int>(i)] = n;
                    streams += n;
                }
                if (streams > left() + 1)
                    return fail(QStringLiteral("it states %1 streams in a catalogue of %2 bytes")
                                    .arg(streams).arg(m_data.size()));
            } else if (id == kSize) {
                // The last size of each folder is what is left of it.
                for (quint64 n : perFolder) {
                    if (n > 1 && !skipNumbers(n - 1))
                        return false;
                }
            } else if (id == kCrc) {
                // A folder of one stream with a CRC of its own lists none.
                quint64 listed = 0;
                // For folders of 1 stream with a CRC, 1 without and 3 streams, the list holds 0 +
                // 1 + 3 = 4 entries. Counting the first folder too would make the walk read past
                // the list.
                for (int i = 0; i < perFolder.size(); ++i)
                    listed += perFolder[i] == 1 && folderCrcs.value(i) ? 0 : perFolder[i];
                if (!digests(listed))
                    return false;
            } else {
                return fail(QStringLiteral("unknown stream information %1").arg(id));
            }
        }
    }

    bool streamsInfo(quint64* unpacked)
    {
        // Filled by the unpack section and used by the sub-stream section. If that one comes
        // first, it is read as describing no folders.
        quint64 folders = 0;
        QVector<bool> folderCrcs;
        *unpacked = 0;
        for (;;) {
            quint8 id = 0;
            if (!byte(&id))
                return false;
            if (id == kEnd)
                return true;
            if (id == kPackInfo) {
                if (!packInfo())
                    return false;
            } else if (id == kUnpackInfo) {
                if (!unpackInfo(&folders, unpacked, &folderCrcs))
                    return false;
            } else if (id == kSubStreamsInfo) {
                if (!subStreamsInfo(folders, folderCrcs))
                    return false;
            } else {
                return fail(QStringLiteral("unknown streams information %1").arg(id));
            }
        }
    }

    bool filesInfo()
    {
        quint64 files = 0;
        if (!number(&files))
            return false;
        // Asked before the byte check, so an archive with too many files gets this reason even
        // when its catalogue is also too short.
        if (files > static_cast<quint64>(m_bounds.maxEntries))
            return fail(QStringLiteral("it holds %1 entries, more than %2").arg(files).arg(m_bounds.maxEntries));
        if (files > left())
            return fail(QStringLiteral("it states %1 entries in a catalogue of %2 bytes").arg(files).arg(m_data.size()));
        // What follows are per-file properties, each sized by the file count.
        return true;
    }

    bool header()
    {
        for (;;) {
            quint8 id = 0;
            if (!byte(&id))
                return false;
            // Dropped in a plain catalogue, where it is the size of the archive's contents. Only
            // top() holds it against maxBytes, for a catalogue that is itself packed.
            quint64 unpacked = 0;
            switch (id) {
            case kEnd:
                return true;
            case kArchiveProperties:
                // Each property is a type, a size and that many bytes; type 0 closes the list and
                // has no size.
                for (;;) {
                    quint64 type = 0;
                    quint64 size = 0;
                    if (!number(&type))
                        return false;
                    if (type == 0)
                        break;
                    if (!number(&size) || !skip(size))
                        return false;
                }
                break;
            case kAdditionalStreamsInfo:
            case kMainStreamsInfo:
                if (!streamsInfo(&unpacked))
                    return false;
                break;
            case kFilesInfo:
                // The walk ends with the file count, so the per-file properties and the closing id
                // stay unread.
                return filesInfo();
            default:
                return fail(QStringLiteral("unknown catalogue part %1").arg(id));
            }
        }
    }

    bool top()
    {
        quint8 id = 0;
        if (!byte(&id))
            return false;
        if (id == kHeader)
            return header();
        if (id != kEncodedHeader)
            return fail(QStringLiteral("unknown catalogue kind %1").arg(id));
        // Packed: only how it is packed can be seen, and how large it will
        // be once unpacked.
        quint64 unpacked = 0;
        if (!streamsInfo(&unpacked))
            return false;
        if (unpacked > static_cast<quint64>(m_bounds.maxBytes))
            return fail(QStringLiteral("its packed catalogue unpacks to %1 bytes, more than %2")
                            .arg(unpacked).arg(m_bounds.maxBytes));
        return true;
    }

private:
    // Held by reference, so the array has to outlive the walker.
    const QByteArray& m_data;
    SevenZipCatalogue::Bounds m_bounds;
    int m_at = 0;
    // Empty means that nothing has failed, so a reason passed to fail() must not be empty.
    QString m_why;
};

// Needs eight bytes from at on. It starts with the last one, the most significant, so 01 02
// followed by zeros gives 0x0201 = 513.
quint64 le64(const QByteArray& data, int at)
{
    quint64 value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data.at(at + i));
    return value;
}

} // namespace

bool SevenZipCatalogue::checkCatalogue(const QByteArray& catalogue, const Bounds& bounds, QString* why)
{
    Walker walker(catalogue, bounds);
    const bool ok = walker.top() && !walker.failed();
    if (!ok && why)
        *why = walker.why();
    return ok;
}

bool SevenZipCatalogue::check(const QString& path, const Bounds& bounds, QString* why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the reader reports what is wrong
    const QByteArray start = file.read(kStartHeaderSize);
    if (start.size() < kStartHeaderSize || !start.startsWith(QByteArray("7z\xBC\xAF\x27\x1C", 6)))
        return true;
    const quint64 room = static_cast<quint64>(file.size() - kStartHeaderSize);
    // The start header gives the catalogue's place, counted from the end of that header, and then
    // its length.
    const quint64 offset = le64(start, 12);
    const quint64 size = le64(start, 20);
    // Testing offset first keeps room - offset from wrapping. In a file of 132 bytes room is 100,
    // so offset 90 with size 20 is refused, as only 10 bytes remain.
    if (offset > room || size > room - offset) {
        if (why)
            *why = QStringLiteral("its catalogue lies beyond the end of the file");
        return false;
    }
    if (size == 0)
        return true; // an empty archive
    // Has to come before the read below, which takes the whole catalogue into memory.
    if (size > static_cast<quint64>(bounds.maxBytes)) {
        if (why)
            *why = QStringLiteral("its catalogue of %1 bytes is larger than %2").arg(size).arg(bounds.maxBytes);
        return false;
    }
    if (!file.seek(static_cast<qint64>(kStartHeaderSize + offset)))
        return true;
    // A read that returns fewer bytes than stated is not tested here; the walker fails if it needs
    // the rest.
    return checkCatalogue(file.read(static_cast<qint64>(size)), bounds, why);
}

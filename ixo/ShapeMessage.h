#pragma once

#include <msgpack.hpp>

#include <QtGlobal>

#include <string>
#include <vector>

// One whiteboard shape as it travels between clients: a MessagePack array
// [version, operation, document id, page, payload]. The engine passes the
// bytes on untouched, so this layout is what every client must write and
// read alike.

enum ShapeOp
{
    ShapeOpAdd = 2,
    ShapeOpDelete = 3,
};

enum ShapeType
{
    ShapeTypePen = 0,
    ShapeTypeArrow = 1,
    ShapeTypeLine = 2,
    ShapeTypeRectangle = 3,
    ShapeTypeEllipse = 4,
    ShapeTypeText = 5,
};

struct ShapePoint
{
    double x = 0;
    double y = 0;
};

// The fields of one message. Absent attributes keep these defaults, which
// are a new shape's own (pen width 1, opaque black, hollow, no text).
struct ShapeRecord
{
    int version = 2;
    int op = ShapeOpAdd;
    int docId = 0;
    int page = 0;
    std::string key;  // UTF-8
    int type = ShapeTypePen;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 1;
    quint32 color = 0x000000ffu;  // red << 24 | green << 16 | blue << 8 | alpha
    bool fill = false;
    std::string text;  // UTF-8
    std::vector<ShapePoint> points;
};

using ShapePacker = msgpack::packer<msgpack::sbuffer>;

class ShapeMessage
{
public:
    // The largest message accepted from another client, and the longest key.
    static constexpr int kMaxBytes = 1 << 20;
    static constexpr int kMaxKeyBytes = 511;
    // The widest pen or largest font size a message may carry; the board
    // offers up to 20 and 72.
    static constexpr int kMaxWidth = 1000;
    // What a canvas reserves for one message; the buffer grows beyond it.
    static constexpr size_t kInitialBuffer = 8192;

    // Writes the message of a shape (operation 2) or of its deletion
    // (operation 3, key only) in the smallest MessagePack forms.
    static void write(msgpack::sbuffer& out, const ShapeRecord& record);
    static msgpack::sbuffer encode(const ShapeRecord& record);

    // Reads one message; trailing bytes after it are ignored. False when the
    // bytes are no message a writer could have produced: malformed or
    // truncated MessagePack, a wrong layout or type, a shape type outside
    // 0 to 5, a key over 511 bytes, a coordinate (integer or float) that is
    // not finite or lies outside the signed 32-bit range, a width outside 0
    // to kMaxWidth, a colour that does not fit 32 bits, or sizes beyond what
    // any shape needs. A deletion message reads as true with op 3 and the key.
    static bool read(const char* data, size_t length, ShapeRecord* record);

    // A string in the forms fixstr, str 16 and str 32 only.
    static void writeString(ShapePacker& packer, const std::string& text);
    // Always float 64 (the library writes whole numbers as integers).
    static void writeDouble(msgpack::sbuffer& out, double value);
};

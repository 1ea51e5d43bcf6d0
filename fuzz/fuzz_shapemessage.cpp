// Whiteboard shape messages from other clients: any bytes into the reader.
// It refuses what it cannot take, without crashing or leaking; what it
// accepts must write back as a message that reads to the same fields.
#include "FuzzCheck.h"
#include "ShapeMessage.h"

#include <cstddef>
#include <cstdint>

namespace {

bool sameFields(const ShapeRecord& a, const ShapeRecord& b)
{
    const bool deletion = a.op == ShapeOpDelete;
    if ((b.op == ShapeOpDelete) != deletion || a.docId != b.docId || a.page != b.page || a.key != b.key)
        return false;
    if (deletion)
        return true;
    if (a.type != b.type || a.x1 != b.x1 || a.y1 != b.y1 || a.x2 != b.x2 || a.y2 != b.y2 || a.width != b.width
        || a.color != b.color || a.fill != b.fill || a.text != b.text || a.points.size() != b.points.size())
        return false;
    for (size_t i = 0; i < a.points.size(); ++i) {
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ShapeRecord first;
    if (!ShapeMessage::read(reinterpret_cast<const char*>(data), size, &first))
        return 0;
    const msgpack::sbuffer written = ShapeMessage::encode(first);
    ShapeRecord again;
    FUZZ_CHECK(ShapeMessage::read(written.data(), written.size(), &again));
    FUZZ_CHECK(again.version == 2);
    FUZZ_CHECK(sameFields(first, again));
    return 0;
}

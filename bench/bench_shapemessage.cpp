// Writing and reading a fixed mix of whiteboard shape messages (50-point
// strokes, lines, rectangles, ellipses, texts) with the board's codec,
// against msgpack-c packing and unpacking the same fields by hand. The goal:
// the codec runs at no less than half the speed of the raw library.

#include "InterleavedRounds.h"
#include "ShapeMessage.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Two loops in main encode every record of one prebuilt mix into a fresh buffer and decode it
// straight back into a fresh record, so each timing covers the whole round trip. One loop goes
// through ShapeMessage, the other through rawPack and rawUnpack, which must agree with each other
// on element order and counts. Both add the decoded stroke points to a shared sink, which keeps
// the work observable and decides the exit status.
std::vector<ShapeRecord> makeMix()
{
    std::vector<ShapeRecord> mix;
    for (int i = 0; i < 200; ++i) {
        ShapeRecord r;
        r.docId = 123456;
        r.page = 1 + i % 7;
        r.key = "Attendee " + std::to_string(i % 9) + ":" + std::to_string(0x10000000 + i);
        // Every fifth record is a stroke, so 40 of the 200 carry points; the rest take types 1 to
        // 4 in turn.
        r.type = i % 5 == 0 ? ShapeTypePen : i % 5;
        r.x1 = 10.25 + i % 50;
        r.y1 = 20.5;
        r.x2 = 60.75;
        r.y2 = 70.125 + i % 20;
        r.width = 5;
        // Only the low byte moves: i = 199 gives 0xff000038, so the top bit stays set in every
        // colour.
        r.color = 0xff0000ffu - i;
        r.fill = i % 2;
        if (r.type == ShapeTypeText)
            r.text = "Meeting notes, item " + std::to_string(i) + ": agreed";
        if (r.type == ShapeTypePen) {
            for (int p = 0; p < 50; ++p)
                r.points.push_back({10.0 + p * 0.37, 20.0 + p * 0.21});
        }
        mix.push_back(r);
    }
    return mix;
}

// The same fields with the library's own packer and reader, no checks.
void rawPack(msgpack::sbuffer& out, const ShapeRecord& r)
{
    msgpack::packer<msgpack::sbuffer> pk(out);
    pk.pack_array(5);
    pk.pack_uint16(2);
    pk.pack_uint8(2);
    pk.pack_int32(r.docId);
    pk.pack_int32(r.page);
    // MessagePack arrays state their length up front and have no end mark, so this count has to
    // match what follows: key, type, four coordinates and the attribute map make 7, and a stroke's
    // point list makes 8.
    pk.pack_array(r.type == ShapeTypePen ? 8 : 7);
    pk.pack_str(uint32_t(r.key.size()));
    pk.pack_str_body(r.key.data(), uint32_t(r.key.size()));
    pk.pack_uint8(uint8_t(r.type));
    pk.pack_double(r.x1);
    pk.pack_double(r.y1);
    pk.pack_double(r.x2);
    pk.pack_double(r.y2);
    // Decides the map's pair count before the pairs are written. Exactly one of the text and fill
    // branches below must then run when this is true, and neither when it is false.
    const bool third = r.type >= ShapeTypeRectangle;
    pk.pack_map(third ? 3 : 2);
    pk.pack_str(5);
    pk.pack_str_body("width", 5);
    pk.pack_int32(r.width);
    pk.pack_str(5);
    pk.pack_str_body("color", 5);
    // The reader asks for a signed int, and msgpack-c throws when a stored value does not fit.
    // Written unsigned, 0xff0000ff would exceed that range; as a signed value it is negative and
    // casts back to the same bits.
    pk.pack_int32(int32_t(r.color));
    if (r.type == ShapeTypeText) {
        pk.pack_str(4);
        pk.pack_str_body("text", 4);
        pk.pack_str(uint32_t(r.text.size()));
        pk.pack_str_body(r.text.data(), uint32_t(r.text.size()));
    } else if (third) {
        pk.pack_str(4);
        pk.pack_str_body("fill", 4);
        pk.pack(r.fill);
    }
    if (r.type == ShapeTypePen) {
        pk.pack_array(uint32_t(r.points.size()));
        for (const ShapePoint& p : r.points) {
            pk.pack_map(2);
            pk.pack_str(1);
            pk.pack_str_body("x", 1);
            pk.pack_double(p.x);
            pk.pack_str(1);
            pk.pack_str_body("y", 1);
            pk.pack_double(p.y);
        }
    }
}

// Follows the layout by position and reads the unions without looking at their type tags, so it
// suits only bytes produced by rawPack.
void rawUnpack(const char* data, size_t size, ShapeRecord* r)
{
    // Owns the memory behind the object pointers taken below, so it has to live until the last
    // field is copied out.
    const msgpack::object_handle handle = msgpack::unpack(data, size);
    const msgpack::object* e = handle.get().via.array.ptr;
    r->docId = e[2].as<int>();
    r->page = e[3].as<int>();
    const msgpack::object* p = e[4].via.array.ptr;
    r->key = p[0].as<std::string>();
    r->type = p[1].as<int>();
    r->x1 = p[2].as<double>();
    r->y1 = p[3].as<double>();
    r->x2 = p[4].as<double>();
    r->y2 = p[5].as<double>();
    const msgpack::object_map& attributes = p[6].via.map;
    for (uint32_t i = 0; i < attributes.size; ++i) {
        const std::string name = attributes.ptr[i].key.as<std::string>();
        if (name == "width")
            r->width = attributes.ptr[i].val.as<int>();
        else if (name == "color")
            r->color = uint32_t(attributes.ptr[i].val.as<int>());
        else if (name == "fill")
            r->fill = attributes.ptr[i].val.as<bool>();
        else if (name == "text")
            r->text = attributes.ptr[i].val.as<std::string>();
    }
    if (r->type == ShapeTypePen) {
        const msgpack::object_array& points = p[7].via.array;
        r->points.clear();
        for (uint32_t i = 0; i < points.size; ++i) {
            const msgpack::object_map& point = points.ptr[i].via.map;
            // Takes x and y by their place in the map, ignoring the key names; rawPack writes x
            // first.
            r->points.push_back({point.ptr[0].val.as<double>(), point.ptr[1].val.as<double>()});
        }
    }
}

} // namespace

int main()
{
    const std::vector<ShapeRecord> mix = makeMix();
    const int repeat = 50;
    size_t sink = 0;
    auto codec = [&] {
        for (int n = 0; n < repeat; ++n) {
            for (const ShapeRecord& r : mix) {
                msgpack::sbuffer buffer(ShapeMessage::kInitialBuffer);
                ShapeMessage::write(buffer, r);
                ShapeRecord back;
                sink += ShapeMessage::read(buffer.data(), buffer.size(), &back) ? back.points.size() : 0;
            }
        }
    };
    auto raw = [&] {
        for (int n = 0; n < repeat; ++n) {
            for (const ShapeRecord& r : mix) {
                msgpack::sbuffer buffer(ShapeMessage::kInitialBuffer);
                rawPack(buffer, r);
                ShapeRecord back;
                rawUnpack(buffer.data(), buffer.size(), &back);
                sink += back.points.size();
            }
        }
    };
    // Argument order matters: the codec is reported as the candidate and the raw loop as the
    // baseline.
    const bench::Comparison c = bench::compare(15, codec, raw);
    // 50 passes over 200 records make 10,000 messages, so 0.02 s for a loop prints as 2 us per
    // message.
    const double messages = double(repeat) * mix.size();
    std::printf("shape messages, encode+decode of %zu (x%d), 15 interleaved rounds:\n", mix.size(), repeat);
    std::printf("  board codec   %.3f us per message (median)\n", c.candidateSeconds / messages * 1e6);
    std::printf("  raw msgpack-c %.3f us per message (median)\n", c.baselineSeconds / messages * 1e6);
    // The ratio compares times, so it is inverted to give speed: a codec taking twice as long has
    // ratio 2.0 and prints 0.50.
    std::printf("  speed of the codec relative to raw msgpack-c: %.2f (median of per-round ratios; goal >= 0.50)\n",
                1.0 / c.ratio);
    // Exits with 1 if no stroke point was decoded by either loop.
    return sink == 0;
}

/*
 * Builds and takes apart the frames of the channel, each an array of an operation name and its
 * arguments. FrameWriter appends straight to one buffer in the order of the add calls, and bytes()
 * copies out what is there so far. FrameReader parses the whole frame in its constructor, so an
 * object that exists has a valid shape, and its accessors then check one argument at a time. Both
 * leave nested values to the codec and report bad input as WireError.
 */
#include "WireFrame.h"

#include <algorithm>
#include <climits>

namespace wire {

// Most frames are a few dozen bytes; the buffer grows for the rest.
constexpr std::size_t kInitialFrameBuffer = 256;

FrameWriter::FrameWriter(const char* op, uint32_t argCount) : m_buffer(kInitialFrameBuffer), m_packer(m_buffer)
{
    // The count is written before any argument and not compared with the add calls later. The
    // caller must add exactly argCount values: with one too few the reader finds the frame
    // truncated, with one too many it finds bytes after it.
    m_packer.pack_array(argCount + 1);
    add(op);
}

FrameWriter& FrameWriter::add(int value)
{
    m_packer.pack_int32(value);
    return *this;
}

FrameWriter& FrameWriter::add(bool value)
{
    value ? m_packer.pack_true() : m_packer.pack_false();
    return *this;
}

// Without this overload a literal would convert to bool sooner than to std::string. The explicit
// std::string below is needed as well, since passing the pointer on would call this method again.
// Null is sent as an empty string.
FrameWriter& FrameWriter::add(const char* text)
{
    return add(std::string(text ? text : ""));
}

FrameWriter& FrameWriter::add(const std::string& text)
{
    m_packer.pack_str(static_cast<uint32_t>(text.size()));
    m_packer.pack_str_body(text.data(), text.size());
    return *this;
}

FrameWriter& FrameWriter::add(const TLVariant& value)
{
    packVariant(m_packer, value);
    return *this;
}

FrameWriter& FrameWriter::addBinary(const char* data, size_t size)
{
    m_packer.pack_bin(static_cast<uint32_t>(size));
    m_packer.pack_bin_body(data, size);
    return *this;
}

// The bytes go around the packer, which keeps nothing back, so they land in the right place. They
// must hold exactly one value, because they count as one argument.
FrameWriter& FrameWriter::addPacked(const std::string& packed)
{
    m_buffer.write(packed.data(), packed.size());
    return *this;
}

QByteArray FrameWriter::bytes() const
{
    return QByteArray(m_buffer.data(), static_cast<int>(m_buffer.size()));
}

FrameReader::FrameReader(const QByteArray& bytes)
{
    if (bytes.size() > kMaxFrameBytes)
        throw WireError("frame too large");
    // Every element takes at least one byte, every map entry two: a claim
    // of more than the frame holds is refused before the reader reserves
    // room for it (24 bytes an element), so a small frame stays cheap.
    const std::size_t size = static_cast<std::size_t>(bytes.size());
    // A 300-byte frame may claim 300 array elements or 150 map entries; from 65536 and 131072
    // bytes on, the fixed cap applies.
    const msgpack::unpack_limit limits(std::min<std::size_t>(1u << 16, size), std::min<std::size_t>(1u << 16, size / 2),
                                       1u << 20, 1u << 20, 1u << 20, kMaxDepth);
    // Receives the place where parsing stopped. The library does not treat further bytes as an
    // error, so the comparison below has to.
    std::size_t offset = 0;
    try {
        m_handle = msgpack::unpack(bytes.constData(), static_cast<size_t>(bytes.size()), offset,
                                   nullptr, nullptr, limits);
    } catch (const std::exception& e) {
        throw WireError(e.what());
    }
    if (offset != static_cast<size_t>(bytes.size()))
        throw WireError("bytes after the frame");
    const msgpack::object& root = m_handle.get();
    // The order matters: the first element may be looked at only once the root is known to be an
    // array that is not empty.
    if (root.type != msgpack::type::ARRAY || root.via.array.size == 0
        || root.via.array.ptr[0].type != msgpack::type::STR)
        throw WireError("frame is not an operation array");
    m_op.assign(root.via.array.ptr[0].via.str.ptr, root.via.array.ptr[0].via.str.size);
    // A view of the same array moved past the name, not a copy; it stays valid as long as m_handle
    // holds the memory. For ["x", 7] the size is 1 and arg(0) is 7.
    m_args.size = root.via.array.size - 1;
    m_args.ptr = root.via.array.ptr + 1;
}

const msgpack::object& FrameReader::arg(uint32_t i) const
{
    if (i >= m_args.size)
        throw WireError("frame \"" + m_op + "\" lacks argument " + std::to_string(i));
    return m_args.ptr[i];
}

int FrameReader::intArg(uint32_t i) const
{
    const msgpack::object& o = arg(i);
    // Zero and above arrive as the positive kind, the rest as the negative one. A number outside
    // int, such as 2147483648, throws instead of being cut.
    if (o.type == msgpack::type::POSITIVE_INTEGER && o.via.u64 <= INT_MAX)
        return static_cast<int>(o.via.u64);
    if (o.type == msgpack::type::NEGATIVE_INTEGER && o.via.i64 >= INT_MIN)
        return static_cast<int>(o.via.i64);
    throw WireError("frame \"" + m_op + "\" argument " + std::to_string(i) + " is not an int");
}

bool FrameReader::boolArg(uint32_t i) const
{
    const msgpack::object& o = arg(i);
    if (o.type != msgpack::type::BOOLEAN)
        throw WireError("frame \"" + m_op + "\" argument " + std::to_string(i) + " is not a bool");
    return o.via.boolean;
}

std::string FrameReader::textArg(uint32_t i) const
{
    const msgpack::object& o = arg(i);
    if (o.type != msgpack::type::STR)
        throw WireError("frame \"" + m_op + "\" argument " + std::to_string(i) + " is not a string");
    return std::string(o.via.str.ptr, o.via.str.size);
}

std::string FrameReader::binaryArg(uint32_t i) const
{
    const msgpack::object& o = arg(i);
    if (o.type != msgpack::type::BIN)
        throw WireError("frame \"" + m_op + "\" argument " + std::to_string(i) + " is not binary");
    return std::string(o.via.bin.ptr, o.via.bin.size);
}

TLVariant FrameReader::variantArg(uint32_t i) const
{
    return variantFromObject(arg(i));
}

// Encodes the parsed argument anew, so an integer may come out in a shorter form than it had, with
// the same value. The result is one complete value, as addPacked() needs.
std::string FrameReader::packedArg(uint32_t i) const
{
    msgpack::sbuffer buffer;
    Packer packer(buffer);
    packer.pack(arg(i));
    return std::string(buffer.data(), buffer.size());
}

} // namespace wire

#pragma once

#include <QByteArray>
#include <string>

#include "WireCodec.h"

// One frame of the engine <-> server channel is one WebSocket binary message
// holding one MessagePack array: the operation name followed by its
// arguments. The operations and their arguments are listed in Protocol.h.
namespace wire {

// Larger frames are refused by both ends.
constexpr int kMaxFrameBytes = 1 << 20;

class FrameWriter
{
public:
    FrameWriter(const char* op, uint32_t argCount);

    FrameWriter& add(int value);
    FrameWriter& add(bool value);
    FrameWriter& add(const char* text);
    FrameWriter& add(const std::string& text);
    FrameWriter& add(const TLVariant& value);
    FrameWriter& addBinary(const char* data, size_t size);
    // A value that is already MessagePack (a stored body) goes in unchanged.
    FrameWriter& addPacked(const std::string& packed);

    Packer& packer() { return m_packer; }
    QByteArray bytes() const;

private:
    msgpack::sbuffer m_buffer;
    Packer m_packer;
};

class FrameReader
{
public:
    // Throws WireError unless the bytes are exactly one array whose first
    // element is a string.
    explicit FrameReader(const QByteArray& bytes);

    const std::string& op() const { return m_op; }
    uint32_t argCount() const { return m_args.size; }

    // Typed access to argument i (0 is the first after the operation); a
    // missing argument or a wrong type throws WireError.
    const msgpack::object& arg(uint32_t i) const;
    int intArg(uint32_t i) const;
    bool boolArg(uint32_t i) const;
    std::string textArg(uint32_t i) const;
    std::string binaryArg(uint32_t i) const;
    TLVariant variantArg(uint32_t i) const;
    // The argument re-packed as it came, for storing and relaying.
    std::string packedArg(uint32_t i) const;

private:
    msgpack::object_handle m_handle;
    std::string m_op;
    msgpack::object_array m_args {0, nullptr};
};

} // namespace wire

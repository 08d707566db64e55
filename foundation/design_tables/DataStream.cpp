/*
 * Decodes big-endian numbers, strings and counted lists from a borrowed span of bytes, moving one
 * shared position forward. Fixed-width reads copy their bytes into a small scratch array through
 * ReadToBuff and assemble the value from there, while string bytes pass through ReadFully into a
 * per-thread buffer. List readers repeat a single-value reader after a 16-bit count. Typed reads
 * throw when the data runs out; Skip and the plain Read calls report how much they got instead.
 */
#include "foundation/design_tables/DataStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/text/Utf8.h"

namespace {

constexpr std::size_t kInitialStringBuffer = 5120;

// Shared string scratch; thread_local so readers on different threads cannot trample each other.
std::vector<std::uint8_t>& StringBuffer() {
    // Built once per thread and kept between strings, so decoding a string normally needs no new
    // read buffer.
    thread_local std::vector<std::uint8_t> buffer(kInitialStringBuffer);
    return buffer;
}

}  // namespace

DataStream::DataStream(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

template <class T, class ReadOne>
std::vector<T> DataStream::ReadCounted(ReadOne readOne) {
    // The count is unsigned 16-bit, so the reserve is bounded by 65535 elements even for damaged
    // data. If an element read throws, the partial list is lost and the position stays where that
    // read left it.
    const int count = ReadUnsignedShort();
    std::vector<T> list;
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) list.push_back(readOne());
    return list;
}

std::int64_t DataStream::Remaining() const {
    return closed ? 0 : Length() - position;
}

// Clamped rather than cut to 32 bits: 3,000,000,000 bytes left reports 2147483647, where a plain
// cast could turn negative and end a loop that tests for more data.
std::int32_t DataStream::Available() const {
    const std::int64_t left = Remaining();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void DataStream::RequireOpen() const {
    if (closed) throw DataStreamError(DataStreamError::Kind::NullReference, "Stream is null");
}

// The offset is passed in because callers may already have moved the position to the end. Being
// past the end is reported as 0 left, not as a negative number.
void DataStream::ThrowEndOfStream(std::int64_t wanted, std::int64_t at) const {
    const std::int64_t left = std::max<std::int64_t>(Length() - at, 0);
    throw DataStreamError(DataStreamError::Kind::EndOfStream,
                          "end of stream: " + std::to_string(wanted) + " byte(s) wanted at offset " +
                              std::to_string(at) + ", " + std::to_string(left) + " left");
}

std::uint8_t DataStream::NextByte() {
    RequireOpen();
    if (Remaining() < 1) ThrowEndOfStream(1, position);
    return bytes[static_cast<std::size_t>(position++)];
}

// Requests above the 8-byte scratch array are cut to its size. Bytes beyond the requested count
// keep values from earlier reads, so callers must use only what they asked for.
std::int32_t DataStream::ReadToBuff(std::int32_t count) {
    if (count <= 0) return 0;
    RequireOpen();
    const std::int32_t wanted = std::min<std::int32_t>(count, static_cast<std::int32_t>(buff.size()));
    const std::int64_t left = Remaining();
    if (left < wanted) {
        // A short read still consumes what was there, as a stream would.
        position = std::max(position, Length());
        return -1;
    }
    std::memcpy(buff.data(), bytes.data() + position, static_cast<std::size_t>(wanted));
    position += wanted;
    return wanted;
}

// The starting offset is saved first, since a short read moves the position and the error should
// name where the value began.
std::int32_t DataStream::ReadInt() {
    const std::int64_t at = position;
    if (ReadToBuff(4) < 0) ThrowEndOfStream(4, at);
    // Widening to unsigned before shifting keeps a high first byte out of the sign bit. Bytes 00
    // 00 01 02 give 258, and FF FF FF FE become -2 after the final cast.
    const std::uint32_t v = (std::uint32_t{buff[0]} << 24) | (std::uint32_t{buff[1]} << 16) |
                            (std::uint32_t{buff[2]} << 8) | std::uint32_t{buff[3]};
    return static_cast<std::int32_t>(v);
}

float DataStream::ReadFloat() {
    // Reinterprets the bits instead of converting the number: 3F 80 00 00 gives 1.0.
    return std::bit_cast<float>(ReadInt());
}

int DataStream::ReadUnsignedShort() {
    const std::int64_t at = position;
    if (ReadToBuff(2) < 0) ThrowEndOfStream(2, at);
    return (int{buff[0]} << 8) | int{buff[1]};
}

bool DataStream::ReadBoolean() {
    return NextByte() != 0;
}

std::string DataStream::ReadUTF() {
    return DecodeUTF(ReadUnsignedShort());
}

std::string DataStream::DecodeUTF(int byteCount) {
    std::vector<std::uint8_t>& tmp = StringBuffer();
    const std::size_t n = static_cast<std::size_t>(std::max(byteCount, 0));
    // The buffer only grows. It can hold the tail of a longer, earlier string, which is why
    // exactly n bytes are passed to Sanitize.
    if (tmp.size() < n) tmp.assign(n, 0);
    ReadFully(tmp.data(), tmp.size(), 0, static_cast<std::int32_t>(n));
    return engine::Utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(tmp.data()), n));
}

void DataStream::ReadFully(std::uint8_t* buffer, std::size_t bufferSize, std::int32_t offset,
                           std::int32_t length) {
    // A zero length succeeds before the other checks, even on a closed stream, so an empty string
    // needs no bytes after its count.
    if (length == 0) return;
    RequireOpen();
    if (buffer == nullptr) throw DataStreamError(DataStreamError::Kind::NullReference, "buffer is null");
    // Negative values are rejected before the casts, which would turn them into huge sizes. Adding
    // as size_t also avoids 32-bit signed overflow when offset and length are both large.
    if (length < 0 || offset < 0 ||
        static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) > bufferSize)
        throw DataStreamError(DataStreamError::Kind::IndexOutOfRange, "offset or length outside the buffer");
    if (Remaining() < length) {
        const std::int64_t at = position;
        // A failed block read uses up the remaining bytes, like ReadToBuff, but never pulls back a
        // position already past the end.
        position = std::max(position, Length());
        ThrowEndOfStream(length, at);
    }
    std::memcpy(buffer + offset, bytes.data() + position, static_cast<std::size_t>(length));
    position += length;
}

std::vector<std::int32_t> DataStream::ReadListInt() {
    return ReadCounted<std::int32_t>([this] { return ReadInt(); });
}

std::vector<float> DataStream::ReadListFloat() {
    return ReadCounted<float>([this] { return ReadFloat(); });
}

std::vector<std::string> DataStream::ReadListString() {
    return ReadCounted<std::string>([this] { return DecodeUTF(ReadUnsignedShort()); });
}

Vec3 DataStream::ReadVec3() {
    // Separate statements fix the order in which the three floats are taken from the stream.
    Vec3 v;
    v.x = ReadFloat();
    v.y = ReadFloat();
    v.z = ReadFloat();
    return v;
}

std::int64_t DataStream::Skip(std::int64_t count) {
    if (count <= 0 || closed) return 0;
    // With 3 bytes left, a request for 10 drops 3. A position past the end counts as nothing left
    // and stays put.
    const std::int64_t dropped = std::clamp<std::int64_t>(Remaining(), 0, count);
    position += dropped;
    return dropped;
}

void DataStream::Close() {
    if (closed) return;
    closed = true;
    // Length becomes 0 from here on, but the position is kept. The bytes belong to the caller and
    // are not freed.
    bytes = {};
}

// Returns 0 to 255, or -1 at the end or once closed, so the end can be told from a 0 byte without
// an exception.
int DataStream::Read() {
    if (closed || Remaining() < 1) return -1;
    return bytes[static_cast<std::size_t>(position++)];
}

std::int32_t DataStream::Read(std::uint8_t* buffer, std::size_t bufferSize, std::int32_t offset,
                              std::int32_t length) {
    if (length == 0) return 0;
    RequireOpen();
    if (buffer == nullptr) throw DataStreamError(DataStreamError::Kind::NullReference, "buffer is null");
    if (length < 0 || offset < 0 ||
        static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) > bufferSize)
        throw DataStreamError(DataStreamError::Kind::IndexOutOfRange, "offset or length outside the buffer");
    // A partial read is accepted, unlike in ReadFully; at the end of the data the result is 0, not
    // -1.
    const std::int64_t n = std::clamp<std::int64_t>(Remaining(), 0, length);
    std::memcpy(buffer + offset, bytes.data() + position, static_cast<std::size_t>(n));
    position += n;
    return static_cast<std::int32_t>(n);
}

std::int8_t DataStream::ReadByte() {
    return static_cast<std::int8_t>(NextByte());
}

std::uint8_t DataStream::ReadUnsignedByte() {
    return NextByte();
}

std::int16_t DataStream::ReadShort() {
    // Reuses the unsigned read and reinterprets the sign: FF FE is 65534 there and -2 here.
    return static_cast<std::int16_t>(ReadUnsignedShort());
}

char16_t DataStream::ReadChar() {
    return static_cast<char16_t>(ReadUnsignedShort());
}

std::int64_t DataStream::ReadLong() {
    const std::int64_t at = position;
    if (ReadToBuff(8) < 0) ThrowEndOfStream(8, at);
    std::uint64_t v = 0;
    // Loops over the whole scratch array, which is correct only because its size equals the 8
    // bytes just read.
    for (std::uint8_t b : buff) v = (v << 8) | b;
    return static_cast<std::int64_t>(v);
}

double DataStream::ReadDouble() {
    return std::bit_cast<double>(ReadLong());
}

std::vector<bool> DataStream::ReadListBool() {
    return ReadCounted<bool>([this] { return ReadBoolean(); });
}

std::vector<std::int64_t> DataStream::ReadListLong() {
    return ReadCounted<std::int64_t>([this] { return ReadLong(); });
}

std::optional<std::string> DataStream::ReadLine() {
    int b = Read();
    if (b < 0) return std::nullopt;
    std::string line;
    // The line feed is consumed but not stored, and a carriage return stays in the text. An empty
    // line therefore gives an empty string, distinct from the empty optional at the end of the
    // data.
    while (b >= 0 && b != '\n') {
        engine::Utf8::Append(line, static_cast<char32_t>(b));
        b = Read();
    }
    return line;
}

std::int32_t DataStream::SkipBytes(std::int32_t count) {
    if (count <= 0) return 0;
    Skip(count);
    // Returns the requested count, not the distance moved: with 3 bytes left, asking for 10 moves
    // 3 and returns 10.
    return count;
}

void DataStream::Mark(std::int32_t readLimit) {
    marked = position;
    limit = readLimit;
}

void DataStream::Reset() {
    // Without an earlier Mark the stored value is -1, and reading restarts at the first byte.
    position = marked >= 0 ? marked : 0;
}

std::size_t DataStream::SharedStringBufferSize() {
    return StringBuffer().size();
}

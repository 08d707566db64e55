#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/design_tables/DesignEnums.h"
#include "foundation/design_tables/Vec3.h"

// A read that the data cannot satisfy; tables catch it and keep the rows read before it.
class DataStreamError : public std::runtime_error {
public:
    enum class Kind { EndOfStream, NullReference, IndexOutOfRange };
    DataStreamError(Kind kind, const std::string& what) : std::runtime_error(what), kind(kind) {}
    Kind kind;
};

// Big-endian reader over the bytes of the design blob. Fixed-width values go through the reader's
// own 8-byte buffer, string bytes through one buffer shared by the readers of a thread.
class DataStream {
public:
    // The reader keeps a view: the bytes must outlive it.
    explicit DataStream(std::span<const std::uint8_t> bytes);

    // Bytes left: stream length minus position (negative once the position is past the end).
    std::int32_t Available() const;
    std::int64_t Position() const { return position; }
    std::int64_t Length() const { return static_cast<std::int64_t>(bytes.size()); }
    // Moves the read position anywhere, past the end included.
    void SetPosition(std::int64_t newPosition) { position = newPosition; }

    // Fills the scratch buffer with exactly count bytes; -1 when the data ends first, 0 for count <= 0.
    std::int32_t ReadToBuff(std::int32_t count);

    std::int32_t ReadInt();
    float ReadFloat();
    int ReadUnsignedShort();
    bool ReadBoolean();
    // Unsigned 16-bit byte count, then that many UTF-8 bytes.
    std::string ReadUTF();
    // N bytes of UTF-8; malformed sequences become U+FFFD.
    std::string DecodeUTF(int byteCount);
    void ReadFully(std::uint8_t* buffer, std::size_t bufferSize, std::int32_t offset, std::int32_t length);

    std::vector<std::int32_t> ReadListInt();
    std::vector<float> ReadListFloat();
    std::vector<std::string> ReadListString();
    Vec3 ReadVec3();

    // Enumerations are 32-bit integers taken without a range check, so unknown members survive.
    template <class E>
    E ReadEnum() {
        return static_cast<E>(ReadInt());
    }
    VehicleType ReadVehicleType() { return ReadEnum<VehicleType>(); }
    WeaponType ReadWeaponType() { return ReadEnum<WeaponType>(); }
    BulletType ReadBulletType() { return ReadEnum<BulletType>(); }
    LevelType ReadLevelType() { return ReadEnum<LevelType>(); }
    CarUnlockWay ReadCarUnlockWay() { return ReadEnum<CarUnlockWay>(); }
    DaFuWengGridType ReadDaFuWengGridType() { return ReadEnum<DaFuWengGridType>(); }
    TaskType ReadTaskType() { return ReadEnum<TaskType>(); }

    // Drops up to count bytes; returns how many were dropped (0 for count <= 0).
    std::int64_t Skip(std::int64_t count);
    // Forgets the data; later reads fail as on a closed stream. A second call does nothing.
    void Close();
    bool IsClosed() const { return closed; }

    // The rest of the reader; the design loader does not use these.
    int Read();
    std::int32_t Read(std::uint8_t* buffer, std::size_t bufferSize, std::int32_t offset, std::int32_t length);
    std::int8_t ReadByte();
    std::uint8_t ReadUnsignedByte();
    std::int16_t ReadShort();
    char16_t ReadChar();
    std::int64_t ReadLong();
    double ReadDouble();
    std::vector<bool> ReadListBool();
    std::vector<std::int64_t> ReadListLong();
    // Bytes up to a line feed, one character per byte; none when already at the end.
    std::optional<std::string> ReadLine();
    // Counts count bytes as read even past the end.
    std::int32_t SkipBytes(std::int32_t count);
    void Mark(std::int32_t readLimit);
    void Reset();

    // Size of the shared string buffer: 5120 at first, grown to the longest string read since.
    static std::size_t SharedStringBufferSize();

private:
    // A 16-bit element count, then that many elements.
    template <class T, class ReadOne>
    std::vector<T> ReadCounted(ReadOne readOne);
    std::int64_t Remaining() const;
    // The next byte, or the end-of-stream failure.
    std::uint8_t NextByte();
    [[noreturn]] void ThrowEndOfStream(std::int64_t wanted, std::int64_t at) const;
    void RequireOpen() const;

    std::span<const std::uint8_t> bytes;
    std::int64_t position = 0;
    bool closed = false;
    std::array<std::uint8_t, 8> buff{};
    std::int32_t limit = -1;
    std::int64_t marked = -1;
};

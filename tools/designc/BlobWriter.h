#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Writes the big-endian design blob: sections of (table id, byte length, row count) and rows.
class BlobWriter {
public:
    void WriteInt(std::int32_t v);
    void WriteFloat(float v);
    void WriteBool(bool v);
    void WriteUnsignedShort(std::uint16_t v);
    // 16-bit byte count, then the bytes; throws std::length_error past 65535 bytes.
    void WriteUTF(const std::string& text);
    void WriteListInt(const std::vector<std::int32_t>& list);
    void WriteListFloat(const std::vector<float>& list);
    void WriteListString(const std::vector<std::string>& list);
    void WriteVec3(float x, float y, float z);
    void WriteBytes(std::span<const std::uint8_t> bytes);

    // Writes a header whose byte length EndSection fills in from what was written between them.
    void BeginSection(std::int32_t tableId, std::int32_t rowCount);
    void EndSection();

    const std::vector<std::uint8_t>& Bytes() const { return bytes; }
    std::vector<std::uint8_t> Take() { return std::move(bytes); }

private:
    void WriteCount(std::size_t count);

    std::vector<std::uint8_t> bytes;
    std::size_t sectionStart = 0;
    bool inSection = false;
};

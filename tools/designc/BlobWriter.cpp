/*
 * Builds the design blob by appending big-endian values to one growing byte buffer. Lists and
 * texts are written as a 16-bit count followed by their content, through WriteCount. Sections are
 * written in two steps: BeginSection leaves a gap for the byte length, the rows are appended, and
 * EndSection goes back to fill the gap.
 */
#include "tools/designc/BlobWriter.h"

#include <bit>
#include <cassert>
#include <stdexcept>

void BlobWriter::WriteInt(std::int32_t v) {
    // Shifting the unsigned form keeps the bits of negative numbers: 258 gives 00 00 01 02, and -1
    // gives FF FF FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    bytes.push_back(static_cast<std::uint8_t>(u >> 24));
    bytes.push_back(static_cast<std::uint8_t>(u >> 16));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    bytes.push_back(static_cast<std::uint8_t>(u));
}

void BlobWriter::WriteFloat(float v) {
    WriteInt(std::bit_cast<std::int32_t>(v));
}

void BlobWriter::WriteBool(bool v) {
    bytes.push_back(v ? 1 : 0);
}

void BlobWriter::WriteUnsignedShort(std::uint16_t v) {
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    bytes.push_back(static_cast<std::uint8_t>(v));
}

void BlobWriter::WriteCount(std::size_t count) {
    // Checked before the cast, which would turn 65536 into 0.
    if (count > 0xFFFF) throw std::length_error("more than 65535 bytes or elements");
    WriteUnsignedShort(static_cast<std::uint16_t>(count));
}

void BlobWriter::WriteUTF(const std::string& text) {
    WriteCount(text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
}

void BlobWriter::WriteListInt(const std::vector<std::int32_t>& list) {
    WriteCount(list.size());
    for (std::int32_t v : list) WriteInt(v);
}

void BlobWriter::WriteListFloat(const std::vector<float>& list) {
    WriteCount(list.size());
    for (float v : list) WriteFloat(v);
}

void BlobWriter::WriteListString(const std::vector<std::string>& list) {
    WriteCount(list.size());
    for (const std::string& s : list) WriteUTF(s);
}

void BlobWriter::WriteVec3(float x, float y, float z) {
    WriteFloat(x);
    WriteFloat(y);
    WriteFloat(z);
}

void BlobWriter::WriteBytes(std::span<const std::uint8_t> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

void BlobWriter::BeginSection(std::int32_t tableId, std::int32_t rowCount) {
    assert(!inSection);
    WriteInt(tableId);
    // Remembers where the length gap starts. One offset is kept, so sections cannot nest.
    sectionStart = bytes.size();
    WriteInt(0);
    WriteInt(rowCount);
    inSection = true;
}

void BlobWriter::EndSection() {
    assert(inSection);
    // Skips the length and row count, 4 bytes each: with sectionStart 4 and 20 bytes in all, the
    // length is 8.
    const std::size_t length = bytes.size() - (sectionStart + 8);
    if (length > 0x7FFFFFFF) throw std::length_error("section longer than 2 GiB");
    const auto u = static_cast<std::uint32_t>(length);
    bytes[sectionStart] = static_cast<std::uint8_t>(u >> 24);
    bytes[sectionStart + 1] = static_cast<std::uint8_t>(u >> 16);
    bytes[sectionStart + 2] = static_cast<std::uint8_t>(u >> 8);
    bytes[sectionStart + 3] = static_cast<std::uint8_t>(u);
    inSection = false;
}

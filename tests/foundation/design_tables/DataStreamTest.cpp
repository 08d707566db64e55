/*
 * Checks the stream that reads numbers, texts, lists and vectors from a byte array with the high
 * byte first. Each read moves the position on, so values must be read in the order in which they
 * were laid down, and Available shows how much is left. Texts and lists start with a 16-bit count.
 * Text reading also uses one string buffer shared by all streams, whose size lasts from one test
 * to the next. Running out of data raises DataStreamError, while Skip just stops at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/design_tables/DataStream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes with a 16-bit big-endian count in front.
Bytes Counted(const Bytes& body, std::size_t count) {
    // The high byte comes first: a count of 6000 becomes 0x17 and 0x70. Two bytes can hold at most
    // 65535.
    Bytes out{static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count & 0xFF)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

struct TextCase {
    const char* name;
    Bytes bytes;
    std::string expected;
};

// Googletest finds this function by its name and prints the case name in a failure instead of the
// raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class DataStreamText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DataStreamText, DecodesAndConsumesExactlyTheCountedBytes) {
    const TextCase& c = GetParam();
    Bytes bytes = c.bytes;
    bytes.push_back(0x7E);  // a marker byte after the text must stay unread
    DataStream s(bytes);
    EXPECT_EQ(s.ReadUTF(), c.expected);
    // One byte left over means that neither too much nor too little was consumed, even where
    // invalid input was replaced.
    EXPECT_EQ(s.Available(), 1);
}

// The count is in bytes, so one three-byte character has a count of 3. Broken UTF-8 does not fail:
// the two bytes of a cut sequence become a single replacement character and the valid letter after
// them is kept. The names end up in the test names, so they may use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, DataStreamText,
    ::testing::Values(TextCase{"Ascii", {0x00, 0x03, 0x61, 0x62, 0x63}, "abc"},
                      TextCase{"Empty", {0x00, 0x00}, ""},
                      TextCase{"ThreeByteCharacter", {0x00, 0x03, 0xE4, 0xB8, 0xAD}, "\xE4\xB8\xAD"},
                      TextCase{"InvalidByteBecomesReplacement",
                               {0x00, 0x02, 0xFF, 0x41},
                               "\xEF\xBF\xBD"
                               "A"},
                      TextCase{"CutSequenceBecomesReplacement",
                               {0x00, 0x03, 0xE4, 0xB8, 0x41},
                               "\xEF\xBF\xBD"
                               "A"}),
    [](const auto& info) { return info.param.name; });

TEST(DataStream, ReadsTheWorkedNumbers) {
    const Bytes bytes = {0x00, 0x00, 0x07, 0xD1, 0x3F, 0xC0, 0x00, 0x00,
                         0xC0, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFE};
    DataStream s(bytes);
    EXPECT_EQ(s.ReadInt(), 2001);
    // Exact comparison is fine here because 1.5 and -2 have exact binary forms.
    EXPECT_EQ(s.ReadFloat(), 1.5f);
    EXPECT_EQ(s.ReadFloat(), -2.0f);
    EXPECT_EQ(s.ReadInt(), -2);
    EXPECT_EQ(s.Available(), 0);
}

TEST(DataStream, AnyNonzeroBoolByteIsTrueAndEnumsKeepUnknownValues) {
    const Bytes bytes = {0x02, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x63};
    DataStream s(bytes);
    EXPECT_TRUE(s.ReadBoolean());
    EXPECT_FALSE(s.ReadBoolean());
    EXPECT_TRUE(s.ReadBoolean());
    // The three flags take one byte each and the enum the remaining four. Its value 99 is kept
    // although no enumerator need match it.
    EXPECT_EQ(static_cast<std::int32_t>(s.ReadBulletType()), 99);
}

TEST(DataStream, ListsAndVec3) {
    Bytes bytes = {0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x05, 0xFF,
                   0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x00, 0x02, 0x68, 0x69};
    const Bytes vec = {0x3F, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00};
    bytes.insert(bytes.end(), vec.begin(), vec.end());
    // The reads below follow the layout: a float list with count 0, an int list with count 2, a
    // string list with count 1 whose text has its own count, then three floats. A read in another
    // order would take counts for data.
    DataStream s(bytes);
    EXPECT_TRUE(s.ReadListFloat().empty());
    EXPECT_EQ(s.ReadListInt(), (std::vector<std::int32_t>{5, -1}));
    EXPECT_EQ(s.ReadListString(), (std::vector<std::string>{"hi"}));
    EXPECT_EQ(s.ReadVec3(), (Vec3{1.5f, 0.0f, -2.0f}));
    EXPECT_EQ(s.Available(), 0);
}

TEST(DataStream, LongStringIsReadWholeAndGrowsTheSharedBufferOnce) {
    // Measured and not assumed, because an earlier test in the same process may already have
    // enlarged the shared buffer.
    const std::size_t before = DataStream::SharedStringBufferSize();
    EXPECT_GE(before, 5120u);
    const std::string big(6000, 'x');
    Bytes bytes = Counted(Bytes(big.begin(), big.end()), big.size());
    const std::string small(100, 'y');
    const Bytes second = Counted(Bytes(small.begin(), small.end()), small.size());
    bytes.insert(bytes.end(), second.begin(), second.end());

    DataStream s(bytes);
    EXPECT_EQ(s.ReadUTF(), big);
    const std::size_t grown = DataStream::SharedStringBufferSize();
    // The buffer grows to the 6000 bytes needed, or keeps its size if it was larger before. The
    // shorter text that follows must not shrink it.
    EXPECT_EQ(grown, std::max<std::size_t>(before, 6000));
    EXPECT_EQ(s.ReadUTF(), small);
    EXPECT_EQ(DataStream::SharedStringBufferSize(), grown);
}

TEST(DataStream, ReadsPastTheEndFailWithEndOfStream) {
    struct Case {
        const char* name;
        Bytes bytes;
        void (*read)(DataStream&);
    };
    // Each input holds less than its read needs: too few bytes for a number, none at all, or a
    // count that promises more than follows.
    const std::vector<Case> cases = {
        {"IntOfThreeBytes", {0x00, 0x00, 0x07}, [](DataStream& s) { s.ReadInt(); }},
        {"FloatOfNone", {}, [](DataStream& s) { s.ReadFloat(); }},
        {"BoolAtEnd", {}, [](DataStream& s) { s.ReadBoolean(); }},
        {"TextShorterThanItsCount", {0x00, 0x05, 0x61}, [](DataStream& s) { s.ReadUTF(); }},
        {"ListShorterThanItsCount",
         {0x00, 0x02, 0x00, 0x00, 0x00, 0x01},
         [](DataStream& s) { s.ReadListInt(); }},
        {"CountCutShort", {0x00}, [](DataStream& s) { s.ReadListString(); }},
    };
    for (const Case& c : cases) {
        DataStream s(c.bytes);
        // Caught by hand because the kind of the error matters too, not just that something was
        // thrown.
        try {
            c.read(s);
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const DataStreamError& e) {
            EXPECT_EQ(e.kind, DataStreamError::Kind::EndOfStream) << c.name;
        }
    }
}

TEST(DataStream, SkipStopsAtTheEndAndClosedStreamsRefuseReads) {
    const Bytes bytes = {1, 2, 3, 4, 5};
    DataStream s(bytes);
    EXPECT_EQ(s.ReadToBuff(0), 0);
    // A negative skip does not move backwards. Of the 5 bytes the next call skips 2, and the
    // request for 100 gets the remaining 3 and returns that number.
    EXPECT_EQ(s.Skip(-4), 0);
    EXPECT_EQ(s.Skip(2), 2);
    EXPECT_EQ(s.Skip(100), 3);
    EXPECT_EQ(s.Available(), 0);

    DataStream closed(bytes);
    closed.Close();
    // Closing twice is allowed. After that the stream reports nothing available and a read throws.
    closed.Close();
    EXPECT_EQ(closed.Available(), 0);
    EXPECT_THROW(closed.ReadInt(), DataStreamError);
}

}  // namespace

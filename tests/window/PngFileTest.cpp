/*
 * Takes small pictures through PngFile's flip, write and read, then feeds it bad sizes, paths and
 * files, which must give an empty image or false and leave lines in the log.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/window/PngFile.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::PngFile;
using engine::RgbaImage;

// GL hands rows bottom-up; the written file has the top row first and reads back the same.
TEST(PngFileTest, BottomUpRowsRoundTripTopFirst) {
    // Three pixels by two rows, four bytes each. After the flip, At(0, 0) starts with 10, and the
    // third byte of At(2, 1) is the 9 of the bottom row.
    const std::vector<std::uint8_t> rows = {
        1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  255,  // bottom row
        10, 11, 12, 255, 13, 14, 15, 128, 16, 17, 18, 0,    // top row
    };
    const RgbaImage image = PngFile::FromBottomUp(3, 2, rows);
    ASSERT_FALSE(image.Empty());
    EXPECT_EQ(image.At(0, 0)[0], 10);
    EXPECT_EQ(image.At(2, 1)[2], 9);
    EXPECT_EQ(image.At(3, 0), nullptr);
    EXPECT_EQ(image.At(0, -1), nullptr);

    const auto path = (testing_support::MakeTempDir("png") / "shot.png").string();
    ASSERT_TRUE(PngFile::Write(path, image));
    const RgbaImage back = PngFile::Read(path);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
}

TEST(PngFileTest, BadPicturesAndFilesAreRefusedWithALogLine) {
    engine::LogCapture log;
    const auto dir = testing_support::MakeTempDir("png-bad");
    // A 2 by 2 picture needs 16 bytes, so 15 is one short.
    EXPECT_TRUE(PngFile::FromBottomUp(2, 2, std::vector<std::uint8_t>(15)).Empty()) << "rows too short";
    EXPECT_FALSE(PngFile::Write((dir / "empty.png").string(), RgbaImage{}));
    EXPECT_FALSE(PngFile::Write((dir / "short.png").string(), RgbaImage{2, 2, std::vector<std::uint8_t>(4)}));
    // The picture is valid here; the write fails because the folder was never made.
    EXPECT_FALSE(PngFile::Write((dir / "no" / "folder.png").string(), RgbaImage{1, 1, {1, 2, 3, 4}}));
    // The temporary stream closes at the end of this statement, so the text is on disk before Read
    // opens it.
    std::ofstream(dir / "text.png") << "not a picture";
    EXPECT_TRUE(PngFile::Read((dir / "text.png").string()).Empty());
    EXPECT_TRUE(PngFile::Read((dir / "missing.png").string()).Empty());
    EXPECT_GE(log.Count("PngFile:"), 5);
}

}  // namespace

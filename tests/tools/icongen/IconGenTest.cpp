/*
 * Tests the icon generator from three sides: repeatable output, correct geometry and colour, and
 * clear failure. The first test runs it twice on the game's own descriptions and compares the
 * files. The second paints small descriptions in memory and samples pixels, without touching the
 * disk. The third feeds it one broken description at a time and expects a message and no output.
 */
#include "tools/icongen/IconGen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/window/PngFile.h"
#include "tests/support/EngineFixture.h"
#include "tools/icongen/IconPainter.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A file that cannot be opened gives an empty string, so the emptiness check in the test also
// catches missing files. Binary mode keeps line-ending translation out of the comparison.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> GamePackages() {
    const fs::path ui = testing_support::SourceDir() / "content/ui";
    return {(ui / "Main.json").string(), (ui / "Base.json").string()};
}

// Channels in the order red, green, blue, alpha.
std::array<int, 4> Pixel(const engine::RgbaImage& image, int x, int y) {
    const std::uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

// Separate output folders keep the second run from overwriting or reusing the files of the first.
TEST(IconGenTest, TheGamesPicturesComeOutByteForByteTheSameOnEveryRun) {
    const fs::path icons = testing_support::SourceDir() / "content/icons";
    const fs::path a = testing_support::MakeTempDir("icongen-a"),
                   b = testing_support::MakeTempDir("icongen-b");
    const auto first = icongen::IconGen::Run(icons.string(), a.string(), GamePackages());
    const auto second = icongen::IconGen::Run(icons.string(), b.string(), GamePackages());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(first.problems.empty()) << first.problems.front();
    // Without a lower bound, two runs that wrote nothing would compare equal and pass.
    ASSERT_GT(first.written.size(), 100u);
    ASSERT_EQ(first.written, second.written);
    for (const std::string& file : first.written) {
        const std::string bytes = Bytes(a / file);
        EXPECT_FALSE(bytes.empty()) << file;
        // Compared inside EXPECT_TRUE so that a failure prints the file name and not two binary
        // pictures.
        EXPECT_TRUE(bytes == Bytes(b / file)) << file << " differs between two runs";
    }
}

// Shape coordinates are in view box units and scale to the picture's size. With no "view" they
// span 100, so in a 40 x 40 picture the circle at 50, 50 with radius 20 is centred on pixel 20, 20
// with radius 8, and pixel 2, 2 stays clear.
TEST(IconGenTest, ShapesLandWhereTheViewBoxPutsThemAtThePicturesSize) {
    const std::map<std::string, Json> symbols = {
        {"dot",
         Json::parse(R"({"params": {"c": "#FFFF0000"}, "draw": [{"circle": [50, 50, 20], "fill": "$c"}]})")}};
    const icongen::IconPainter painter(symbols);
    struct Case {
        const char* picture;
        int w, h;
        std::array<int, 2> inside, outside;
        std::array<int, 4> colour;
    };
    // Colours are written alpha first: "#800000FF" is blue at alpha 128. The second case also
    // shows "with" overriding the symbol's own parameter. In the last one "move" shifts a
    // rectangle from 0..20 to 30..50, so x = 40 is covered and x = 20 is not.
    const Case cases[] = {
        {R"({"draw": [{"use": "dot"}]})", 40, 40, {20, 20}, {2, 2}, {255, 0, 0, 255}},
        {R"({"draw": [{"use": "dot", "with": {"c": "#800000FF"}}]})",
         40,
         40,
         {20, 20},
         {2, 2},
         {0, 0, 255, 128}},
        // A wide view box: the same circle in a 200 x 100 picture sits a quarter of the way across.
        {R"({"view": [200, 100], "draw": [{"use": "dot"}]})",
         200,
         100,
         {50, 50},
         {150, 50},
         {255, 0, 0, 255}},
        {R"({"draw": [{"move": [30, 0], "rect": [0, 0, 20, 100], "fill": "#FF00FF00"}]})",
         100,
         100,
         {40, 50},
         {20, 50},
         {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        std::string problem;
        const engine::RgbaImage image = painter.Paint(Json::parse(c.picture), c.w, c.h, problem);
        ASSERT_FALSE(image.Empty()) << problem;
        EXPECT_EQ(image.width, c.w);
        EXPECT_EQ(image.height, c.h);
        const auto in = Pixel(image, c.inside[0], c.inside[1]);
        // The colour channels may be off by one to allow for rounding, while alpha must be exact.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(in[i], c.colour[i], 1);
        EXPECT_EQ(in[3], c.colour[3]);
        // Only alpha is checked outside the shape, since the colour of a fully transparent pixel
        // cannot be seen.
        EXPECT_EQ(Pixel(image, c.outside[0], c.outside[1])[3], 0);
    }
}

// Each case pairs an icon description with the package entry that asks for picture "p", and gives
// a fragment of the message expected.
TEST(IconGenTest, ABrokenDescriptionIsReportedAndWritesNothing) {
    struct Case {
        const char* icons;
        const char* image;
        const char* said;
    };
    // The symbol "s" that uses itself must run into a nesting limit instead of recursing without
    // end. The last three cases have sound or absent drawings, so the problem lies in the package
    // entry or in the link between the two.
    const Case cases[] = {
        {R"({"pictures": {"p": {"draw": [{"blob": 1}]}}})",
         R"({"name": "p", "size": [8, 8], "file": "p.png"})", "names no shape"},
        {R"({"pictures": {"p": {"draw": [{"use": "nothing"}]}}})",
         R"({"name": "p", "size": [8, 8], "file": "p.png"})", "no symbol"},
        {R"({"symbols": {"s": {"draw": [{"circle": [1, 1, 1], "fill": "$c"}]}}, "pictures": {"p": {"draw": [{"use": "s"}]}}})",
         R"({"name": "p", "size": [8, 8], "file": "p.png"})", "no parameter \"c\""},
        {R"({"symbols": {"s": {"draw": [{"use": "s"}]}}, "pictures": {"p": {"draw": [{"use": "s"}]}}})",
         R"({"name": "p", "size": [8, 8], "file": "p.png"})", "nest deeper"},
        {R"({"pictures": {"p": {"draw": [{"circle": [1, 1], "fill": "#FF000000"}]}}})",
         R"({"name": "p", "size": [8, 8], "file": "p.png"})", "at least 3"},
        {R"({"pictures": {"p": {"draw": [{"circle": [1, 1, 1], "fill": "red"}]}}})",
         R"({"name": "p", "size": [8, 8], "file": "p.png"})", "bad colour"},
        {R"({"pictures": {"p": {"draw": []}}})", R"({"name": "p", "size": [8, 8], "file": "../p.png"})",
         "outside the asset folder"},
        {R"({"pictures": {}})", R"({"name": "p", "size": [8, 8], "file": "p.png"})", "no description"},
        {R"({"pictures": {"p": {"draw": []}}})", R"({"name": "p", "size": [0, 8], "file": "p.png"})",
         "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // New folders for every case, so files left by one cannot affect the next.
        const fs::path icons = testing_support::MakeTempDir("icongen-icons");
        const fs::path out = testing_support::MakeTempDir("icongen-out");
        WriteText(icons / "broken.json", c.icons);
        // Wraps the single image entry into a package, the form in which the generator learns
        // name, size and target file.
        WriteText(icons / "package.json", std::string(R"({"name": "T", "images": [)") + c.image + "]}");
        const auto result =
            icongen::IconGen::Run(icons.string(), out.string(), {(icons / "package.json").string()});
        // Must stop the test here, because front() on an empty list is undefined.
        ASSERT_FALSE(result.problems.empty());
        EXPECT_NE(result.problems.front().find(c.said), std::string::npos) << result.problems.front();
        // The list of written files also covers the case whose path points out of the folder,
        // where looking for p.png inside it would show nothing.
        EXPECT_TRUE(result.written.empty());
        EXPECT_FALSE(fs::exists(out / "p.png"));
    }
}

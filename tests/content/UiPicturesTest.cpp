// The game's pictures as the built asset folder holds them: every picture the UI packages name is
// a drawn file at the package's size, and every picture the design tables and screens name is one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/window/PngFile.h"
#include "tests/support/EngineFixture.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// A missing or malformed file doesn't throw here: with exceptions off, parse returns a discarded
// value, and the caller's first value() or [] on it throws instead, which gtest reports as a
// failure. The last argument lets the files hold comments.
Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false, true);
}

// Package picture name -> its entry, for the game's packages.
std::map<std::string, Json> PackagePictures() {
    std::map<std::string, Json> out;
    for (const char* package : {"Main", "Base"}) {
        const Json doc =
            ReadJson(testing_support::SourceDir() / "content/ui" / (std::string(package) + ".json"));
        // Base is read after Main, so a name found in both keeps Base's entry.
        for (const Json& image : doc.value("images", Json::array())) out[image.value("name", "")] = image;
    }
    return out;
}

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Every picture name the design tables hold, and the names the screens build from table values.
std::map<std::string, std::string> NamesTheGameShows() {
    // A name used in several places keeps the last one written, so a failure names one source, not
    // all of them.
    std::map<std::string, std::string> names;  // name -> where
    const fs::path tables = testing_support::SourceDir() / "content/design/tables";
    const Json schema = ReadJson(testing_support::SourceDir() / "content/design/schema.json");
    for (const Json& table : schema["tables"]) {
        const std::string tableName = table["name"];
        const Json rows = ReadJson(tables / (tableName + ".json")).value("rows", Json::array());
        for (const Json& column : table["columns"]) {
            const std::string col = column["name"];
            // "icon" matches in any case and position, so a column called "SmallIcon" counts,
            // while bgName must match exactly. A quality column holds picture names only in
            // itemSet here; CarSet's is handled by row below.
            const bool picture = Lower(col).find("icon") != std::string::npos || col == "bgName" ||
                                 (tableName == "itemSet" && col == "quality");
            if (!picture) continue;
            for (const Json& row : rows)
                if (row.contains(col) && row[col].is_string()) names[row[col]] = tableName + "." + col;
        }
        // These names are composed rather than stored: a bigRank of 3 gives "ranking_icon3", and a
        // CarSet quality of "A" gives both "A" and "garage_GradeA".
        for (const Json& row : rows) {
            if (tableName == "rankSet")
                names["ranking_icon" + std::to_string(row.value("bigRank", 0))] = "rankSet.bigRank";
            if (tableName == "CarSet") {
                names[row.value("quality", "")] = "CarSet.quality";
                names["garage_Grade" + row.value("quality", "")] = "CarSet.quality";
            }
        }
    }
    return names;
}

}  // namespace

TEST(UiPicturesTest, EveryPackagePictureIsADrawnFileAtItsSize) {
    const auto pictures = PackagePictures();
    // Without a lower bound, an empty package list would pass the loop below without checking
    // anything.
    ASSERT_GT(pictures.size(), 100u);
    for (const auto& [name, image] : pictures) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(image.contains("file"));
        const fs::path file = testing_support::AssetDir() / image["file"].get<std::string>();
        const engine::RgbaImage picture = engine::PngFile::Read(file.string());
        ASSERT_FALSE(picture.Empty()) << file;
        EXPECT_EQ(picture.width, image["size"][0].get<int>());
        EXPECT_EQ(picture.height, image["size"][1].get<int>());
        // A drawing, not one flat square: several colours, or see-through parts beside solid ones.
        std::set<std::uint32_t> seen;
        // Each pixel is four bytes, packed with its last byte included, so two pixels that differ
        // only in alpha count as two. The scan stops at the eighth distinct value; only a picture
        // with fewer is read to its end. The first byte is widened before its shift by 24, which
        // could overflow a signed int.
        for (std::size_t i = 0; i + 3 < picture.pixels.size() && seen.size() < 8; i += 4)
            seen.insert(std::uint32_t(picture.pixels[i]) << 24 | picture.pixels[i + 1] << 16 |
                        picture.pixels[i + 2] << 8 | picture.pixels[i + 3]);
        EXPECT_GE(seen.size(), 8u);
    }
}

TEST(UiPicturesTest, EveryPictureTheTablesAndScreensNameIsAPackagePictureWithAFile) {
    const auto pictures = PackagePictures();
    const auto names = NamesTheGameShows();
    ASSERT_GT(names.size(), 100u);
    for (const auto& [name, where] : names) {
        const auto it = pictures.find(name);
        // EXPECT rather than ASSERT lets one run list every missing name with its source. The
        // end() test must come first, as it guards the use of it->second.
        EXPECT_TRUE(it != pictures.end() && it->second.contains("file")) << name << " (from " << where << ")";
    }
}

TEST(UiPicturesTest, SkinPicturesHaveASliceGridInsideThem) {
    const auto pictures = PackagePictures();
    for (const char* name :
         {"button_bg", "button_bg_green", "button_bg_yellow", "panel_bg", "panel_bg_small", "cell_bg",
          "bar_bg", "bar_fill", "tab_bg", "tab_bg_selected", "top_bar", "bottom_bar"}) {
        SCOPED_TRACE(name);
        // at() throws on an absent key, so the name is checked first.
        ASSERT_TRUE(pictures.count(name));
        const Json& image = pictures.at(name);
        ASSERT_TRUE(image.contains("grid"));
        const Json& g = image["grid"];
        const Json& size = image["size"];
        // The grid reads as x, y, width, height. In a 60 by 40 picture, a grid of 20, 10, 20, 20
        // passes: it ends at 40 across and 30 down. A grid may touch the far edge but not cross
        // it, and its middle can't be empty.
        EXPECT_GT(g[2].get<float>(), 0);
        EXPECT_GT(g[3].get<float>(), 0);
        EXPECT_LE(g[0].get<float>() + g[2].get<float>(), size[0].get<float>());
        EXPECT_LE(g[1].get<float>() + g[3].get<float>(), size[1].get<float>());
    }
}

// A player picks a car by its portrait and then races its model: every portrait the garage, the shop
// and the offers show is painted mostly in the colour that covers most of that car's body, and
// carries the car's second colour too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Mesh.h"
#include "engine/window/PngFile.h"
#include "tests/support/EngineFixture.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

struct Rgb {
    float r = 0, g = 0, b = 0;
};

float Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// Colours this close read as one paint under the portraits' shading and soft edges.
constexpr float kSamePaint = 40;
// How far a portrait's paint may lie from its car's body colour.
constexpr float kNearBody = 48;

Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false, true);
}

// A "#RRGGBB" colour; none for anything else.
std::optional<Rgb> FromHex(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#' ||
        !std::all_of(hex.begin() + 1, hex.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    const auto channel = [&](int at) {
        return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16));
    };
    return Rgb{channel(1), channel(3), channel(5)};
}

// The colour covering the largest area of a model's triangles.
Rgb MainColour(const engine::Mesh& mesh) {
    std::map<std::uint32_t, double> area;
    const auto& v = mesh.Vertices();
    const auto& c = mesh.Colors();
    const auto& t = mesh.Triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const engine::Vector3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
        const engine::Vector3 u = b - a, w = d - a;
        const double cx = u.y * w.z - u.z * w.y, cy = u.z * w.x - u.x * w.z, cz = u.x * w.y - u.y * w.x;
        const engine::Color& k = c[t[i]];
        const auto byte = [](float f) { return static_cast<std::uint32_t>(std::lround(f * 255)); };
        area[byte(k.r) << 16 | byte(k.g) << 8 | byte(k.b)] += 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
    }
    std::uint32_t best = 0;
    double most = -1;
    for (const auto& [key, a] : area)
        if (a > most) most = a, best = key;
    return {float(best >> 16 & 255), float(best >> 8 & 255), float(best & 255)};
}

// The solid pixels of a picture; the see-through background and soft edges are left out.
std::vector<Rgb> SolidPixels(const engine::RgbaImage& image) {
    std::vector<Rgb> out;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        if (image.pixels[i + 3] >= 200)
            out.push_back({float(image.pixels[i]), float(image.pixels[i + 1]), float(image.pixels[i + 2])});
    return out;
}

float ShareNear(const std::vector<Rgb>& pixels, const Rgb& colour) {
    int near = 0;
    for (const Rgb& p : pixels) near += Distance(p, colour) <= kSamePaint;
    return pixels.empty() ? 0 : float(near) / float(pixels.size());
}

// The colour most pixels look like: a shaded body is one paint, though hardly two of its pixels
// are the same colour. Pixels are sorted into small colour cells; of the cells' mean colours, the
// one the most pixels lie near wins.
Rgb DominantColour(const std::vector<Rgb>& pixels) {
    std::map<int, std::pair<Rgb, int>> cells;  // sum and count
    for (const Rgb& p : pixels) {
        auto& [sum, count] = cells[int(p.r) / 16 << 8 | int(p.g) / 16 << 4 | int(p.b) / 16];
        sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
        ++count;
    }
    Rgb best;
    float most = -1;
    for (const auto& [key, cell] : cells) {
        const auto& [sum, count] = cell;
        const Rgb mean{sum.r / count, sum.g / count, sum.b / count};
        if (const float share = ShareNear(pixels, mean); share > most) most = share, best = mean;
    }
    return best;
}

std::string Hex(const Rgb& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", int(c.r), int(c.g), int(c.b));
    return text;
}

// Every portrait the tables show for a car, with the car's id.
std::vector<std::pair<int, std::string>> Portraits() {
    const fs::path tables = testing_support::SourceDir() / "content/design/tables";
    std::vector<std::pair<int, std::string>> out;
    const struct {
        const char *table, *id, *picture;
    } columns[] = {{"CarSet", "id", "icon"}, {"teJiaLiBaoSet", "carId", "Icon"}};
    for (const auto& c : columns)
        for (const Json& row :
             ReadJson(tables / (std::string(c.table) + ".json")).value("rows", Json::array()))
            out.emplace_back(row.value(c.id, 0), row.value(c.picture, ""));
    return out;
}

using CarPortraitsTest = testing_support::EngineFixture;

TEST_F(CarPortraitsTest, EachPortraitIsPaintedInItsCarsBodyColourAndCarriesItsSecondColour) {
    const auto portraits = Portraits();
    ASSERT_GE(portraits.size(), 8u + 7u);
    for (const auto& [car, picture] : portraits) {
        const std::string id = std::to_string(car);
        SCOPED_TRACE("car " + id + ", " + picture);
        const auto body = engine::Mesh::Model("cars/car" + id + "/body");
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(body->Colors().size(), body->Vertices().size());
        const engine::RgbaImage image =
            engine::PngFile::Read((testing_support::AssetDir() / "icons" / (picture + ".png")).string());
        ASSERT_FALSE(image.Empty());
        const std::vector<Rgb> pixels = SolidPixels(image);
        ASSERT_GT(pixels.size(), image.pixels.size() / 4 / 8) << "the car fills too little of its portrait";

        const Rgb main = MainColour(*body), seen = DominantColour(pixels);
        EXPECT_LE(Distance(seen, main), kNearBody)
            << "the portrait is mostly " << Hex(seen) << ", the car's body " << Hex(main);
        // The second colour the car's description names: stripes, skirts, plates.
        const Json palette = ReadJson(testing_support::SourceDir() / "content/models/cars" / ("car" + id) /
                                      "body.json")["palette"];
        const std::optional<Rgb> accent =
            palette.is_object() ? FromHex(palette.value("accent", "")) : std::nullopt;
        ASSERT_TRUE(accent.has_value()) << "no \"accent\" colour in the palette " << palette.dump();
        EXPECT_GE(ShareNear(pixels, *accent), 0.03f)
            << "the car's second colour " << Hex(*accent) << " hardly shows";
    }
}

}  // namespace

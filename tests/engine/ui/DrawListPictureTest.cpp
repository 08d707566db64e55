/*
 * Checks the triangles that the UI hands to the renderer for pictures loaded from files. Each test
 * writes small PNG files to a temporary folder, registers a package "Skin" that names one of them,
 * shows its image and inspects the built draw list. Helpers reduce the picture batches to their
 * distinct edges and texture coordinates, so positions can be compared with plain numbers. A
 * picture that can't be used is expected as a flat coloured shape instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Application.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/window/PngFile.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine::ui;
namespace fs = std::filesystem;

namespace {

// A 40 x 20 picture whose left half is red and right half blue, with a nine-slice grid that
// leaves 10 x 5 corners.
engine::RgbaImage TwoHalves(int w = 40, int h = 20) {
    engine::RgbaImage image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For the default width the colour changes at x = 20, so columns 0 to 19 are red and
            // 20 to 39 blue.
            const bool left = x < w / 2;
            image.pixels.insert(image.pixels.end(),
                                {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
        }
    return image;
}

// The grid argument is a ready piece of JSON with its own leading comma, or empty for a picture
// that has no grid.
std::string PackageWith(const std::string& file, const std::string& grid) {
    return R"({"name": "Skin", "images": [
      {"name": "button", "size": [40, 20], "color": "#FF336699", "file": ")" +
           file + R"(")" + grid + R"(}]})";
}

// The vertices of every picture batch.
std::vector<DrawVertex> PictureVertices(const DrawList& list) {
    // Batches hold plain triangle lists, so each rectangle adds six vertices, shared corners
    // repeated.
    std::vector<DrawVertex> out;
    for (const DrawBatch& b : list.batches)
        if (b.texture.kind == DrawTexture::Kind::Picture)
            out.insert(out.end(), b.triangles.begin(), b.triangles.end());
    return out;
}

// The field is a pointer to member, so one helper serves x, y and u. The set sorts the values and
// drops duplicates, which turns a heap of vertices into the list of cell edges.
std::vector<float> Distinct(const std::vector<DrawVertex>& vs, float DrawVertex::*field) {
    std::set<float> s;
    for (const DrawVertex& v : vs) s.insert(v.*field);
    return {s.begin(), s.end()};
}

// The texture coordinate drawn at window x (any vertex there).
float UAt(const std::vector<DrawVertex>& vs, float x) {
    for (const DrawVertex& v : vs)
        if (std::abs(v.x - x) < 1e-3f) return v.u;
    // Outside the range of 0 to 1 that the tests expect, so a missing vertex fails the comparison.
    return -1;
}

}  // namespace

class DrawListPictureTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The same size that Build passes, so a UI unit is one window pixel and expected positions
        // need no scaling.
        Root()->SetUiScale(750, 1334);
        dir = testing_support::MakeTempDir("ui-pictures");
    }

    // An image of the package "Skin" picture "button", at (10, 20) and that size.
    Image* ShowButton(float w, float h) {
        auto* image = Root()->AddChild(Package::CreateObject("Skin", "button"))->As<Image>();
        // A failed creation or cast is returned as null, and the calling test stops on it.
        if (image) {
            image->SetXY(10, 20);
            image->SetSize(w, h);
        }
        return image;
    }

    DrawList Build() { return BuildDrawList(*Root(), 750, 1334); }

    fs::path dir;
};

TEST_F(DrawListPictureTest, ANineSlicedButtonKeepsItsCornersAtEverySize) {
    const fs::path file = dir / "button.png";
    ASSERT_TRUE(engine::PngFile::Write(file.string(), TwoHalves()));
    ASSERT_NE(Package::AddPackageFromJson(PackageWith(file.string(), R"(, "grid": [10, 5, 20, 10])"), "skin"),
              nullptr);
    struct Case {
        float w, h;
        std::vector<float> xs, ys;  // the cell edges in the window
    };
    // For 200 x 60 the column edges are 10, 10 + 10, 210 - 10 and 210, and the rows 20, 25, 75 and
    // 80. At 16 x 8 two corners would need 20 x 10, so each takes half, 8 x 4. The middle then has
    // no size, which leaves three edges each way.
    const Case cases[] = {
        {40, 20, {10, 20, 40, 50}, {20, 25, 35, 40}},     // its own size
        {200, 60, {10, 20, 200, 210}, {20, 25, 75, 80}},  // stretched: corners stay 10 x 5
        {16, 8, {10, 18, 26}, {20, 24, 28}},  // smaller than its corners: they share what there is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Image* image = ShowButton(c.w, c.h);
        ASSERT_NE(image, nullptr);
        const std::vector<DrawVertex> vs = PictureVertices(Build());
        ASSERT_FALSE(vs.empty());
        EXPECT_EQ(Distinct(vs, &DrawVertex::x), c.xs);
        EXPECT_EQ(Distinct(vs, &DrawVertex::y), c.ys);
        // The corners show the picture's own corner pixels; the middle stretches its centre.
        EXPECT_FLOAT_EQ(UAt(vs, c.xs.front()), 0);
        EXPECT_FLOAT_EQ(UAt(vs, c.xs.back()), 1);
        // With three edges the inner one belongs to both corner columns, where the texture
        // coordinate jumps from 0.25 to 0.75, so there is no single value to check. With four, the
        // inner edges are 10 / 40 and 30 / 40 of the picture.
        if (c.xs.size() == 4) {
            EXPECT_FLOAT_EQ(UAt(vs, c.xs[1]), 0.25f);
            EXPECT_FLOAT_EQ(UAt(vs, c.xs[2]), 0.75f);
        }
        // Nine cells of two triangles make 54 vertices. In the smallest case the middle row and
        // column are empty, which removes five cells and leaves the four corners with 24.
        EXPECT_EQ(vs.size(), 9u * 6u - (c.xs.size() == 4 ? 0u : 5u * 6u));
        // Otherwise this image's edges would mix with those of the next case.
        image->Dispose();
    }
}

TEST_F(DrawListPictureTest, APictureWithoutAGridStretchesWholeTintedByItsImage) {
    const fs::path file = dir / "plain.png";
    ASSERT_TRUE(engine::PngFile::Write(file.string(), TwoHalves()));
    ASSERT_NE(Package::AddPackageFromJson(PackageWith(file.string(), ""), "skin"), nullptr);
    Image* image = ShowButton(100, 50);
    ASSERT_NE(image, nullptr);
    image->SetColor({0.5f, 1, 1, 1});
    image->SetAlpha(0.5f);
    const DrawList list = Build();
    const std::vector<DrawVertex> vs = PictureVertices(list);
    // Without a grid the picture is a single rectangle of two triangles.
    ASSERT_EQ(vs.size(), 6u);
    EXPECT_EQ(Distinct(vs, &DrawVertex::x), (std::vector<float>{10, 110}));
    EXPECT_EQ(Distinct(vs, &DrawVertex::u), (std::vector<float>{0, 1}));
    // The colour is packed as red, green, blue, alpha from the highest byte down: 0.5 becomes 0x80
    // for both red and alpha, and the two full channels are 0xff.
    EXPECT_EQ(vs[0].rgba, 0x80ffff80u);  // the image's colour and alpha, not the package's flat one
    // The list says which picture it drew where, for finding it on screen by name.
    ASSERT_EQ(list.pictures.size(), 1u);
    EXPECT_EQ(list.pictures[0].name, "button");
    EXPECT_TRUE(list.pictures[0].textured);
    EXPECT_FLOAT_EQ(list.pictures[0].x, 10);
    EXPECT_FLOAT_EQ(list.pictures[0].y, 20);
    EXPECT_FLOAT_EQ(list.pictures[0].width, 100);
    EXPECT_FLOAT_EQ(list.pictures[0].height, 50);
    EXPECT_EQ(list.pictures[0].rgba, 0x80ffff80u);
    // The pixels it samples are the file's, at its own size.
    const auto& pictures = Pictures();
    // The result can be dereferenced because the six vertices found above prove that there is a
    // picture batch.
    const DrawBatch& batch = *std::find_if(list.batches.begin(), list.batches.end(), [](const DrawBatch& b) {
        return b.texture.kind == DrawTexture::Kind::Picture;
    });
    // The batch's page is an index into the list of loaded pictures, so its range is checked
    // before it is used.
    ASSERT_LT(static_cast<std::size_t>(batch.texture.page), pictures.size());
    const PicturePixels& p = pictures[static_cast<std::size_t>(batch.texture.page)];
    EXPECT_EQ(p.path, file.string());
    EXPECT_EQ(p.width, 40);
    EXPECT_EQ(p.height, 20);
    ASSERT_EQ(p.rgba.size(), 40u * 20u * 4u);
    EXPECT_EQ(p.rgba[0], 255);             // red on the left
    // The last pixel of the first row, at four bytes a pixel; the offset of 2 picks its blue byte.
    EXPECT_EQ(p.rgba[(39 * 4) + 2], 255);  // blue on the right
    EXPECT_FALSE(batch.texture.greyed);
    // A greyed image shows the picture in its grey shades.
    image->SetGreyed(true);
    const DrawList greyed = Build();
    // Without this the loop below would pass even if no picture were drawn.
    ASSERT_FALSE(PictureVertices(greyed).empty());
    for (const DrawBatch& b : greyed.batches) {
        if (b.texture.kind == DrawTexture::Kind::Picture) {
            EXPECT_TRUE(b.texture.greyed);
        }
    }
}

TEST_F(DrawListPictureTest, AHorizontalFillShowsItsShareOfANineSlicedBar) {
    const fs::path file = dir / "bar.png";
    ASSERT_TRUE(engine::PngFile::Write(file.string(), TwoHalves()));
    ASSERT_NE(Package::AddPackageFromJson(PackageWith(file.string(), R"(, "grid": [10, 5, 20, 10])"), "skin"),
              nullptr);
    Image* image = ShowButton(200, 20);
    ASSERT_NE(image, nullptr);
    image->SetFillStyle(FillStyle::Horizontal);
    image->SetFillAmount(0.5f);
    const std::vector<DrawVertex> vs = PictureVertices(Build());
    const std::vector<float> xs = Distinct(vs, &DrawVertex::x);
    ASSERT_FALSE(xs.empty());
    EXPECT_FLOAT_EQ(xs.back(), 110);  // half of 200, from x = 10
    // The stretched middle runs from x = 20 to 200 and covers 0.25 to 0.75 of the picture. The cut
    // at 110 lies halfway along it, so it shows 0.5: the fill cuts the bar off and doesn't squeeze
    // the whole picture into half the width.
    EXPECT_FLOAT_EQ(UAt(vs, 110), 0.5f);
}

TEST_F(DrawListPictureTest, AMissingOrBrokenPictureFileIsLoggedOnceAndDrawnFlat) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* said;
    };
    // The third file is a valid picture, but its 8 x 8 pixels don't match the 40 x 20 that the
    // package states.
    const Case cases[] = {
        {"missing.png", [](const fs::path&) {}, "cannot read"},
        {"broken.png", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "not a picture"; },
         "cannot read"},
        {"small.png", [](const fs::path& f) { engine::PngFile::Write(f.string(), TwoHalves(8, 8)); },
         "is 8x8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case registers a package of the same name, so the one before has to go first.
        Package::RemovePackage("Skin");
        const fs::path file = dir / c.name;
        c.make(file);
        ASSERT_NE(Package::AddPackageFromJson(PackageWith(file.string(), ""), "skin"), nullptr);
        Image* image = ShowButton(40, 20);
        ASSERT_NE(image, nullptr);
        // Cleared after the setup so that the count below covers the two builds alone.
        log.Clear();
        DrawList list = Build();
        // A second frame with the same bad file must not log it again.
        list = Build();
        EXPECT_TRUE(PictureVertices(list).empty());
        EXPECT_EQ(log.Count("drawn flat"), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.said));
        bool flat = false;
        for (const DrawBatch& b : list.batches)
            for (const DrawVertex& v : b.triangles)
                flat |= b.texture.kind == DrawTexture::Kind::None && v.rgba == 0x336699ffu;
        EXPECT_TRUE(flat);
        ASSERT_EQ(list.pictures.size(), 1u);
        // The image is still listed as drawn, marked as having no texture.
        EXPECT_FALSE(list.pictures[0].textured);
        EXPECT_EQ(list.pictures[0].rgba, 0x336699ffu);
        image->Dispose();
    }
}

// A package names its files from the asset folder: frame after frame the same picture, and the
// other folder's once the game reads its assets from another.
TEST_F(DrawListPictureTest, APictureFileIsReadFromTheAssetFolderOfTheFrame) {
    // The asset folder is a setting of the whole application, so it is put back at the end for the
    // tests that follow.
    const std::string before = engine::Application::AssetPath();
    const fs::path folders[] = {dir / "first", dir / "second"};
    for (const fs::path& folder : folders) {
        fs::create_directories(folder / "skin");
        ASSERT_TRUE(engine::PngFile::Write((folder / "skin" / "button.png").string(), TwoHalves()));
    }
    // A relative path, so the file it means depends on the asset folder at the time of drawing.
    // Package and image are made once and stay the same while the folder changes.
    ASSERT_NE(Package::AddPackageFromJson(PackageWith("skin/button.png", ""), "skin"), nullptr);
    ASSERT_NE(ShowButton(40, 20), nullptr);
    // The file each frame's picture batch samples.
    const auto drawnFrom = [&] {
        const DrawList list = Build();
        for (const DrawBatch& b : list.batches)
            if (b.texture.kind == DrawTexture::Kind::Picture)
                return Pictures().at(static_cast<std::size_t>(b.texture.page)).path;
        // Returned when no picture batch exists, which makes the failed comparison readable.
        return std::string("nothing");
    };
    // Going back to the first folder checks that a picture drawn earlier is found again and that
    // the second hasn't taken its place.
    for (const fs::path& folder : {folders[0], folders[1], folders[0]}) {
        SCOPED_TRACE(folder.string());
        engine::Application::SetAssetPath(folder.string());
        const std::string expected = (folder / "skin" / "button.png").string();
        EXPECT_EQ(drawnFrom(), expected);
        EXPECT_EQ(drawnFrom(), expected) << "the next frame too";
    }
    engine::Application::SetAssetPath(before);
}

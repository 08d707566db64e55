/*
 * Turns the widget tree into batches of coloured triangles in window pixels. BuildDrawList walks
 * from the root with a Builder, which multiplies transforms, alpha and greying down the tree and
 * narrows a clip rectangle at panels that hide their overflow. Triangles go to the last batch
 * while its texture and clip still match, so the list keeps the order of the walk. Package
 * pictures are read once into a store shared by later lists, and one without a usable file is
 * drawn as a flat colour. Glyphs and camera targets write their own vertices.
 */
#include "engine/ui/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/text/Utf8.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Package.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextLayout.h"
#include "engine/window/PngFile.h"

namespace engine::ui {
namespace {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The right-hand map is applied first: in parent * LocalToParent(w), a point goes from the
    // widget to its parent and then on to the window.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    static Affine Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // How many window pixels one local unit covers (the mean of both axes).
    float PixelScale() const { return std::sqrt(std::abs(a * d - b * c)); }
};

// The widget's own map to its parent's child coordinates, as Widget::LocalToParent does it.
Affine LocalToParent(const Widget& w) {
    const Vector2 pivotPoint = w.GetPivot() * Vector2(w.GetWidth(), w.GetHeight());
    // Where the pivot lands in the parent. A widget placed at its pivot has that position already,
    // otherwise the pivot's offset inside the widget is added.
    const Vector2 base = w.IsPlacedAtPivot() ? w.GetXY() : w.GetXY() + pivotPoint;
    const float r = w.GetRotation() * Maths::kRadPerDeg;
    const float cs = std::cos(r), sn = std::sin(r);
    const Vector2 s = w.GetScale();
    Affine m{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, 0, 0};
    // The shift is chosen so that rotation and scale leave the pivot where it was. A 100 by 50
    // widget at (10, 20) with pivot (0.5, 0.5) has its pivot at (60, 45). At scale 2 without
    // rotation the shift is (-40, -5), and local (50, 25) still maps to (60, 45).
    m.tx = base.x - (m.a * pivotPoint.x + m.c * pivotPoint.y);
    m.ty = base.y - (m.b * pivotPoint.x + m.d * pivotPoint.y);
    return m;
}

// Packs red into the highest byte and alpha into the lowest, which is why callers test the low
// byte to skip invisible shapes. Opaque red at alpha 0.5 becomes 0xff000080. Greyed, its three
// colour bytes all become 76, from the weight 0.299.
std::uint32_t Pack(Color c, float alpha, bool greyed) {
    if (greyed) {
        const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        c.r = c.g = c.b = luma;
    }
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a * alpha);
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A package picture without a colour of its own: a soft colour from its name, the same every run.
Color ColorFromName(const std::string& name) {
    std::uint32_t h = 2166136261u;
    // The cast to an unsigned byte keeps the result the same whether or not the platform's char is
    // signed.
    for (const char ch : name) h = (h ^ static_cast<std::uint8_t>(ch)) * 16777619u;
    // The hue runs from 0 up to but not including 6. Its whole part picks one of the six cases and
    // its fraction blends within it. A remainder of 90 gives 1.5, so case 1 with f = 0.5 and a
    // green of about (0.66, 0.85, 0.47).
    const float hue = static_cast<float>(h % 360u) / 60.0f;
    const float s = 0.45f, v = 0.85f;
    const float f = hue - std::floor(hue), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (static_cast<int>(hue) % 6) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

Color PictureColor(const PackageItem& item) {
    return item.hasColor ? item.color : ColorFromName(item.name);
}

// Pictures by the path they were read from: an index into the list, or -1 for a file that failed.
struct PictureStore {
    // Pictures are only ever appended, so an index handed out in a draw list keeps naming the same
    // picture.
    std::vector<PicturePixels> pictures;
    std::unordered_map<std::string, int> byPath;
    // The same by the item's file as the package names it, for the asset folder `filesFrom`:
    // every frame asks again, and joining paths costs more than the lookup.
    std::unordered_map<std::string, int> byFile;
    std::string filesFrom;

    static PictureStore& Get() {
        static PictureStore store;
        return store;
    }
};

// Where a picture's texture coordinates go over a rectangle: one cell when stretched, three by
// three when nine-sliced (the corner cells keep the picture's own size in local units).
struct PictureMap {
    DrawTexture texture;
    int cells = 1;
    // Cell edges in local units and the texture coordinates that belong to them. Only the first
    // cells + 1 entries of each are used.
    float xs[4] = {}, ys[4] = {}, us[4] = {}, vs[4] = {};
    bool flipX = false, flipY = false;

    static PictureMap Of(const PackageItem& item, int index, const Rect& r, bool flipX, bool flipY,
                         bool greyed) {
        PictureMap map;
        map.texture = {DrawTexture::Kind::Picture, index, greyed};
        map.flipX = flipX;
        map.flipY = flipY;
        const float pw = item.width, ph = item.height;
        // Without a grid, or with a size that cannot be divided by, the whole picture stretches
        // over one cell from 0 to 1.
        if (!item.hasGrid || pw <= 0 || ph <= 0) {
            map.xs[1] = r.XMax(), map.ys[1] = r.YMax(), map.us[1] = map.vs[1] = 1;
            map.xs[0] = r.x, map.ys[0] = r.y;
            return map;
        }
        map.cells = 3;
        const Rect& g = item.grid;
        // Corners wider than the rectangle shrink together rather than overlap.
        const auto edges = [](float start, float length, float before, float after, float* out) {
            // For a picture 30 wide with its grid from 10 to 20, a rectangle 100 wide gets the
            // edges 0, 10, 90, 100. One only 10 wide has no room for corners of 10 and 10, so fit
            // is 0.5 and the edges are 0, 5, 5, 10.
            const float fit = before + after > length && before + after > 0 ? length / (before + after) : 1;
            out[0] = start;
            out[1] = start + before * fit;
            out[2] = start + length - after * fit;
            out[3] = start + length;
        };
        edges(r.x, r.width, g.x, pw - g.XMax(), map.xs);
        edges(r.y, r.height, g.y, ph - g.YMax(), map.ys);
        const float us[4] = {0, g.x / pw, g.XMax() / pw, 1}, vs[4] = {0, g.y / ph, g.YMax() / ph, 1};
        std::copy(us, us + 4, map.us);
        std::copy(vs, vs + 4, map.vs);
        return map;
    }

    // The texture coordinate of a local point: linear inside each cell, so exact at cell corners.
    Vector2 UvAt(Vector2 p) const {
        const auto along = [this](float v, const float* from, const float* to) {
            int i = 0;
            while (i + 1 < cells && v > from[i + 1]) ++i;
            const float span = from[i + 1] - from[i];
            // A cell without width would divide by zero, so it takes its starting coordinate. The
            // clamp holds points outside the rectangle to the picture's edge.
            const float t = span > 0 ? std::clamp((v - from[i]) / span, 0.0f, 1.0f) : 0.0f;
            return to[i] + (to[i + 1] - to[i]) * t;
        };
        Vector2 uv(along(p.x, xs, us), along(p.y, ys, vs));
        // Flipping mirrors the texture coordinate and not the shape, so a partly filled picture
        // still fills from the same side.
        if (flipX) uv.x = 1 - uv.x;
        if (flipY) uv.y = 1 - uv.y;
        return uv;
    }
};

class Builder {
public:
    Builder(int w, int h) : windowWidth(w), windowHeight(h) {}

    // Moves the list out, so this is the builder's last call.
    DrawList Take() { return std::move(list); }

    void Walk(const Widget& w, const Affine& parent, float parentAlpha, bool parentGrayed) {
        // Returning here drops the children as well, and so does an alpha of zero below, because
        // alpha only multiplies on the way down.
        if (!w.IsShownByPages() || !w.IsActive() || w.IsDisposed()) return;
        const float alpha = parentAlpha * w.GetAlpha();
        if (alpha <= 0) return;
        const bool greyed = parentGrayed || w.IsGreyed();
        const Affine m = parent * LocalToParent(w);
        const Rect box{0, 0, w.GetWidth(), w.GetHeight()};

        if (const auto* graph = dynamic_cast<const Graph*>(&w)) {
            DrawGraph(*graph, m, alpha, greyed);
        } else if (const auto* image = dynamic_cast<const Image*>(&w)) {
            // The item it was built from, unless the code has shown another picture since.
            const PackageItem* item = image->GetSourceItem();
            // An address no package knows leaves item null, and the image draws nothing.
            if (!item || item->GetURL() != image->GetUrl()) item = Package::FindByAddress(image->GetUrl());
            if (item)
                Recorded(*item, [&] {
                    if (DrawPicture(*item, box, image->GetFillStyle(), image->GetFillAmount(),
                                    image->IsFlippedX(), image->IsFlippedY(), greyed, m,
                                    Pack(image->GetColor(), alpha, greyed)))
                        return true;
                    DrawFill(box, image->GetFillStyle(), image->GetFillAmount(), m,
                             Pack(Multiply(PictureColor(*item), image->GetColor()), alpha, greyed));
                    return false;
                });
        } else if (const auto* loader = dynamic_cast<const Loader*>(&w)) {
            DrawLoader(*loader, m, alpha, greyed);
        } else if (const auto* text = dynamic_cast<const TextField*>(&w)) {
            DrawText(*text, m, alpha, greyed);
        } else if (const auto* panel = dynamic_cast<const Panel*>(&w)) {
            // Saved so that the clip ends with this panel's children and its later siblings are
            // drawn under the outer one.
            const DrawClip saved = clip;
            if (panel->GetOverflow() != OverflowType::Visible && !Narrow(box, m)) {
                clip = saved;
                return;
            }
            // The offset applies to the children only, and the clip above was taken from the
            // panel's own box without it.
            const Affine inner = m * Affine::Translate(panel->ContainerOffset());
            for (const auto& child : panel->Children()) Walk(*child, inner, alpha, greyed);
            clip = saved;
        }
    }

private:
    // Narrows the clip to the rectangle's window bounds; false when nothing of it is left.
    bool Narrow(const Rect& r, const Affine& m) {
        // Starts inside out, so the first corner sets all four bounds. All corners are needed
        // because rotation can make any of them the outermost. A rotated panel therefore clips to
        // its upright bounds.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vector2 p : {Vector2(r.x, r.y), Vector2(r.XMax(), r.y), Vector2(r.XMax(), r.YMax()),
                                Vector2(r.x, r.YMax())}) {
            const Vector2 q = m.Apply(p);
            x0 = std::min(x0, q.x);
            y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x);
            y1 = std::max(y1, q.y);
        }
        // Rounded outwards so that partly covered pixels stay in: 10.3 to 20.1 becomes 10 to 21.
        int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
        int right = static_cast<int>(std::ceil(x1)), bottom = static_cast<int>(std::ceil(y1));
        const DrawClip outer = clip.IsEmpty() ? DrawClip{0, 0, windowWidth, windowHeight} : clip;
        left = std::max(left, outer.x);
        top = std::max(top, outer.y);
        right = std::min(right, outer.x + outer.width);
        bottom = std::min(bottom, outer.y + outer.height);
        // An empty clip means that nothing clips, so an empty result must not be stored. The
        // caller is told to skip the children instead.
        if (right <= left || bottom <= top) return false;
        clip = {left, top, right - left, bottom - top};
        return true;
    }

    // Only the last batch is considered. Joining an earlier one with the same texture would put
    // new triangles beneath those drawn in between. The reference returned is good until the next
    // call, which may grow the batch list.
    std::vector<DrawVertex>& Target(DrawTexture texture) {
        if (list.batches.empty() || list.batches.back().texture != texture ||
            list.batches.back().clip != clip)
            list.batches.push_back(DrawBatch{texture, clip, {}});
        return list.batches.back().triangles;
    }

    void Triangle(const Affine& m, Vector2 p0, Vector2 p1, Vector2 p2, std::uint32_t rgba) {
        if ((rgba & 0xffu) == 0) return;
        auto& out = Target(painting ? painting->texture : DrawTexture{});
        for (const Vector2 p : {p0, p1, p2}) {
            const Vector2 q = m.Apply(p);
            // Texture coordinates come from the local point, since the map's edges are in local
            // units. The window point would not fit them. Shapes drawn while painting is null get
            // (0, 0).
            const Vector2 uv = painting ? painting->UvAt(p) : Vector2(0, 0);
            out.push_back({q.x, q.y, uv.x, uv.y, rgba});
        }
    }

    // Runs `draw` (true when it drew the picture's file) and notes what it drew as the picture `item`.
    template <class Draw>
    void Recorded(const PackageItem& item, Draw draw) {
        // Remembers where the list ends before drawing, so that afterwards the new vertices can be
        // told from the old ones.
        const std::size_t batch = list.batches.empty() ? 0 : list.batches.size() - 1;
        const std::size_t first = list.batches.empty() ? 0 : list.batches.back().triangles.size();
        const bool textured = draw();
        DrawnPicture drawn{item.name, 0, 0, 0, 0, 0, textured, clip, batch, first};
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (std::size_t b = batch; b < list.batches.size(); ++b) {
            const auto& vs = list.batches[b].triangles;
            for (std::size_t i = b == batch ? first : 0; i < vs.size(); ++i) {
                x0 = std::min(x0, vs[i].x), y0 = std::min(y0, vs[i].y);
                x1 = std::max(x1, vs[i].x), y1 = std::max(y1, vs[i].y);
                drawn.rgba = vs[i].rgba;
            }
        }
        // The bounds are still inside out, so no vertex was added, for example at a fill amount of
        // 0 or an alpha that rounds to 0.
        if (x1 < x0) return;  // nothing of it showed
        // A new batch may have begun for it: point at its first vertex, wherever that went.
        if (batch < list.batches.size() && first >= list.batches[batch].triangles.size()) {
            drawn.batch = batch + 1;
            drawn.first = 0;
        }
        drawn.x = x0, drawn.y = y0, drawn.width = x1 - x0, drawn.height = y1 - y0;
        list.pictures.push_back(std::move(drawn));
    }

    // A package picture with a file, stretched or nine-sliced over `r` and filled as the image
    // says; false when it has no usable file, and the caller draws the flat colour.
    bool DrawPicture(const PackageItem& item, const Rect& r, FillStyle method, float amount, bool flipX,
                     bool flipY, bool greyed, const Affine& m, std::uint32_t rgba) {
        const int index = PictureIndexOf(item);
        // Left before painting is set, so the caller's flat fill is not drawn with a texture.
        if (index < 0) return false;
        const PictureMap map = PictureMap::Of(item, index, r, flipX, flipY, greyed);
        painting = &map;
        amount = std::clamp(amount, 0.0f, 1.0f);
        if (method == FillStyle::None || method == FillStyle::Horizontal || method == FillStyle::Vertical) {
            // Cell by cell, so every quad's corners carry exact texture coordinates.
            const float right = method == FillStyle::Horizontal ? r.x + r.width * amount : r.XMax();
            const float bottom = method == FillStyle::Vertical ? r.y + r.height * amount : r.YMax();
            for (int j = 0; j < map.cells; ++j)
                for (int i = 0; i < map.cells; ++i) {
                    const float x0 = map.xs[i], y0 = map.ys[j];
                    // The fill cuts cells at its edge. With column edges 0, 10, 90, 100 and half a
                    // horizontal fill, the cut is at 50: the second column ends there, and the
                    // third gets a width of -40, which Quad skips.
                    const float x1 = std::min(map.xs[i + 1], right), y1 = std::min(map.ys[j + 1], bottom);
                    Quad(m, {x0, y0, x1 - x0, y1 - y0}, rgba);
                }
        } else {
            DrawFill(r, method, amount, m, rgba);
        }
        // Must be cleared before returning, because map is local and later shapes would otherwise
        // read it through a dangling pointer.
        painting = nullptr;
        return true;
    }

    void Quad(const Affine& m, const Rect& r, std::uint32_t rgba) {
        // Callers count on this test: DrawPicture for columns and rows beyond its cut, and
        // DrawGraph for a fill the border leaves no room for.
        if (r.width <= 0 || r.height <= 0) return;
        const Vector2 tl(r.x, r.y), tr(r.XMax(), r.y), br(r.XMax(), r.YMax()), bl(r.x, r.YMax());
        Triangle(m, tl, tr, br, rgba);
        Triangle(m, tl, br, bl, rgba);
    }

    void DrawGraph(const Graph& g, const Affine& m, float alpha, bool greyed) {
        const float w = g.GetWidth(), h = g.GetHeight();
        const std::uint32_t fill = Pack(g.GetFillColor(), alpha, greyed);
        if (g.GetShape() == GraphShape::Rect) {
            // A border is at most half the shorter side. On a 100 by 40 rectangle a line of 30
            // becomes 20, which leaves no fill and no side strips, and the top and bottom strips
            // meet.
            const float l = std::clamp(g.GetLineSize(), 0.0f, std::min(w, h) / 2);
            Quad(m, {l, l, w - 2 * l, h - 2 * l}, fill);
            if (l > 0) {
                const std::uint32_t line = Pack(g.GetLineColor(), alpha, greyed);
                Quad(m, {0, 0, w, l}, line);
                Quad(m, {0, h - l, w, l}, line);
                // The side strips lie between the top and bottom ones, and the fill lies inside
                // all four. No area is covered twice, which would show as darker corners with a
                // translucent colour.
                Quad(m, {0, l, l, h - 2 * l}, line);
                Quad(m, {w - l, l, l, h - 2 * l}, line);
            }
        } else if (g.GetShape() == GraphShape::Ellipse) {
            constexpr int kSegments = 48;
            // Serves as the centre and, by its x and y, as the two radii, since the ellipse
            // touches the sides of its box.
            const Vector2 c(w / 2, h / 2);
            for (int i = 0; i < kSegments; ++i) {
                const float a0 = 2 * Maths::PI * static_cast<float>(i) / kSegments;
                const float a1 = 2 * Maths::PI * static_cast<float>(i + 1) / kSegments;
                Triangle(m, c, c + Vector2(std::cos(a0) * c.x, std::sin(a0) * c.y),
                         c + Vector2(std::cos(a1) * c.x, std::sin(a1) * c.y), fill);
            }
        }
    }

    // A picture's rectangle, or the part of it its fill shows.
    void DrawFill(const Rect& r, FillStyle method, float amount, const Affine& m, std::uint32_t rgba) {
        amount = std::clamp(amount, 0.0f, 1.0f);
        switch (method) {
            case FillStyle::None:
                Quad(m, r, rgba);
                return;
            case FillStyle::Horizontal:
                Quad(m, {r.x, r.y, r.width * amount, r.height}, rgba);
                return;
            case FillStyle::Vertical:
                Quad(m, {r.x, r.y, r.width, r.height * amount}, rgba);
                return;
            case FillStyle::Quarter:
                // With y pointing down, 1.5 pi points up. The quarter turns around the bottom left
                // corner, from straight up to the right.
                Radial(r, {r.x, r.YMax()}, 1.5f * Maths::PI, 0.5f * Maths::PI * amount, m, rgba);
                return;
            case FillStyle::Half:
                // Turns around the middle of the bottom edge, from the left over the top to the
                // right.
                Radial(r, {r.x + r.width / 2, r.YMax()}, Maths::PI, Maths::PI * amount, m, rgba);
                return;
            case FillStyle::Whole:
                // Starts straight up from the middle and goes clockwise, so an amount of 0.5 shows
                // the right half.
                Radial(r, {r.x + r.width / 2, r.y + r.height / 2}, 1.5f * Maths::PI, 2 * Maths::PI * amount,
                       m, rgba);
                return;
        }
    }

    // The part of `r` swept clockwise (y down) from angle `start` by `sweep` around `centre`.
    void Radial(const Rect& r, Vector2 centre, float start, float sweep, const Affine& m,
                std::uint32_t rgba) {
        if (sweep <= 0) return;
        // Finds where a ray from the centre leaves the rectangle: the nearest of the sides it
        // heads towards.
        auto edge = [&](float angle) {
            const Vector2 dir(std::cos(angle), std::sin(angle));
            float t = 1e30f;
            // Nearly zero components are ignored. A ray along the bottom edge from a centre on it
            // can have a tiny downward part from rounding, and the distance of 0 to that side
            // would shrink the ray to a point.
            if (dir.x > 1e-6f) t = std::min(t, (r.XMax() - centre.x) / dir.x);
            if (dir.x < -1e-6f) t = std::min(t, (r.x - centre.x) / dir.x);
            if (dir.y > 1e-6f) t = std::min(t, (r.YMax() - centre.y) / dir.y);
            if (dir.y < -1e-6f) t = std::min(t, (r.y - centre.y) / dir.y);
            return centre + dir * std::max(t, 0.0f);
        };
        // Steps fine enough that every rectangle corner lies close to a step.
        constexpr int kSteps = 64;
        Vector2 last = edge(start);
        for (int i = 1; i <= kSteps; ++i) {
            const Vector2 next = edge(start + sweep * static_cast<float>(i) / kSteps);
            Triangle(m, centre, last, next, rgba);
            last = next;
        }
    }

    void DrawLoader(const Loader& loader, const Affine& m, float alpha, bool greyed) {
        if (const Panel* content = loader.GetComponent()) {
            // The content is walked as a child of the loader, so the loader's transform, alpha and
            // greying reach it. A loader with a component does not draw its texture.
            Walk(*content, m, alpha, greyed);
            return;
        }
        const auto& texture = loader.GetTexture();
        if (!texture) return;
        // Asked before the package lookup, because a camera target is not a package picture and
        // true means that the loader is finished.
        if (DrawCameraTarget(loader, m, alpha, greyed)) return;
        const PackageItem* item = Package::FindByAddress(loader.GetUrl());
        const auto draw = [&] {
            if (item &&
                DrawPicture(*item, loader.GetContentRect(), loader.GetFillStyle(), loader.GetFillAmount(),
                            false, false, greyed, m, Pack(loader.GetColor(), alpha, greyed)))
                return true;
            // A texture outside the packages has no item, so its colour comes from its own name.
            // It is drawn without being recorded as a picture, as a record takes its name from an
            // item.
            const Color picture = item ? PictureColor(*item) : ColorFromName(texture->name);
            DrawFill(loader.GetContentRect(), loader.GetFillStyle(), loader.GetFillAmount(), m,
                     Pack(Multiply(picture, loader.GetColor()), alpha, greyed));
            return false;
        };
        if (item)
            Recorded(*item, draw);
        else
            draw();
    }

    // Where `target` stands among the list's camera targets; two loaders of one camera share it.
    int CameraTargetPage(const std::shared_ptr<RenderTexture>& target) {
        auto& known = list.cameraTargets;
        const auto at = std::find(known.begin(), known.end(), target);
        if (at != known.end()) return static_cast<int>(at - known.begin());
        known.push_back(target);
        return static_cast<int>(known.size()) - 1;
    }

    // A loader showing a camera target: one textured quad over its content rectangle. A target
    // whose camera is gone draws nothing rather than a flat stand-in; false for other pictures.
    bool DrawCameraTarget(const Loader& loader, const Affine& m, float alpha, bool greyed) {
        if (!loader.ShowsCameraTarget()) return false;
        const std::shared_ptr<RenderTexture> target = loader.GetCameraTarget();
        // Still true, although nothing is drawn: false would send DrawLoader on to paint a flat
        // colour. The same holds for the two early returns below.
        if (!target) return true;
        const Rect r = loader.GetContentRect();
        if (r.width <= 0 || r.height <= 0) return true;
        const std::uint32_t rgba = Pack(loader.GetColor(), alpha, greyed);
        if ((rgba & 0xffu) == 0) return true;
        // The target joins the list only now, after the checks, so a loader that shows nothing
        // adds no page.
        auto& out = Target({DrawTexture::Kind::CameraTarget, CameraTargetPage(target)});
        const auto corner = [&](float x, float y, float u, float v) {
            const Vector2 p = m.Apply({x, y});
            out.push_back({p.x, p.y, u, v, rgba});
        };
        corner(r.x, r.y, 0, 0);
        corner(r.XMax(), r.y, 1, 0);
        corner(r.XMax(), r.YMax(), 1, 1);
        corner(r.x, r.y, 0, 0);
        corner(r.XMax(), r.YMax(), 1, 1);
        corner(r.x, r.YMax(), 0, 1);
        return true;
    }

    void DrawText(const TextField& field, const Affine& m, float alpha, bool greyed) {
        std::string shown = field.GetText();
        if (const auto* input = dynamic_cast<const TextInput*>(&field)) {
            // Tested before the password case, so the prompt of an empty password field stays
            // readable.
            if (shown.empty()) {
                shown = input->GetPromptText();
                alpha *= 0.5f;  // the prompt reads as a hint
            } else if (input->IsPassword()) {
                // Counts what Utf8::Decode yields rather than bytes, so an accented letter stored
                // in two bytes does not show as two asterisks.
                shown.assign(Utf8::Decode(shown).size(), '*');
            }
        }
        const std::uint32_t rgba = Pack(field.GetColor(), alpha, greyed);
        if (shown.empty() || (rgba & 0xffu) == 0) return;
        FontAtlas& atlas = CurrentFontAtlas();
        if (!atlas.HasFont()) return;
        // The pixel scale passes on how large a local unit appears in the window. Scales of 2 and
        // 8 along the axes give 4, the square root of 16.
        const TextLayout layout = TextLayout::Build(atlas, shown, field, m.PixelScale());
        for (const TextLayout::Quad& q : layout.quads) {
            const GlyphPage& page = atlas.Pages()[static_cast<std::size_t>(q.page)];
            const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
            // Glyph positions on the page are in pixels, so they are divided by the page's size:
            // 64 on a page 512 wide is 0.125.
            const float u0 = q.u / pw, v0 = q.v / ph, u1 = (q.u + q.uw) / pw, v1 = (q.v + q.vh) / ph;
            // Asked for each glyph, because neighbouring glyphs may lie on different pages. While
            // the page stays the same they share a batch.
            auto& out = Target({DrawTexture::Kind::GlyphPage, q.page});
            const auto corner = [&](float x, float y, float u, float v) {
                const Vector2 p = m.Apply({x, y});
                out.push_back({p.x, p.y, u, v, rgba});
            };
            const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.XMax(), y1 = q.rect.YMax();
            corner(x0, y0, u0, v0);
            corner(x1, y0, u1, v0);
            corner(x1, y1, u1, v1);
            corner(x0, y0, u0, v0);
            corner(x1, y1, u1, v1);
            corner(x0, y1, u0, v1);
        }
    }

    int windowWidth, windowHeight;
    DrawList list;
    DrawClip clip;                         // empty while nothing clips
    const PictureMap* painting = nullptr;  // while a picture is drawn: its texture and coordinates
};

}  // namespace

// The list can grow when PictureIndexOf meets a new file, so hold on to an index rather than to a
// reference to one of its elements.
const std::vector<PicturePixels>& Pictures() {
    return PictureStore::Get().pictures;
}

int PictureIndexOf(const PackageItem& item) {
    if (item.file.empty()) return -1;
    PictureStore& store = PictureStore::Get();
    // Names in byFile are relative to the asset folder, so another folder makes them stale. The
    // entries in byPath carry the folder in their path and stay.
    if (store.filesFrom != Application::AssetPath()) {
        store.byFile.clear();
        store.filesFrom = Application::AssetPath();
    }
    if (const auto it = store.byFile.find(item.file); it != store.byFile.end()) return it->second;
    const std::filesystem::path file(item.file);
    const std::string path =
        file.is_absolute() ? item.file : (std::filesystem::path(Application::AssetPath()) / file).string();
    // The file was read before under this full path, so only the short name is missing. A
    // remembered failure comes back as -1 too.
    if (const auto it = store.byPath.find(path); it != store.byPath.end()) {
        store.byFile[item.file] = it->second;
        return it->second;
    }
    int& index = store.byPath[path];
    // Stored before reading, so a file that fails is remembered: it is not read and logged again
    // each frame. The reference stays valid because nothing else is added to byPath meanwhile.
    index = -1;
    RgbaImage image = PngFile::Read(path);  // logs why when it cannot
    const int w = static_cast<int>(std::lround(item.width)), h = static_cast<int>(std::lround(item.height));
    if (image.Empty()) {
        Log::Error("UI picture \"" + item.name + "\" has no readable file " + path + "; drawn flat");
    } else if (image.width != w || image.height != h) {
        Log::Error("UI picture \"" + item.name + "\" is " + std::to_string(image.width) + "x" +
                   std::to_string(image.height) + " in " + path + ", not " + std::to_string(w) + "x" +
                   std::to_string(h) + "; drawn flat");
    } else {
        // Taken before the append, when the list's size equals the new picture's position.
        index = static_cast<int>(store.pictures.size());
        store.pictures.push_back({path, image.width, image.height, std::move(image.pixels)});
    }
    store.byFile[item.file] = index;
    return index;
}

DrawList BuildDrawList(const RootPanel& root, int windowWidth, int windowHeight) {
    Builder builder(windowWidth, windowHeight);
    // A window without area, such as a minimized one, gets an empty list.
    if (windowWidth <= 0 || windowHeight <= 0) return builder.Take();
    // The root maps design units to screen pixels; a window of another size stretches that.
    const float sw = Stage::ScreenWidth(), sh = Stage::ScreenHeight();
    Affine window;
    // A window 1920 wide over a stage screen 960 wide gives a scale of 2. Each axis has its own
    // scale, and a screen size of 0 falls back to 1 rather than dividing by it.
    window.a = sw > 0 ? static_cast<float>(windowWidth) / sw : 1;
    window.d = sh > 0 ? static_cast<float>(windowHeight) / sh : 1;
    builder.Walk(root, window, 1, false);
    return builder.Take();
}

}  // namespace engine::ui

/*
 * Turns a JSON drawing description into straight RGBA pixels through cairo. Paint sets up a
 * surface and a scale from view box to pixels, then a Painter walks the "draw" list: each entry
 * sets its transform, then either expands a symbol, which feeds a bound copy of that symbol's list
 * back into the same walk, or builds a path and paints it. The cairo context is the shared state,
 * so transforms must be set before the outline and the outline must exist before its colours.
 * Errors travel as exceptions up to Paint, which turns them into a problem text and an empty
 * image.
 */
#include "tools/icongen/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <cstdlib>

#include "engine/ui/UITypes.h"

namespace icongen {
namespace {

// Text reaches the system fonts through the font library, which keeps its configuration and
// caches for the whole process; both are handed back at exit, so a leak checker sees only ours.
void ReleaseFontCaches() {
    // Cairo goes first because its font caches hold fontconfig objects, which must be released
    // before fontconfig shuts down.
    cairo_debug_reset_static_data();
    FcFini();
}

void KeepFontCachesUntilExit() {
    // A function-local static is initialised once, so drawing many texts still registers a single
    // exit handler.
    [[maybe_unused]] static const bool registered = std::atexit(ReleaseFontCaches) == 0;
}

using Json = nlohmann::json;

constexpr int kMaxDepth = 16;  // symbols using symbols; deeper is a loop
constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

// One broken entry stops the picture: a half-drawn icon must not pass as a finished one.
struct Broken {
    // Ends up as the `problem` text of IconPainter::Paint.
    std::string why;
};

// Every "$name" string in `value` replaced by that parameter.
Json Bind(const Json& value, const Json& params) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        // Only a whole string counts as a reference: "$" alone and "a$b" stay as they are. The
        // parameter keeps its JSON type, so "$w" can become a number or a gradient pair. The
        // inserted value is not bound again.
        if (s.size() > 1 && s[0] == '$') {
            const std::string key = s.substr(1);
            if (!params.is_object() || !params.contains(key)) throw Broken{"no parameter \"" + key + "\""};
            return params[key];
        }
        return value;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& v : value) out.push_back(Bind(v, params));
        return out;
    }
    if (value.is_object()) {
        Json out = Json::object();
        // Only values are bound, not keys. This reaches the "with" of a nested "use" too, which is
        // how a symbol hands its own parameters on to the symbols it uses.
        for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = Bind(it.value(), params);
        return out;
    }
    return value;
}

// Reads a list of numbers; a value that is no array counts as empty and so fails the `least`
// check. Extra numbers are kept, which "poly" and "path" rely on for their open-ended point lists.
std::vector<double> Numbers(const Json& entry, const char* key, std::size_t least) {
    const Json& v = entry[key];
    std::vector<double> out;
    if (v.is_array())
        for (const Json& n : v) {
            if (!n.is_number()) throw Broken{std::string("\"") + key + "\" holds a non-number"};
            out.push_back(n.get<double>());
        }
    if (out.size() < least)
        throw Broken{std::string("\"") + key + "\" needs at least " + std::to_string(least) + " numbers"};
    return out;
}

engine::Color ColorOf(const Json& v) {
    engine::Color c;
    if (!v.is_string() || !engine::ui::ParseColor(v.get<std::string>(), c))
        throw Broken{"bad colour " + v.dump()};
    return c;
}

// A two-element array is a gradient, anything else must be one colour string. The gradient is
// fitted to the current path's bounds, so the outline has to be built before this call.
void SetSource(cairo_t* cr, const Json& paint, bool radial) {
    if (paint.is_array() && paint.size() == 2) {
        double x0, y0, x1, y1;
        cairo_path_extents(cr, &x0, &y0, &x1, &y1);
        const engine::Color a = ColorOf(paint[0]), b = ColorOf(paint[1]);
        cairo_pattern_t* p = nullptr;
        if (radial) {
            const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            // The radius is half the longer side: a 40 by 20 outline at the origin gets centre
            // (20, 10) and radius 20.
            p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(x1 - x0, y1 - y0) / 2);
        } else {
            p = cairo_pattern_create_linear(0, y0, 0, y1);
        }
        cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
        cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
        cairo_set_source(cr, p);
        // The context holds its own reference to the pattern, so this gives up just ours.
        cairo_pattern_destroy(p);
        return;
    }
    const engine::Color c = ColorOf(paint);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

class Painter {
public:
    Painter(cairo_t* cr, const std::map<std::string, Json>& symbols) : cr(cr), symbols(symbols) {}

    void List(const Json& draw, int depth) {
        if (!draw.is_array()) throw Broken{"\"draw\" is not a list"};
        for (const Json& e : draw) Entry(e, depth);
    }

private:
    void Entry(const Json& e, int depth) {
        if (!e.is_object()) throw Broken{"a drawing entry is not an object"};
        // Keeps an entry's transform, colours and line settings from leaking into the next entry.
        // A throw skips the restore, but Paint then drops the whole context.
        cairo_save(cr);
        if (e.contains("move")) {
            const auto m = Numbers(e, "move", 2);
            cairo_translate(cr, m[0], m[1]);
        }
        if (e.contains("rotate")) {
            const auto o = e.contains("origin") ? Numbers(e, "origin", 2) : std::vector<double>{0, 0};
            // Cairo applies the latest transform to points first, so a shape is scaled, then
            // turned about "origin", then moved. With move [10, 0], rotate 90 and scale 2, point
            // (1, 0) goes to (2, 0), (0, 2) and finally (10, 2).
            cairo_translate(cr, o[0], o[1]);
            cairo_rotate(cr, e["rotate"].get<double>() * kRadPerDeg);
            cairo_translate(cr, -o[0], -o[1]);
        }
        if (e.contains("scale")) {
            const auto s = e["scale"].is_number() ? std::vector<double>(2, e["scale"].get<double>())
                                                  : Numbers(e, "scale", 2);
            cairo_scale(cr, s[0], s[1]);
        }
        if (e.contains("use")) {
            Use(e, depth);
        } else {
            // The path is not part of what cairo_save stores, so it is cleared explicitly.
            cairo_new_path(cr);
            Shape(e);
            Paint(e);
        }
        cairo_restore(cr);
    }

    void Use(const Json& e, int depth) {
        // The picture's own list has depth 0, so 16 nested uses pass and the 17th throws. Without
        // this, a symbol that uses itself would recurse until the stack ran out.
        if (depth >= kMaxDepth) throw Broken{"symbols nest deeper than " + std::to_string(kMaxDepth)};
        const std::string name = e["use"].is_string() ? e["use"].get<std::string>() : "";
        const auto it = symbols.find(name);
        if (it == symbols.end()) throw Broken{"no symbol \"" + name + "\""};
        Json params = it->second.value("params", Json::object());
        if (e.contains("with")) {
            if (!e["with"].is_object()) throw Broken{"\"with\" is not an object"};
            // The symbol's "params" are defaults; "with" overrides them and may add names that
            // have none.
            for (auto p = e["with"].begin(); p != e["with"].end(); ++p) params[p.key()] = p.value();
        }
        List(Bind(it->second.value("draw", Json::array()), params), depth + 1);
    }

    // Adds the entry's outline to the current path.
    void Shape(const Json& e) {
        if (e.contains("rect")) {
            const auto r = Numbers(e, "rect", 4);
            // A radius over half the shorter side would make the corners overlap: a 40 by 20
            // rectangle asking for 15 gets 10.
            const double rad = std::clamp(e.value("radius", 0.0), 0.0, std::min(r[2], r[3]) / 2);
            if (rad <= 0) {
                cairo_rectangle(cr, r[0], r[1], r[2], r[3]);
                return;
            }
            const double x = r[0], y = r[1], w = r[2], h = r[3];
            // Cairo joins an arc to the current point with a line. That draws the straight sides
            // between the four corners, but the first arc must not be tied to an earlier part of a
            // compound.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + w - rad, y + rad, rad, -90 * kRadPerDeg, 0);
            cairo_arc(cr, x + w - rad, y + h - rad, rad, 0, 90 * kRadPerDeg);
            cairo_arc(cr, x + rad, y + h - rad, rad, 90 * kRadPerDeg, 180 * kRadPerDeg);
            cairo_arc(cr, x + rad, y + rad, rad, 180 * kRadPerDeg, 270 * kRadPerDeg);
            cairo_close_path(cr);
        } else if (e.contains("circle")) {
            const auto c = Numbers(e, "circle", 3);
            cairo_new_sub_path(cr);
            cairo_arc(cr, c[0], c[1], c[2], 0, 360 * kRadPerDeg);
            cairo_close_path(cr);
        } else if (e.contains("ellipse")) {
            const auto c = Numbers(e, "ellipse", 4);
            cairo_matrix_t saved;
            cairo_get_matrix(cr, &saved);
            cairo_translate(cr, c[0], c[1]);
            // A zero scale makes the matrix non-invertible and puts the context into an error
            // state, hence the tiny floor.
            cairo_scale(cr, std::max(c[2], 1e-6), std::max(c[3], 1e-6));
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 360 * kRadPerDeg);
            cairo_close_path(cr);
            // The outline keeps its shape, while a later stroke gets an even width instead of one
            // stretched with the ellipse.
            cairo_set_matrix(cr, &saved);
        } else if (e.contains("poly") || e.contains("path")) {
            const bool closed = e.contains("poly");
            const auto p = Numbers(e, closed ? "poly" : "path", 4);
            cairo_move_to(cr, p[0], p[1]);
            // An odd trailing number is ignored: [0, 0, 10, 0, 10] gives one line to (10, 0).
            for (std::size_t i = 2; i + 1 < p.size(); i += 2) cairo_line_to(cr, p[i], p[i + 1]);
            if (closed) cairo_close_path(cr);
        } else if (e.contains("arc") || e.contains("pie")) {
            const bool pie = e.contains("pie");
            const auto a = Numbers(e, pie ? "pie" : "arc", 5);
            if (pie)
                cairo_move_to(cr, a[0], a[1]);
            else
                cairo_new_sub_path(cr);
            // Angles run clockwise from the right, as y points down. An end below the start goes
            // on past 360: 270 to 90 sweeps the right half. For a pie, cairo adds the line from
            // the centre to the arc's start.
            cairo_arc(cr, a[0], a[1], a[2], a[3] * kRadPerDeg, a[4] * kRadPerDeg);
            if (pie) cairo_close_path(cr);
        } else if (e.contains("text")) {
            const auto at = Numbers(e, "at", 2);
            const std::string text = e["text"].is_string() ? e["text"].get<std::string>() : "";
            KeepFontCachesUntilExit();
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, e.value("size", 20.0));
            cairo_text_extents_t ext;
            // With `at` x 50, bearing 1 and ink width 12, the pen starts at 43 and the ink spans
            // 44 to 56.
            cairo_text_extents(cr, text.c_str(), &ext);
            // Centred on `at` by its ink, so letters of any shape sit in the middle of a badge.
            cairo_move_to(cr, at[0] - ext.x_bearing - ext.width / 2, at[1] - ext.y_bearing - ext.height / 2);
            cairo_text_path(cr, text.c_str());
        } else if (e.contains("compound")) {
            if (!e["compound"].is_array()) throw Broken{"\"compound\" is not a list"};
            for (const Json& part : e["compound"]) {
                if (!part.is_object()) throw Broken{"a compound part is not an object"};
                // Parts add only outlines: their own transforms, fills and strokes are not read,
                // since those belong to Entry and Paint.
                Shape(part);
            }
        } else {
            throw Broken{"an entry names no shape: " + e.dump().substr(0, 80)};
        }
    }

    void Paint(const Json& e) {
        // Even-odd lets one compound part cut a hole in another, so a small circle inside a larger
        // one makes a ring.
        cairo_set_fill_rule(cr, e.contains("compound") ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        if (e.contains("fill")) {
            SetSource(cr, e["fill"], e.value("radial", false));
            cairo_fill_preserve(cr);
        }
        if (e.contains("stroke")) {
            SetSource(cr, e["stroke"], false);
            // The width is in the entry's scaled units, so "scale" 2 doubles the line too.
            cairo_set_line_width(cr, e.value("width", 2.0));
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_new_path(cr);
    }

    cairo_t* cr;
    // Held by reference, so the map must outlive the painter.
    const std::map<std::string, Json>& symbols;
};

}  // namespace

engine::RgbaImage IconPainter::Paint(const Json& picture, int width, int height, std::string& problem) const {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        problem = "size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return {};
    }
    const std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(surface.get()), cairo_destroy);
    try {
        if (!picture.is_object()) throw Broken{"the picture is not an object"};
        const auto view =
            picture.contains("view") ? Numbers(picture, "view", 2) : std::vector<double>{100, 100};
        if (view[0] <= 0 || view[1] <= 0) throw Broken{"\"view\" must be positive"};
        // The axes scale separately: a 100 by 100 view drawn at 200 by 100 comes out twice as
        // wide.
        cairo_scale(cr.get(), width / view[0], height / view[1]);
        // A missing "draw" becomes null, which List rejects, so it is reported rather than drawn
        // blank.
        Painter(cr.get(), symbols).List(picture.value("draw", Json()), 0);
    } catch (const Broken& b) {
        problem = b.why;
        // Wrong value types, such as a text "size", surface as the JSON library's exceptions and
        // are reported the same way.
        return {};
    } catch (const Json::exception& x) {
        problem = x.what();
        return {};
    }
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface.get());
    // Cairo keeps premultiplied native-endian ARGB words; pictures are straight RGBA bytes.
    engine::RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride, which may be larger than four bytes per pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t px = row[x];
            const std::uint32_t a = px >> 24;
            std::uint8_t* out = image.pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            auto straight = [a](std::uint32_t c) {
                // Adding half of alpha rounds to nearest: alpha 128 with channel 64 gives (16320 +
                // 64) / 128 = 128. Alpha 0 yields 0 and avoids the division.
                return static_cast<std::uint8_t>(a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0);
            };
            out[0] = straight((px >> 16) & 0xff);
            out[1] = straight((px >> 8) & 0xff);
            out[2] = straight(px & 0xff);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

}  // namespace icongen

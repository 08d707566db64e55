/*
 * Checks a JSON model description and grows one indexed triangle mesh from it. Build reads the
 * palette first, asks ShownFaces which faces in the whole list can be skipped, then hands the
 * parts to BuildPart one at a time. The shape methods write loose triangles, three corners each,
 * into the shared `part` buffer in the part's own frame, mostly by way of Polygon, which settles
 * normal and winding. BuildPart then turns, places and mirrors them and passes them to Triangle,
 * which merges equal corners into `vertices` and `indices`. Failures travel back as false with the
 * reason in `problem`.
 */
#include "tools/modelgen/ModelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

namespace modelgen {
namespace {

using nlohmann::json;

// A missing key is no error: `out` keeps what the caller put there, so defaults are set before the
// call. Callers pass the address of a glm vector's first component and rely on the components
// lying side by side. If a later element is not a number, the earlier ones have already been
// written.
bool ReadVec(const json& part, const char* key, int n, float* out, std::string& problem) {
    auto it = part.find(key);
    if (it == part.end()) return true;
    if (!it->is_array() || static_cast<int>(it->size()) != n) {
        problem = std::string("'") + key + "' must be an array of " + std::to_string(n) + " numbers";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!(*it)[i].is_number()) {
            problem = std::string("'") + key + "' must hold numbers";
            return false;
        }
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

// As in ReadVec, a missing key leaves the default in `out`. With `positive` off zero passes, which
// 'radiusTop' needs for a cone that ends in a tip.
bool ReadNumber(const json& part, const char* key, float& out, std::string& problem, bool positive = true) {
    auto it = part.find(key);
    if (it == part.end()) return true;
    if (!it->is_number() || (positive && it->get<float>() <= 0)) {
        problem = std::string("'") + key + "' must be a" + (positive ? " positive" : "") + " number";
        return false;
    }
    out = it->get<float>();
    return true;
}

// Faces of a box in the order of ModelBuilder::Face: the axis each looks along and its sign.
constexpr int FaceAxis[6] = {2, 2, 1, 1, 0, 0};
// The words a part's 'hide' list may use. Position k belongs to bit 1 << k, so the order must
// follow ModelBuilder::Face.
constexpr const char* FaceNames[6] = {"back", "front", "bottom", "top", "left", "right"};
// The face bit looking along `axis` to the `sign` side: FaceAxis the other way round.
constexpr unsigned FaceAcross(int axis, int sign) {
    // Axis 2 owns bits 0 and 1, axis 1 bits 2 and 3, axis 0 bits 4 and 5. For +x the shift is 2 *
    // (2 - 0) + 1 = 5, and 1 << 5 = 32 is Right.
    return 1u << (2 * (2 - axis) + (sign > 0 ? 1 : 0));
}
// Boxes this close read as touching (descriptions are written in millimetres at best).
constexpr float Touch = 1e-4f;
// A mark no thicker than this, lying on a box, is drawn as its top alone.
constexpr float MarkThickness = 0.02f;

// An axis-aligned box with flat faces: its centre and size, else false.
bool PlainBox(const json& p, glm::vec3& at, glm::vec3& size) {
    // A 'top' or 'topShift' rules the box out whatever its value, since the sides may then lean
    // and two extreme corners no longer describe the shape.
    if (!p.is_object() || p.value("shape", "") != "box" || p.contains("top") || p.contains("topShift"))
        return false;
    // The text is dropped here: BuildPart reads the same keys again later and reports what is
    // wrong with them.
    std::string problem;
    glm::vec3 turn(0);
    at = glm::vec3(0), size = glm::vec3(1);
    if (!ReadVec(p, "at", 3, &at.x, problem) || !ReadVec(p, "turn", 3, &turn.x, problem) ||
        !ReadVec(p, "size", 3, &size.x, problem))
        return false;
    return turn == glm::vec3(0) && size.x > 0 && size.y > 0 && size.z > 0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The palette is searched before the '#' form is tried. `out` is written once all channels have
// been read, so a failed call leaves it as it was.
bool ModelBuilder::ReadColor(const json& value, Color& out, std::string& problem) const {
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if (auto it = palette.find(s); it != palette.end()) {
            out = it->second;
            return true;
        }
        // "#FF8000" has 7 characters, so i takes 1, 3 and 5 and fills c with 255/255 = 1, 128/255
        // = 0.502 and 0. At i = 5, i + 2 equals the size and the colour is complete, with alpha
        // still 1. A bad digit breaks out to the message below.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) break;
                c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
                if (i + 2 == s.size()) {
                    out = {c[0], c[1], c[2], c[3]};
                    return true;
                }
            }
        }
        problem = "colour '" + s + "' is neither #RRGGBB nor a palette name";
        return false;
    }
    // Array channels are taken as they stand, without the division by 255, and alpha is 1 when
    // three are given. An element that is no number leaves the loop and ends at the message below.
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) break;
            c[i] = value[i].get<float>();
            if (i + 1 == value.size()) {
                out = {c[0], c[1], c[2], c[3]};
                return true;
            }
        }
    }
    problem = "a colour must be \"#RRGGBB\", a palette name or [r, g, b]";
    return false;
}

// Adds to the palette, mesh and nodes without clearing them, so each description wants a fresh
// builder.
bool ModelBuilder::Build(const json& description, std::string& problem) {
    if (!description.is_object()) {
        problem = "a model description must be an object";
        return false;
    }
    if (auto it = description.find("palette"); it != description.end()) {
        if (!it->is_object()) {
            problem = "'palette' must map names to colours";
            return false;
        }
        // Each entry is stored as soon as it is read, and nlohmann::json walks object keys in
        // sorted order. So "trim" may be given as the name "body", which sorts before it, but not
        // the other way round.
        for (const auto& [name, value] : it->items()) {
            Color c;
            if (!ReadColor(value, c, problem)) return false;
            palette[name] = c;
        }
    }
    auto parts = description.find("parts");
    if (parts == description.end() || !parts->is_array() || parts->empty()) {
        problem = "'parts' must be a list of at least one part";
        return false;
    }
    // ShownFaces and BuildPart both read this member, so it has to be set before either runs.
    ground = description.value("ground", false);
    // Settled for the whole list before anything is built, because a part can be covered by one
    // that comes later.
    const std::vector<unsigned> shown = ShownFaces(*parts);
    for (std::size_t i = 0; i < parts->size(); ++i)
        if (!BuildPart((*parts)[i], shown[i], problem)) {
            // BuildPart tells what is wrong but not where; the index put in front counts from 0.
            problem = "part " + std::to_string(i) + ": " + problem;
            return false;
        }
    if (auto it = description.find("nodes"); it != description.end()) {
        if (!it->is_array()) {
            problem = "'nodes' must be a list";
            return false;
        }
        for (const auto& node : *it) {
            Node n{node.value("name", ""), {0, 0, 0}};
            if (n.name.empty() || !ReadVec(node, "at", 3, n.position.data(), problem)) {
                // An empty name skips ReadVec, so no reason has been given yet; a bad 'at' has
                // already filled in its own. A node without 'at' sits at the origin.
                if (problem.empty()) problem = "a node needs a name";
                return false;
            }
            nodes.push_back(n);
        }
    }
    return true;
}

// Works in passes: gather the opaque plain boxes as extents in the model's frame, test the faces
// of the plain boxes against them, then test the end caps of upright round parts. Bits are cleared
// and never set again, so a face named in 'hide' stays hidden. A face must be covered by one
// single solid; two that cover half each do not hide it.
std::vector<unsigned> ModelBuilder::ShownFaces(const json& parts) const {
    std::vector<unsigned> shown(parts.size(), AllFaces);
    struct Solid {
        glm::vec3 lo, hi;
        std::size_t part;
        int copy;
    };
    std::vector<Solid> solids;
    std::vector<bool> plain(parts.size(), false);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const json& p = parts[i];
        if (auto hide = p.is_object() ? p.find("hide") : p.end(); hide != p.end() && hide->is_array())
            for (const auto& name : *hide)
                for (int k = 0; k < 6; ++k)
                    if (name == FaceNames[k]) shown[i] &= ~(1u << k);
        glm::vec3 at, size;
        if (!PlainBox(p, at, size)) continue;
        // Set before the colour is looked at: a see-through box hides nothing, yet its own faces
        // can still be hidden by others.
        plain[i] = true;
        Color c(1);
        std::string problem;
        // Only what cannot be seen through hides a face.
        if (p.contains("color") && (!ReadColor(p["color"], c, problem) || c.a < 1)) continue;
        for (int copy = 0; copy < (p.value("mirror", false) ? 2 : 1); ++copy) {
            glm::vec3 lo = at - size * 0.5f, hi = at + size * 0.5f;
            // Negating alone would leave lo above hi, hence the swap: an extent of 1 to 3 becomes
            // 3 to 1 and then -3 to -1.
            if (copy == 1) std::swap(lo.x, hi.x), lo.x = -lo.x, hi.x = -hi.x;
            solids.push_back({lo, hi, i, copy});
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!plain[i]) continue;
        glm::vec3 at, size;
        PlainBox(parts[i], at, size);
        const int copies = parts[i].value("mirror", false) ? 2 : 1;
        for (int k = 0; k < 6; ++k) {
            const int a = FaceAxis[k];
            // One mask serves both copies of a mirrored part, so a face goes only if it is covered
            // in each of them. The loop stops at the first copy where it shows.
            bool hidden = true;
            for (int copy = 0; copy < copies && hidden; ++copy) {
                glm::vec3 lo = at - size * 0.5f, hi = at + size * 0.5f;
                if (copy == 1) std::swap(lo.x, hi.x), lo.x = -lo.x, hi.x = -hi.x;
                // The mirror image turns its x faces round.
                const bool up = (k % 2 == 1) != (copy == 1 && a == 0);
                const float level = up ? hi[a] : lo[a];
                // A top at y = 1 under a box from 1 to 2 is hidden, as 1 lies between 0.9999 and
                // 1.9999. Against a box from 0 to 1 it fails 1 <= 0.9999 and shows, so two boxes
                // in the same place do not wipe out each other's faces.
                hidden = std::any_of(solids.begin(), solids.end(), [&](const Solid& s) {
                    // A copy is skipped only against itself, so a mirrored pair can hide its own
                    // inner faces. At x = 0.5 with width 1 the box spans 0 to 1 and its image -1
                    // to 0, and both faces at x = 0 go.
                    if (s.part == i && s.copy == copy) return false;
                    for (int b = 0; b < 3; ++b)
                        if (b != a && (lo[b] < s.lo[b] - Touch || hi[b] > s.hi[b] + Touch)) return false;
                    // Inside the other box, or on its face that looks the other way; a face level
                    // with its face that looks the same way still shows.
                    return up ? level >= s.lo[a] - Touch && level <= s.hi[a] - Touch
                              : level >= s.lo[a] + Touch && level <= s.hi[a] + Touch;
                });
            }
            if (hidden) shown[i] &= ~(1u << k);
        }
        // The cleared Bottom bit serves as the sign that the mark lies on something. Masking with
        // Top, rather than assigning it, keeps a top hidden if it was hidden already.
        const bool mark = size.y <= MarkThickness && size.y < size.x && size.y < size.z;
        if (ground && mark && !(shown[i] & Bottom)) shown[i] &= Top;
    }
    // Upright round parts: a cap pressed against the end of one as wide or wider on the same axis
    // (a striped pole), or lying inside a box, is never seen.
    struct Column {
        // Holds x and z, so `axis.y` in the tests below is a z coordinate.
        glm::vec2 axis;
        float y0, y1, r0, r1;
        int sides;
        std::size_t part;
    };
    std::vector<Column> columns;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const json& p = parts[i];
        const std::string shape = p.is_object() ? p.value("shape", "") : "";
        if (shape != "cylinder" && shape != "prism" && shape != "cone") continue;
        // The extents below describe one upright part, so mirrored parts and those with a 'turn',
        // even one of zeros, neither hide a cap nor have theirs tested.
        if (p.value("mirror", false) || p.contains("turn")) continue;
        glm::vec3 at(0);
        // These defaults, and the limits on 'sides' below, must stay equal to those in BuildPart,
        // or caps would be judged for a shape other than the one drawn.
        float radius = 0.5f, length = 1, radiusTop = shape == "cone" ? 0.0f : 0.5f;
        std::string problem;
        if (!ReadVec(p, "at", 3, &at.x, problem) || !ReadNumber(p, "radius", radius, problem) ||
            !ReadNumber(p, "length", length, problem))
            continue;
        if (shape != "cone") radiusTop = radius;
        if (!ReadNumber(p, "radiusTop", radiusTop, problem, /*positive=*/false)) continue;
        Color c(1);
        if (p.contains("color") && (!ReadColor(p["color"], c, problem) || c.a < 1)) continue;
        columns.push_back({{at.x, at.z},
                           at.y - length * 0.5f,
                           at.y + length * 0.5f,
                           radius,
                           radiusTop,
                           std::clamp(p.value("sides", shape == "prism" ? 6 : 12), 3, 64),
                           i});
    }
    for (const Column& c : columns)
        for (const bool up : {false, true}) {
            const float level = up ? c.y1 : c.y0, r = up ? c.r1 : c.r0;
            // Equal side counts are required because caps are polygons: a 12-sided cap of radius 1
            // pokes out past the flats of a 6-sided one of radius 1, which come in to about 0.87.
            // For two equal cylinders standing at 0 to 1 and 1 to 2, the lower loses its Top and
            // the upper its Bottom.
            const bool pressed = std::any_of(columns.begin(), columns.end(), [&](const Column& o) {
                return o.part != c.part && o.sides == c.sides &&
                       glm::all(glm::lessThan(glm::abs(o.axis - c.axis), glm::vec2(Touch))) &&
                       std::abs((up ? o.y0 : o.y1) - level) < Touch && (up ? o.r0 : o.r1) >= r - Touch;
            });
            // The cap is tested by the square around its circle: radius 0.5 on an axis at x = 0
            // needs a box reaching from -0.5 to 0.5 in x, and likewise in z.
            const bool inside = std::any_of(solids.begin(), solids.end(), [&](const Solid& s) {
                return c.axis.x - r >= s.lo.x - Touch && c.axis.x + r <= s.hi.x + Touch &&
                       c.axis.y - r >= s.lo.z - Touch && c.axis.y + r <= s.hi.z + Touch &&
                       (up ? level >= s.lo.y - Touch && level <= s.hi.y - Touch
                           : level >= s.lo.y + Touch && level <= s.hi.y + Touch);
            });
            if (pressed || inside) shown[c.part] &= ~(up ? Top : Bottom);
        }
    return shown;
}

// Numbers such as 'bevel' and 'radius' are read whatever the shape, so a bad one fails the part
// even where the shape has no use for it.
bool ModelBuilder::BuildPart(const json& p, unsigned shown, std::string& problem) {
    if (!p.is_object() || !p.contains("shape") || !p["shape"].is_string()) {
        problem = "a part must be an object with a 'shape'";
        return false;
    }
    const std::string shape = p["shape"].get<std::string>();
    glm::vec3 at(0), turn(0), size(1);
    glm::vec2 top(1), topShift(0);
    if (!ReadVec(p, "at", 3, &at.x, problem) || !ReadVec(p, "turn", 3, &turn.x, problem) ||
        !ReadVec(p, "size", 3, &size.x, problem) || !ReadVec(p, "top", 2, &top.x, problem) ||
        !ReadVec(p, "topShift", 2, &topShift.x, problem))
        return false;
    // A zero in 'top' is allowed: it closes the box to an edge or a point. A zero in 'size' would
    // leave no volume.
    if (size.x <= 0 || size.y <= 0 || size.z <= 0 || top.x < 0 || top.y < 0) {
        problem = "sizes must be positive";
        return false;
    }
    Color color(0.7f, 0.7f, 0.7f, 1);
    if (p.contains("color") && !ReadColor(p["color"], color, problem)) return false;
    float radius = 0.5f, length = 1, bevel = 0.1f, width = 0.3f;
    if (!ReadNumber(p, "radius", radius, problem) || !ReadNumber(p, "length", length, problem) ||
        !ReadNumber(p, "bevel", bevel, problem) || !ReadNumber(p, "width", width, problem))
        return false;
    // Must follow the reading of 'radius', which is the default for straight sides.
    float radiusTop = shape == "cone" ? 0.0f : radius;
    if (!ReadNumber(p, "radiusTop", radiusTop, problem, /*positive=*/false)) return false;
    // Fewer than 3 corners make no polygon. A count out of range is pulled in, so 2 becomes 3, and
    // is not reported.
    const int sides = std::clamp(p.value("sides", shape == "prism" ? 6 : 12), 3, 64);

    // The shape methods append, so triangles left from the part before would be placed a second
    // time with this part's turn.
    part.clear();
    if (shape == "box" || shape == "wedge") {
        // A wedge is a box whose top closes to its back edge.
        if (shape == "wedge" && !p.contains("top")) top = {1, 0}, topShift = {0, -size.z * 0.5f};
        Box(size, top, topShift, color, shape == "box" ? shown : AllFaces);
    } else if (shape == "bevel") {
        // The cap on the bevel keeps half the size minus the bevel above zero, so the inset faces
        // cannot turn over. A side of 0.1 limits the bevel to 0.049 and leaves 0.05 - 0.049 =
        // 0.001.
        Bevel(size, std::min({bevel, size.x * 0.49f, size.y * 0.49f, size.z * 0.49f}), color, shown);
    } else if (shape == "cylinder" || shape == "prism" || shape == "cone") {
        // Of the three, 'cylinder' alone gets smooth sides; a prism or cone shows its facets.
        Cylinder(radius, radiusTop, length, sides, shape == "cylinder", color, {0, 0, 0}, shown);
    } else if (shape == "ball") {
        Ball(size, std::clamp(p.value("rings", 5), 2, 32), sides, color);
    } else if (shape == "wheel") {
        Color tyre(0.08f, 0.08f, 0.09f, 1), rim(0.75f, 0.75f, 0.78f, 1), hub(0.3f, 0.3f, 0.32f, 1);
        if ((p.contains("tyre") && !ReadColor(p["tyre"], tyre, problem)) ||
            (p.contains("rim") && !ReadColor(p["rim"], rim, problem)) ||
            (p.contains("hub") && !ReadColor(p["hub"], hub, problem)))
            return false;
        Wheel(radius, width, std::clamp(p.value("spokes", 5), 0, 12), tyre, rim, hub, shown);
    } else {
        problem = "unknown shape '" + shape + "'";
        return false;
    }

    // The matrix is Y * X * Z, so a point is turned about z first, then x, then y. Angles come in
    // degrees.
    const glm::mat4 turnMatrix =
        glm::eulerAngleYXZ(glm::radians(turn.y), glm::radians(turn.x), glm::radians(turn.z));
    const glm::mat3 r(turnMatrix);
    const bool mirror = p.value("mirror", false);
    for (int copy = 0; copy < (mirror ? 2 : 1); ++copy) {
        for (std::size_t i = 0; i < part.size(); i += 3) {
            Vertex tri[3];
            glm::vec3 world[3];
            for (int k = 0; k < 3; ++k) {
                const Vertex& src = part[i + k];
                glm::vec3 pos = r * glm::vec3(src.position[0], src.position[1], src.position[2]) + at;
                // The matrix holds a pure rotation, so it serves normals too and keeps their
                // length. `at` is not added, as a normal is a direction.
                glm::vec3 nrm = r * glm::vec3(src.normal[0], src.normal[1], src.normal[2]);
                // Done after the part is placed, so the mirror is the model's x = 0 plane and not
                // the part's own middle.
                if (copy == 1) pos.x = -pos.x, nrm.x = -nrm.x;
                tri[k] = {{pos.x, pos.y, pos.z}, {nrm.x, nrm.y, nrm.z}, src.color};
                // The ground test below works from the corners, not the stored normals, because on
                // smooth sides those lean differently at each corner. It relies on
                // counter-clockwise winding, so it must follow the swap for the mirror image.
                world[k] = pos;
            }
            // The mirror image turns the winding inside out.
            if (copy == 1) std::swap(tri[1], tri[2]), std::swap(world[1], world[2]);
            // A fixed model seen from above never shows what looks down.
            if (ground && glm::cross(world[1] - world[0], world[2] - world[0]).y < -1e-6f) continue;
            Triangle(tri[0], tri[1], tri[2]);
        }
    }
    return true;
}

// A Vertex is ten floats with no padding, so comparing bytes is sound; normal and colour must
// match as well as place. A whole box thus ends with 24 vertices for its 36 indices, four to a
// face.
void ModelBuilder::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    for (const Vertex* v : {&a, &b, &c}) {
        // Corners that match exactly are shared, so smooth surfaces stay one strip of vertices.
        std::uint32_t index = static_cast<std::uint32_t>(vertices.size());
        // Looking back over at most 64 vertices keeps the cost per corner bounded. An older match
        // is missed and the vertex is stored again, which costs space but draws the same.
        for (std::uint32_t j = vertices.size() > 64 ? static_cast<std::uint32_t>(vertices.size() - 64) : 0;
             j < vertices.size(); ++j)
            if (std::memcmp(&vertices[j], v, sizeof(Vertex)) == 0) {
                index = j;
                break;
            }
        if (index == vertices.size()) vertices.push_back(*v);
        indices.push_back(index);
    }
}

// Fans out from the first corner, so the points must be convex and listed in order round the edge.
// Either direction will do when `inside` is off the plane.
void ModelBuilder::Polygon(std::vector<glm::vec3> points, const glm::vec3& inside, const Color& c) {
    if (points.size() < 3) return;
    glm::vec3 centre(0);
    for (const auto& q : points) centre += q;
    centre /= static_cast<float>(points.size());
    glm::vec3 n(0);
    // The sum is twice the polygon's area along its normal. Taking it from all the corners keeps
    // it steady when two of them coincide.
    for (std::size_t i = 0; i < points.size(); ++i)
        n += glm::cross(points[i] - centre, points[(i + 1) % points.size()] - centre);
    if (glm::dot(n, n) < 1e-12f) return;  // a face closed to a line draws nothing
    // A normal pointing back towards `inside` means the points run clockwise from outside. Points
    // and normal are flipped together so winding and lighting agree.
    if (glm::dot(n, centre - inside) < 0) {
        std::reverse(points.begin(), points.end());
        n = -n;
    }
    n = glm::normalize(n);
    const std::array<float, 3> normal{n.x, n.y, n.z};
    const std::array<float, 4> color{c.r, c.g, c.b, c.a};
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        // A corner closed to a point (a cone's tip) would add a triangle that covers nothing.
        const glm::vec3 area = glm::cross(points[i] - points[0], points[i + 1] - points[0]);
        if (glm::dot(area, area) < 1e-14f) continue;
        for (const glm::vec3& q : {points[0], points[i], points[i + 1]})
            part.push_back({{q.x, q.y, q.z}, normal, color});
    }
}

// `topScale.y` and `topShift.y` act along z, as the top is a rectangle in x and z. The bottom is
// left unscaled and unshifted.
void ModelBuilder::Box(const glm::vec3& size, const glm::vec2& topScale, const glm::vec2& topShift,
                       const Color& c, unsigned shown) {
    const glm::vec3 h = size * 0.5f;
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the + side of x, y and z in turn: corner 5 is binary 101, so +x,
        // -y, +z.
        const float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f, sz = (i & 4) ? 1.0f : -1.0f;
        corner[i] =
            sy > 0 ? glm::vec3(sx * h.x * topScale.x + topShift.x, h.y, sz * h.z * topScale.y + topShift.y)
                   : glm::vec3(sx * h.x, -h.y, sz * h.z);
    }
    // Rows follow the Face bits and walk round each face. The front row's direction matters for a
    // default wedge: its slope passes through the origin, Polygon gets a dot product of 0 and
    // keeps 4, 5, 7, 6, which already turns outward.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (int k = 0; k < 6; ++k) {
        if (!(shown & (1u << k))) continue;
        const auto& f = faces[k];
        // For a default wedge corners 6 and 7 fall on 2 and 3. The top 2, 3, 7, 6 shrinks to two
        // points and Polygon drops it, while the left side 0, 2, 6, 4 becomes a triangle.
        std::vector<glm::vec3> q{corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]]};
        // A face squeezed to an edge keeps its two distinct corners' triangle.
        q.erase(std::unique(q.begin(), q.end()), q.end());
        if (q.size() > 1 && q.front() == q.back()) q.pop_back();
        Polygon(q, {0, 0, 0}, c);
    }
}

// Needs `b` below half of the smallest side, which BuildPart sees to.
void ModelBuilder::Bevel(const glm::vec3& size, float b, const Color& c, unsigned shown) {
    const glm::vec3 h = size * 0.5f;
    // The corner `s` as seen from the face across axis `a`: full on that axis, inset on the others.
    auto point = [&](const glm::ivec3& s, int a) {
        // With size 1 and b = 0.1, corner (1, 1, 1) is (0.5, 0.4, 0.4) from the x face and (0.4,
        // 0.5, 0.4) from the y face. Chamfers and corner triangles join such points.
        glm::vec3 q;
        for (int k = 0; k < 3; ++k) q[k] = static_cast<float>(s[k]) * (k == a ? h[k] : h[k] - b);
        return q;
    };
    // A face left out takes the cuts along its edges and at its corners with it.
    auto drawn = [&](int a, int sign) { return (shown & FaceAcross(a, sign)) != 0; };
    for (int a = 0; a < 3; ++a) {
        // Pairing each axis with just the next one, 0-1, 1-2 and 2-0, reaches each of the 12 edges
        // once.
        const int u = (a + 1) % 3, v = (a + 2) % 3;
        for (int sa : {-1, 1}) {
            if (!drawn(a, sa)) continue;
            std::vector<glm::vec3> face;
            for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                glm::ivec3 s;
                s[a] = sa, s[u] = su, s[v] = sv;
                face.push_back(point(s, a));
            }
            Polygon(face, {0, 0, 0}, c);
            // The chamfer between this face and the face across `u`.
            for (int su : {-1, 1}) {
                if (!drawn(u, su)) continue;
                glm::ivec3 s0, s1;
                s0[a] = sa, s0[u] = su, s0[v] = -1;
                s1[a] = sa, s1[u] = su, s1[v] = 1;
                Polygon({point(s0, a), point(s1, a), point(s1, u), point(s0, u)}, {0, 0, 0}, c);
            }
        }
    }
    for (int i = 0; i < 8; ++i) {
        const glm::ivec3 s((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
        if (!drawn(0, s.x) || !drawn(1, s.y) || !drawn(2, s.z)) continue;
        Polygon({point(s, 0), point(s, 1), point(s, 2)}, {0, 0, 0}, c);
    }
}

// `r0` must be above zero, because the smooth normals take their direction from the bottom ring;
// `r1` may be zero.
void ModelBuilder::Cylinder(float r0, float r1, float length, int sides, bool smooth, const Color& c,
                            const glm::vec3& centre, unsigned shown) {
    const float y0 = -length * 0.5f, y1 = length * 0.5f;
    std::vector<glm::vec3> ring0, ring1;
    for (int i = 0; i < sides; ++i) {
        const float t = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        ring0.push_back(centre + glm::vec3(std::cos(t) * r0, y0, std::sin(t) * r0));
        ring1.push_back(centre + glm::vec3(std::cos(t) * r1, y1, std::sin(t) * r1));
    }
    const std::array<float, 4> color{c.r, c.g, c.b, c.a};
    for (int i = 0; i < sides; ++i) {
        // Wraps to the ring's first point instead of working out a full turn again, so the seam
        // closes on exactly the same numbers.
        const int j = (i + 1) % sides;
        if (!smooth) {
            Polygon({ring0[i], ring0[j], ring1[j], ring1[i]}, centre, c);
            continue;
        }
        // Smooth sides: each corner's normal leans out from the axis, tilted by the taper.
        auto normal = [&](int k) {
            // Taken from the bottom ring, as the top one may have shrunk to the axis. Adding r0 -
            // r1 makes the normal square to the slope: radii 2 and 1 over length 1 give out + up,
            // a lean of 45 degrees.
            const glm::vec3 out = glm::normalize(glm::vec3(ring0[k].x - centre.x, 0, ring0[k].z - centre.z));
            const glm::vec3 n = glm::normalize(out * length + glm::vec3(0, r0 - r1, 0));
            return std::array<float, 3>{n.x, n.y, n.z};
        };
        auto vertex = [&](const glm::vec3& q, int k) { return Vertex{{q.x, q.y, q.z}, normal(k), color}; };
        const Vertex a = vertex(ring0[i], i), b = vertex(ring0[j], j), d = vertex(ring1[i], i),
                     e = vertex(ring1[j], j);
        // Counter-clockwise seen from outside.
        for (const Vertex* v : {&a, &d, &e, &a, &e, &b}) part.push_back(*v);
    }
    // Caps go through Polygon and get flat normals of their own, so the rim stays a hard edge even
    // on smooth sides.
    if (shown & Bottom) Polygon(ring0, centre, c);
    if (r1 > 0 && (shown & Top)) Polygon(ring1, centre, c);
}

// Ring 0 is the pole at -y and ring `rings` the one at +y. At least 2 rings are needed, since a
// single band would touch both poles. With 5 rings and 12 sides there are 2 * 12 triangles at the
// poles and 3 * 12 quads between, 96 triangles in all.
void ModelBuilder::Ball(const glm::vec3& size, int rings, int sides, const Color& c) {
    const glm::vec3 h = size * 0.5f;
    auto at = [&](int ring, int side) {
        const float phi = std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(rings);
        const float t =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(side) / static_cast<float>(sides);
        return glm::vec3(std::sin(phi) * std::cos(t) * h.x, -std::cos(phi) * h.y,
                         std::sin(phi) * std::sin(t) * h.z);
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int side = 0; side < sides; ++side) {
            std::vector<glm::vec3> q{at(ring, side), at(ring, side + 1), at(ring + 1, side + 1),
                                     at(ring + 1, side)};
            // At a pole two corners of the quad are the same point. They are dropped by position
            // because sin(pi) in floats is not exactly 0, so comparing them could miss.
            if (ring == 0)
                q.erase(q.begin());
            else if (ring == rings - 1)
                q.pop_back();
            Polygon(q, {0, 0, 0}, c);
        }
}

void ModelBuilder::Wheel(float radius, float width, int spokes, const Color& tyre, const Color& rim,
                         const Color& hub, unsigned shown) {
    // Built along +y, then laid on its side so the axle runs along x.
    const std::size_t first = part.size();
    Cylinder(radius, radius, width, 12, true, tyre);
    // The rim and hub are flat discs laid on the tyre's faces, each a hair above the one under it:
    // bands a few centimetres deep round them were never seen at the sizes a wheel is drawn.
    constexpr float Layer = 0.0005f;
    const auto disc = [&](float r, int sides, float y, const Color& c) {
        std::vector<glm::vec3> ring;
        for (int i = 0; i < sides; ++i) {
            const float t =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
            ring.push_back({std::cos(t) * r, y, std::sin(t) * r});
        }
        Polygon(ring, {0, 0, 0}, c);
    };
    for (float face : {-1.0f, 1.0f}) {
        // A face left out (one turned under a body) stays plain tyre.
        if (!(shown & (face < 0 ? Left : Right))) continue;
        // The steps keep the layers from fighting for the same depth: for width 0.3 the tyre ends
        // at 0.15, the rim lies at 0.1505, and the hub and spokes at 0.151.
        const float y = face * (width * 0.5f + Layer), y2 = face * (width * 0.5f + 2 * Layer);
        disc(radius * 0.62f, 10, y, rim);
        disc(radius * 0.18f, 6, y2, hub);
        // Spokes on both faces, so a turning wheel is seen to turn.
        for (int i = 0; i < spokes; ++i) {
            const float t =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(spokes);
            const glm::vec3 dir(std::cos(t), 0, std::sin(t));
            const glm::vec3 side(-dir.z, 0, dir.x);
            // Spokes start inside the hub's 0.18 and end short of the rim's 0.62, so no gap shows.
            // For radius 0.5 they run from 0.08 to 0.29.
            const glm::vec3 a = dir * (radius * 0.16f) + glm::vec3(0, y2, 0),
                            b = dir * (radius * 0.58f) + glm::vec3(0, y2, 0);
            const float w = radius * 0.07f;
            Polygon({a - side * w, b - side * w, b + side * w, a + side * w}, glm::vec3(0, y, 0), hub);
        }
    }
    // Starts at `first` so that corners already in `part` before this call are not turned.
    for (std::size_t i = first; i < part.size(); ++i) {
        auto& v = part[i];
        // (x, y, z) -> (y, -x, z): the +y axle becomes +x, keeping the handedness.
        v.position = {v.position[1], -v.position[0], v.position[2]};
        v.normal = {v.normal[1], -v.normal[0], v.normal[2]};
    }
}

}  // namespace modelgen

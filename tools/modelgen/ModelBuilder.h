#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace modelgen {

// Turns one model description (parts with a place, turn, size and colour; mirrored pairs; named
// nodes) into flat-shaded triangles with per-vertex normals and colours.
class ModelBuilder {
public:
    struct Vertex {
        std::array<float, 3> position;
        std::array<float, 3> normal;
        std::array<float, 4> color;
    };
    struct Node {
        std::string name;
        std::array<float, 3> position;
    };

    // False with `problem` filled when the description is broken; what was built is then partial.
    bool Build(const nlohmann::json& description, std::string& problem);

    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    const std::vector<Node>& Nodes() const { return nodes; }

    // A box's faces, one bit each, in its own frame: -z, +z, -y, +y, -x, +x.
    enum Face : unsigned { Back = 1, Front = 2, Bottom = 4, Top = 8, Left = 16, Right = 32, AllFaces = 63 };

private:
    using Color = glm::vec4;

    // For each part, the box faces worth drawing: a face lying inside another opaque plain box, or
    // pressed flat against one, is never seen. On a `ground` model a thin mark lying on a box keeps
    // only its top.
    std::vector<unsigned> ShownFaces(const nlohmann::json& parts) const;
    bool BuildPart(const nlohmann::json& part, unsigned shown, std::string& problem);
    bool ReadColor(const nlohmann::json& value, Color& out, std::string& problem) const;

    // Shapes, built in the part's own frame around its origin.
    void Box(const glm::vec3& size, const glm::vec2& topScale, const glm::vec2& topShift, const Color& c,
             unsigned shown = AllFaces);
    void Bevel(const glm::vec3& size, float bevel, const Color& c, unsigned shown = AllFaces);
    // Along local +y, centred; radii at the bottom and top; smooth or faceted sides; `shown` may
    // leave out its Bottom or Top cap.
    void Cylinder(float radiusBottom, float radiusTop, float length, int sides, bool smooth, const Color& c,
                  const glm::vec3& centre = {0, 0, 0}, unsigned shown = AllFaces);
    void Ball(const glm::vec3& size, int rings, int sides, const Color& c);
    // `shown` may leave out the rim, hub and spokes of its Left or Right face.
    void Wheel(float radius, float width, int spokes, const Color& tyre, const Color& rim, const Color& hub,
               unsigned shown = AllFaces);

    // A convex polygon facing away from `inside`.
    void Polygon(std::vector<glm::vec3> points, const glm::vec3& inside, const Color& c);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);

    // Fixed on the ground and seen from above its parts: nothing looking down is drawn.
    bool ground = false;
    std::map<std::string, Color> palette;
    std::vector<Vertex> part;  // the part being built, three corners per triangle
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Node> nodes;
};

}  // namespace modelgen

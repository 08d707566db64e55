#pragma once

#include <array>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// One corner of a canvas mesh.
struct CanvasVertex {
    Vector3 position{0, 0, 0};
    Color color;
    Vector2 uv{0, 0};
    bool operator==(const CanvasVertex&) const = default;
};

// A canvas mesh while it is built: a store of vertices and the triangles over them. Mesh effects
// read it as a triangle list (three corners per triangle) and write corners back into the store.
class MeshBuilder {
public:
    void Clear();

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    int IndexCount() const { return static_cast<int>(indices.size()); }
    // A default vertex for an index outside the store.
    CanvasVertex GetVertex(int index) const;
    // False, leaving the store as it is, for an index outside it.
    bool SetVertex(int index, const CanvasVertex& vertex);

    void AddVertex(const CanvasVertex& vertex) { vertices.push_back(vertex); }
    void AddTriangle(int a, int b, int c);
    // Four corners in drawing order, as the triangles 0-1-2 and 2-3-0.
    void AddQuad(const std::array<CanvasVertex, 4>& corners);

    // A copy of every triangle's corners in order.
    std::vector<CanvasVertex> TriangleList() const;
    const std::vector<CanvasVertex>& Vertices() const { return vertices; }
    const std::vector<int>& Indices() const { return indices; }

private:
    std::vector<CanvasVertex> vertices;
    std::vector<int> indices;
};

}  // namespace engine

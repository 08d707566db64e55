/*
 * Stores vertices and, apart from them, index triples that form triangles. AddTriangle needs its
 * vertices to be in the store already, and TriangleList turns the indices into corners, so a
 * vertex shared by two triangles appears there twice.
 */
#include "engine/canvas/MeshBuilder.h"

#include <cassert>

namespace engine {

void MeshBuilder::Clear() {
    vertices.clear();
    indices.clear();
}

CanvasVertex MeshBuilder::GetVertex(int index) const {
    if (index < 0 || index >= VertexCount()) return {};
    return vertices[static_cast<std::size_t>(index)];
}

bool MeshBuilder::SetVertex(int index, const CanvasVertex& vertex) {
    if (index < 0 || index >= VertexCount()) return false;
    vertices[static_cast<std::size_t>(index)] = vertex;
    return true;
}

void MeshBuilder::AddTriangle(int a, int b, int c) {
    assert(a >= 0 && a < VertexCount() && b >= 0 && b < VertexCount() && c >= 0 && c < VertexCount());
    indices.insert(indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(const std::array<CanvasVertex, 4>& corners) {
    // With 4 vertices already stored, the triangles are 4-5-6 and 6-7-4: six indices over four new
    // vertices.
    const int first = VertexCount();
    for (const CanvasVertex& v : corners) vertices.push_back(v);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

std::vector<CanvasVertex> MeshBuilder::TriangleList() const {
    std::vector<CanvasVertex> out;
    out.reserve(indices.size());
    for (int i : indices) out.push_back(vertices[static_cast<std::size_t>(i)]);
    return out;
}

}  // namespace engine

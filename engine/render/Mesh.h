#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// The forms of a model, finest first: a renderer picks one by how large the model shows.
enum class MeshForm { Full = 0, Far = 1 };

// Triangles to draw: vertex positions with optional normals, colours and texture coordinates, and
// three vertex indices per triangle. Without normals the renderer shades each face flat.
class Mesh {
public:
    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    const std::vector<Vector3>& Vertices() const { return vertices; }
    const std::vector<Vector3>& Normals() const { return normals; }
    const std::vector<Color>& Colors() const { return colors; }
    const std::vector<Vector2>& Uvs() const { return uvs; }
    const std::vector<int>& Triangles() const { return triangles; }
    int VertexCount() const { return static_cast<int>(vertices.size()); }

    // Replacing the vertices recomputes the bounds.
    void SetVertices(std::vector<Vector3> value);
    void SetNormals(std::vector<Vector3> value) {
        normals = std::move(value);
        Touch();
    }
    void SetColors(std::vector<Color> value) {
        colors = std::move(value);
        Touch();
    }
    void SetUvs(std::vector<Vector2> value) {
        uvs = std::move(value);
        Touch();
    }
    // False, with a log line and nothing changed, when the count is no multiple of 3 or an index
    // names no vertex.
    bool SetTriangles(std::vector<int> value);
    void Clear();

    // Whether every triangle winds the same way around a closed shape, so its inner side is never
    // seen and a renderer may skip triangles facing away. Models and cubes are; a mesh built in
    // code (a ribbon, a card) is not unless it says so.
    bool IsClosed() const { return closed; }
    void SetClosed(bool value) {
        closed = value;
        Touch();
    }

    // Widths, in metres, of the details a far form leaves out or merges (tools/modelgen's
    // FarDetail, the same number): where that would cover less than a pixel, the far form looks
    // the same.
    static constexpr float FarDetail = 0.2f;
    // The model's lighter form for far away (models/<name>.far.glb beside the model); none when
    // it has none.
    const std::shared_ptr<Mesh>& FarForm() const { return farForm; }
    void SetFarForm(std::shared_ptr<Mesh> value) {
        farForm = std::move(value);
        Touch();
    }

    // The mesh in `form`, or in the nearest finer form it has (at worst itself).
    const Mesh& InForm(MeshForm form) const;

    // Changes with every change of what the mesh draws, so what was built from it can tell when it
    // is out of date. A new mesh starts with a stamp no other had; a copy starts with its
    // original's and takes a new one at its first change.
    std::uint64_t Stamp() const { return stamp; }

    const Bounds& GetBounds() const { return bounds; }
    void RecalculateBounds();

    // A box of that size centred on the origin.
    static std::shared_ptr<Mesh> Cube(const Vector3& size = Vec3::one);
    // The model models/<name>.glb (or .gltf) of the asset folder, read once per engine and shared
    // by every slot that names it; none, logged, when the file is missing or broken.
    static std::shared_ptr<Mesh> Model(const std::string& name);

private:
    static std::uint64_t NextStamp();
    void Touch() { stamp = NextStamp(); }

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    Bounds bounds;
    bool closed = false;
    std::shared_ptr<Mesh> farForm;
    std::uint64_t stamp = NextStamp();
};

// Holds the mesh a MeshRenderer on the same object draws.
class MeshSlot final : public Component {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }

    // The model the slot was given by name, empty for a built-in or code-made mesh.
    const std::string& GetModel() const { return model; }

    // "model": "cars/car1001/body" (a model of the asset folder), or "primitive": "Cube" with an
    // optional "size" [x, y, z]. A model that cannot load leaves the slot empty.
    void ReadFields(const FieldReader& fields) override;

private:
    std::shared_ptr<Mesh> mesh;
    std::string model;
};

}  // namespace engine

/*
 * Builds meshes from model files or as a cube, checks their triangle indices, and keeps their
 * bounds in step with their vertices. Mesh::Model reads a model and its optional lighter far form,
 * then shares the result through a cache owned by the engine; MeshSlot picks a model or a cube
 * from scene data. Vertices must be set before triangles, because the indices are checked against
 * the vertex count.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <filesystem>
#include <map>

#include "engine/assets/ContentFiles.h"
#include "engine/assets/ModelFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"

namespace engine {
namespace {

// The models read in one engine, by name; a name that failed stays none so it logs only once.
class ModelCache final : public EngineSystem {
public:
    std::map<std::string, std::shared_ptr<Mesh>> meshes;
    FramePhase Phase() const override { return FramePhase::Resources; }
    // Drops only the cache's own references; a mesh still held elsewhere lives on.
    void Shutdown() override { meshes.clear(); }
};

std::shared_ptr<Mesh> Read(const std::string& name) {
    auto data = ModelFile::Load(name);
    if (!data) return nullptr;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(std::move(data->positions));
    mesh->SetNormals(std::move(data->normals));
    mesh->SetColors(std::move(data->colors));
    // The model generator builds every part as a closed solid, mirrored ones rewound.
    mesh->SetClosed(true);
    // A file with bad indices yields no mesh at all, rather than one without triangles.
    if (!mesh->SetTriangles(std::move(data->triangles))) return nullptr;
    return mesh;
}

}  // namespace

std::uint64_t Mesh::NextStamp() {
    static std::atomic<std::uint64_t> last{0};
    // Counts up from 1 across all meshes, and the atomic increment keeps two threads from getting
    // the same number.
    return ++last;
}

const Mesh& Mesh::InForm(MeshForm form) const {
    // Without a far form the mesh stands in for itself, so callers need no check.
    return form >= MeshForm::Far && farForm ? *farForm : *this;
}

void Mesh::SetVertices(std::vector<Vector3> value) {
    vertices = std::move(value);
    RecalculateBounds();
    Touch();
}

bool Mesh::SetTriangles(std::vector<int> value) {
    // Both checks run before anything is stored, so a refused list leaves the old triangles in
    // place.
    if (value.size() % 3 != 0) {
        Log::Error("Mesh '" + name + "': the triangle list length must be a multiple of 3");
        return false;
    }
    for (int i : value)
        if (i < 0 || i >= VertexCount()) {
            Log::Error("Mesh '" + name + "': triangle index " + std::to_string(i) + " names no vertex");
            return false;
        }
    triangles = std::move(value);
    Touch();
    return true;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    triangles.clear();
    bounds = {};
    closed = false;
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starts from the first vertex, so the origin is not drawn into the box of a mesh that lies
    // away from it.
    bounds = {vertices.front(), Vec3::zero};
    for (const Vector3& v : vertices) bounds.Encapsulate(v);
}

std::shared_ptr<Mesh> Mesh::Cube(const Vector3& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("Cube");
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> corners;
    // Bits 0, 1 and 2 of i choose the positive side in x, y and z: corner 5 is (+x, -y, +z).
    for (int i = 0; i < 8; ++i)
        corners.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    mesh->SetVertices(std::move(corners));
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x. For a positive size each is
    // wound so that the cross product of its edges points outwards; keep that when changing an
    // index.
    mesh->SetTriangles({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                        2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    mesh->SetClosed(true);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Model(const std::string& name) {
    // Outside an engine there is nothing to share with: read the file each time.
    std::map<std::string, std::shared_ptr<Mesh>> uncached;
    auto& cache = Engine::Exists() ? Engine::Instance().GetOrAddSystem<ModelCache>().meshes : uncached;
    // A stored none is returned too, so a failed model is not read again. Callers in one engine
    // share the same mesh object, and a change to it shows for all of them.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> mesh = Read(name);
    // The far form is optional: only a model with details to spare has one.
    std::error_code ec;
    const auto far = ContentFiles::Resolve("models/" + name + ".far.glb", "model '" + name + "'");
    // Checks for the file first, so a model without a far form causes no warning. The far mesh is
    // read directly and gets no cache entry of its own.
    if (mesh && far && std::filesystem::is_regular_file(*far, ec)) {
        std::shared_ptr<Mesh> farMesh = Read(name + ".far");
        if (farMesh && farMesh->Triangles().size() < mesh->Triangles().size())
            mesh->SetFarForm(std::move(farMesh));
        else
            Log::Warning("model '" + name + "': its far form is missing or no lighter; drawn in full");
    }
    cache.emplace(name, mesh);
    return mesh;
}

void MeshSlot::ReadFields(const FieldReader& fields) {
    // "model" wins when "primitive" is given too. A failed load replaces the mesh already in the
    // slot with none.
    if (fields.Has("model")) {
        model = fields.ReadString("model");
        mesh = Mesh::Model(model);
        if (!mesh)
            Log::Warning(fields.Where() + ": model '" + model + "' did not load; the slot stays empty");
        return;
    }
    if (!fields.Has("primitive")) return;
    const std::string primitive = fields.ReadString("primitive");
    if (primitive == "Cube") {
        mesh = Mesh::Cube(fields.ReadVector3("size", Vec3::one));
    } else {
        Log::Warning(fields.Where() + ": unknown primitive '" + primitive + "'; the filter stays empty");
    }
}

}  // namespace engine

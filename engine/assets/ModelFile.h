#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// The triangles of one model file, every node's primitives placed by the node transforms: one
// normal and one colour per vertex (normals of a file without them are empty; colours white).
struct ModelData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<int> triangles;
};

// Reading glTF 2.0 models (.glb, or .gltf with embedded or side buffers) of the asset folder.
// A missing or broken file logs a line that starts with `where` and yields none.
namespace ModelFile {

// models/<name>.glb, else models/<name>.gltf, of the asset folder.
std::optional<ModelData> Load(const std::string& name);
std::optional<ModelData> Read(const std::filesystem::path& file, const std::string& where);

}  // namespace ModelFile

}  // namespace engine

/*
 * Reads a glTF model into one flat list of vertices and triangles in model space. Load finds the
 * file by name, Read walks the node tree of one scene and multiplies the node matrices on the way
 * down, and AddPrimitive appends each triangle primitive through ReadAccessor, which unpacks the
 * typed buffer data into floats. A mesh used by several nodes is added once for each of them.
 * Errors travel up as false or none with the reason in `problem`, and Read logs that reason once
 * and drops the whole model.
 */
#include "engine/assets/ModelFile.h"

#include <cstring>
#include <functional>

#include <tiny_gltf.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/assets/ContentFiles.h"
#include "engine/core/Log.h"

namespace engine::ModelFile {
namespace {

// The number glTF gives to separate triangles; strips and fans have numbers of their own.
constexpr int kTriangles = 4;

// The values of one accessor as floats (normalised integers scaled to 0..1), `width` per element;
// none with `problem` set when the accessor or its view reaches outside its buffer.
std::optional<std::vector<float>> ReadAccessor(const tinygltf::Model& m, int index, int width,
                                               std::string& problem) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
        problem = "accessor " + std::to_string(index) + " does not exist";
        return std::nullopt;
    }
    const auto& a = m.accessors[index];
    const std::string what = "accessor " + std::to_string(index);
    // Checked first because the element size and the reading loop below both rest on `width`.
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != width) {
        problem = what + " has " + std::to_string(tinygltf::GetNumComponentsInType(a.type)) +
                  " components per element, not " + std::to_string(width);
        return std::nullopt;
    }
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
        problem = what + " names no buffer view";
        return std::nullopt;
    }
    const auto& view = m.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) {
        problem = what + "'s view names no buffer";
        return std::nullopt;
    }
    const auto& data = m.buffers[view.buffer].data;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (size <= 0) {
        problem = what + " has an unknown component type " + std::to_string(a.componentType);
        return std::nullopt;
    }
    // Bytes of one element: three floats take 4 * 3 = 12.
    const std::size_t element = static_cast<std::size_t>(size) * width;
    // A stride of 0 means the elements are tightly packed. Interleaved data sets a larger one,
    // such as 24 for a position followed by a normal.
    const std::size_t stride = view.byteStride ? view.byteStride : element;
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
    // stride 24 end 24 * 2 + 12 = 60 bytes after the start. The count is tested first because
    // count - 1 would wrap around for an empty accessor.
    if (a.count > 0 && (start + stride * (a.count - 1) + element > view.byteOffset + view.byteLength ||
                        view.byteOffset + view.byteLength > data.size())) {
        problem = what + " reaches past the end of its buffer";
        return std::nullopt;
    }
    std::vector<float> out;
    out.reserve(a.count * width);
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + stride * i;
        for (int k = 0; k < width; ++k, p += size) {
            float v = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // memcpy, as the bytes in the buffer need not be aligned for a float.
                    std::memcpy(&v, p, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    // A normalised byte of 255 becomes 1.0; without the flag it stays 255.0, which
                    // is what indices need.
                    v = a.normalized ? *p / 255.0f : *p;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, p, 2);
                    v = a.normalized ? s / 65535.0f : static_cast<float>(s);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t s;
                    std::memcpy(&s, p, 4);
                    v = static_cast<float>(s);
                    break;
                }
                default:
                    problem = what + " has a component type this reader does not take";
                    return std::nullopt;
            }
            out.push_back(v);
        }
    }
    return out;
}

// The node's transform relative to its parent. A full matrix takes precedence; otherwise it is
// built from translation, rotation and scale, and a part that is absent leaves the identity in its
// place.
glm::mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        // glTF and glm both store matrices column by column, so the values copy straight across.
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[i]);
        return m;
    }
    // Multiplying in the order translation, rotation, scale makes a point get scaled first and
    // moved last; another order would let the scale stretch the translation.
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    // glTF stores a quaternion as x, y, z, w while this constructor takes w first, hence index 3
    // in front.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

// Adds one triangle primitive, placed by `place`.
bool AddPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, const glm::mat4& place,
                  ModelData& out, std::string& problem) {
    // A mode of -1 is tinygltf's unset value and counts as triangles, the glTF default. Any other
    // mode is skipped as a success, so it does not fail the model.
    if (prim.mode != kTriangles && prim.mode != -1) return true;  // points and lines draw nothing here
    const auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) {
        problem = "a primitive has no POSITION";
        return false;
    }
    auto positions = ReadAccessor(m, pos->second, 3, problem);
    if (!positions) return false;
    const std::size_t count = positions->size() / 3;
    std::optional<std::vector<float>> normals, colors;
    if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end()) {
        normals = ReadAccessor(m, it->second, 3, problem);
        // ReadAccessor has already set `problem` when it returns none, so only the count mismatch
        // needs its own text.
        if (!normals || normals->size() != count * 3) {
            if (normals) problem = "NORMAL and POSITION counts differ";
            return false;
        }
    }
    int colorWidth = 0;
    if (auto it = prim.attributes.find("COLOR_0"); it != prim.attributes.end()) {
        const int index = it->second;
        // Colours may have three or four components. Anything but VEC3, a bad index included, asks
        // for four and leaves it to ReadAccessor to report what does not fit.
        colorWidth = index >= 0 && index < static_cast<int>(m.accessors.size()) &&
                             m.accessors[index].type == TINYGLTF_TYPE_VEC3
                         ? 3
                         : 4;
        colors = ReadAccessor(m, index, colorWidth, problem);
        if (!colors || colors->size() != count * colorWidth) {
            if (colors) problem = "COLOR_0 and POSITION counts differ";
            return false;
        }
    }
    std::vector<int> local;
    if (prim.indices >= 0) {
        auto indices = ReadAccessor(m, prim.indices, 1, problem);
        if (!indices) return false;
        for (float f : *indices) {
            // Indices are checked against this primitive's own vertices, before `base` shifts them
            // into the shared list.
            if (f < 0 || f >= static_cast<float>(count)) {
                problem = "an index names no vertex";
                return false;
            }
            local.push_back(static_cast<int>(f));
        }
    } else {
        // Without an index list the vertices are used in order, each three making a triangle.
        for (std::size_t i = 0; i < count; ++i) local.push_back(static_cast<int>(i));
    }
    if (local.size() % 3) {
        problem = "a triangle list's length is no multiple of 3";
        return false;
    }
    // Every check is done by now, so a rejected primitive leaves `out` untouched. Indices restart
    // at 0 in each primitive: with 24 vertices already stored, its index 0 becomes 24.
    const int base = static_cast<int>(out.positions.size());
    // Normals need the inverse transpose to stay perpendicular to the surface under uneven
    // scaling. The 3x3 part leaves out the translation, which must not affect directions.
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
    for (std::size_t i = 0; i < count; ++i) {
        const float* p = positions->data() + i * 3;
        out.positions.push_back(Vector3(place * glm::vec4(p[0], p[1], p[2], 1.0f)));
        if (normals) {
            const float* n = normals->data() + i * 3;
            const glm::vec3 v = turn * glm::vec3(n[0], n[1], n[2]);
            // A zero-length normal cannot be normalised without dividing by zero, so it becomes
            // straight up instead.
            out.normals.push_back(glm::dot(v, v) > 0 ? glm::normalize(v) : Vector3(0, 1, 0));
        }
        if (colors) {
            const float* c = colors->data() + i * colorWidth;
            out.colors.push_back({c[0], c[1], c[2], colorWidth == 4 ? c[3] : 1.0f});
        } else {
            // A default colour is stored so that `colors` keeps one entry per position when only
            // some primitives carry colours.
            out.colors.push_back({});
        }
    }
    // One primitive without normals leaves the whole model to the renderer's face normals.
    if (!normals) out.normals.clear();
    for (int i : local) out.triangles.push_back(base + i);
    return true;
}

}  // namespace

std::optional<ModelData> Read(const std::filesystem::path& file, const std::string& where) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error(where + ": no model file " + file.string());
        return std::nullopt;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    const bool binary = file.extension() == ".glb";
    const bool loaded = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file.string())
                               : loader.LoadASCIIFromFile(&model, &err, &warn, file.string());
    if (!loaded) {
        Log::Error(where + " is broken: " + (err.empty() ? std::string("glTF reading failed") : err));
        return std::nullopt;
    }
    ModelData out;
    bool hadNormals = true;
    std::string problem;
    std::vector<bool> visited(model.nodes.size(), false);
    // Depth-first over the node tree; a node reached twice (a cycle) is a broken file.
    std::function<bool(int, const glm::mat4&)> visit = [&](int index, const glm::mat4& parent) {
        // The range tests must come before visited[index]. The lambda calls itself through the
        // std::function it is stored in, which it captures by reference.
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || visited[index]) {
            problem = "node " + std::to_string(index) + " does not exist or is reached twice";
            return false;
        }
        visited[index] = true;
        const auto& node = model.nodes[index];
        // The parent's matrix goes on the left, so a vertex is placed in its own node first and
        // then in each ancestor up to the root.
        const glm::mat4 place = parent * NodeMatrix(node);
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(model.meshes.size())) {
                problem = "node " + std::to_string(index) + " names no mesh";
                return false;
            }
            for (const auto& prim : model.meshes[node.mesh].primitives) {
                const std::size_t before = out.positions.size();
                if (!AddPrimitive(model, prim, place, out, problem)) return false;
                // This has to be remembered across primitives. If the first brings 4 vertices
                // without normals and the next 3 with them, `normals` holds 3 entries for 7
                // positions; the flag has them dropped at the end. A primitive that added no
                // vertices does not count.
                if (out.positions.size() > before && out.normals.empty()) hadNormals = false;
            }
        }
        for (int child : node.children)
            if (!visit(child, place)) return false;
        return true;
    };
    std::vector<int> roots;
    // The default scene is used when it is valid, otherwise the first one. A file without scenes
    // gets no roots and ends in the "holds no triangles" error.
    if (model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size()))
        roots = model.scenes[model.defaultScene].nodes;
    else if (!model.scenes.empty())
        roots = model.scenes.front().nodes;
    for (int root : roots)
        if (!visit(root, glm::mat4(1.0f))) {
            Log::Error(where + " is broken: " + problem);
            return std::nullopt;
        }
    // Also catches files whose primitives were all skipped for their mode.
    if (out.triangles.empty()) {
        Log::Error(where + " holds no triangles");
        return std::nullopt;
    }
    if (!hadNormals) out.normals.clear();
    return out;
}

std::optional<ModelData> Load(const std::string& name) {
    const std::string where = "model '" + name + "'";
    // The binary form is tried first, so it wins when both files exist.
    for (const char* ext : {".glb", ".gltf"}) {
        auto file = ContentFiles::Resolve("models/" + name + ext, where);
        // Resolve has logged the refusal, and the other extension would not make the path
        // acceptable, so the search ends here.
        if (!file) return std::nullopt;
        std::error_code ec;
        // The first file found decides the result: if it turns out broken, the other extension is
        // not tried.
        if (std::filesystem::is_regular_file(*file, ec)) return Read(*file, where);
    }
    Log::Error(where + ": no models/" + name + ".glb or .gltf in the asset folder");
    return std::nullopt;
}

}  // namespace engine::ModelFile

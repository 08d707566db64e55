// Writes the game's low-poly models as binary glTF 2.0 (.glb) from the readable descriptions in
// content/models, so every car, robot and prop has a real mesh without binaries in the repository.
// Output is byte-for-byte the same on every run: no time stamps, fixed member order, floats written
// in their shortest form.
// Usage: modelgen SRCDIR OUTDIR   (every SRCDIR/**/name.json becomes OUTDIR/**/name.glb, with
// OUTDIR/**/name.far.glb beside it where a lighter far form exists)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/modelgen/FarForm.h"
#include "tools/modelgen/ModelBuilder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Writes the low byte first whatever the host's own order, as GLB wants: 2 becomes 02 00 00 00.
void Put32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Copies the bytes as they lie in memory. glTF data is little-endian, so this counts on a
// little-endian host, and T must be a plain type without padding.
template <typename T>
void PutRaw(std::vector<char>& out, const T& v) {
    const char* p = reinterpret_cast<const char*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}

// The glTF document and its binary chunk for one built model.
std::vector<char> WriteGlb(const std::string& name, const modelgen::ModelBuilder& model) {
    // The binary chunk holds four blocks in a row: positions, normals, colours, indices. Each
    // offset is the size of `bin` just before its block, so the writing order must match the
    // buffer views below. A box of 24 vertices and 36 short indices has blocks at 0, 288, 576 and
    // 960.
    const auto& verts = model.Vertices();
    const auto& indices = model.Indices();
    const std::uint32_t n = static_cast<std::uint32_t>(verts.size());
    // glTF forbids 65535 as a 16-bit index. With 65535 vertices the highest index is 65534 and
    // still fits; one more vertex calls for 32 bits.
    const bool wide = n > 65535;

    std::vector<char> bin;
    for (const auto& v : verts) PutRaw(bin, v.position);
    const std::uint32_t normalsAt = static_cast<std::uint32_t>(bin.size());
    for (const auto& v : verts) PutRaw(bin, v.normal);
    const std::uint32_t colorsAt = static_cast<std::uint32_t>(bin.size());
    for (const auto& v : verts) PutRaw(bin, v.color);
    const std::uint32_t indicesAt = static_cast<std::uint32_t>(bin.size());
    for (std::uint32_t i : indices) {
        if (wide)
            PutRaw(bin, i);
        else
            PutRaw(bin, static_cast<std::uint16_t>(i));
    }
    // Measured before the padding, so the index view covers real indices only. Three short indices
    // take 6 bytes and are followed by 2 of padding.
    const std::uint32_t indexBytes = static_cast<std::uint32_t>(bin.size()) - indicesAt;
    while (bin.size() % 4) bin.push_back(0);

    // glTF requires bounds on the position accessor. They start from the first vertex, since
    // starting from zero would stretch them to the origin; a model without vertices keeps zeros.
    std::array<float, 3> lo{0, 0, 0}, hi{0, 0, 0};
    for (std::size_t i = 0; i < verts.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            lo[k] = i ? std::min(lo[k], verts[i].position[k]) : verts[i].position[k];
            hi[k] = i ? std::max(hi[k], verts[i].position[k]) : verts[i].position[k];
        }

    json doc = json::object();
    doc["asset"] = {{"version", "2.0"}, {"generator", "modelgen"}};
    doc["scene"] = 0;
    json children = json::array();
    // Node 0 is the root that carries the mesh, so the model's node i becomes glTF node i + 1.
    // This holds as long as they are pushed below in the same order.
    for (std::size_t i = 0; i < model.Nodes().size(); ++i) children.push_back(i + 1);
    json rootNode = {{"name", name}, {"mesh", 0}};
    // Left out when there are none, because glTF does not allow an empty 'children' list.
    if (!children.empty()) rootNode["children"] = children;
    json nodes = json::array({rootNode});
    for (const auto& node : model.Nodes())
        nodes.push_back(
            {{"name", node.name}, {"translation", {node.position[0], node.position[1], node.position[2]}}});
    doc["scenes"] = json::array({{{"nodes", json::array({0})}}});
    doc["nodes"] = nodes;
    doc["meshes"] = json::array(
        {{{"name", name},
          {"primitives", json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"COLOR_0", 2}}},
                                       {"indices", 3},
                                       {"mode", 4}}})}}});
    // The mesh refers to these by position, 0 to 2 for the attributes and 3 for the indices, and
    // each accessor uses the view of the same number. The index type follows `wide`, as the bytes
    // written above do.
    doc["accessors"] = json::array({
        {{"bufferView", 0},
         {"componentType", 5126},
         {"count", n},
         {"type", "VEC3"},
         {"min", {lo[0], lo[1], lo[2]}},
         {"max", {hi[0], hi[1], hi[2]}}},
        {{"bufferView", 1}, {"componentType", 5126}, {"count", n}, {"type", "VEC3"}},
        {{"bufferView", 2}, {"componentType", 5126}, {"count", n}, {"type", "VEC4"}},
        {{"bufferView", 3},
         {"componentType", wide ? 5125 : 5123},
         {"count", indices.size()},
         {"type", "SCALAR"}},
    });
    doc["bufferViews"] = json::array({
        {{"buffer", 0}, {"byteOffset", 0}, {"byteLength", normalsAt}, {"target", 34962}},
        {{"buffer", 0}, {"byteOffset", normalsAt}, {"byteLength", colorsAt - normalsAt}, {"target", 34962}},
        {{"buffer", 0}, {"byteOffset", colorsAt}, {"byteLength", indicesAt - colorsAt}, {"target", 34962}},
        {{"buffer", 0}, {"byteOffset", indicesAt}, {"byteLength", indexBytes}, {"target", 34963}},
    });
    doc["buffers"] = json::array({{{"byteLength", bin.size()}}});

    // GLB chunks must end on a 4-byte boundary, and the JSON chunk is filled up with spaces so
    // that it still parses. The padding comes before the lengths are written, as they include it.
    std::string text = doc.dump();
    while (text.size() % 4) text.push_back(' ');

    std::vector<char> out;
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    Put32(out, 2);
    // The total counts the 12-byte header and an 8-byte head for each chunk: 1000 bytes of text
    // and 1032 of data make 12 + 8 + 1000 + 8 + 1032 = 2060.
    Put32(out, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    Put32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), text.begin(), text.end());
    Put32(out, static_cast<std::uint32_t>(bin.size()));
    out.insert(out.end(), {'B', 'I', 'N', '\0'});
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

// A stream that failed to open stays failed through the write, so one test afterwards reports both
// cases.
bool Write(const fs::path& target, const std::vector<char>& bytes) {
    std::ofstream f(target, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) std::fprintf(stderr, "modelgen: cannot write %s\n", target.string().c_str());
    return static_cast<bool>(f);
}

// A file that cannot be opened yields empty text, which the parser rejects, so it ends in the same
// message and nullopt as broken JSON.
std::optional<json> ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "modelgen: %s: %s\n", file.string().c_str(), e.what());
        return std::nullopt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: modelgen SRCDIR OUTDIR\n");
        return 2;
    }
    const fs::path src = argv[1], out = argv[2];
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no set order; sorting makes the order of work and messages
    // repeatable.
    std::sort(files.begin(), files.end());
    int failures = 0;
    for (const auto& file : files) {
        const fs::path rel = fs::relative(file, src);
        auto doc = ReadJson(file);
        // Made anew for each file, because Build adds to what a builder already holds.
        modelgen::ModelBuilder model;
        std::string problem;
        if (!doc || !model.Build(*doc, problem)) {
            // ReadJson has already printed its own message, so only a failed Build is reported
            // here. The loop goes on to the next file, and output from an earlier run is left in
            // place.
            if (doc) std::fprintf(stderr, "modelgen: %s: %s\n", file.string().c_str(), problem.c_str());
            ++failures;
            continue;
        }
        fs::path target = out / rel;
        target.replace_extension(".glb");
        fs::create_directories(target.parent_path());
        if (!Write(target, WriteGlb(rel.stem().string(), model))) ++failures;
        // Beside it, the lighter form drawn far away; a stale one goes when there is none now.
        fs::path farTarget = target;
        // Swaps the last extension only, so car.glb becomes car.far.glb.
        farTarget.replace_extension(".far.glb");
        modelgen::ModelBuilder far;
        const auto farDescription = modelgen::FarForm(*doc);
        // A far form that fails to build is treated like none at all: it is not counted as a
        // failure, and the old file is removed.
        if (farDescription && far.Build(*farDescription, problem)) {
            if (!Write(farTarget, WriteGlb(rel.stem().string(), far))) ++failures;
        } else {
            // With an error code, a file that cannot be removed does not throw and stop the run.
            std::error_code ec;
            fs::remove(farTarget, ec);
        }
    }
    return failures ? 1 : 0;
}

/*
 * Checks that glTF models load into mesh data, and that broken ones are logged and give nothing. A
 * small triangle model is built in memory as JSON with its bytes embedded, and the broken variants
 * are made by changing one thing in it. The tests write these into a models folder below the
 * fixture's temporary directory, which is also the asset path, and load them by name. The last
 * test goes through the mesh slot component, which shares meshes between objects.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/ModelFile.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/scene/FieldReader.h"
#include "engine/text/Base64.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;
using nlohmann::json;

// One triangle: three float positions, then three 16-bit indices padded to four bytes.
std::string TriangleBytes(std::uint16_t lastIndex = 2) {
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The fourth value is padding and is never drawn. Passing 9 as lastIndex gives a triangle that
    // points past its three vertices.
    const std::uint16_t indices[4] = {0, 1, lastIndex, 0};
    // 36 bytes of positions and 8 of indices, 44 in all.
    std::string bytes(sizeof positions + sizeof indices, '\0');
    std::memcpy(bytes.data(), positions, sizeof positions);
    std::memcpy(bytes.data() + sizeof positions, indices, sizeof indices);
    return bytes;
}

// The views must match the layout of TriangleBytes: positions take bytes 0 to 35, nine floats of 4
// bytes, and indices start at 36 and take 6 bytes, leaving the padding out. The bytes travel
// inside the JSON as a base64 data address, so the model needs no second file. The node moves the
// mesh 5 along z, which lets a test see whether node placement is applied.
json Triangle(const std::string& bytes) {
    return {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"mesh", 0}, {"translation", {0, 0, 5}}}}},
        {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}}}}}}},
        {"accessors",
         {{{"bufferView", 0},
           {"componentType", 5126},
           {"count", 3},
           {"type", "VEC3"},
           {"min", {0, 0, 0}},
           {"max", {1, 1, 0}}},
          {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
        {"bufferViews",
         {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
          {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}}}},
        {"buffers",
         {{{"byteLength", bytes.size()},
           {"uri", "data:application/octet-stream;base64," + Base64::Encode(bytes)}}}},
    };
}

class ModelFileTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The asset path is the temporary directory itself; the loader adds the models folder to
        // the name.
        Application::SetAssetPath(tempDir.string());
        std::filesystem::create_directories(tempDir / "models");
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is loaded. Binary mode keeps the bytes as given on every platform.
        std::ofstream(tempDir / "models" / name, std::ios::binary) << text;
    }
};

TEST_F(ModelFileTest, AnEmbeddedTriangleLoadsPlacedByItsNode) {
    Write("tri.gltf", Triangle(TriangleBytes()).dump());
    auto data = ModelFile::Load("tri");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->positions.size(), 3u);
    EXPECT_EQ(data->triangles, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(data->positions[1].x, 1.0f);
    // Vertex 1 is (1, 0, 0) in the file and (1, 0, 5) here: placement is worked into the positions
    // while loading.
    EXPECT_FLOAT_EQ(data->positions[1].z, 5.0f);  // the node's translation
    // No normals in the file: the renderer takes face normals; no colours: white.
    EXPECT_TRUE(data->normals.empty());
    // One default colour for each of the three vertices, so the list matches the positions in
    // length.
    EXPECT_EQ(data->colors, (std::vector<Color>(3, Color{})));
}

TEST_F(ModelFileTest, ABrokenModelLogsAndGivesNoMesh) {
    json badAccessor = Triangle(TriangleBytes());
    // 300 indices of 2 bytes would need 600 bytes, and the view holds 6.
    badAccessor["accessors"][1]["count"] = 300;
    json noAccessor = Triangle(TriangleBytes());
    // The model has two accessors, so 7 names none.
    noAccessor["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 7;
    json missingBin = Triangle(TriangleBytes());
    missingBin["buffers"][0]["uri"] = "gone.bin";
    json strayIndex = Triangle(TriangleBytes(9));
    json noTriangles = Triangle(TriangleBytes());
    // The mesh is still in the file, but no node places it, so the scene has nothing to draw.
    noTriangles["nodes"][0].erase("mesh");
    // The text is a std::string because short.glb holds zero bytes. Its length of 8 is given
    // outright, since a plain literal would be cut at the first zero.
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    } cases[] = {
        {"notjson.gltf", "{ \"asset\": ", "model 'notjson' is broken"},
        {"accessor.gltf", badAccessor.dump(), "accessor 1 reaches past the end of its buffer"},
        {"noaccessor.gltf", noAccessor.dump(), "model 'noaccessor' is broken"},
        {"missingbin.gltf", missingBin.dump(), "model 'missingbin' is broken"},
        {"strayindex.gltf", strayIndex.dump(), "an index names no vertex"},
        {"empty.gltf", noTriangles.dump(), "model 'empty' holds no triangles"},
        {"short.glb", std::string("glTF\x02\0\0\0", 8), "model 'short' is broken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.text);
        // Models are loaded by name without extension, so notjson.gltf is asked for as notjson.
        const std::string name = std::filesystem::path(c.name).stem().string();
        EXPECT_FALSE(ModelFile::Load(name));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        // Going through the mesh lookup must fail in the same way, with a null mesh and not an
        // empty one.
        EXPECT_EQ(Mesh::Model(name), nullptr);
    }
    EXPECT_FALSE(ModelFile::Load("nothing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "model 'nothing': no models/nothing.glb or .gltf"));
    EXPECT_FALSE(ModelFile::Load("../escape"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refusing the path"));
}

TEST_F(ModelFileTest, SlotsNamingOneModelShareOneMeshAndABrokenOneStaysEmpty) {
    Write("tri.gltf", Triangle(TriangleBytes()).dump());
    // Valid JSON but not an object, so it fails after parsing.
    Write("bad.gltf", "[]");
    auto* a = SceneObject::Create("a")->AddComponent<MeshSlot>();
    auto* b = SceneObject::Create("b")->AddComponent<MeshSlot>();
    auto* broken = SceneObject::Create("broken")->AddComponent<MeshSlot>();
    a->ReadFields(FieldReader(json{{"model", "tri"}}, "a"));
    b->ReadFields(FieldReader(json{{"model", "tri"}}, "b"));
    // The reader's second argument is the name that the warning below begins with.
    broken->ReadFields(FieldReader(json{{"model", "bad"}}, "broken"));
    ASSERT_NE(a->GetMesh(), nullptr);
    // The same mesh object, not two equal ones: the second slot reuses what the first one loaded.
    EXPECT_EQ(a->GetMesh(), b->GetMesh());
    EXPECT_EQ(a->GetMesh()->Triangles().size(), 3u);
    EXPECT_EQ(a->GetModel(), "tri");
    EXPECT_EQ(broken->GetMesh(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "broken: model 'bad' did not load; the slot stays empty"));
}

}  // namespace

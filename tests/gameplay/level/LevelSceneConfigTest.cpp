/*
 * Tests how a level layout record is read from text and written back. Layout text arrives as plain
 * JSON or as Base64 of it, and both must give the same record. Reading merges into what the record
 * already holds: keys that are present replace, absent keys leave their field alone, and a bad
 * text changes nothing and logs one error. A filled sample record serves as the expected value and
 * as the starting state in which an unwanted change would show.
 */
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "gameplay/level/LevelSceneConfig.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using Block = LevelSceneConfig::BlockInfo;
using Props = LevelSceneConfig::PropsInfo;

std::string ReadSample(const char* name) {
    // Binary mode keeps the bytes as they are on disk, without newline conversion. A file that
    // cannot be opened gives an empty string, which the caller asserts against.
    std::ifstream in(testing_support::SourceDir() / "tests/gameplay/level" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What sample_layout.json and its Base64 twin sample_layout.txt describe.
LevelSceneConfig SampleRecord() {
    LevelSceneConfig c;
    c.mapBlocks = {{"Entities/MapBlocks/Road01", 0, 60}, {"Entities/MapBlocks/Road02", 60, 60}};
    c.mapProps = {{"Entities/MapProps/End", {0, 0, 119.5f}, {1, 1, 1}, {0, 90, 0}}};
    c.haveShadowMap = true;
    c.shadowMapPath = "Textures/ShadowMap01";
    c.shadowMapWidth = 120;
    c.shadowMapHeight = 12.5f;
    c.shadowMapOffset = -0.25f;
    return c;
}

TEST(LevelSceneConfigTest, ReadsPlainAndBase64LayoutTextsAlike) {
    for (const char* file : {"sample_layout.json", "sample_layout.txt"}) {
        const std::string text = ReadSample(file);
        ASSERT_FALSE(text.empty()) << file;
        LevelSceneConfig c;
        EXPECT_TRUE(c.FromLayoutText(text)) << file;
        EXPECT_EQ(c, SampleRecord()) << file;
    }
}

TEST(LevelSceneConfigTest, AbsentKeysKeepWhatTheRecordHeldAndUnknownKeysAreIgnored) {
    LevelSceneConfig fresh;
    EXPECT_TRUE(fresh.mapBlocks.empty());
    EXPECT_TRUE(fresh.mapProps.empty());
    EXPECT_TRUE(fresh.FromJson(R"({
        "version": 3, "comment": {"by": "designer"},
        "mapBlocks": [{"path": "b", "len": 40, "tint": "red"}],
        "mapProps": [{"path": "p", "pos": {"x": 1.5, "w": 9}}]
    })"));
    // No shadow map unless the layout names one.
    EXPECT_FALSE(fresh.haveShadowMap);
    EXPECT_EQ(fresh.shadowMapPath, "");
    EXPECT_EQ(fresh.shadowMapWidth, 1);
    EXPECT_EQ(fresh.shadowMapHeight, 1);
    EXPECT_EQ(fresh.shadowMapOffset, 0);
    // Entries start from their own defaults, vector members one by one.
    EXPECT_EQ(fresh.mapBlocks, (std::vector<Block>{{"b", 0, 40}}));
    // Only x was given, so y and z stay 0, and the unknown w is dropped without failing the read.
    EXPECT_EQ(fresh.mapProps, (std::vector<Props>{{"p", {1.5f, 0, 0}, {0, 0, 0}, {0, 0, 0}}}));

    // Over a filled record: a present list is replaced whole, everything absent stays.
    LevelSceneConfig filled = SampleRecord();
    // An empty list counts as present, so it clears the blocks, while the props and the other
    // shadow map fields stay.
    EXPECT_TRUE(filled.FromJson(R"({"mapBlocks": [], "shadowMapOffset": 2})"));
    LevelSceneConfig expected = SampleRecord();
    expected.mapBlocks.clear();
    expected.shadowMapOffset = 2;
    EXPECT_EQ(filled, expected);
}

TEST(LevelSceneConfigTest, WritesEveryFieldInOrderAndReadsItBack) {
    LevelSceneConfig c;
    c.mapBlocks = {{"b", 0, 50}};
    c.mapProps = {{"p", {0.1f, -2.5f, 1e20f}, {1, 1, 1}, {0, 90, 0}}};
    c.shadowMapOffset = 1e-7f;
    // Floats are written in a short form that reads back to the same value: 0.1f as 0.1, not as
    // its longer double expansion, and whole numbers keep a .0.
    EXPECT_EQ(c.ToJson(),
              R"({"mapBlocks":[{"path":"b","z":0.0,"len":50.0}],)"
              R"("mapProps":[{"path":"p","pos":{"x":0.1,"y":-2.5,"z":1e+20},)"
              R"("scale":{"x":1.0,"y":1.0,"z":1.0},"angle":{"x":0.0,"y":90.0,"z":0.0}}],)"
              R"("haveShadowMap":false,"shadowMapPath":"","shadowMapWidth":1.0,"shadowMapHeight":1.0,)"
              R"("shadowMapOffset":1e-07})");

    // Every float comes back bit for bit, texts with quotes and non-Latin letters too.
    LevelSceneConfig full = SampleRecord();
    // A third has no exact float, and 16777217 is one past the range where floats hold each whole
    // number, so it is stored as 16777216.
    full.mapBlocks.push_back({"Entities/\"quoted\"/\xE8\xB5\x9B\xE9\x81\x93", 1.0f / 3.0f, 16777217.0f});
    // The largest finite float in both signs, the smallest normal one and a negative zero.
    full.mapProps.push_back(
        {"", {-0.0f, 3.4028235e38f, 1.17549435e-38f}, {2, -3.4028235e38f, 2}, {359.99f, 0, -45}});
    LevelSceneConfig back;
    back.shadowMapWidth = 77;  // overwritten: ToJson writes every key
    ASSERT_TRUE(back.FromJson(full.ToJson()));
    EXPECT_EQ(back, full);
    // Plain float equality takes -0 and 0 as the same, so a lost sign can show only here, in the
    // text.
    EXPECT_EQ(back.ToJson(), full.ToJson());
}

TEST(LevelSceneConfigTest, BadLayoutIsLoggedAndLeavesTheRecordAsItWas) {
    // Each text is paired with a part of the message it must log. Messages give the path to the
    // bad value, such as mapBlocks[1] for the second entry. The case with a good shadowMapOffset
    // before a bad width checks that a field read before the error is not kept, and 1e300 is a
    // valid JSON number that no float can hold.
    struct Case {
        const char* text;
        const char* logged;  // names what was wrong
    } cases[] = {
        {"", "no JSON text"},
        {"not a layout", "no JSON text"},
        {R"({"mapBlocks": [)", "no JSON text"},
        {"aGVsbG8=", "no JSON text"},  // Base64 of "hello"
        {"[1, 2]", "the layout is not an object"},
        {R"({"shadowMapOffset": 7, "shadowMapWidth": "wide"})", "\"shadowMapWidth\" is not a number"},
        {R"({"haveShadowMap": 1})", "\"haveShadowMap\" is not true or false"},
        {R"({"shadowMapPath": null})", "\"shadowMapPath\" is not a string"},
        {R"({"shadowMapHeight": 1e300})", "\"shadowMapHeight\" is not a number in float range"},
        {R"({"mapBlocks": {"path": "b"}})", "\"mapBlocks\" is not a list"},
        {R"({"mapBlocks": [{"path": "b"}, 5]})", "\"mapBlocks[1]\" is not an object"},
        {R"({"mapBlocks": [{"path": "b", "len": "60"}]})", "\"mapBlocks[0].len\" is not a number"},
        {R"({"mapProps": [{"path": "p", "pos": [1, 2, 3]}]})", "\"mapProps[0].pos\" is not an object"},
        {R"({"mapProps": [{"angle": {"y": true}}]})", "\"mapProps[0].angle.y\" is not a number"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the count of one below covers this text alone.
        engine::LogCapture log;
        // Starts filled, so both a partly applied layout and a record reset to its defaults would
        // differ from the sample.
        LevelSceneConfig record = SampleRecord();
        EXPECT_FALSE(record.FromLayoutText(c.text)) << c.text;
        EXPECT_EQ(record, SampleRecord()) << c.text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.text;
        EXPECT_EQ(log.Count("LevelSceneConfig: "), 1) << c.text;
    }
}

}  // namespace

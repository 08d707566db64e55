/*
 * Checks how FieldReader turns JSON fields into typed values, and when it falls back to a default
 * with a warning. A table pairs JSON text with a read and says whether that read must warn; one
 * loop parses each text, runs its check and looks at the captured log. Values of the wrong kind or
 * range give the default. One bad element rejects a whole array, while a list of objects drops
 * just the bad entry. Two further tests cover the warning text and references read outside a
 * build.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"

using namespace engine;

namespace {

// None is left out of the name table in ReadFog, so it can be reached only by its number 0.
enum class FogMode { None = 0, Linear = 1, Exponential = 2, ExponentialSquared = 3 };

FogMode ReadFog(const FieldReader& f) {
    // Linear is the fallback, which lets a check tell a rejected name from an accepted number:
    // "Fuzzy" gives Linear, 0 gives None.
    return f.ReadEnum("fogMode", FogMode::Linear,
                      {{"Linear", FogMode::Linear},
                       {"Exponential", FogMode::Exponential},
                       {"ExponentialSquared", FogMode::ExponentialSquared}});
}

bool Near(const Vector3& a, const Vector3& b) {
    // Turning a vector by a quaternion leaves small rounding errors, so exact comparison would
    // fail for the 90 degree case.
    return Vec3::Distance(a, b) < 1e-4f;
}

struct ReadCase {
    const char* name;
    const char* fields;
    std::function<bool(const FieldReader&)> check;  // true when the read gave what it should
    // Compared both ways: a good value that warns fails the case just as a bad value that stays
    // silent does.
    bool warns;
};

// Every kind of read, with the values that must fall back to the default and say so.
const ReadCase kCases[] = {
    {"int", R"({"n": 5})", [](const FieldReader& f) { return f.ReadInt("n", -1) == 5; }, false},
    {"int from a whole float", R"({"n": 3.0})", [](const FieldReader& f) { return f.ReadInt("n", -1) == 3; },
     false},
    {"int from a fraction", R"({"n": 2.5})", [](const FieldReader& f) { return f.ReadInt("n", -1) == -1; },
     true},
    {"int from a string", R"({"n": "5"})", [](const FieldReader& f) { return f.ReadInt("n", -1) == -1; },
     true},
    {"int out of range", R"({"n": 1e12})", [](const FieldReader& f) { return f.ReadInt("n", -1) == -1; },
     true},
    {"int absent", R"({})", [](const FieldReader& f) { return f.ReadInt("n", -1) == -1 && !f.Has("n"); },
     false},
    {"float from an int", R"({"x": 2})", [](const FieldReader& f) { return f.ReadFloat("x", 0) == 2.0f; },
     false},
    {"float from a bool", R"({"x": true})", [](const FieldReader& f) { return f.ReadFloat("x", 9) == 9.0f; },
     true},
    {"bool", R"({"b": true})", [](const FieldReader& f) { return f.ReadBool("b", false); }, false},
    {"bool from a number", R"({"b": 1})", [](const FieldReader& f) { return !f.ReadBool("b", false); }, true},
    {"string", R"({"s": "hi"})", [](const FieldReader& f) { return f.ReadString("s", "x") == "hi"; }, false},
    {"string from a number", R"({"s": 3})",
     [](const FieldReader& f) { return f.ReadString("s", "x") == "x"; }, true},
    {"vector", R"({"v": [1, 2, 3]})",
     [](const FieldReader& f) {
         return Near(f.ReadVector3("v"), {1, 2, 3});
     },
     false},
    {"vector too short", R"({"v": [1, 2]})",
     [](const FieldReader& f) { return Near(f.ReadVector3("v", Vec3::one), Vec3::one); }, true},
    {"rotation from Euler degrees", R"({"r": [0, 90, 0]})",
     [](const FieldReader& f) { return Near(f.ReadRotation("r") * Vec3::forward, Vec3::right); }, false},
    {"colour without alpha", R"({"c": [0.5, 0.25, 0]})",
     [](const FieldReader& f) {
         // Three numbers are enough for a colour; the missing alpha becomes 1, which is opaque.
         return f.ReadColor("c") == Color{0.5f, 0.25f, 0, 1};
     },
     false},
    {"colour from hex", R"({"c": "#00FF0080"})",
     [](const FieldReader& f) {
         const Color c = f.ReadColor("c");
         // The last pair of digits is alpha: hex 80 is 128, and 128 / 255 is about 0.502. The
         // division is inexact, hence the tolerance, while 00 and FF give exactly 0 and 1.
         return c.r == 0 && c.g == 1 && std::abs(c.a - 128 / 255.0f) < 1e-6f;
     },
     false},
    {"colour from bad hex", R"({"c": "#GG0000"})",
     [](const FieldReader& f) { return f.ReadColor("c") == Color{}; }, true},
    {"enum by name", R"({"fogMode": "Exponential"})",
     [](const FieldReader& f) { return ReadFog(f) == FogMode::Exponential; }, false},
    {"enum by a number outside the names", R"({"fogMode": 0})",
     [](const FieldReader& f) { return ReadFog(f) == FogMode::None; }, false},
    {"enum by an unknown name", R"({"fogMode": "Fuzzy"})",
     [](const FieldReader& f) { return ReadFog(f) == FogMode::Linear; }, true},
    {"int array", R"({"a": [3, 1, 2]})",
     [](const FieldReader& f) {
         // Elements keep the order of the file.
         return f.ReadArray<int>("a") == std::vector<int>{3, 1, 2};
     },
     false},
    {"array with one bad element", R"({"a": [3, "x", 2]})",
     [](const FieldReader& f) { return f.ReadArray<int>("a", {9}) == std::vector<int>{9}; }, true},
    {"bool array", R"({"a": [true, false]})",
     [](const FieldReader& f) {
         return f.ReadArray<bool>("a") == std::vector<bool>{true, false};
     },
     false},
    {"vector array", R"({"a": [[0, 0, 1], [0, 1, 0]]})",
     [](const FieldReader& f) {
         const auto v = f.ReadArray<Vector3>("a");
         // The size is tested first, so a failed read that gives fewer elements does not index
         // past the end.
         return v.size() == 2 && Near(v[1], Vec3::up);
     },
     false},
    {"nested object", R"({"limits": {"min": -1, "max": 4}})",
     [](const FieldReader& f) {
         // The nested object gets a reader of its own. If the field is not an object, reads from
         // that reader give their defaults, as the next case shows with 7.
         const FieldReader limits = f.Object("limits");
         return limits.ReadFloat("min") == -1.0f && limits.ReadFloat("max") == 4.0f;
     },
     false},
    {"nested object of the wrong kind", R"({"limits": 4})",
     [](const FieldReader& f) { return f.Object("limits").ReadFloat("min", 7) == 7.0f; }, true},
    {"array of objects skips non-objects", R"({"stages": [{"name": "a"}, 3, {"name": "b"}]})",
     [](const FieldReader& f) {
         const auto stages = f.Objects("stages");
         // The number 3 between the two objects takes no slot, so "b" moves up from place 2 to
         // place 1.
         return stages.size() == 2 && stages[1].ReadString("name") == "b";
     },
     true},
};

TEST(FieldReaderTest, ReadsEachKindAndFallsBackWithAWarningOnTheWrongKind) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so a warning from an earlier case cannot satisfy this
        // one.
        LogCapture log;
        const auto fields = nlohmann::json::parse(c.fields);
        // The second argument heads each warning, followed by a dot and the field name, such as
        // "Probe.n". The check below looks for that prefix and so ignores unrelated warnings.
        const FieldReader reader(fields, "Probe");
        EXPECT_TRUE(c.check(reader));
        EXPECT_EQ(log.Contains(LogLevel::Warning, "Probe."), c.warns);
    }
}

// The whole message is compared because its context is what leads a content author to the right
// file, node and component.
TEST(FieldReaderTest, WarningNamesTheFieldAndWhatWasExpected) {
    LogCapture log;
    const auto fields = nlohmann::json::parse(R"({"radius": "big"})");
    (void)FieldReader(fields, "template 'Car' node 'trunk' Wheel").ReadFloat("radius", 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "template 'Car' node 'trunk' Wheel.radius: expected a number, got a string"));
}

// A path such as "Body" needs a tree to be looked up in. A reader made on its own has none, so the
// handle keeps its value and the log says why.
TEST(FieldReaderTest, ReferencesOutsideABuildAreLeftAloneWithAWarning) {
    LogCapture log;
    const auto fields = nlohmann::json::parse(R"({"target": "Body"})");
    Handle<SceneObject> target;
    FieldReader(fields, "Probe").ReadRef("target", target);
    EXPECT_FALSE(target);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Probe.target: references are only filled"));
}

}  // namespace

/*
 * Builds widgets from an inline JSON package and checks how the frosted glass class treats the
 * child named mask. The fixture registers that class for the three package items, so creating an
 * item by name yields a FrostedGlassComponent. One test covers a usable mask, the other the two
 * packages without one, where the handle stays empty and an error reaches the captured log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Package.h"
#include "engine/ui/Panel.h"
#include "engine/ui/WidgetFactory.h"
#include "foundation/render/FrostedGlassComponent.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine::ui;

// Three takes on a frosted panel: a proper graph mask, no mask, and a mask of the wrong kind.
constexpr const char* kPackage = R"({
  "name": "GlassTest",
  "components": [
    {"name": "Glass", "size": [200, 100], "children": [
      {"name": "bg", "kind": "image", "size": [200, 100]},
      {"name": "mask", "kind": "graph", "shape": "rect", "size": [200, 100]}]},
    {"name": "NoMask", "size": [200, 100], "children": [{"name": "bg", "kind": "graph"}]},
    {"name": "ImageMask", "size": [200, 100], "children": [{"name": "mask", "kind": "image"}]}
  ]
})";

class FrostedGlassComponentTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // package that did not load.
        ASSERT_NE(Package::AddPackageFromJson(kPackage, "glass test"), nullptr);
        // Registration has to come before Build, because the dynamic_cast in each test relies on
        // the factory having made this class.
        for (const char* item : {"Glass", "NoMask", "ImageMask"})
            WidgetFactory::RegisterComponentClass(std::string("pkg://GlassTest/") + item,
                                                  [] { return MakeObject<FrostedGlassComponent>(); });
    }
    void TearDown() override {
        // The factory and package lists are static, so entries left here would carry over into the
        // next test.
        WidgetFactory::Clear();
        Package::RemovePackage("GlassTest");
        EngineFixture::TearDown();
    }

    static WidgetPtr<Widget> Build(const std::string& item) {
        return Package::CreateObject("GlassTest", item);
    }
};

TEST_F(FrostedGlassComponentTest, MaskDrawsWithTheFrostedShader) {
    WidgetPtr<Widget> obj = Build("Glass");
    auto* glass = dynamic_cast<FrostedGlassComponent*>(obj.get());
    ASSERT_NE(glass, nullptr);
    ASSERT_TRUE(glass->maskObj);
    EXPECT_EQ(glass->maskObj.Get(), glass->GetChild("mask"));
    EXPECT_EQ(glass->maskObj->GetShader(), FrostedGlassComponent::ShaderName);
    EXPECT_EQ(glass->GetChild("bg")->GetShader(), "") << "only the mask is frosted";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "FrostedGlassComponent"));

    // The handle lets go with the child.
    glass->DisposeChild(glass->GetChild("mask"));
    EXPECT_FALSE(glass->maskObj);
}

TEST_F(FrostedGlassComponentTest, MissingOrWrongMaskIsLogged) {
    struct Case {
        const char* item;
        const char* line;
    };
    const Case cases[] = {{"NoMask", "no child \"mask\""}, {"ImageMask", "\"mask\" is not a graph"}};
    for (const Case& c : cases) {
        // Without this the second case could pass on an error left by the first.
        log.Clear();
        WidgetPtr<Widget> obj = Build(c.item);
        auto* glass = dynamic_cast<FrostedGlassComponent*>(obj.get());
        ASSERT_NE(glass, nullptr) << c.item;
        EXPECT_FALSE(glass->maskObj) << c.item;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line)) << c.item;
        // NoMask has no such child, so this check runs only for ImageMask, whose wrong kind of
        // mask must be left without a shader.
        if (Widget* mask = glass->GetChild("mask")) {
            EXPECT_EQ(mask->GetShader(), "");
        }
    }
}

}  // namespace

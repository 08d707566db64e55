/*
 * Checks that classes registered with WidgetFactory take the place of the stock ones when package
 * content is built, and that a Loader subclass can bring in pictures from outside the packages.
 * The two test classes record what happens to them in static members, which the fixture resets in
 * SetUp because they outlive a single test. A registration has to be in place before the objects
 * it should affect are created, so the tests register first and then show a window or create an
 * object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "engine/ui/WidgetFactory.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine::ui;

namespace {

// The code's own button class, as a factory hook builds it.
class VideoButton final : public Button {
public:
    // Non-owning, in build order. The pointers are good while the window holding the buttons
    // lives, so the list is emptied before the next window is shown.
    static inline std::vector<VideoButton*> built;
    bool sawTitleChild = false;

protected:
    // Looking for a child here records whether the component's children already exist when the
    // hook runs.
    void OnBuilt() override {
        sawTitleChild = GetChild("title") != nullptr;
        built.push_back(this);
    }
};

// A loader that "downloads" external pictures at once, failing for names starting with "bad".
class TestLoader final : public Loader {
public:
    static inline int freed = 0;

protected:
    void FetchOutside() override {
        if (GetUrl().rfind("bad", 0) == 0)
            OnOutsideFailed();
        else
            OnOutsideLoaded(std::make_shared<LoaderTexture>(LoaderTexture{GetUrl(), 32, 16}));
    }
    void ReleaseOutside(const std::shared_ptr<LoaderTexture>&) override { ++freed; }
};

}  // namespace

class FactoryTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        VideoButton::built.clear();
        TestLoader::freed = 0;
    }
};

TEST_F(FactoryTest, ExtensionBuildsTheOwnClassWhereverTheItemIsUsed) {
    for (const char* url : {"pkg://TestMain/Button1", "pkg://tm01/c0"}) {
        // Dropping the previous registration makes the second URL form, which uses ids instead of
        // names, match by itself.
        WidgetFactory::Clear();
        VideoButton::built.clear();
        WidgetFactory::RegisterComponentClass(url, [] { return MakeObject<VideoButton>(); });
        auto* win = Show("Window");
        ASSERT_NE(win, nullptr);
        // okBtn and closeBtn of the window are instances of Button1.
        EXPECT_EQ(VideoButton::built.size(), 2u) << url;
        auto* ok = dynamic_cast<VideoButton*>(win->GetChild("okBtn"));
        ASSERT_NE(ok, nullptr) << url;
        EXPECT_TRUE(ok->sawTitleChild);
        EXPECT_EQ(ok->GetTitle(), "OK");  // the package's own settings still apply
        EXPECT_EQ(dynamic_cast<VideoButton*>(win->GetChild("carTab")), nullptr);
        win->Dispose();
    }
}

TEST_F(FactoryTest, ExtensionSetBeforeThePackageIsAddedStillMatches) {
    // The package goes away first, so the registration is made while its item does not exist and
    // must be matched when the package comes back.
    Package::RemovePackage("TestMain");
    WidgetFactory::RegisterComponentClass("pkg://TestMain/Button1", [] { return MakeObject<VideoButton>(); });
    ASSERT_NE(Package::AddPackage(DataPath("TestMain")), nullptr);
    WidgetPtr<Widget> b = Package::CreateObject("TestMain", "Button1");
    EXPECT_NE(dynamic_cast<VideoButton*>(b.get()), nullptr);
}

TEST_F(FactoryTest, LoaderExtensionLoadsExternalPictures) {
    WidgetFactory::RegisterLoaderClass([] { return MakeObject<TestLoader>(); });
    auto* win = Show("Window");
    auto* loader = win->GetChild<Loader>("iconLoader");
    ASSERT_NE(dynamic_cast<TestLoader*>(loader), nullptr);
    EXPECT_EQ(loader->GetTexture()->name, "coin");  // package pictures load as in any loader

    loader->SetUrl("https://example.invalid/pic.png");
    ASSERT_NE(loader->GetTexture(), nullptr);
    EXPECT_EQ(loader->GetTexture()->name, "https://example.invalid/pic.png");
    EXPECT_FALSE(loader->IsLoadFailed());
    loader->SetUrl("bad://pic");
    // One release, for the external picture being replaced; giving up the package picture "coin"
    // earlier was not counted.
    EXPECT_EQ(TestLoader::freed, 1);
    EXPECT_TRUE(loader->IsLoadFailed());
    EXPECT_EQ(loader->GetTexture(), nullptr);

    // Without an extension an external URL leaves the loader empty.
    WidgetFactory::Clear();
    WidgetPtr<Widget> plain = WidgetFactory::NewObject(WidgetKind::Loader);
    plain->As<Loader>()->SetUrl("https://example.invalid/pic.png");
    EXPECT_EQ(plain->As<Loader>()->GetTexture(), nullptr);
}

TEST_F(FactoryTest, LoaderReportsAMissingPackageItem) {
    auto* loader = Show("Window")->GetChild<Loader>("iconLoader");
    loader->SetUrl("pkg://TestMain/nothing");
    EXPECT_TRUE(log.Contains("no package item pkg://TestMain/nothing"));
    EXPECT_EQ(loader->GetTexture(), nullptr);
    loader->SetUrl("pkg://TestMain/Badge");
    ASSERT_NE(loader->GetComponent(), nullptr);
    Panel* badge = loader->GetComponent();
    // Unlike the raw pointer, the handle turns false once the widget is destroyed, so it can still
    // be tested after the empty URL makes the loader drop its component.
    engine::Handle<Widget> h = badge;
    loader->SetUrl("");
    EXPECT_FALSE(h);
}

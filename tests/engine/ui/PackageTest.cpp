/*
 * Covers packages from loading to built objects: adding them by path or from JSON text, resolving
 * item URLs, creating components with their children, and removing a package while its objects are
 * still in use. Most tests rely on TestMain, which the fixture has already added, and remove it
 * first where loading itself is under test. Failures are expected to give null or an empty string
 * together with a log message, so those tests check both the result and the log.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Transition.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine::ui;

class PackageTest : public UIFixture {};

TEST_F(PackageTest, InstanceHasNamedChildrenOfEveryKind) {
    auto* win = Show("Window");
    ASSERT_NE(win, nullptr);
    // Pairs a child's name with the kind it must be built as; a new kind in the test window needs
    // just one more row here.
    const struct {
        const char* name;
        WidgetKind type;
    } cases[] = {
        {"bg", WidgetKind::Graph},          {"titleTxt", WidgetKind::Text},
        {"richTxt", WidgetKind::RichText},  {"nameInput", WidgetKind::Input},
        {"iconLoader", WidgetKind::Loader}, {"compLoader", WidgetKind::Loader},
        {"model", WidgetKind::ModelLoader}, {"itemList", WidgetKind::List},
        {"okBtn", WidgetKind::Button},      {"bar", WidgetKind::ProgressBar},
        {"pic", WidgetKind::Image},         {"combo", WidgetKind::Picker},
        {"badge", WidgetKind::Component},   {"label", WidgetKind::Label},
    };
    for (const auto& c : cases) {
        Widget* child = win->GetChild(c.name);
        // This has to stop the test, as the next check reads through the pointer. The name in the
        // message tells which row failed.
        ASSERT_NE(child, nullptr) << c.name;
        EXPECT_EQ(child->GetWidgetKind(), c.type) << c.name;
    }
    EXPECT_EQ(win->GetCustomData(), "window data");
    EXPECT_EQ(win->GetChild<TextField>("titleTxt")->GetText(), "Hello");
    EXPECT_EQ(win->GetChild<TextField>("titleTxt")->GetFontSize(), 24);
    EXPECT_EQ(win->GetChild<Button>("okBtn")->GetTitle(), "OK");
    // The title "OK" set on one button must not show up on the other.
    EXPECT_EQ(win->GetChild<Button>("closeBtn")->GetTitle(), "Button");
    EXPECT_EQ(win->GetChild<ListView>("itemList")->NumChildren(), 3);
    EXPECT_EQ(win->GetChild<ListView>("itemList")->GetChildAt(1)->GetText(), "b");
    EXPECT_DOUBLE_EQ(win->GetChild<ProgressBar>("bar")->GetValue(), 50);
    EXPECT_EQ(win->GetChild<Picker>("combo")->GetValue(), "2");
    EXPECT_NE(win->GetController("page"), nullptr);
    EXPECT_NE(win->GetTransition("openAni"), nullptr);
    EXPECT_EQ(win->GetChild<Panel>("badge")->GetCustomData(), "0.7");
    // A picture child takes the picture's size; a component URL in a loader builds that component.
    EXPECT_EQ(win->GetChild("pic")->GetSize(), engine::Vector2(64, 64));
    auto* compLoader = win->GetChild<Loader>("compLoader");
    ASSERT_NE(compLoader->GetComponent(), nullptr);
    // Finding a child inside the loaded component shows that it was built with its content, not as
    // an empty panel.
    EXPECT_NE(compLoader->GetComponent()->GetChild("dot"), nullptr);
    auto* iconLoader = win->GetChild<Loader>("iconLoader");
    ASSERT_NE(iconLoader->GetTexture(), nullptr);
    EXPECT_EQ(iconLoader->GetTexture()->name, "coin");
    // The content rectangle measures the picture as laid out in the loader, not the texture's own
    // size.
    EXPECT_EQ(iconLoader->GetContentRect().width, 128);  // scaled to fit
}

TEST_F(PackageTest, EachCreateBuildsAFreshInstance) {
    // Both objects are held at the same time. If the first were released before the second was
    // made, its memory could be reused and comparing addresses would prove nothing.
    WidgetPtr<Widget> a = Package::CreateObject("TestMain", "Window");
    WidgetPtr<Widget> b = Package::CreateObject("TestMain", "Window");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    a->As<Panel>()->GetChild("titleTxt")->SetText("changed");
    EXPECT_EQ(b->As<Panel>()->GetChild("titleTxt")->GetText(), "Hello");
    // Created by names, yet the object reports the address in its id form.
    EXPECT_EQ(a->ItemAddress(), "pkg://tm01/c7");
}

TEST_F(PackageTest, ItemUrlsResolveInBothForms) {
    EXPECT_EQ(Package::AddressOf("TestMain", "Window"), "pkg://tm01/c7");
    // An unknown item or package gives an empty string, so a caller can test the result without
    // looking up the package first.
    EXPECT_EQ(Package::AddressOf("TestMain", "NoSuchItem"), "");
    EXPECT_EQ(Package::AddressOf("NoSuchPackage", "Window"), "");
    // Package and item are resolved separately, so an id for one may be mixed with a name for the
    // other. The three spellings lead to one item and one canonical address.
    for (const char* url : {"pkg://tm01/c7", "pkg://TestMain/Window", "pkg://tm01/Window"}) {
        PackageItem* item = Package::FindByAddress(url);
        ASSERT_NE(item, nullptr) << url;
        EXPECT_EQ(item->name, "Window") << url;
        EXPECT_EQ(Package::CanonicalAddress(url), "pkg://tm01/c7");
    }
    EXPECT_EQ(Package::FindByAddress("pkg://TestMain/"), nullptr);
    EXPECT_EQ(Package::FindByAddress("TestMain/Window"), nullptr);
    EXPECT_NE(Package::CreateFromAddress("pkg://TestMain/Badge"), nullptr);
}

TEST_F(PackageTest, AddPackageByResourcePathUnderTheAssetFolder) {
    // The asset folder becomes the parent of the data folder, so that "data/TestMain" leads back
    // into it. This needs a data path without a trailing slash, since parent_path would then strip
    // just the slash.
    engine::Application::SetAssetPath(std::filesystem::path(UI_TEST_DATA_DIR).parent_path().string());
    // With the fixture's copy still added, the next call could return that one without using the
    // asset folder.
    Package::RemovePackage("TestMain");
    Package* pkg = Package::AddPackage("data/TestMain");
    ASSERT_NE(pkg, nullptr);
    EXPECT_EQ(pkg->GetName(), "TestMain");
    EXPECT_EQ(Package::AddPackage("data/TestMain"), pkg);  // added once
    EXPECT_EQ(Package::GetById("tm01"), pkg);
}

TEST_F(PackageTest, MissingPackageOrItemLogsAndGivesNone) {
    EXPECT_EQ(Package::AddPackage(DataPath("Nothing")), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UI package not found"));
    // The three failures are told apart by their messages: no package at the path, a package that
    // was not added, and an added package without the item.
    EXPECT_EQ(Package::CreateObject("Nothing", "Window"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Nothing\" is not added"));
    EXPECT_EQ(Package::CreateObject("TestMain", "EndWindow"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no item \"EndWindow\""));
}

TEST_F(PackageTest, BrokenPackagesLogAndBuildWhatTheyCan) {
    // Each row holds the package text, whether the package is accepted and a part of the expected
    // message. Faults in the package as a whole reject it; faults in a component or child still
    // let it in. The accepted ones have different names because they are added one after another
    // in the same test.
    const struct {
        const char* json;
        bool added;
        const char* logged;
    } cases[] = {
        {"not json", false, "is not a JSON object"},
        {R"({"components": []})", false, "has no name"},
        {R"({"name": "K1", "components": [{"name": "C", "children": [
            {"name": "ok", "kind": "text"}, {"name": "odd", "kind": "hologram"}]}]})",
         true, "unknown kind \"hologram\""},
        {R"({"name": "K2", "components": [{"name": "C", "children": [
            {"name": "ok", "kind": "text"}, {"name": "lost", "kind": "button", "src": "Gone"}]}]})",
         true, "missing item \"Gone\""},
        {R"({"name": "K3", "components": [{"name": "C", "size": "big", "children": [{"name": "ok", "kind": "text"}]}]})",
         true, "\"size\" is not a pair of numbers"},
    };
    for (const auto& c : cases) {
        // Without this, a message left by an earlier case could satisfy the check for the current
        // one.
        log.Clear();
        Package* pkg = Package::AddPackageFromJson(c.json, "case");
        EXPECT_EQ(pkg != nullptr, c.added) << c.json;
        // The object is built before the log is read, because a bad child or size may be reported
        // only while building.
        WidgetPtr<Widget> obj = pkg ? pkg->CreateObject("C") : nullptr;
        EXPECT_TRUE(log.Contains(c.logged)) << c.json;
        // A rejected package has built nothing, so the checks on children do not apply to it.
        if (!pkg) continue;
        ASSERT_NE(obj, nullptr);
        auto* comp = obj->As<Panel>();
        // For the bad size this shows that the component keeps its child even though its own size
        // could not be read.
        ASSERT_EQ(comp->NumChildren(), 1) << c.json;  // the good child stays, the bad one is skipped
        EXPECT_EQ(comp->GetChildAt(0)->GetName(), "ok");
    }
}

TEST_F(PackageTest, ComponentThatContainsItselfStopsWithALogLine) {
    // Component A has a child made from A, so building it would recurse without end unless
    // something stops it. Reaching the checks below is part of the test.
    Package* pkg = Package::AddPackageFromJson(
        R"({"name": "Loop", "components": [{"name": "A", "children": [{"name": "again", "kind": "component", "src": "A"}]}]})",
        "loop");
    ASSERT_NE(pkg, nullptr);
    WidgetPtr<Widget> obj = pkg->CreateObject("A");
    // The outer object is still returned, although the nesting inside it was cut off.
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does it contain itself"));
}

TEST_F(PackageTest, InstancesOutliveTheirPackage) {
    auto* win = Show("Window");
    // The window stays on show while its package goes away, so what follows must work from what
    // the objects hold themselves.
    Package::RemovePackage("TestMain");
    EXPECT_EQ(Package::GetByName("TestMain"), nullptr);
    EXPECT_EQ(win->ItemAddress(), "pkg://tm01/c7");
    win->GetTransition("openAni")->Play();
    // Lets time pass for the transition to do its work; the title began as "Hello", so "Opened"
    // can come only from playing it.
    Seconds(1);
    EXPECT_EQ(win->GetChild("titleTxt")->GetText(), "Opened");
}

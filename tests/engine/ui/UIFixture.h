/*
 * Gives interface tests a common start and three helpers: Show builds an object from the package
 * and puts it on the root, Tap clicks at a stage point, and DataPath finds files in the test data
 * folder.
 */
#pragma once

#include <filesystem>
#include <string>

#include "engine/ui/Package.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "engine/ui/UiSettings.h"
#include "tests/support/EngineFixture.h"

// A headless engine with the test package "TestMain" added and a 750 x 1334 screen.
class UIFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        package = engine::ui::Package::AddPackage(DataPath("TestMain"));
        ASSERT_NE(package, nullptr);
        engine::ui::Stage::SetScreenSize(750, 1334);
    }

    static std::string DataPath(const std::string& name) {
        return (std::filesystem::path(UI_TEST_DATA_DIR) / name).string();
    }

    engine::ui::RootPanel* Root() { return engine::ui::RootPanel::Get(); }

    // A new instance of a package item, added to the root.
    template <class T = engine::ui::Panel>
    T* Show(const std::string& item) {
        engine::ui::Widget* obj = Root()->AddChild(engine::ui::Package::CreateObject("TestMain", item));
        // A null from AddChild is passed on, so a caller can assert on the result.
        return obj ? obj->As<T>() : nullptr;
    }

    // Both steps share one id and one point, with no frame run between them.
    static void Tap(float x, float y, int id = 0) {
        engine::ui::Stage::Touch(engine::ui::PointerStep::Down, id, x, y);
        engine::ui::Stage::Touch(engine::ui::PointerStep::Up, id, x, y);
    }

    engine::ui::Package* package = nullptr;
};

#pragma once

#include <filesystem>
#include <string>

#include "engine/ui/GComponent.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/Stage.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIPackage.h"
#include "tests/support/EngineFixture.h"

// A headless engine with the test package "TestMain" added and a 750 x 1334 screen.
class UIFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::ui::UIConfig::Reset();
        package = engine::ui::UIPackage::AddPackage(DataPath("TestMain"));
        ASSERT_NE(package, nullptr);
        engine::ui::Stage::SetScreenSize(750, 1334);
    }

    static std::string DataPath(const std::string& name) {
        return (std::filesystem::path(UI_TEST_DATA_DIR) / name).string();
    }

    engine::ui::GRoot* Root() { return engine::ui::GRoot::Inst(); }

    // A new instance of a package item, added to the root.
    template <class T = engine::ui::GComponent>
    T* Show(const std::string& item) {
        engine::ui::GObject* obj = Root()->AddChild(engine::ui::UIPackage::CreateObject("TestMain", item));
        return obj ? obj->As<T>() : nullptr;
    }

    static void Tap(float x, float y, int id = 0) {
        engine::ui::Stage::Touch(engine::ui::TouchPhase::Begin, id, x, y);
        engine::ui::Stage::Touch(engine::ui::TouchPhase::End, id, x, y);
    }

    engine::ui::UIPackage* package = nullptr;
};

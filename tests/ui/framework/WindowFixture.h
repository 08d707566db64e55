#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "engine/ui/UiSettings.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/events/Payload.h"
#include "tests/support/EngineFixture.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/CSWindowRegister.h"
#include "ui/framework/UIManager.h"

// Hooks and window events in the order they happened.
using Timeline = std::vector<std::string>;

// A test screen: builds its page from a component of the fixture package "Main" and writes every
// hook into a shared timeline as "Hook:Name".
class RecordingWindow : public BaseWindow {
public:
    RecordingWindow(const std::string& name, std::string component, std::vector<std::string>* timeline)
        : BaseWindow(name), component(std::move(component)), timeline(timeline) {}

    std::vector<std::pair<int, std::any>> messages;
    // Runs inside OnInit once the page is built; a test may shape the page.
    std::function<void(RecordingWindow&)> afterInit;
    // Runs inside HandleMessage before the message is kept.
    std::function<void(int, const std::any&)> onMessage;
    bool customOpenAnimation = false;

    void OnInit() override {
        Note("OnInit");
        SetContentPane(UIManager::CreateUIPage("Main", component, true));
        if (afterInit) afterInit(*this);
    }
    void OnShown() override { Note("OnShown"); }
    void OnHide() override { Note("OnHide"); }
    void OnOpenAnimationCmp() override { Note("OnOpenAnimationCmp"); }
    void OnClose() override { Note("OnClose"); }
    void OnSystemBackKey() override { Note("OnSystemBackKey"); }
    void OnBecomeTop() override { Note("OnBecomeTop"); }
    bool HaveOpenAnimation() override { return customOpenAnimation; }
    void SetText(const std::string& lang) override { Note("SetText:" + lang); }
    void HandleMessage(std::int32_t msgId, const std::any& para) override {
        Note("HandleMessage:" + std::to_string(msgId));
        if (onMessage) onMessage(msgId, para);
        messages.emplace_back(msgId, para);
    }

private:
    void Note(const std::string& hook) { timeline->push_back(hook + ":" + GetName()); }
    std::string component;
    std::vector<std::string>* timeline;
};

// A headless engine with the fixture packages as the asset folder, a fresh window manager and one
// timeline of window hooks and window events ("1000:Name", "888:" for none).
class WindowFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::SetAssetPath(UI_FRAMEWORK_TEST_DATA_DIR);
        engine::ui::Stage::SetScreenSize(750, 1334);
        for (int id :
             {EventID::WindowOpen, EventID::HUD1WindowOpen, EventID::WindowClose, EventID::HUD1WindowClose,
              EventID::WindowOpenAnimationCmp, EventID::WindowCloseAnimationCmp, EventID::TopWindowUpdate})
            Bus().AddListener(id, this, [this](int eid, const std::any& para) {
                timeline.push_back(std::to_string(eid) + ":" + PayloadAs<std::string>(para).value_or(""));
            });
        ui = std::make_unique<UIManager>();
    }

    void TearDown() override {
        ui.reset();
        EngineFixture::TearDown();
    }

    static EventDispatcher& Bus() { return SingletonBase<EventDispatcher>::Singleton(); }

    UIManager::WindowFactory Factory(const std::string& name, const std::string& component) {
        return [this, name, component] {
            return engine::ui::WidgetPtr<BaseWindow>(
                engine::ui::MakeObject<RecordingWindow>(name, component, &timeline));
        };
    }

    // Registers a test window named `name` built from `component`.
    void Register(const std::string& name, const std::string& component = "PlainWindow",
                  bool invalidTopJudge = false, bool invalidTopJudge2 = false) {
        ui->ReqisterWindowType(name, Factory(name, component), "Main", invalidTopJudge, invalidTopJudge2,
                               false);
    }

    RecordingWindow* Window(const std::string& name) {
        return dynamic_cast<RecordingWindow*>(ui->GetWindow(name));
    }
    RecordingWindow* Open(const std::string& name, UILayer layer = UILayer::MainUI) {
        return dynamic_cast<RecordingWindow*>(ui->Open(name, layer));
    }

    // The timeline since the last call.
    Timeline Take() { return std::exchange(timeline, {}); }

    std::unique_ptr<UIManager> ui;
    Timeline timeline;
};

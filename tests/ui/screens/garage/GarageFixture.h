#pragma once

#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/events/Payload.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/CSWindowRegister.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/garage/GarageWindows.h"

// A window message as a stand-in receiver saw it.
struct ReceivedMessage {
    std::string window;
    int id = 0;
    std::string text;  // a text payload, else empty
};

// Stands in for the lobby and tip windows, which come from other features: it only keeps what
// it is sent.
class MessageSink final : public BaseWindow {
public:
    MessageSink(const std::string& name, std::vector<ReceivedMessage>* sink) : BaseWindow(name), sink(sink) {}
    void HandleMessage(std::int32_t msgId, const std::any& para) override {
        sink->push_back({GetName(), msgId, PayloadAs<std::string>(para).value_or("")});
    }

private:
    std::vector<ReceivedMessage>* sink;
};

// The real game booted with the garage windows, English texts, and sinks for "MainWindow" and
// "TipsWindow".
class GarageFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
        Ui().curLanguage = "english";
    }

    void BeforeSplash() override {
        RegisterGarageWindows();
        for (const std::string name : {"MainWindow", "TipsWindow"})
            CSWindowRegister::AddWindowClass(name, [this, name] {
                return engine::ui::WidgetPtr<BaseWindow>(
                    engine::ui::MakeObject<MessageSink>(name, &messages));
            });
    }

    static UIManager& Ui() { return UIManager::Singleton(); }
    static const ConfigsManager& Tables() { return ConfigsManager::Instance(); }
    static const CarItem& Car(int id) {
        const CarItem* row = Tables().CarSet.GetItem(id);
        EXPECT_NE(row, nullptr) << id;
        return *row;
    }

    // Opens a window on HUD1, with message 1 and a car row when given, and lets its open animation end.
    template <class T>
    T* OpenWindow(const std::string& name, const CarItem* car = nullptr) {
        if (car)
            Ui().OpenWithMsg(name, UILayer::HUD1, 1, car);
        else
            Ui().Open(name, UILayer::HUD1);
        Frames(40);
        return dynamic_cast<T*>(Ui().GetWindow(name));
    }

    static engine::ui::Panel* Pane(const std::string& window) {
        BaseWindow* w = Ui().GetWindow(window);
        return w ? w->GetContentPane() : nullptr;
    }
    static void Click(engine::ui::Widget* button) {
        ASSERT_NE(button, nullptr);
        button->clicked.Call();
    }
    static AdSdkManager::SceneName AdScene() { return AdSdkManager::Instance()->CurrentScene(); }
    std::vector<std::string> TipTexts() const {
        std::vector<std::string> texts;
        for (const ReceivedMessage& m : messages)
            if (m.window == "TipsWindow" && m.id == 1) texts.push_back(m.text);
        return texts;
    }

    std::vector<ReceivedMessage> messages;
};

/*
 * Opens windows built on BoundWindow through the booted game's UIManager and checks in which order
 * the page is bound, filled with text and set up. The probe window notes each hook in a list,
 * along with whether its binding stood at that moment. Three registered names send the same class
 * down three paths: a page that fits the binding, a page that does not, and no page at all. The
 * tests then compare the list with the captured log.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game_support/GameFixture.h"
#include "ui/framework/BoundWindow.h"
#include "ui/framework/CSWindowRegister.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainTipsWindowCollect.h"

namespace {

// A bound window that records its text fills and its own set-up, with what stood at the time.
class ProbeWindow : public BoundWindow<MainTipsWindowCollect> {
public:
    explicit ProbeWindow(const std::string& name) : BoundWindow(name) {}

    void SetText(const std::string& lang) override {
        // Noted before the base call, so a fill that finds no binding still leaves an entry.
        calls.push_back("SetText:" + lang + (uis ? "" : " unbound"));
        BoundWindow::SetText(lang);
    }

    std::vector<std::string> calls;

protected:
    void OnPageBuilt() override {
        // A binding alone is not enough: its root must also be the very pane this window shows.
        const bool bound = uis && GetContentPane() && uis->root.Get() == GetContentPane();
        calls.push_back(bound ? "OnPageBuilt" : "OnPageBuilt unbound");
    }
};

class BoundWindowTest : public testing_support::GameFixture {
protected:
    void BeforeSplash() override {
        // "TipsWindow" has the binding's own component, "PauseWindow" another one, and
        // "NoRowWindow" no resource row at all.
        for (const char* name : {"TipsWindow", "PauseWindow", "NoRowWindow"})
            CSWindowRegister::AddWindowClass(name, [name] {
                // The name pointer is copied into the factory and stays valid after the loop
                // because it points at a string literal.
                return engine::ui::WidgetPtr<BaseWindow>(engine::ui::MakeObject<ProbeWindow>(name));
            });
    }

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
    }

    static ProbeWindow* Open(const char* name) {
        return dynamic_cast<ProbeWindow*>(UIManager::Singleton().Open(name, UILayer::HUD1));
    }
};

TEST_F(BoundWindowTest, ThePageIsBoundAndFilledBeforeTheWindowsOwnSetUpAndFollowsLanguageChanges) {
    ProbeWindow* window = Open("TipsWindow");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->uis, nullptr);
    const std::string language = UIManager::Singleton().curLanguage;
    EXPECT_EQ(window->calls, (std::vector<std::string>{"SetText:" + language, "OnPageBuilt"}));

    // Built once: hiding and showing again builds nothing anew.
    UIManager::Singleton().Hide("TipsWindow");
    Frames(40);
    EXPECT_EQ(Open("TipsWindow"), window);
    UIManager::Singleton().SetText("chinese");
    EXPECT_EQ(window->calls.back(), "SetText:chinese");
    // Two entries from the first open plus the language fill make three, so the second open added
    // none.
    EXPECT_EQ(window->calls.size(), 3u);
    EXPECT_FALSE(log.Contains("窗口初始化失败"));
}

TEST_F(BoundWindowTest, AWindowWithoutAResourceRowIsLoggedAndStaysEmpty) {
    ProbeWindow* window = Open("NoRowWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "窗口没有资源配置:NoRowWindow"));
    EXPECT_EQ(window->GetContentPane(), nullptr);
    EXPECT_EQ(window->uis, nullptr);
    EXPECT_TRUE(window->calls.empty());
}

TEST_F(BoundWindowTest, APageThatDoesNotMatchTheBindingReachesTheWindowManagerAndSkipsTheSetUp) {
    ProbeWindow* window = Open("PauseWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "窗口初始化失败:PauseWindow"));
    EXPECT_NE(window->GetContentPane(), nullptr);
    EXPECT_EQ(window->uis, nullptr);
    // An empty list shows that the failure came before both the first text fill and the set-up.
    EXPECT_TRUE(window->calls.empty());

    // A later fill finds no binding and does nothing.
    UIManager::Singleton().SetText("chinese");
    EXPECT_EQ(window->calls, (std::vector<std::string>{"SetText:chinese unbound"}));
}

}  // namespace

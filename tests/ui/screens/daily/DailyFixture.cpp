/*
 * Prepares the booted game for tests of the daily windows and reads back what those windows showed
 * and reported. Recording displays are registered under the names of the tip, item flight and
 * reward windows, so their messages land in one shared list in order of arrival. The helpers for
 * rewards, flights and tips search that list from its end, while those for resource changes read
 * the scripted channel's last event.
 */
#include "tests/ui/screens/daily/DailyFixture.h"

#include "channel/sdk/KVItems.h"
#include "engine/ui/Panel.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/CSWindowRegister.h"
#include "ui/screens/daily/DailyWindows.h"

namespace {

// A reward or tip display that only keeps the messages it is handed.
class RecordingDisplay : public BaseWindow {
public:
    RecordingDisplay(const std::string& name, std::vector<DisplayedMessage>* log)
        : BaseWindow(name), log(log) {}
    void OnInit() override { SetContentPane(UIManager::CreateUIPage("Main", GetName(), true)); }
    void HandleMessage(std::int32_t msgId, const std::any& para) override {
        log->push_back({GetName(), msgId, para});
    }

private:
    // Borrowed from the fixture, whose list must outlive the window.
    std::vector<DisplayedMessage>* log;
};

// Returns null if the window received nothing. The pointer leads into the list itself, so it holds
// only until another message is added.
const DisplayedMessage* LastOf(const std::vector<DisplayedMessage>& shown, const std::string& window) {
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (it->window == window) return &*it;
    return nullptr;
}

}  // namespace

void DailyFixture::SetUp() {
    GameFixture::SetUp();
    testing_support::ScriptedSdk::Install();
}

void DailyFixture::BeforeSplash() {
    RegisterDailyWindows();
    for (const char* name : {"TipsWindow", "ItemFlyWindow", "RewardWindow"})
        CSWindowRegister::AddWindowClass(name, [this, name] {
            return engine::ui::WidgetPtr<BaseWindow>(engine::ui::MakeObject<RecordingDisplay>(name, &shown));
        });
}

testing_support::ScriptedSdk& DailyFixture::Channel() {
    testing_support::ScriptedSdk* sdk = testing_support::ScriptedSdk::Current();
    EXPECT_NE(sdk, nullptr);
    return *sdk;
}

void DailyFixture::Click(const engine::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    const_cast<engine::ui::Button*>(button)->SimulateClick(false, true);
}

void DailyFixture::BackKey() {
    Seconds(1.0f);
    Ui().OnKeyDown(27);
}

UIManagerExtension::RewardList DailyFixture::LastShownRewards() const {
    const DisplayedMessage* fly = LastOf(shown, "ItemFlyWindow");
    const DisplayedMessage* list = LastOf(shown, "RewardWindow");
    // Only the later of the two counts.
    if (fly && list) {
        // Both pointers lead into the same vector, so the higher address is the later message: a
        // flight at index 5 beats a list at index 3.
        if (fly > list)
            list = nullptr;
        else
            fly = nullptr;
    }
    // Each display's message carries its own payload type, and any_cast throws if the type
    // differs.
    if (fly) return std::any_cast<UIManagerExtension::FlyPayload>(fly->para).second;
    if (list) return std::any_cast<UIManagerExtension::RewardList>(list->para);
    return {};
}

engine::Vector2 DailyFixture::LastFlightStart() const {
    const DisplayedMessage* fly = LastOf(shown, "ItemFlyWindow");
    // The pair (-1, -1) stands both for no flight and for a flight without start points.
    if (!fly) return {-1, -1};
    const auto& start = std::any_cast<UIManagerExtension::FlyPayload>(fly->para).first;
    return start.empty() ? engine::Vector2{-1, -1} : engine::Vector2{start[0].x, start[0].y};
}

std::string DailyFixture::LastTip() const {
    const DisplayedMessage* tip = LastOf(shown, "TipsWindow");
    return tip ? std::any_cast<std::string>(tip->para) : std::string();
}

std::string DailyFixture::LastResourceReason() const {
    const auto* event = Channel().Last("resources_change");
    return event ? event->items.ToJsonValue().value("reason", std::string()) : std::string();
}

int DailyFixture::LastResourceAmount() const {
    const auto* event = Channel().Last("resources_change");
    return event ? event->items.ToJsonValue().value("resources_change_num", 0) : 0;
}

void DailyFixture::LoadTables(const BlobWriter& blob) {
    // A failed load ends only this helper, with a fatal failure recorded; the calling test carries
    // on unless it checks for that.
    ASSERT_TRUE(ConfigsManager::Instance().loadAll(blob.Bytes()));
}

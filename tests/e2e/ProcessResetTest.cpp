/*
 * Checks that state living outside any single engine returns to its fresh-process values once the
 * engine is destroyed and the process-wide reset runs. A table pairs each piece of state with an
 * optional change and a freshness check. The test walks that table three times: before the boot
 * every check must hold, after the boot and the changes every check must fail, and after the reset
 * every check must hold again. The middle pass keeps the last one meaningful, since a piece that
 * never changed would pass without being reset.
 */
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "channel/oskel/TolvoADListener.h"
#include "channel/sdk/SdkClassRegistry.h"
#include "channel/sdk/TolvoTestSdk.h"
#include "engine/assets/RemoteContent.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiSettings.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneRegistry.h"
#include "foundation/startup/StartupHooks.h"
#include "tests/support/EngineFixture.h"
#include "ui/framework/CSWindowRegister.h"
#include "ui/framework/bindings/BindingVideoFlag.h"

namespace {

constexpr int kProbeEvent = 424242;
// A named function rather than a lambda, so AddListener and HasListener receive the same address
// and the lookup matches what was added.
void ProbeListener(int, const std::any&) {}

// One piece of process-wide state: how a run changes it (none when the boot's wiring does) and
// whether it reads as a fresh process has it.
struct Case {
    const char* name;
    std::function<void()> change;
    // Runs three times per case, expected true, then false, then true, so it should only read the
    // state.
    std::function<bool()> fresh;
};

// The lambdas capture nothing and look the state up on each call, so a table built before the
// reset stays usable after the engine is replaced.
std::vector<Case> Cases() {
    using Answer = TolvoTestSdk::VideoSettings::Answer;
    return {
        {"a start-up hook", nullptr, [] { return !StartupHooks::uiInit; }},
        {"the cloud snapshot sink", nullptr, [] { return !Archive::cloudSnapshotSink; }},
        {"the theme id source", nullptr, [] { return !TableExtension::themeIdSource; }},
        {"the logic scene classes", nullptr, [] { return !LogicSceneRegistry::Has("MainScene"); }},
        {"the window classes", nullptr, [] { return !CSWindowRegister::HasWindowClass("MainWindow"); }},
        {"the component types", nullptr,
         [] { return !engine::ComponentRegistry::IsRegistered("CarPlayer"); }},
        {"the video-ready query", [] { BindingVideoFlag::SetQuery([] { return true; }); },
         [] { return !BindingVideoFlag::IsReady(); }},
        {"the test channel's video setting",
         [] {
             // Both fields leave their fresh values (AtOnce, 30), so a reset that restores only
             // one of them still fails the check.
             TolvoTestSdk::Video() = {Answer::Skipped, 5};
         },
         [] {
             const TolvoTestSdk::VideoSettings& video = TolvoTestSdk::Video();
             return video.answer == Answer::AtOnce && video.frames == 30;
         }},
        {"an ad listener handler", [] { TolvoADListener::VideoHandler().OnShowSuccess.Add([] {}); },
         [] { return !TolvoADListener::VideoHandler().OnShowSuccess.HasHandlers(); }},
        {"another ad listener handler", [] { TolvoADListener::BannerHandler().OnAdClosed.Add([] {}); },
         [] { return !TolvoADListener::BannerHandler().OnAdClosed.HasHandlers(); }},
        {"the channel classes",
         [] {
             // Covers both directions: the reset has to drop a class the run added and bring back
             // one it removed. The factory may return null because only the registration is
             // checked.
             SdkClassRegistry::Register("Tolvo.ResetProbe", [] { return std::unique_ptr<SdkObject>(); });
             SdkClassRegistry::Unregister("Tolvo.TolvoTestSdk");
         },
         [] {
             return !SdkClassRegistry::IsRegistered("Tolvo.ResetProbe") &&
                    SdkClassRegistry::IsRegistered("Tolvo.TolvoTestSdk");
         }},
        // The faults belong to the running engine: a run that injects them leaves the next one none.
        {"the remote-content faults", [] { engine::RemoteContent::Faults().failDownload = true; },
         [] { return !engine::RemoteContent::Faults().failDownload; }},
        {"a UI setting", [] { engine::ui::UiSettings::clickVolume = 0.25f; },
         [] { return engine::ui::UiSettings::clickVolume == 1; }},
        {"a service's listeners",
         [] { EventDispatcher::Singleton().AddListener(kProbeEvent, &ProbeListener); },
         [] { return !EventDispatcher::Singleton().HasListener(kProbeEvent, &ProbeListener); }},
        {"the save mirror", [] { Archive::Get("resetProbe", 1); },
         [] { return Archive::AllArchieveData.Find("resetProbe") == nullptr; }},
    };
}

class ProcessResetTest : public testing_support::EngineFixture {};

// The boot's wiring and a run's changes, then the end of the engine and the one reset: the next run
// finds every piece as a fresh process has it.
TEST_F(ProcessResetTest, WhatABootAndARunLeaveIsFreshAfterTheReset) {
    const std::vector<Case> cases = Cases();
    for (const Case& c : cases) EXPECT_TRUE(c.fresh()) << c.name << " before the boot";

    BootGame();
    for (const Case& c : cases) {
        // Cases without a change rely on BootGame above; calling an empty std::function would
        // throw.
        if (c.change) c.change();
        EXPECT_FALSE(c.fresh()) << c.name << " was not changed, so its reset shows nothing";
    }

    // The engine goes before the reset, so anything its teardown writes to process-wide state is
    // covered too.
    engine.reset();
    engine::ProcessState::ResetAll();
    // The checks below run against a new engine, as the next run would, because some of the state
    // belongs to the running engine.
    engine = std::make_unique<engine::Engine>();
    for (const Case& c : cases) EXPECT_TRUE(c.fresh()) << c.name << " after the reset";
}

}  // namespace

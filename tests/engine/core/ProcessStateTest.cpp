#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

std::vector<std::string>& Order() {
    static std::vector<std::string> order;
    return order;
}

// Registered once for the process, whatever number of runs the binary makes.
void RegisterProbes() {
    // The initialiser of a function-local static runs once, so a repeated run adds no second set
    // of handlers; with two sets the list would hold six words instead of three.
    static const bool registered = [] {
        ProcessState::OnReset([] { Order().push_back("old value"); });
        // Registered between the two value handlers, so it can come first only because of its
        // stage.
        ProcessState::OnReset([] { Order().push_back("service"); }, ProcessState::Stage::Services);
        ProcessState::OnReset([] { Order().push_back("new value"); });
        return true;
    }();
    (void)registered;
}

TEST(ProcessStateTest, ServicesGoFirstThenValuesNewestFirst) {
    RegisterProbes();
    Order().clear();
    ProcessState::ResetAll();
    EXPECT_EQ(Order(), (std::vector<std::string>{"service", "new value", "old value"}));
}

TEST(ProcessStateTest, TheEnginesOwnSettingsComeBack) {
    const std::string assets = Application::AssetPath();
    // Drawn from seed 7 so that the last check can tell a seeded sequence from the fresh one.
    const std::uint32_t first = [] {
        Random::Seed(7);
        return Random::NextUInt();
    }();
    ProcessState::ResetAll();
    const std::uint32_t fresh = Random::NextUInt();

    Application::SetAssetPath("elsewhere");
    Application::SetNetworkNow(Network::None);
    LayerMask::SetLayerName(8, "Road");
    Random::Seed(7);
    ProcessState::ResetAll();
    EXPECT_EQ(Application::AssetPath(), assets);
    EXPECT_EQ(Application::NetworkNow(), Network::Local);
    EXPECT_EQ(LayerMask::IndexOf("Road"), -1);
    EXPECT_EQ(Random::NextUInt(), fresh);  // the unseeded sequence again, not the seeded one
    EXPECT_NE(fresh, first);
}

// One phase a service: the frame order never rests on which service was used first.
class UiLike final : public EngineSystem {
public:
    std::vector<std::string>* out = nullptr;
    FramePhase Phase() const override { return FramePhase::Ui; }
    void Frame(float) override { out->push_back("ui"); }
};
class RoutinesLike final : public EngineSystem {
public:
    std::vector<std::string>* out = nullptr;
    FramePhase Phase() const override { return FramePhase::Routines; }
    void Frame(float) override { out->push_back("routines"); }
};
class OtherUi final : public EngineSystem {
public:
    FramePhase Phase() const override { return FramePhase::Ui; }
};

TEST(FramePhaseTest, ServicesRunInPhaseOrderNotInOrderOfFirstUse) {
    std::vector<std::string> frames;
    {
        Engine engine;
        // The Ui system is added first on purpose: order of creation would give "ui", "routines".
        engine.GetOrAddSystem<UiLike>().out = &frames;
        engine.GetOrAddSystem<RoutinesLike>().out = &frames;
        engine.RunFrames(1);
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"routines", "ui"}));
}

#ifndef NDEBUG
TEST(FramePhaseTest, TwoServicesMayNotShareAPhase) {
    // The statement runs in a child process, so the abort doesn't end the test binary; the text
    // must turn up in what that child writes to stderr.
    EXPECT_DEATH(
        {
            Engine engine;
            engine.GetOrAddSystem<UiLike>();
            engine.GetOrAddSystem<OtherUi>();
        },
        "share a frame phase");
}
#endif

}  // namespace

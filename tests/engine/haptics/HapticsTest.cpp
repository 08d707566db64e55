/*
 * Checks that haptic patterns can be played by number or by type, that numbers without a pattern
 * play nothing, and that the backend can be exchanged. The default backend records what it is
 * asked to play, and the tests read that record back.
 */
#include <gtest/gtest.h>

#include "engine/haptics/Haptics.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class HapticsTest : public testing_support::EngineFixture {};

TEST_F(HapticsTest, PlaysPatternsByNumberAndRecordsThem) {
    Haptics::Play(4);
    Haptics::Play(HapticTypes::MediumImpact);
    Haptics::Play(6);
    Haptics::Play(0);
    // Stops the test here if there is no recorder, since the next checks dereference it.
    ASSERT_TRUE(Haptics::Recorder());
    const std::vector<HapticTypes> expected = {HapticTypes::LightImpact, HapticTypes::MediumImpact,
                                               HapticTypes::HeavyImpact, HapticTypes::Selection};
    EXPECT_EQ(Haptics::Recorder()->Played(), expected);
    EXPECT_STREQ(HapticTypeName(HapticTypes::HeavyImpact), "HeavyImpact");
}

TEST_F(HapticsTest, NoneAndUnknownNumbersPlayNothing) {
    for (int type : {9, -1, 10, 1000}) Haptics::Play(type);
    EXPECT_TRUE(Haptics::Recorder()->Played().empty());
    // Four numbers but three log lines: None is silent, and each unknown number is logged once.
    EXPECT_EQ(log.Count("Haptics: no pattern"), 3);
}

TEST_F(HapticsTest, ABackendCanBeSwappedAndTheRecorderComesBack) {
    struct Counting final : HapticsBackend {
        // Points at a count outside the backend, because SetBackend takes ownership of the object.
        int* count;
        explicit Counting(int* c) : count(c) {}
        void Play(HapticTypes) override { ++*count; }
    };
    int count = 0;
    Haptics::SetBackend(std::make_unique<Counting>(&count));
    Haptics::Play(HapticTypes::Success);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Haptics::Recorder(), nullptr);
    // Null brings the recorder back, and it also takes out the backend that points at this test's
    // local count.
    Haptics::SetBackend(nullptr);
    EXPECT_NE(Haptics::Recorder(), nullptr);
}

}  // namespace

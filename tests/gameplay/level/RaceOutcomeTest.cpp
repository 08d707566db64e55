#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "gameplay/cars/CarPlayer.h"
#include "tests/gameplay/level/LevelRaceFixture.h"

#ifndef RACE_OUTCOME_FILE
#error "RACE_OUTCOME_FILE names the recorded outcomes"
#endif

namespace {

// Two default levels raced headless to their end, every car's end state written down and compared
// with the recorded outcome: a change that was meant to leave the race alone shows here as a diff.
// GAME_RECORD_OUTCOME=1 writes the record anew instead.
class RaceOutcomeTest : public testing_support::LevelRaceFixture {
protected:
    // Races one level to its end (or two minutes) and describes how every car finished.
    std::string Race(int id) {
        LevelRuntime* level = Load(id);
        // The host lives to the finish, so the whole race is laid and every car takes part in it.
        if (level->host) level->host->AddMaxHP(1000000);
        Start(level);
        int frames = 0;
        while (!level->isEnd && frames < 60 * 120) {
            Frames(1);
            ++frames;
        }
        Seconds(2);  // the coast past the finish belongs to the outcome too
        std::ostringstream out;
        out << "level " << id << " ended " << level->isEnd << " after " << frames << " frames, progress "
            << Num(level->gameProgress) << ", host rank " << level->statistics->hostRank << ", kills "
            << level->statistics->killAICount << ", play time " << Num(level->statistics->passUseTime)
            << "\n";
        for (const auto& car : level->cars) {
            if (!car) {
                out << "  (gone)\n";
                continue;
            }
            const engine::Vector3 p = car->GetTransform()->GetPosition();
            const engine::Vector3 v = car->GetTransform()->GetEulerAngles();
            out << "  " << car->GetSceneObject()->GetName() << (car->isHost ? " host" : "") << " at "
                << Num(p.x) << " " << Num(p.y) << " " << Num(p.z) << " turned " << Num(v.x) << " " << Num(v.y)
                << " " << Num(v.z) << " hp " << Num(car->hp()) << " energy " << Num(car->energy())
                << (car->isRobot ? " robot" : " car") << (car->IsDead() ? " dead" : "")
                << (car->joinRank ? " ranked" : "") << "\n";
        }
        engine::Object::DestroyAtOnce(level->GetSceneObject());
        Frames(1);
        return out.str();
    }

    static std::string Num(float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
        return std::string(text) == "-0.000" ? "0.000" : text;
    }
};

TEST_F(RaceOutcomeTest, TwoDefaultLevelsEndAsRecorded) {
    const std::string outcome = Race(1001) + Race(1009);
    const char* record = std::getenv("GAME_RECORD_OUTCOME");
    if (record && std::string(record) == "1") {
        std::ofstream(RACE_OUTCOME_FILE) << outcome;
        GTEST_SKIP() << "recorded " << RACE_OUTCOME_FILE;
    }
    std::ifstream in(RACE_OUTCOME_FILE);
    ASSERT_TRUE(in) << "no record at " << RACE_OUTCOME_FILE;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(outcome, expected.str());
}

}  // namespace

/*
 * Checks how ids are built and counted, including from several threads at once; the exact numbers
 * hold only while no earlier code in the same process has taken a routine id.
 */
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/timing/IdAssginer.h"
#include "foundation/timing/RoutineManager.h"
#include "tests/support/EngineFixture.h"

namespace {

engine::Routine Nothing() {
    co_return;
}

class FirstRoutineIdTest : public testing_support::EngineFixture {};

TEST_F(FirstRoutineIdTest, FirstRoutineIdsOfARunAndIdsFromManyThreads) {
    RoutineManager* runner = RoutineManager::Singleton();
    // This is 2^56 + 100: the kind, 1, sits above bit 56 and the count starts at 100.
    EXPECT_EQ(runner->AddRoutine(Nothing()), 72057594037928036);
    EXPECT_EQ(runner->AddRoutine(Nothing()), 72057594037928037);

    // Another kind counts on its own, from 100, and ids stay unique across threads.
    std::vector<std::vector<std::int64_t>> got(4);
    std::vector<std::thread> threads;
    for (auto& list : got)
        threads.emplace_back([&list] {
            // Each thread fills its own list, so the id counter is the only thing they share.
            for (int i = 0; i < 1000; ++i) list.push_back(IdAssginer::getId(IdAssginer::IdType::ActorId));
        });
    for (auto& t : threads) t.join();
    std::set<std::int64_t> all;
    for (const auto& list : got) all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), 4000u);
    EXPECT_EQ(*all.begin(), (std::int64_t{2} << 56) | 100);
    // Four threads taking 1000 ids from 100 on end at 4099, so no number was skipped.
    EXPECT_EQ(*all.rbegin(), (std::int64_t{2} << 56) | 4099);
    // The 4000 actor ids left the routine count alone: it goes on at 102.
    EXPECT_EQ(IdAssginer::getId(IdAssginer::IdType::RoutineId), 72057594037928038);
}

}  // namespace

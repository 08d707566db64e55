/*
 * Takes the next number of the asked kind under one lock and packs both into one id, which keeps
 * the kinds' ids apart.
 */
#include "foundation/timing/IdAssginer.h"
#include "engine/core/ProcessState.h"

std::map<IdAssginer::IdType, std::int64_t> IdAssginer::mIds;
std::mutex IdAssginer::mLock;

const bool IdAssginer::resetRegistered = engine::ProcessState::OnReset([] {
    std::lock_guard<std::mutex> guard(mLock);
    mIds.clear();
});

std::int64_t IdAssginer::getId(IdType type) {
    std::lock_guard<std::mutex> guard(mLock);
    auto it = mIds.try_emplace(type, Default_ID_Begin).first;
    const std::int64_t counter = it->second++;
    // The first RoutineId is 1 << 56 | 100, that is 72057594037928036.
    const auto kind = static_cast<std::uint64_t>(static_cast<std::uint32_t>(type)) << 56;
    return static_cast<std::int64_t>(kind | (static_cast<std::uint64_t>(counter) & 0x00FFFFFFFFFFFFFFull));
}

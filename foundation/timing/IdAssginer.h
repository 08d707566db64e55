#pragma once

#include <cstdint>
#include <map>
#include <mutex>

// Hands out 64-bit ids: the kind in the top 8 bits, a per-kind counter in the low 56 bits.
class IdAssginer {
public:
    enum class IdType : std::int32_t {
        RoutineId = 1,
        ActorId = 2,
        AsyncHttpId = 3,
        PropsId = 4,
        Audio = 5,
        WebId = 6,
        CoolDown = 7,
    };

    static constexpr std::int64_t Default_ID_Begin = 100;

    // Safe from any thread; counters are never reset during a run.
    static std::int64_t getId(IdType type);

private:
    static std::map<IdType, std::int64_t> mIds;
    static std::mutex mLock;
    static const bool resetRegistered;
};

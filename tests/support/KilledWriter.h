#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

// What a writer process killed in mid-stream got done.
struct KilledWriterResult {
    std::int32_t lastReturned = -1;  // the last step whose call returned before the kill
    std::string failure;             // empty when the child ran, reported in order and died by SIGKILL
};

// Forks a child that runs `setup` once and then `step(0)`, `step(1)`, ... (a false return ends it
// with a failure), reporting every step that returned; the parent kills it with SIGKILL once step
// `killAfter` was reported and collects what got through before it died.
KilledWriterResult RunWriterUntilKilled(const std::function<void()>& setup,
                                        const std::function<bool(std::int32_t)>& step,
                                        std::int32_t killAfter);

}  // namespace testing_support

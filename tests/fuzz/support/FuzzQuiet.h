#pragma once

#include "engine/core/Log.h"

// Fuzz inputs are broken on purpose; their log lines would drown the fuzzer's own output.
inline void SilenceLogForFuzzing() {
    static const bool once = [] {
        engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
        return true;
    }();
    (void)once;
}

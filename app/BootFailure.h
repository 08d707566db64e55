#pragma once

// Exit statuses of the game executable besides 0 and 128 + a stop signal.
inline constexpr int ExitCannotRun = 1;  // the run could not do its job; one sentence on stderr says why
inline constexpr int ExitUsage = 2;      // the command line was refused

#pragma once

namespace engine {

// State that lives in statics and so outlives an engine: the game's services, settings, caches of
// what a run has read, hooks filled at boot. Each holder registers how to put its state back as a
// fresh process has it, and one call does all of that, so one process can boot the game many times
// (whole-game tests do) without a run inheriting the last one's state.
class ProcessState {
public:
    // Services go before plain values: a service's destructor may still read a setting.
    enum class Stage { Services, Values };
    using Reset = void (*)();

    // Registers a reset; answers true so that a holder can register from a static initialiser.
    static bool OnReset(Reset reset, Stage stage = Stage::Values);
    // Runs every registered reset, services first, each stage newest registration first. Call it
    // while no engine runs.
    static void ResetAll();
};

}  // namespace engine

#include "engine/core/ProcessState.h"

#include <cassert>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct Registered {
    ProcessState::Reset reset;
    ProcessState::Stage stage;
};

std::vector<Registered>& Resets() {
    // Made on first use and kept: holders register from static initialisers of any order.
    static auto* resets = new std::vector<Registered>();
    return *resets;
}

}  // namespace

bool ProcessState::OnReset(Reset reset, Stage stage) {
    if (reset) Resets().push_back({reset, stage});
    return true;
}

void ProcessState::ResetAll() {
    assert(!Engine::Exists() && "process state is reset between engines");
    for (Stage stage : {Stage::Services, Stage::Values}) {
        // A copy: a reset may make a holder register for the first time.
        const std::vector<Registered> resets = Resets();
        for (auto it = resets.rbegin(); it != resets.rend(); ++it)
            if (it->stage == stage) it->reset();
    }
}

}  // namespace engine

#include "foundation/events/SingletonBase.h"

#include <vector>

#include "engine/core/ProcessState.h"

namespace singleton_detail {
namespace {
std::vector<void (*)()>& Made() {
    static std::vector<void (*)()>* made = new std::vector<void (*)()>();  // kept for the process
    return *made;
}
}  // namespace

[[maybe_unused]] const bool resetRegistered =
    engine::ProcessState::OnReset(&DropAllSingletons, engine::ProcessState::Stage::Services);

void NoteMade(void (*drop)()) {
    Made().push_back(drop);
}
}  // namespace singleton_detail

void DropAllSingletons() {
    auto& made = singleton_detail::Made();
    // A destructor may make a service that did not exist yet; it goes too.
    while (!made.empty()) {
        void (*drop)() = made.back();
        made.pop_back();
        drop();
    }
}

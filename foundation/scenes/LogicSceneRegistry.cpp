#include "foundation/scenes/LogicSceneRegistry.h"

#include <map>

#include "engine/core/ProcessState.h"

namespace {

std::map<std::string, LogicSceneRegistry::Factory>& Factories() {
    static std::map<std::string, LogicSceneRegistry::Factory> factories;
    return factories;
}

// The game registers its scenes at each boot, a test its stand-ins; none outlives the run.
[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] { Factories().clear(); });

}  // namespace

void LogicSceneRegistry::Register(const std::string& className, Factory factory) {
    Factories()[className] = std::move(factory);
}

bool LogicSceneRegistry::Has(const std::string& className) {
    return Factories().contains(className);
}

std::unique_ptr<LogicSceneBase> LogicSceneRegistry::Create(const std::string& className) {
    const auto it = Factories().find(className);
    return it == Factories().end() ? nullptr : it->second();
}

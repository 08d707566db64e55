#include "foundation/scenes/LogicSceneRegistry.h"

#include <map>

namespace {

std::map<std::string, LogicSceneRegistry::Factory>& Factories() {
    static std::map<std::string, LogicSceneRegistry::Factory> factories;
    return factories;
}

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

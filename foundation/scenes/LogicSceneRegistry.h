#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/scenes/LogicSceneBase.h"

// The logic scene classes by class name; game code registers its scenes here at start-up.
class LogicSceneRegistry {
public:
    using Factory = std::function<std::unique_ptr<LogicSceneBase>()>;

    // Registers (or replaces) the factory of a class name.
    static void Register(const std::string& className, Factory factory);
    template <class T>
    static void Register(const std::string& className) {
        Register(className, [] { return std::make_unique<T>(); });
    }
    static bool Has(const std::string& className);
    // A new scene of that class; none for an unknown name.
    static std::unique_ptr<LogicSceneBase> Create(const std::string& className);
};

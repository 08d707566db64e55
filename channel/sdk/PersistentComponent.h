#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

// A new object of that name, kept across scene loads, carrying a new T; none (with an error line)
// while no engine runs.
template <class T>
T* CreatePersistentComponent(const char* objectName) {
    if (!engine::Engine::Exists()) {
        engine::Log::Error(std::string("[") + objectName + "] 没有运行中的引擎");
        return nullptr;
    }
    engine::SceneObject* holder = engine::SceneObject::Create(objectName);
    engine::Engine::Instance().KeepAcrossLoads(holder);
    return holder->AddComponent<T>();
}

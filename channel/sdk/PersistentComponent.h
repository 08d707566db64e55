#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

// A new object of that name, kept across scene loads, carrying a new T; none (with an error line)
// while no engine runs.
template <class T>
T* CreatePersistentComponent(const char* objectName) {
    if (!engine::Engine::Exists()) {
        engine::Log::Error(std::string("[") + objectName + "] 没有运行中的引擎");
        return nullptr;
    }
    engine::GameObject* holder = engine::GameObject::Create(objectName);
    engine::Engine::Instance().DontDestroyOnLoad(holder);
    return holder->AddComponent<T>();
}

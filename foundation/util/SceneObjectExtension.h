#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"

// Component and layer helpers on scene objects; each takes the object first.
class SceneObjectExtension {
public:
    // True when the engine object is absent or already destroyed.
    static bool IsNull(const engine::Object* object) { return !engine::Object::IsAlive(object); }
    template <class T>
    static bool IsNull(const engine::Handle<T>& handle) {
        return !handle;
    }

    template <class T>
    static T* GetOrAddComponent(engine::SceneObject* go) {
        if (T* existing = go->GetComponent<T>()) return existing;
        return go->AddComponent<T>();
    }

    // The second form names the type as a value: a type name of the component registry.
    static engine::Component* GetOrAddComponent(engine::SceneObject* go, const std::string& typeName);

    // Every renderer on the object and its descendants, inactive ones too, gets its own material's
    // colour set to `color`.
    static void SetChildColor(engine::SceneObject* go, const engine::Color& color);

    // The component, or none with the error "<object>can not find component : <type>".
    template <class T>
    static T* GetComponent(engine::SceneObject* go) {
        T* c = go->GetComponent<T>();
        if (!c) engine::Log::Error(go->GetName() + "can not find component : " + engine::TypeNameOf<T>());
        return c;
    }

    // By type name, as engine::Component::TypeName() spells it.
    static engine::Component* GetComponentByName(engine::SceneObject* go, const std::string& typeName);
    // The first direct child (in child order) carrying a component of that type name; neither the object
    // itself nor deeper descendants are searched.
    static engine::Component* GetComponentInChildByName(engine::SceneObject* go, const std::string& typeName);

    // Interface types are abstract classes here. The first component implementing T, in component order.
    template <class T>
    static T* GetInterface(engine::SceneObject* go) {
        if constexpr (!std::is_abstract_v<T>) {
            NotAnInterface(engine::TypeNameOf<T>());
            return nullptr;
        } else {
            for (const auto& c : go->Components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
            return nullptr;
        }
    }
    template <class T>
    static std::vector<T*> GetInterfaces(engine::SceneObject* go) {
        std::vector<T*> out;
        if constexpr (!std::is_abstract_v<T>) {
            NotAnInterface(engine::TypeNameOf<T>());
        } else {
            for (const auto& c : go->Components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        }
        return out;
    }

    // The direct children, in child order.
    static std::vector<engine::SceneObject*> GetChilds(engine::SceneObject* go);

    // Destroys (at the end of the frame) the object's component of type T, when it has one.
    template <class T>
    static void RemoveComponent(engine::SceneObject* go) {
        if (T* c = go->GetComponent<T>()) engine::Object::Destroy(c);
    }

    // The layer of that name on the object, or with isCycle on it and every descendant (inactive ones
    // too). An unknown name logs an error and changes nothing.
    static void SetLayer(engine::SceneObject* go, const std::string& layerName, bool isCycle);

private:
    static void NotAnInterface(const std::string& typeName);
};

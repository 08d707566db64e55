#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared liveness record: a handle keeps it, the object clears it when it dies.
struct ObjectLife {
    Object* object = nullptr;
    bool alive = true;
};

// Base of every engine object (scene objects and components): a name, an id, and weak handles.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return name; }
    virtual void SetName(std::string value) { name = std::move(value); }
    std::uint64_t GetInstanceId() const { return instanceId; }

    // True once Destroy was called, even while the object waits for the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested; }
    const std::shared_ptr<ObjectLife>& Life() const { return life; }

    // Destroys at the end of the current frame (or after `delay` seconds of scaled time).
    static void Destroy(Object* object, float delay = 0.0f);
    // Destroys now; handles read as none on return.
    static void DestroyAtOnce(Object* object);
    // False for none and for destroyed objects.
    static bool IsAlive(const Object* object) { return object != nullptr && object->life->alive; }

protected:
    // Runs the object's own teardown (callbacks, detaching) and frees it.
    virtual void DestroyNow() = 0;
    void MarkDead() { life->alive = false; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class Component;
    std::string name;
    std::uint64_t instanceId;
    std::shared_ptr<ObjectLife> life;
    bool destroyRequested = false;
};

// A weak reference to an engine object: reads as none once the object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {  // NOLINT: implicit on purpose, handles stand in for pointers
        if (object) {
            life = object->Life();
            ptr = object;
        }
    }
    template <class U>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const { return life && life->alive ? ptr : nullptr; }
    // Reaching through a handle to a destroyed object is a fault of the caller: debug builds stop
    // here rather than hand out none.
    T* operator->() const {
        T* object = Get();
        assert(object && "handle to a destroyed object dereferenced");
        return object;
    }
    T& operator*() const {
        T* object = Get();
        assert(object && "handle to a destroyed object dereferenced");
        return *object;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        life.reset();
        ptr = nullptr;
    }

private:
    std::shared_ptr<ObjectLife> life;
    T* ptr = nullptr;
};

}  // namespace engine

#pragma once

#include <new>
#include <utility>

namespace singleton_detail {
// Notes a service just made; DropAllSingletons destroys the noted ones newest first.
void NoteMade(void (*drop)());
}  // namespace singleton_detail

// Base of the plain-object services that exist once per process (window manager, event bus, scene
// manager, input...). An object a caller constructs itself is independent of the instance.
template <class T>
class SingletonBase {
public:
    SingletonBase(const SingletonBase&) = delete;
    SingletonBase& operator=(const SingletonBase&) = delete;

    // The one instance, created with T's parameterless constructor on first access. It is never
    // destroyed at exit, so no service's destructor can run after a static it uses is gone.
    static T& Singleton() {
        if (!instance) {
            alignas(T) static unsigned char storage[sizeof(T)];
            instance = ::new (static_cast<void*>(storage)) T();
            singleton_detail::NoteMade(&Drop);
        }
        return *instance;
    }

protected:
    SingletonBase() = default;
    ~SingletonBase() = default;

private:
    static void Drop() {
        if (T* gone = std::exchange(instance, nullptr)) gone->~T();
    }

    static inline T* instance = nullptr;
};

// Destroys every service made so far, newest first; the next access makes a fresh one. Whole-game
// tests boot the game more than once in one process, and no run may inherit the last one's state.
void DropAllSingletons();

#pragma once

// Base of the plain-object services that exist once per process (window manager, event bus, scene
// manager, input...). An object a caller constructs itself is independent of the instance.
template <class T>
class SingletonBase {
public:
    SingletonBase(const SingletonBase&) = delete;
    SingletonBase& operator=(const SingletonBase&) = delete;

    // The one instance, created with T's parameterless constructor on first access and kept until the
    // process ends.
    static T& Singleton() {
        static T mSingleton;
        return mSingleton;
    }

protected:
    SingletonBase() = default;
    ~SingletonBase() = default;
};

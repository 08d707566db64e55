#pragma once

#include <functional>
#include <memory>
#include <string>

#include "channel/sdk/SdkObject.h"

// The channel-layer classes by full class name ("Tolvo.TolvoTestSdk"), so that the build's binding
// row can name the class that serves it. The classes of this build are registered on first use;
// registering a name again replaces the entry.
class SdkClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<SdkObject>()>;

    static void Register(const std::string& fullName, Factory factory);
    static void Unregister(const std::string& fullName);
    static bool IsRegistered(const std::string& fullName);
    // A new object of that class, or none for an unknown name.
    static std::unique_ptr<SdkObject> Create(const std::string& fullName);
    // Back to the classes of this build only.
    static void RestoreBuiltIns();
};

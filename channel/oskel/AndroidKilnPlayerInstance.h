/*
 * Two bridges that pass a method name and text arguments to the host activity. Each takes its
 * activity once, in its constructor, and keeps it alive by shared ownership.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channel/oskel/OskelAggregator.h"

// The bridge to the current host activity.
class AndroidKilnPlayerInstance {
public:
    AndroidKilnPlayerInstance();
    bool HasActivity() const { return activity != nullptr; }
    void Call(const std::string& methodName, const std::vector<std::string>& args) const;
    void CallStatic(const std::string& methodName, const std::vector<std::string>& args) const;

private:
    void Forward(bool isStatic, const std::string& methodName, const std::vector<std::string>& args) const;

    // Null when nothing was installed at construction; HasActivity tells, and calls are then
    // logged and dropped.
    std::shared_ptr<IHostActivity> activity;
};

// A second activity bridge that only calls through when enabled.
class AndroidSdk {
public:
    explicit AndroidSdk(bool enable);
    void Call(const std::string& methodName, const std::vector<std::string>& args) const;
    void CallStatic(const std::string& methodName, const std::vector<std::string>& args) const;
    static void DebugLog(const std::string& text);

private:
    bool enabled;
    // Looked up just when enabled is true, otherwise null.
    std::shared_ptr<IHostActivity> activity;
};

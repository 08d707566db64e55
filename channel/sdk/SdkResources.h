#pragma once

#include <optional>
#include <string>

#include "engine/text/JsonText.h"

// The channel layer's data resources, by resource path: JSON files in the built asset folder
// (path + ".json").
class SdkResources {
public:
    enum class Status { Ok, Missing, Broken };

    // The resource's JSON; none with `status` Missing or Broken (the reason in `error`).
    static std::optional<engine::Json> Load(const std::string& resourcePath, Status* status = nullptr,
                                            std::string* error = nullptr);
    static std::string FilePath(const std::string& resourcePath);
};

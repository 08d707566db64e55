/*
 * Finds, reads and parses the JSON data files of the asset folder, and tells an absent file from
 * an unusable one.
 */
#include "channel/sdk/SdkResources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"

std::string SdkResources::FilePath(const std::string& resourcePath) {
    return (std::filesystem::path(engine::Application::AssetPath()) / (resourcePath + ".json")).string();
}

std::optional<engine::Json> SdkResources::Load(const std::string& resourcePath, Status* status,
                                               std::string* error) {
    // One exit for all failures: `status` and `error` may each be null and are then skipped.
    auto report = [&](Status s, std::string why) -> std::optional<engine::Json> {
        if (status) *status = s;
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::ifstream in(FilePath(resourcePath), std::ios::binary);
    if (!in) return report(Status::Missing, "no file " + FilePath(resourcePath));
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    auto json = engine::JsonText::Parse(text.str(), &why);
    // Text that parses but holds a list or a bare number is Broken too, with its own reason.
    if (!json || !json->is_object()) return report(Status::Broken, json ? "not a JSON object" : why);
    if (status) *status = Status::Ok;
    return json;
}

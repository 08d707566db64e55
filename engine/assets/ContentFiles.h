#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Reading files of the asset folder by a relative path of plain names ("sounds/click.wav"). A
// path that could leave the folder (absolute, "..", backslashes) is refused. Every failure logs a
// line that starts with `where` and yields none.
namespace ContentFiles {

// <AssetPath>/<relativePath>, or none (logged) for a path that could leave the folder.
std::optional<std::filesystem::path> Resolve(const std::string& relativePath, const std::string& where);
std::optional<std::string> ReadText(const std::filesystem::path& file, const std::string& where);
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& file,
                                                   const std::string& where);
// JSON text with comments allowed; `requireObject` refuses anything but an object.
std::optional<nlohmann::json> ParseJson(const std::string& text, const std::string& where,
                                        bool requireObject = true);
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, const std::string& where,
                                       bool requireObject = true);

}  // namespace ContentFiles

}  // namespace engine

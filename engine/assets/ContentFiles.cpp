/*
 * Reads files of the asset folder in small steps that build on each other. Resolve turns a
 * relative path into a full one, ReadBytes fetches the raw content, ReadText wraps it in a string,
 * and ReadJson passes that string to ParseJson. Each step hands on an empty optional when the one
 * before it failed, and the step that failed has already logged the reason.
 */
#include "engine/assets/ContentFiles.h"

#include <fstream>
#include <iterator>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/text/JsonText.h"

namespace engine::ContentFiles {

std::optional<std::filesystem::path> Resolve(const std::string& relativePath, const std::string& where) {
    if (!SceneFile::IsSafeContentPath(relativePath)) {
        Log::Error(where + ": refusing the path '" + relativePath +
                   "' (it must stay inside the asset folder)");
        return std::nullopt;
    }
    // Only the form of the path has been checked here; whether the file exists shows when it is
    // opened.
    return std::filesystem::path(Application::AssetPath()) / relativePath;
}

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& file,
                                                   const std::string& where) {
    // Binary mode keeps the bytes exactly as stored; text mode would translate line ends on
    // Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(where + ": cannot open " + file.string());
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty vector, which is a success and not none.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error(where + ": cannot read " + file.string());
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ReadText(const std::filesystem::path& file, const std::string& where) {
    auto bytes = ReadBytes(file, where);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<nlohmann::json> ParseJson(const std::string& text, const std::string& where,
                                        bool requireObject) {
    std::string why;
    auto parsed = JsonText::ParseAs<nlohmann::json>(text, &why, /*ignoreComments=*/true);
    if (!parsed) {
        Log::Error(where + " is broken: it is not JSON (" + why + ")");
        return std::nullopt;
    }
    nlohmann::json& doc = *parsed;
    // With `requireObject` off, arrays and plain values pass too, so such a caller must check the
    // type itself.
    if (requireObject && !doc.is_object()) {
        Log::Error(where + " is broken: it must hold one JSON object");
        return std::nullopt;
    }
    return doc;
}

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, const std::string& where,
                                       bool requireObject) {
    auto text = ReadText(file, where);
    if (!text) return std::nullopt;
    return ParseJson(*text, where, requireObject);
}

}  // namespace engine::ContentFiles

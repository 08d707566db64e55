/*
 * Turns one named file into an Asset of the requested kind. Load deals with templates first, since
 * they come from the template store, and resolves the other kinds to a path in the asset folder
 * before switching on the kind. Pictures and materials are read as JSON, and ParseTexture builds
 * the picture from the parsed document. An empty Asset stands for failure throughout, so callers
 * test the result instead of catching errors.
 */
#include "engine/assets/AssetLoader.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetTable.h"
#include "engine/assets/ContentFiles.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/JsonValue.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Templates.h"

namespace engine::AssetLoader {
namespace {
// A bigger picture is taken for a broken file rather than allocated.
constexpr long long kMaxPixels = 4096LL * 4096LL;
}  // namespace

std::shared_ptr<Texture2D> ParseTexture(const nlohmann::json& doc, const std::string& name,
                                        const std::string& where) {
    int width = 0, height = 0;
    // The order matters: operator[] on a const json needs the key to exist, and the sizes must be
    // read before they are compared. The product is taken in long long because 65536 x 65536 would
    // overflow an int. The limit is on the area, so 8192 x 2048 passes.
    if (!doc.is_object() || !doc.contains("width") || !doc.contains("height") ||
        !JsonValue::ToInt(doc["width"], width) || !JsonValue::ToInt(doc["height"], height) || width < 1 ||
        height < 1 || static_cast<long long>(width) * height > kMaxPixels) {
        Log::Error(where +
                   ": a picture needs a whole 'width' and 'height' of at least 1 (and at most 4096 x 4096)");
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->SetName(name);
    if (doc.contains("wrapMode")) {
        const auto& mode = doc["wrapMode"];
        // A value that is not a string equals neither name and so ends in the warning, which does
        // not fail the picture.
        if (mode == "Clamp")
            texture->SetWrapMode(TextureWrapMode::Clamp);
        else if (mode != "Repeat")
            Log::Warning(where + ": unknown 'wrapMode'; keeping Repeat");
    }
    // "fill" wins over "pixels": when it is present the list is not looked at, not even to check
    // its length.
    if (doc.contains("fill")) {
        Color c;
        if (!JsonValue::ToColor(doc["fill"], c)) {
            Log::Error(where + ": 'fill' must be a colour");
            return nullptr;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) texture->SetPixel(x, y, c);
        return texture;
    }
    const auto it = doc.find("pixels");
    if (it == doc.end() || !it->is_array() ||
        it->size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        Log::Error(where + ": 'pixels' must list width x height colours");
        return nullptr;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        Color c;
        if (!JsonValue::ToColor((*it)[i], c)) {
            Log::Error(where + ": pixel " + std::to_string(i) + " is not a colour");
            return nullptr;
        }
        // The list runs row by row, so with width 4 entry 6 lands at x = 6 % 4 = 2, y = 6 / 4 = 1.
        texture->SetPixel(static_cast<int>(i % width), static_cast<int>(i / width), c);
    }
    return texture;
}

Asset Load(AssetKind kind, const std::string& file, const std::string& name, const std::string& where) {
    // Templates must leave before Resolve, which would look for them in the asset folder. `name`
    // plays no part for them.
    if (kind == AssetKind::Template) {
        if (!SceneFile::IsSafeContentPath(file)) {
            Log::Error(where + ": '" + file + "' is no template path");
            return {};
        }
        if (!Templates::Has(file)) {
            Log::Error(where + ": the template '" + file + "' is missing or broken");
            return {};
        }
        return std::make_shared<TemplateAsset>(file);
    }
    const auto path = ContentFiles::Resolve(file, where);
    if (!path) return {};
    switch (kind) {
        case AssetKind::Text: {
            auto text = ContentFiles::ReadText(*path, where);
            if (!text) return {};
            return std::make_shared<TextAsset>(name, std::move(*text));
        }
        case AssetKind::Clip: {
            auto clip = AudioClip::FromWavFile(*path, name);
            // A null clip is still returned after the log line; it converts to an Asset whose kind
            // is None.
            if (!clip) Log::Error(where + ": the clip file '" + file + "' could not be read");
            return clip;
        }
        case AssetKind::Texture: {
            auto doc = ContentFiles::ReadJson(*path, where);
            if (!doc) return {};
            return ParseTexture(*doc, name, where);
        }
        case AssetKind::Material: {
            auto doc = ContentFiles::ReadJson(*path, where);
            if (!doc) return {};
            auto material = Material::FromFields(FieldReader(*doc, where));
            // A name given in the material file wins; the caller's name only fills an empty one.
            if (material->GetName().empty()) material->SetName(name);
            return material;
        }
        case AssetKind::Table:
            return AssetTable::Load(file);
        default:
            break;
    }
    Log::Error(where + ": no such kind of asset");
    return {};
}

}  // namespace engine::AssetLoader

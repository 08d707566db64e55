#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"

namespace engine {

// Builds assets from files of the asset folder, one kind at a time. Every failure logs a line
// that starts with `where` and yields none.
namespace AssetLoader {

// `file` is relative to the asset folder, except for templates, where it is the template's path in
// the template store. The asset is named `name`.
Asset Load(AssetKind kind, const std::string& file, const std::string& name, const std::string& where);

// A picture file: {"width": w, "height": h, "wrapMode": "Repeat" | "Clamp", and either "pixels":
// w*h colours row by row from the bottom, or "fill": one colour}. Colours as in templates.
std::shared_ptr<Texture2D> ParseTexture(const nlohmann::json& doc, const std::string& name,
                                        const std::string& where);

}  // namespace AssetLoader

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

// The built-in resource store: files under <AssetPath>/resources by a path without its
// extension ("BuildSettings" finds resources/BuildSettings.json), and templates of the template
// store. Each is read once per engine. A missing or broken resource logs and yields none.
class Resources {
public:
    // Tried as given, then with .txt, .json and .bytes.
    static std::shared_ptr<TextAsset> LoadText(const std::string& path);
    // As given, then with .wav.
    static std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    // As given, then with .json.
    static std::shared_ptr<Texture2D> LoadTexture(const std::string& path);
    static std::shared_ptr<Material> LoadMaterial(const std::string& path);
    static std::shared_ptr<TemplateAsset> LoadTemplate(const std::string& path);
    static Asset Load(const std::string& path, AssetKind kind);
    // Forgets what was read, so later loads read the files again.
    static void ReleaseUnused();
};

}  // namespace engine

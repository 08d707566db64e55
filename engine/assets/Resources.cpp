/*
 * Finds resources by path and kind, reading a file only when the engine's cache has no entry for
 * the pair. Load checks the path, picks the first existing file among the kind's extensions, and
 * passes it to AssetLoader; templates skip the file search. Only successful loads are stored. The
 * cache is an engine system, so it empties when the engine shuts down.
 */
#include "engine/assets/Resources.h"

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"

namespace engine {
namespace {

// What the resource store has read in one engine.
class ResourceCache final : public EngineSystem {
public:
    // The kind is part of the key, so one path loaded as text and as a material gives two separate
    // entries.
    std::map<std::pair<AssetKind, std::string>, Asset> assets;
    FramePhase Phase() const override { return FramePhase::Resources; }
    void Shutdown() override { assets.clear(); }
};

// The order decides which file wins: with both Config.txt and Config.json present, "Config" as
// text reads Config.txt. The empty entry comes first so that a path with its extension matches as
// given.
std::vector<const char*> Extensions(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text:
            return {"", ".txt", ".json", ".bytes"};
        case AssetKind::Clip:
            return {"", ".wav"};
        default:
            return {"", ".json"};
    }
}

}  // namespace

Asset Resources::Load(const std::string& path, AssetKind kind) {
    auto& cache = Engine::Instance().GetOrAddSystem<ResourceCache>().assets;
    if (auto it = cache.find({kind, path}); it != cache.end()) return it->second;
    const std::string where = std::string("resource '") + path + "' (" + AssetKindName(kind) + ")";
    // Checked before the path is joined to the folder, since joining an absolute path would
    // replace the folder altogether.
    if (!SceneFile::IsSafeContentPath(path)) {
        Log::Error(where + ": the path must be a plain relative path");
        return {};
    }
    Asset asset;
    if (kind == AssetKind::Template) {
        asset = AssetLoader::Load(kind, path, path, where);
    } else if (kind == AssetKind::None || kind == AssetKind::Table) {
        Log::Error(where + ": the resource store holds no such kind");
        return {};
    } else {
        const auto folder = std::filesystem::path(Application::AssetPath()) / "resources";
        std::string found;
        for (const char* ext : Extensions(kind)) {
            // With the error code, a candidate that cannot be examined counts as absent instead of
            // throwing, and the next extension is tried.
            std::error_code ec;
            if (std::filesystem::is_regular_file(folder / (path + ext), ec)) {
                found = path + ext;
                break;
            }
        }
        if (found.empty()) {
            Log::Error(where + ": no such file under " + folder.string());
            return {};
        }
        // The asset is named after the last part of the requested path, without the extension
        // added above: "ui/Coin" gives "Coin" even when the file is Coin.json.
        const auto slash = path.rfind('/');
        asset = AssetLoader::Load(kind, "resources/" + found,
                                  slash == std::string::npos ? path : path.substr(slash + 1), where);
    }
    // Failures are not stored, so asking again searches and logs again, and finds a file added in
    // the meantime.
    if (asset) cache.emplace(std::make_pair(kind, path), asset);
    return asset;
}

// The typed loaders differ in the kind they pass, which must match the type they ask for.
std::shared_ptr<TextAsset> Resources::LoadText(const std::string& path) {
    return Load(path, AssetKind::Text).As<TextAsset>();
}
std::shared_ptr<AudioClip> Resources::LoadClip(const std::string& path) {
    return Load(path, AssetKind::Clip).As<AudioClip>();
}
std::shared_ptr<Texture2D> Resources::LoadTexture(const std::string& path) {
    return Load(path, AssetKind::Texture).As<Texture2D>();
}
std::shared_ptr<Material> Resources::LoadMaterial(const std::string& path) {
    return Load(path, AssetKind::Material).As<Material>();
}
std::shared_ptr<TemplateAsset> Resources::LoadTemplate(const std::string& path) {
    return Load(path, AssetKind::Template).As<TemplateAsset>();
}

void Resources::ReleaseUnused() {
    // The check keeps a late call from reaching for an engine that no longer exists.
    if (Engine::Exists()) Engine::Instance().GetOrAddSystem<ResourceCache>().assets.clear();
}

}  // namespace engine

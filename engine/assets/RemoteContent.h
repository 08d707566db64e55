#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/ContentOperation.h"
#include "engine/assets/RemoteCatalog.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// Where the remote content lives and how long its operations take.
struct RemoteContentSettings {
    std::string remoteFolder;  // the "server"; empty: <AssetPath>/remote
    std::string cacheFolder;   // downloaded bundles and the applied catalogue; empty:
                               // <SaveFolder>/remote-content
    int operationFrames = 1;   // frames until an operation completes
    int downloadFrames = 10;   // frames a download that fetches something takes
};

// Failures and delays to inject, for tests.
struct RemoteContentFaults {
    bool failInitialize = false;
    bool failCheckForUpdates = false;
    bool failUpdateCatalogs = false;
    bool failDownloadSize = false;
    bool failDownload = false;  // fails halfway through the download
    bool failLoad = false;
    int slowFrames = 0;  // every operation takes that many frames more
};

// A catalogue that an update applied, with the keys it holds.
struct AppliedCatalog {
    std::string id;
    std::vector<std::string> keys;
};

// A scene loaded by key.
struct LoadedScene {
    std::string sceneName;
    std::shared_ptr<SceneLoadOperation> load;
    // The scene while it stays loaded.
    Scene* GetScene() const { return load ? load->GetScene() : nullptr; }
};

// The remote-content catalogue of the running engine, over a local folder that stands for the
// server (<AssetPath>/remote by default). Keys name catalogue entries or labels; the bundles an
// entry depends on are downloaded into the cache folder. Every operation completes on a later
// frame, on the main thread, and answers through its handle. Operations started before the
// catalogue is initialised initialise it first, and fail when that fails.
class RemoteContent {
public:
    // Before the first operation; later changes apply to later operations.
    static void Configure(const RemoteContentSettings& settings);
    static RemoteContentFaults& Faults();
    static bool IsInitialized();

    // Reads the catalogue: the one an update applied earlier (in the cache folder), else the
    // remote one. Asking again answers the first operation.
    static ContentHandle<bool> InitializeAsync();
    // The ids of catalogues that differ from the one in use (the remote catalogue's "version").
    static ContentHandle<std::vector<std::string>> FindCatalogUpdates(bool autoRelease = false);
    // Applies the catalogues and keeps them in the cache folder.
    static ContentHandle<std::vector<AppliedCatalog>> ApplyCatalogUpdates(std::vector<std::string> catalogIds,
                                                                          bool autoRelease = false);
    // Bytes still to download for the keys (their bundles not yet in the cache). An unknown key
    // fails the query.
    static ContentHandle<std::int64_t> GetDownloadSizeAsync(std::vector<std::string> keys);
    // Downloads the bundles of the keys, spread over frames with a completed fraction.
    static ContentHandle<bool> DownloadDependenciesAsync(std::vector<std::string> keys, MergeMode mode,
                                                         bool autoRelease = false);
    // Loads the first asset a key names (fetching its bundles first when they are not cached).
    static ContentHandle<Asset> LoadAssetAsync(const std::string& key);
    // Loads the scene a key names through the scene manager; `priority` is kept for the record,
    // loads run in the order asked.
    static ContentHandle<LoadedScene> LoadSceneAsync(const std::string& key,
                                                     SceneLoad mode = SceneLoad::Replace, int priority = 100);
    // The asset of a key while a load of it is held (not released); none otherwise.
    static Asset GetLoadedAsset(const std::string& key);

    // Invalidates the handle; releasing none or a released handle logs a warning.
    template <class T>
    static void Release(const ContentHandle<T>& handle) {
        ReleaseOperation(handle.get());
    }
    // Removes every downloaded bundle and the applied catalogue.
    static void ClearCache();

private:
    static void ReleaseOperation(ContentOperationBase* operation);
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ContentOperation.h"
#include "engine/assets/RemoteCatalog.h"
#include "engine/core/Behaviour.h"
#include "foundation/assets/IAADownloaderListener.h"

// A list of handlers that may be added and removed while it runs; removal is by the id Add gave.
template <class... Args>
class AADownloaderEvent {
public:
    int Add(std::function<void(Args...)> handler) {
        handlers.emplace_back(++lastId, std::move(handler));
        return lastId;
    }
    void Remove(int id) {
        std::erase_if(handlers, [id](const auto& h) { return h.first == id; });
    }
    void Clear() { handlers.clear(); }
    bool Empty() const { return handlers.empty(); }
    void Invoke(Args... args) const {
        const auto now = handlers;  // handlers may change the list
        for (const auto& h : now)
            if (h.second) h.second(args...);
    }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> handlers;
    int lastId = 0;
};

// Makes sure the remote content behind some keys is on the device: initialise the catalogue, apply
// catalogue updates, ask the size still needed and download it, reporting through four events.
class AADownloader final : public engine::Behaviour {
public:
    static constexpr std::int64_t KB_SIZE = 1024;
    static constexpr std::int64_t MB_SIZE = 1048576;

    // A new object "AADownloader_<instance id>" carrying a downloader for the keys.
    static AADownloader* CreateInstance(std::vector<std::string> keys, engine::MergeMode mergeMode);

    // The listener's four operations join the events. A listener that is a scene component stops
    // hearing once it is destroyed.
    void SubscribeListener(IAADownloaderListener* listener);
    void StartDownload();
    void InitializeAsync();
    // "512 b", "1.5 kb", "2.0 mb".
    std::string DisplayDownloadSize() const;
    static std::string FormatSize(std::int64_t bytes);

    bool hotUpdate = false;
    std::vector<std::string> Keys;
    engine::MergeMode MergeMode = engine::MergeMode::Union;
    std::int64_t DownloadSize = 0;

    AADownloaderEvent<> OnStart;
    AADownloaderEvent<AADownloaderErrorType> OnError;
    AADownloaderEvent<> OnSuccess;
    AADownloaderEvent<float> OnDownloading;

    bool IsDownloading() const { return _isDownloading; }
    // (fraction - 0.8) / 0.2 within 0..1: the platform's early fraction is bookkeeping.
    static float ProgressOf(float fraction);

protected:
    void Update() override;
    void OnTornDown() override;

private:
    void CheckCatalogs();
    void QuerySize(std::vector<std::string> keys);
    void DownloadDependencies();
    void Fail(AADownloaderErrorType type);
    bool _isDownloading = false;
    engine::ContentHandle<bool> _currentDownloadHandle;
};

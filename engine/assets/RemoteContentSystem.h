#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ContentOperation.h"
#include "engine/assets/RemoteCatalog.h"
#include "engine/assets/RemoteContent.h"
#include "engine/core/Engine.h"

namespace engine {

// Runs the remote-content operations of one engine, a step a frame.
class RemoteContentSystem final : public EngineSystem {
public:
    static RemoteContentSystem& Get();

    FramePhase Phase() const override { return FramePhase::RemoteContent; }
    void Frame(float deltaTime) override;
    void Shutdown() override;

    RemoteContentSettings settings;
    RemoteContentFaults faults;
    std::optional<RemoteCatalog> catalog;  // the one in use, once initialised
    ContentHandle<bool> initialize;

    std::filesystem::path RemoteFolder() const;
    std::filesystem::path CacheFolder() const;
    std::filesystem::path CachedBundle(const std::string& bundle) const;
    std::filesystem::path RemoteBundle(const std::string& bundle) const;
    // The remote catalogue file, read now; none (logged) when missing or broken.
    std::optional<RemoteCatalog> ReadRemoteCatalog(const std::string& where) const;
    // Bytes of the bundle still to fetch (0 when cached); -1 (with `error`) when the remote file is missing.
    std::int64_t MissingBytes(const std::string& bundle, std::string& error) const;
    // Copies the bundles that are not cached yet; false with `error`.
    bool FetchNow(const std::vector<std::string>& bundles, std::string& error) const;

    // A new operation whose `step` runs once a frame from its ready frame on, until it answers
    // true (having finished the operation). `needsCatalog` waits for the catalogue first.
    template <class T>
    ContentHandle<T> Start(std::string name, bool needsCatalog, bool autoRelease,
                           std::function<bool(ContentOperation<T>&)> step) {
        auto op = std::make_shared<ContentOperation<T>>(std::move(name));
        ContentOperation<T>* raw = op.get();
        Queue(op, needsCatalog, autoRelease, [raw, step = std::move(step)] { return step(*raw); });
        return op;
    }
    template <class T>
    static void Succeed(ContentOperation<T>& op, T value) {
        op.result = std::move(value);
        op.status = LoadStatus::Succeeded;
        op.percent = 1;
    }
    static void Fail(ContentOperationBase& op, const std::string& error);
    static void SetProgress(ContentOperationBase& op, float percent, DownloadProgress download);

    void NoteLoaded(ContentOperationBase* op, const std::string& key, const Asset& asset);
    void Release(ContentOperationBase* op);
    Asset Loaded(const std::string& key) const;

private:
    struct Job {
        std::shared_ptr<ContentOperationBase> op;
        long readyFrame;
        bool needsCatalog;
        bool autoRelease;
        std::function<bool()> step;
    };
    void Queue(std::shared_ptr<ContentOperationBase> op, bool needsCatalog, bool autoRelease,
               std::function<bool()> step);
    void Complete(Job& job);

    std::vector<Job> jobs;
    struct Held {
        Asset asset;
        int count = 0;
    };
    std::map<std::string, Held> loaded;
    std::map<std::uint64_t, std::string> loadKeys;  // by operation id
};

}  // namespace engine

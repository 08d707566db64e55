/*
 * Drives remote-content operations as a list of jobs that advances once a frame. Queue gives each
 * job a ready frame, Frame calls its step until the step answers true, and Complete then runs the
 * callbacks and releases the handle if asked. Jobs that need the catalogue wait while it is
 * initialised and fail if that fails. Loaded assets are counted per key, so NoteLoaded and Release
 * must pair up through the operation id.
 */
#include "engine/assets/RemoteContentSystem.h"

#include <algorithm>
#include <fstream>

#include "engine/assets/ContentFiles.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

RemoteContentSystem& RemoteContentSystem::Get() {
    return Engine::Instance().GetOrAddSystem<RemoteContentSystem>();
}

std::filesystem::path RemoteContentSystem::RemoteFolder() const {
    return settings.remoteFolder.empty() ? std::filesystem::path(Application::AssetPath()) / "remote"
                                         : std::filesystem::path(settings.remoteFolder);
}

std::filesystem::path RemoteContentSystem::CacheFolder() const {
    return settings.cacheFolder.empty() ? std::filesystem::path(Application::SaveFolder()) / "remote-content"
                                        : std::filesystem::path(settings.cacheFolder);
}

// Needs the catalogue in place, as it is dereferenced unchecked; a bundle name the catalogue lacks
// makes at() throw. RemoteBundle has the same preconditions.
std::filesystem::path RemoteContentSystem::CachedBundle(const std::string& bundle) const {
    return CacheFolder() / "bundles" / catalog->bundleFiles.at(bundle);
}

std::filesystem::path RemoteContentSystem::RemoteBundle(const std::string& bundle) const {
    return RemoteFolder() / catalog->bundleFiles.at(bundle);
}

std::optional<RemoteCatalog> RemoteContentSystem::ReadRemoteCatalog(const std::string& where) const {
    const auto doc = ContentFiles::ReadJson(RemoteFolder() / "catalog.json", where);
    if (!doc) return std::nullopt;
    return RemoteCatalog::Parse(*doc, where);
}

// A cached file counts only when its size equals the remote one; contents are not compared. A
// partial copy of 300 out of 1000 bytes answers 1000, not 700, because FetchNow copies the whole
// file again.
std::int64_t RemoteContentSystem::MissingBytes(const std::string& bundle, std::string& error) const {
    std::error_code ec;
    const auto remoteSize = std::filesystem::file_size(RemoteBundle(bundle), ec);
    if (ec) {
        error = "the bundle '" + bundle + "' is missing from " + RemoteFolder().string();
        return -1;
    }
    const auto cachedSize = std::filesystem::file_size(CachedBundle(bundle), ec);
    return !ec && cachedSize == remoteSize ? 0 : static_cast<std::int64_t>(remoteSize);
}

// Stops at the first failure. Bundles copied before it stay in the cache, so a repeated call skips
// them.
bool RemoteContentSystem::FetchNow(const std::vector<std::string>& bundles, std::string& error) const {
    for (const std::string& b : bundles) {
        const std::int64_t missing = MissingBytes(b, error);
        if (missing < 0) return false;
        if (missing == 0) continue;
        std::error_code ec;
        // The error code is not checked here: if the folder cannot be made, the copy below fails
        // and reports it.
        std::filesystem::create_directories(CachedBundle(b).parent_path(), ec);
        // Overwriting matters because a file of the wrong size may already be there, and the copy
        // would otherwise fail.
        std::filesystem::copy_file(RemoteBundle(b), CachedBundle(b),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot store the bundle '" + b + "': " + ec.message();
            return false;
        }
    }
    return true;
}

void RemoteContentSystem::Fail(ContentOperationBase& op, const std::string& error) {
    op.error = error;
    op.status = LoadStatus::Failed;
    Log::Error("RemoteContent " + op.debugName + " failed: " + error);
}

void RemoteContentSystem::SetProgress(ContentOperationBase& op, float percent, DownloadProgress download) {
    op.percent = std::clamp(percent, 0.0f, 1.0f);
    op.download = download;
}

void RemoteContentSystem::Queue(std::shared_ptr<ContentOperationBase> op, bool needsCatalog, bool autoRelease,
                                std::function<bool()> step) {
    // At least one frame passes even with zero settings, so a caller can attach callbacks before
    // the answer. With operationFrames 1 and slowFrames 5, a job queued at frame 100 is ready at
    // 106.
    const int frames = std::max(1, settings.operationFrames) + std::max(0, faults.slowFrames);
    jobs.push_back({std::move(op), Time::FrameCount() + frames, needsCatalog, autoRelease, std::move(step)});
}

void RemoteContentSystem::Complete(Job& job) {
    // A step that ends without setting a result becomes a failure, so callbacks see a finished
    // operation.
    if (!job.op->IsDone()) Fail(*job.op, "it ended without an answer");
    job.op->RunCompleted();
    // Released only after the callbacks, which may still read the result. The validity check
    // avoids a second release when a callback has already released the handle.
    if (job.autoRelease && job.op->IsValid()) Release(job.op.get());
}

void RemoteContentSystem::Frame(float) {
    // The list is moved out first because steps and callbacks may queue new jobs, which would
    // otherwise invalidate this loop.
    std::vector<Job> now = std::move(jobs);
    jobs.clear();
    std::vector<Job> waiting;
    for (Job& job : now) {
        if (Time::FrameCount() < job.readyFrame) {
            waiting.push_back(std::move(job));
            continue;
        }
        // The catalogue is tested again each frame. A finished initialisation that left no
        // catalogue fails the job here instead of letting it wait forever.
        if (job.needsCatalog && !catalog) {
            if (!initialize) {
                RemoteContent::InitializeAsync();
            } else if (initialize->IsDone()) {
                Fail(*job.op, "the catalogue is not initialised (" + initialize->Error() + ")");
                Complete(job);
                continue;
            }
            waiting.push_back(std::move(job));
            continue;
        }
        if (job.step())
            Complete(job);
        else
            waiting.push_back(std::move(job));
    }
    // Operations started by the steps and callbacks above come after the ones still waiting.
    waiting.insert(waiting.end(), std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
    jobs = std::move(waiting);
}

void RemoteContentSystem::NoteLoaded(ContentOperationBase* op, const std::string& key, const Asset& asset) {
    // A handle released before its load finished is not counted, as no later release would take
    // the count back.
    if (!op->IsValid()) return;
    Held& held = loaded[key];
    held.asset = asset;
    ++held.count;
    loadKeys[op->Id()] = key;
}

void RemoteContentSystem::Release(ContentOperationBase* op) {
    if (!op) {
        Log::Warning("RemoteContent: releasing no handle");
        return;
    }
    if (op->released) {
        Log::Warning("RemoteContent: the handle of " + op->debugName + " was already released");
        return;
    }
    op->released = true;
    const auto it = loadKeys.find(op->Id());
    // Operations that loaded no asset have no entry here and are finished once marked released.
    if (it == loadKeys.end()) return;
    // Two loads of one key give a count of 2: the first release leaves 1 and keeps the asset, the
    // second reaches 0 and drops it.
    if (auto held = loaded.find(it->second); held != loaded.end() && --held->second.count <= 0)
        loaded.erase(held);
    loadKeys.erase(it);
}

Asset RemoteContentSystem::Loaded(const std::string& key) const {
    const auto it = loaded.find(key);
    return it == loaded.end() ? Asset() : it->second.asset;
}

// Pending jobs are dropped without Complete, so their callbacks do not run.
void RemoteContentSystem::Shutdown() {
    jobs.clear();
    loaded.clear();
    loadKeys.clear();
    initialize.reset();
    catalog.reset();
}

}  // namespace engine

/*
 * Runs a chain of asynchronous steps in which each completion starts the next: initialise, check
 * and apply catalogue updates, ask the size, download. Completions hold a handle to the component
 * and stop if it has gone. Trouble with the catalogues is only logged and the chain goes on, while
 * a failed initialisation, size query or download ends it through OnError. Update reports progress
 * during the download step alone. Subscribe before StartDownload, because OnStart fires inside
 * that call.
 */
#include "foundation/assets/AADownloader.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/RemoteContent.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

// The object is renamed after creation because its instance id exists only then. Nothing is
// fetched until StartDownload is called.
AADownloader* AADownloader::CreateInstance(std::vector<std::string> keys, engine::MergeMode mergeMode) {
    engine::SceneObject* go = engine::SceneObject::Create("AADownloader_");
    go->SetName(fmt::format("AADownloader_{0}", go->GetInstanceId()));
    auto* downloader = go->AddComponent<AADownloader>();
    downloader->Keys = std::move(keys);
    downloader->MergeMode = mergeMode;
    return downloader;
}

void AADownloader::SubscribeListener(IAADownloaderListener* listener) {
    if (!listener) return;
    // A listener that is an engine object is held weakly; any other must outlive the downloader.
    engine::Handle<engine::Object> life = dynamic_cast<engine::Object*>(listener);
    // Decided once, at subscription: an empty handle later means a destroyed engine object, but
    // for a plain listener the handle is empty from the start. The flag tells the two apart.
    const bool weak = static_cast<bool>(life);
    auto alive = [life, weak] { return !weak || static_cast<bool>(life); };
    OnStart.Add([listener, alive] {
        if (alive()) listener->OnAADownloaderStart();
    });
    OnSuccess.Add([listener, alive] {
        if (alive()) listener->OnAADownloadeSuccess();
    });
    OnDownloading.Add([listener, alive](float p) {
        if (alive()) listener->OnAADownloading(p);
    });
    OnError.Add([listener, alive](AADownloaderErrorType e) {
        if (alive()) listener->OnAADownloaderError(e);
    });
}

// Clears what an earlier run left, so DownloadSize reads 0 until the new size query has answered.
void AADownloader::StartDownload() {
    DownloadSize = 0;
    _isDownloading = false;
    _currentDownloadHandle.reset();
    InitializeAsync();
}

void AADownloader::InitializeAsync() {
    OnStart.Invoke();
    engine::Handle<AADownloader> self = this;
    engine::RemoteContent::InitializeAsync()->Completed([self](engine::ContentOperation<bool>& op) {
        AADownloader* d = self.Get();
        if (!d) return;
        if (op.Succeeded())
            d->CheckCatalogs();
        else
            d->Fail(AADownloaderErrorType::InitializeAsync);
    });
}

void AADownloader::CheckCatalogs() {
    engine::Handle<AADownloader> self = this;
    auto check = engine::RemoteContent::FindCatalogUpdates(false);
    check->Completed([self, check](engine::ContentOperation<std::vector<std::string>>& op) {
        // The branches below all end here, whether or not there were updates, and the check
        // operation is released here after its result has been used.
        auto finish = [self, check](std::vector<std::string> keys) {
            AADownloader* d = self.Get();
            if (!d) return;
            // Adds the downloader's own keys without repeats: catalogue keys a, b and own keys b,
            // c give a, b, c.
            for (const auto& key : d->Keys)
                if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
            engine::Log::Info("所需下载的key: ");
            for (const auto& key : keys) engine::Log::Info(key);
            engine::RemoteContent::Release(check);
            d->QuerySize(std::move(keys));
        };
        // A failed check is not fatal; the chain continues with the downloader's own keys.
        if (!op.Succeeded()) {
            engine::Log::Info("检测更新失败");
            finish({});
            return;
        }
        if (op.Result().empty()) {
            finish({});
            return;
        }
        auto update = engine::RemoteContent::ApplyCatalogUpdates(op.Result(), false);
        update->Completed(
            [update, finish](engine::ContentOperation<std::vector<engine::AppliedCatalog>>& up) {
                // Stays empty when the update fails, which again leaves just the downloader's own
                // keys.
                std::vector<std::string> keys;
                if (up.Succeeded()) {
                    for (const auto& locator : up.Result())
                        keys.insert(keys.end(), locator.keys.begin(), locator.keys.end());
                } else {
                    engine::Log::Info("获取更新失败");
                }
                engine::RemoteContent::Release(update);
                finish(std::move(keys));
            });
    });
}

void AADownloader::QuerySize(std::vector<std::string> keys) {
    engine::Handle<AADownloader> self = this;
    auto size = engine::RemoteContent::GetDownloadSizeAsync(std::move(keys));
    size->Completed([self, size](engine::ContentOperation<std::int64_t>& op) {
        // The outcome is copied out before the release, and the release comes before the handle
        // test, so the operation is let go even when the downloader no longer exists.
        const bool ok = op.Succeeded();
        const std::int64_t bytes = op.Result();
        engine::RemoteContent::Release(size);
        AADownloader* d = self.Get();
        if (!d) return;
        if (!ok) {
            d->Fail(AADownloaderErrorType::GetDownloadSizeAsync);
            return;
        }
        d->DownloadSize = bytes;
        // With nothing left to fetch, success is reported at once and OnDownloading never fires.
        if (bytes > 0) {
            d->DownloadDependencies();
            return;
        }
        d->_isDownloading = false;
        d->OnSuccess.Invoke();
    });
}

void AADownloader::DownloadDependencies() {
    engine::Handle<AADownloader> self = this;
    _currentDownloadHandle =
        engine::RemoteContent::DownloadDependenciesAsync(Keys, engine::MergeMode::Union, true);
    // Set before the completion is attached, so a completion that ran at once would not have its
    // false overwritten.
    _isDownloading = true;
    _currentDownloadHandle->Completed([self](engine::ContentOperation<bool>& op) {
        AADownloader* d = self.Get();
        if (!d) return;
        d->_isDownloading = false;
        if (op.Succeeded())
            d->OnSuccess.Invoke();
        else
            d->OnError.Invoke(AADownloaderErrorType::DownloadDependenciesAsync);
    });
}

void AADownloader::Fail(AADownloaderErrorType type) {
    // Cleared before the event, so a handler that asks IsDownloading already gets false.
    _isDownloading = false;
    OnError.Invoke(type);
}

// A fraction of 0.8 or less gives 0, 0.9 gives about 0.5 and 1.0 gives 1.
float AADownloader::ProgressOf(float fraction) {
    return std::clamp((fraction - 0.8f) / (1.0f - 0.8f), 0.0f, 1.0f);
}

void AADownloader::Update() {
    if (!_isDownloading || !_currentDownloadHandle || !_currentDownloadHandle->IsValid()) return;
    OnDownloading.Invoke(ProgressOf(_currentDownloadHandle->Progress()));
}

// The handlers capture listener pointers, so they are dropped together with the component.
void AADownloader::OnTornDown() {
    OnStart.Clear();
    OnError.Clear();
    OnSuccess.Clear();
    OnDownloading.Clear();
}

// The limits are exclusive: 1023 stays "1023 b" and 1024 becomes "1.0 kb". Rounding can show
// 1048575 bytes as "1024.0 kb", one byte short of "1.0 mb".
std::string AADownloader::FormatSize(std::int64_t bytes) {
    if (bytes < KB_SIZE) return fmt::format("{} b", bytes);
    if (bytes < MB_SIZE) return fmt::format("{:.1f} kb", static_cast<double>(bytes) / KB_SIZE);
    return fmt::format("{:.1f} mb", static_cast<double>(bytes) / MB_SIZE);
}

std::string AADownloader::DisplayDownloadSize() const {
    return FormatSize(DownloadSize);
}

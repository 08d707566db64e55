/*
 * Starts a download of the "preload" key on waking, mirrors its progress on an image and moves on
 * to the next scene when it succeeds.
 */
#include "foundation/assets/BeginLoad.h"

#include "engine/assets/RemoteContent.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "foundation/assets/AADownloader.h"

void BeginLoad::ReadFields(const engine::FieldReader& fields) {
    fields.ReadRef("img", img);
}

void BeginLoad::Wake() {
    _downloader = AADownloader::CreateInstance({"preload"}, engine::MergeMode::Union);
    // Has to come before StartDownload, which fires the start event before it returns.
    _downloader->SubscribeListener(this);
    _downloader->StartDownload();
}

void BeginLoad::OnAADownloading(float process) {
    // Progress arrives already scaled to 0..1; without an image it simply goes unshown.
    if (engine::Image* image = img.Get()) image->SetFillAmount(process);
}

void BeginLoad::OnAADownloadeSuccess() {
    // The loader goes with its scene, so the completion must not touch it.
    engine::RemoteContent::LoadSceneAsync(LoadingScene, engine::SceneLoad::Replace, 100)
        ->Completed([](engine::ContentOperation<engine::LoadedScene>& op) {
            if (!op.Succeeded())
                engine::Log::Error(std::string("begin load: scene ") + LoadingScene + " failed to load");
        });
}

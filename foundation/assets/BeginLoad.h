#pragma once

#include "engine/canvas/Image.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "foundation/assets/IAADownloaderListener.h"

class AADownloader;

// The second loader: fetches the preloaded content with the download's progress as the fill of an
// image, then loads the scene "Loading".
class BeginLoad final : public engine::Behaviour, public IAADownloaderListener {
public:
    static constexpr const char* LoadingScene = "Loading";

    void OnAADownloaderStart() override {}
    void OnAADownloadeSuccess() override;
    void OnAADownloaderError(AADownloaderErrorType errorType) override { (void)errorType; }
    void OnAADownloading(float process) override;

    // The image whose fill shows the progress; a scene object of the loader's scene.
    engine::Handle<engine::Image> img;

    // "img" (a reference).
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Wake() override;

private:
    AADownloader* _downloader = nullptr;
};

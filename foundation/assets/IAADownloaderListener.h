#pragma once

#include <cstdint>

// Why a remote-content download stopped.
enum class AADownloaderErrorType : std::int32_t {
    InitializeAsync = 1001,
    GetDownloadSizeAsync = 1002,
    DownloadDependenciesAsync = 1003,
    LoadResourceLocationsAsync = 1004,
};

// What a start-up step hears from a downloader.
class IAADownloaderListener {
public:
    virtual ~IAADownloaderListener() = default;
    virtual void OnAADownloaderStart() = 0;
    virtual void OnAADownloadeSuccess() = 0;
    virtual void OnAADownloaderError(AADownloaderErrorType errorType) = 0;
    virtual void OnAADownloading(float process) = 0;
};

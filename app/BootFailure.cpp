/*
 * Words a failed content download for the player: four error types name their own cause, and
 * others fall through to a general sentence.
 */
#include "app/BootFailure.h"

std::string DownloadErrorSentence(AADownloaderErrorType type) {
    const int code = static_cast<int>(type);
    switch (type) {
        case AADownloaderErrorType::InitializeAsync:
            return "the content catalogue could not be read (download error 1001, initialisation)";
        case AADownloaderErrorType::GetDownloadSizeAsync:
            return "the size of the preloaded content could not be found (download error 1002, size query)";
        case AADownloaderErrorType::DownloadDependenciesAsync:
            return "the preloaded content could not be downloaded (download error 1003, download)";
        case AADownloaderErrorType::LoadResourceLocationsAsync:
            return "the content locations could not be read (download error 1004, locations)";
    }
    // The number is the only clue left here: a value of 1010 gives "the content download failed
    // (download error 1010)".
    return "the content download failed (download error " + std::to_string(code) + ")";
}

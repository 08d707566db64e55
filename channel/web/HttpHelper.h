#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

// What a finished download holds.
struct DownloadHandler {
    std::string data;

    const std::string& text() const { return data; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
    }
};

// A downloaded picture: its size read from the PNG or JPEG header, and its encoded bytes.
struct DownloadedPicture {
    int width = 0;
    int height = 0;
    std::string format;  // "png" or "jpeg"
    std::string bytes;

    // None for bytes that are no PNG or JPEG picture.
    static std::optional<DownloadedPicture> Decode(std::string bytes);
};

// A form to POST: url-encoded, or multipart when it holds binary parts.
class HttpForm {
public:
    void AddField(std::string name, std::string value);
    void AddBinaryData(std::string name, std::string bytes, std::string fileName = "file.dat",
                       std::string mimeType = "application/octet-stream");
    // The body and its content type.
    std::pair<std::string, std::string> Encode() const;

private:
    struct Part {
        std::string name, value, fileName, mimeType;
        bool binary = false;
    };
    std::vector<Part> parts;
};

// The game's own web jobs: each starts a tracked routine on the routine runner and answers its id
// (-1 when the runner cannot run it); callbacks run on the main thread, and a job removed through
// the runner ends without any callback.
class HttpHelper {
public:
    using OnProcess = std::function<void(float)>;
    using OnCmp = std::function<void(const DownloadHandler&)>;
    using OnError = std::function<void(const std::string&)>;

    static constexpr int kDefaultTimeOut = 100;

    static std::int64_t Get(const std::string& url, OnProcess onProcess, OnCmp onCmp, OnError onError,
                            int timeout = kDefaultTimeOut);
    // The string goes form-url-encoded.
    static std::int64_t Post(const std::string& url, const std::string& data, OnProcess onProcess,
                             OnCmp onCmp, OnError onError, int timeout = kDefaultTimeOut);
    static std::int64_t Post(const std::string& url, const HttpForm& form, OnProcess onProcess, OnCmp onCmp,
                             OnError onError, int timeout = kDefaultTimeOut);
    static std::int64_t DownloadFile(const std::string& url, OnProcess onProcess, OnCmp onCmp,
                                     OnError onError, int timeout = kDefaultTimeOut);
    // Writes the bytes to savePath (replacing the file) when there are any, then runs onCmp. A file that
    // cannot be written gets an error line, and onCmp does not run.
    static std::int64_t DownloadFile(const std::string& url, const std::string& savePath, OnProcess onProcess,
                                     std::function<void()> onCmp, OnError onError,
                                     int timeout = kDefaultTimeOut);
    static std::int64_t DownloadTexture(const std::string& url,
                                        std::function<void(const DownloadedPicture&)> onCmp, OnError onError,
                                        int timeout = kDefaultTimeOut);

    // Percent-encoding of form values (space as "+").
    static std::string FormEncode(const std::string& text);

    // The routine bodies.
    struct HttpRoutine {
        static engine::Routine Request(std::string method, std::string url, std::string body,
                                       std::string contentType, OnProcess onProcess, OnCmp onCmp,
                                       OnError onError, int timeout);
        static engine::Routine Picture(std::string url, std::function<void(const DownloadedPicture&)> onCmp,
                                       OnError onError, int timeout);
    };
};

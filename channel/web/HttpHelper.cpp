/*
 * Runs web requests as routines that wait across frames. The entry points wrap a routine body and
 * pass it to Start, which hands it to the runner and returns its id. The body sends through
 * ChannelHttp, waits until the request is done, and reports to the completion or the error
 * callback. Downloads build on Get, so the whole answer is in memory before a file is written.
 * Pictures have their header read for type and size; the pixels are not decoded.
 */
#include "channel/web/HttpHelper.h"

#include <filesystem>
#include <fstream>

#include "channel/web/ChannelHttp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/timing/RoutineManager.h"

namespace {

constexpr const char* kFormType = "application/x-www-form-urlencoded";

// The casts matter because char may be signed, and a byte of 0x80 or more would then spread its
// sign over the higher bits. The caller must make sure that four bytes exist from at; 00 00 01 00
// gives 256.
std::uint32_t BigEndian32(const std::string& b, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

int BigEndian16(const std::string& b, std::size_t at) {
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

// Both refusals answer -1, but just the missing engine gets a log line here.
std::int64_t Start(engine::Routine routine) {
    if (!engine::Engine::Exists()) {
        engine::Log::Error("[HttpHelper] 没有运行中的引擎，请求未发出");
        return -1;
    }
    RoutineManager* runner = RoutineManager::Singleton();
    return runner ? runner->AddRoutine(std::move(routine)) : -1;
}

// Writes through a side file, so a failed write never leaves half a file at savePath.
bool WriteFile(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // The side file lies in the target's own directory, so the rename does not have to cross file
    // systems.
    const fs::path temp = target.string() + ".part";
    {
        // The enclosing block closes the stream before the rename, so the file is no longer open
        // when its name changes.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

}  // namespace

std::optional<DownloadedPicture> DownloadedPicture::Decode(std::string bytes) {
    DownloadedPicture p;
    static const std::string kPng("\x89PNG\r\n\x1a\n", 8);
    // A PNG starts with an 8-byte signature, a 4-byte chunk length and the name IHDR; width and
    // height follow at 16 and 20, so 24 bytes are enough.
    if (bytes.size() >= 24 && bytes.compare(0, 8, kPng) == 0 && bytes.compare(12, 4, "IHDR") == 0) {
        p.width = static_cast<int>(BigEndian32(bytes, 16));
        p.height = static_cast<int>(BigEndian32(bytes, 20));
        p.format = "png";
    } else if (bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
               static_cast<unsigned char>(bytes[1]) == 0xD8) {
        // Walks the JPEG segments after the 2-byte start marker. Each has FF, a marker byte and a
        // 2-byte length that counts itself but not the marker: a segment at 2 with length 16 puts
        // the next one at 20. The loop needs 9 bytes left because a frame header's width ends at
        // offset 8.
        std::size_t at = 2;
        while (at + 9 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
            const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
            const int length = BigEndian16(bytes, at + 2);
            // Frame headers use the markers C0 to CF, except C4, C8 and CC, which have other
            // meanings and carry no picture size.
            const bool frame =
                marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                p.height = BigEndian16(bytes, at + 5);
                p.width = BigEndian16(bytes, at + 7);
                p.format = "jpeg";
                break;
            }
            // The length includes its own two bytes, so a smaller value is malformed and the walk
            // cannot find the next segment.
            if (length < 2) break;
            at += 2 + static_cast<std::size_t>(length);
        }
        // The walk ended without a frame header, so the size is unknown.
        if (p.format.empty()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // A PNG size above the int range turns negative in the cast and is refused here together with
    // zero.
    if (p.width <= 0 || p.height <= 0) return std::nullopt;
    p.bytes = std::move(bytes);
    return p;
}

void HttpForm::AddField(std::string name, std::string value) {
    parts.push_back({std::move(name), std::move(value), {}, {}, false});
}

void HttpForm::AddBinaryData(std::string name, std::string bytes, std::string fileName,
                             std::string mimeType) {
    parts.push_back({std::move(name), std::move(bytes), std::move(fileName), std::move(mimeType), true});
}

// One binary part turns the whole form into multipart. The boundary is new on each such call, so a
// body must be sent with the content type returned by the same call.
std::pair<std::string, std::string> HttpForm::Encode() const {
    bool binary = false;
    for (const Part& p : parts) binary = binary || p.binary;
    std::string body;
    if (!binary) {
        for (const Part& p : parts) {
            // Each pair adds at least "=", so a body with text means a pair came before. The
            // fields a=1 and b="x y" give "a=1&b=x+y".
            if (!body.empty()) body += '&';
            body += HttpHelper::FormEncode(p.name) + "=" + HttpHelper::FormEncode(p.value);
        }
        return {body, kFormType};
    }
    // The boundary must not occur inside a part's bytes; four random numbers make that very
    // unlikely.
    std::string boundary = "----form";
    for (int i = 0; i < 4; ++i) boundary += std::to_string(engine::Random::NextUInt());
    for (const Part& p : parts) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + p.name + "\"";
        if (p.binary) body += "; filename=\"" + p.fileName + "\"\r\nContent-Type: " + p.mimeType;
        body += "\r\n\r\n" + p.value + "\r\n";
    }
    // The two extra dashes after the boundary mark the end of the form.
    body += "--" + boundary + "--\r\n";
    return {body, "multipart/form-data; boundary=" + boundary};
}

// Works byte by byte, so a UTF-8 character becomes several escapes: "é" gives "%C3%A9". The
// unsigned cast keeps isalnum and the table index in range for bytes above 127.
std::string HttpHelper::FormEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The parameters are taken by value because the routine goes on after its caller has returned and
// references could dangle.
engine::Routine HttpHelper::HttpRoutine::Request(std::string method, std::string url, std::string body,
                                                 std::string contentType, OnProcess onProcess, OnCmp onCmp,
                                                 OnError onError, int timeout) {
    engine::HttpRequest request =
        method == "POST" ? engine::HttpRequest::Post(url, body, contentType) : engine::HttpRequest::Get(url);
    // A timeout of 0 or less leaves the request's own default in force.
    if (timeout > 0) request.timeout = std::chrono::seconds(timeout);
    // This lives in the routine's frame, so destroying the routine early aborts the request.
    ChannelHttp::PendingRequest pending = ChannelHttp::Start(std::move(request));
    // Progress is reported after each wait, so the last report can come when the request is
    // already done. A request that is done from the start reports none.
    while (!pending.Done()) {
        co_await engine::Wait::NextFrame();
        if (onProcess) onProcess(pending.Progress());
    }
    // Puts a frame between the last progress report and the result, and keeps a request that
    // failed at once from reporting in the same step.
    co_await engine::Wait::NextFrame();
    // The response belongs to pending, which must therefore outlive the callbacks below.
    const engine::HttpResponse& response = pending.Response();
    if (response.Ok()) {
        if (onCmp) onCmp(DownloadHandler{response.body});
    } else if (onError) {
        onError(response.ErrorText());
    }
}

engine::Routine HttpHelper::HttpRoutine::Picture(std::string url,
                                                 std::function<void(const DownloadedPicture&)> onCmp,
                                                 OnError onError, int timeout) {
    engine::HttpRequest request = engine::HttpRequest::Get(url);
    if (timeout > 0) request.timeout = std::chrono::seconds(timeout);
    ChannelHttp::PendingRequest pending = ChannelHttp::Start(std::move(request));
    co_await engine::Wait::Until([&pending] { return pending.Done(); });
    const engine::HttpResponse& response = pending.Response();
    std::string error;
    std::optional<DownloadedPicture> picture;
    // A successful answer can still fail here, when its bytes are neither PNG nor JPEG; both cases
    // share the error path below.
    if (!response.Ok())
        error = response.ErrorText();
    else if (!(picture = DownloadedPicture::Decode(response.body)))
        error = "the answer is not a picture";
    if (picture) {
        if (onCmp) onCmp(*picture);
        co_return;
    }
    // Unlike Request, this body logs the failure itself, so it is recorded even without an error
    // callback.
    engine::Log::Error(error);
    if (onError) onError(error);
}

std::int64_t HttpHelper::Get(const std::string& url, OnProcess onProcess, OnCmp onCmp, OnError onError,
                             int timeout) {
    return Start(HttpRoutine::Request("GET", url, {}, {}, std::move(onProcess), std::move(onCmp),
                                      std::move(onError), timeout));
}

// Separators in data are escaped as well: "a=1" is sent as "a%3D1". Name and value pairs go
// through the HttpForm overload instead.
std::int64_t HttpHelper::Post(const std::string& url, const std::string& data, OnProcess onProcess,
                              OnCmp onCmp, OnError onError, int timeout) {
    return Start(HttpRoutine::Request("POST", url, FormEncode(data), kFormType, std::move(onProcess),
                                      std::move(onCmp), std::move(onError), timeout));
}

std::int64_t HttpHelper::Post(const std::string& url, const HttpForm& form, OnProcess onProcess, OnCmp onCmp,
                              OnError onError, int timeout) {
    // The form is encoded before the routine starts, so the caller may change or drop it after
    // this call.
    auto [body, type] = form.Encode();
    return Start(HttpRoutine::Request("POST", url, std::move(body), std::move(type), std::move(onProcess),
                                      std::move(onCmp), std::move(onError), timeout));
}

std::int64_t HttpHelper::DownloadFile(const std::string& url, OnProcess onProcess, OnCmp onCmp,
                                      OnError onError, int timeout) {
    return Get(url, std::move(onProcess), std::move(onCmp), std::move(onError), timeout);
}

std::int64_t HttpHelper::DownloadFile(const std::string& url, const std::string& savePath,
                                      OnProcess onProcess, std::function<void()> onCmp, OnError onError,
                                      int timeout) {
    return Get(
        url, std::move(onProcess),
        [savePath, onCmp = std::move(onCmp)](const DownloadHandler& handler) {
            // An empty answer skips the write, so a file already at savePath stays as it was, and
            // onCmp still runs.
            if (!handler.data.empty() && !WriteFile(savePath, handler.data)) {
                engine::Log::Error("[HttpHelper] 下载的文件无法写入：" + savePath);
                return;
            }
            if (onCmp) onCmp();
        },
        std::move(onError), timeout);
}

std::int64_t HttpHelper::DownloadTexture(const std::string& url,
                                         std::function<void(const DownloadedPicture&)> onCmp, OnError onError,
                                         int timeout) {
    return Start(HttpRoutine::Picture(url, std::move(onCmp), std::move(onError), timeout));
}

/*
 * Sends each log line to stderr, an optional file and the registered sinks, all held in one
 * mutex-guarded state. Write does the console and file output under the lock, then calls copies of
 * the sinks after releasing it. LogCapture is such a sink, storing records for as long as it
 * lives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    // Kept as an int so that it can hold a value above the highest level: Error is 3, and 4
    // silences the console.
    int consoleLevel = static_cast<int>(LogLevel::Warning);
    std::unique_ptr<std::ofstream> file;
};

LogState& State() {
    static LogState state;
    return state;
}

// The sinks stay: each belongs to a capture that removes it itself.
[[maybe_unused]] const bool resetRegistered = ProcessState::OnReset([] {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = static_cast<int>(LogLevel::Warning);
    s.file.reset();
});

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only for a value cast from outside the enumerators.
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Copies the text because a string_view need not end in a null character, which the %s below
    // relies on.
    LogRecord record{level, std::string(text)};
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (static_cast<int>(level) >= s.consoleLevel)
            std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), record.text.c_str());
        // Flushing each line hands it to the system at once, so it is not lost in the stream's
        // buffer if the process crashes.
        if (s.file) *s.file << '[' << LogLevelName(level) << "] " << record.text << '\n' << std::flush;
        sinks.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // Sinks run outside the lock so that one may log or remove itself.
    for (auto& sink : sinks) sink(record);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not reused on removal, so removing the same id twice cannot hit a newer
    // sink. The map is ordered by id, so sinks run in the order they were added.
    const int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetConsoleLevel(int level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new one is tried, so a failed open leaves file logging
    // off.
    s.file.reset();
    if (path.empty()) return true;
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) return false;
    s.file = std::move(file);
    return true;
}

// The sink captures this, so the capture must stay at its address. The records member is declared
// before sinkId and therefore exists before the sink can be called.
LogCapture::LogCapture() : sinkId(Log::AddSink([this](const LogRecord& r) { records.push_back(r); })) {}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& r : records)
        if (r.level == level && r.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& r : records)
        if (r.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine

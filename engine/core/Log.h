#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string text;
};

// The engine log: every line goes to each sink; the console shows warnings and errors by default.
class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;

    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Lowest level echoed to stderr; LogLevel::Error + 1 silences the console.
    static void SetConsoleLevel(int level);
    // Appends every line to this file (the app's --log); an empty path stops it. False when it can't open.
    static bool SetFile(const std::string& path);
};

// Collects every log line written while it lives; tests assert on it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const { return records; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { records.clear(); }

private:
    std::vector<LogRecord> records;
    int sinkId;
};

const char* LogLevelName(LogLevel level);

}  // namespace engine

// bindgen BINDINGS OUT_DIR PACKAGE...: checks the binding list against the UI packages and writes
// the binding classes. A binding whose child, controller or transition is missing from its
// component, or is of another kind, fails the run with a line naming binding, component and
// child. Files are only rewritten when their text changes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Package.h"
#include "tools/bindgen/BindingCheck.h"
#include "tools/bindgen/BindingList.h"
#include "tools/bindgen/BindingWriter.h"

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool WriteIfChanged(const fs::path& path, const std::string& text) {
    std::string old;
    if (ReadFile(path, old) && old == text) return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The binding list's name for the banner of the generated files: from "content/" on when it
// lies under such a folder.
std::string SourceName(const fs::path& path) {
    const std::string s = path.generic_string();
    const std::size_t at = s.rfind("content/");
    return at == std::string::npos ? path.filename().string() : s.substr(at);
}

int Fail(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) std::fprintf(stderr, "bindgen: %s\n", e.c_str());
    return 1;
}

// Package lines worth refusing: anything the toolkit had to skip or default while reading.
void TakeProblems(const engine::LogCapture& log, std::vector<std::string>& errors, bool warningsOnly) {
    for (const engine::LogRecord& r : log.Records())
        if (r.level == engine::LogLevel::Warning || (!warningsOnly && r.level == engine::LogLevel::Error))
            errors.push_back("UI package: " + r.text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bindgen BINDINGS OUT_DIR PACKAGE...\n");
        return 2;
    }
    const fs::path listPath = argv[1];
    const fs::path outDir = argv[2];

    std::string text;
    if (!ReadFile(listPath, text)) return Fail({"cannot read the binding list " + listPath.string()});
    std::vector<std::string> errors;
    const BindingList list = BindingList::Parse(text, errors);
    if (!errors.empty()) return Fail(errors);

    engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
    engine::LogCapture log;
    {
        engine::Engine engine;
        for (int i = 3; i < argc; ++i) {
            fs::path package = fs::absolute(argv[i]);
            if (!engine::ui::Package::AddPackage(package.replace_extension().string()))
                errors.push_back("cannot read the UI package " + std::string(argv[i]));
        }
        TakeProblems(log, errors, false);
        if (!errors.empty()) return Fail(errors);
        log.Clear();
        BindingCheck::Check(list, errors);
        // Lookup failures are already in the list; what is left are the toolkit's own complaints
        // while building the instances (a child skipped for a missing item, say).
        TakeProblems(log, errors, true);
        engine::ui::Package::UnloadAll();
    }
    if (!errors.empty()) return Fail(errors);

    std::error_code ec;
    fs::create_directories(outDir, ec);
    for (const auto& [name, code] : BindingWriter::Write(list, SourceName(listPath)))
        if (!WriteIfChanged(outDir / name, code)) return Fail({"cannot write " + (outDir / name).string()});
    return 0;
}

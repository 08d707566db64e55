/*
 * Draws the pictures that package files list and writes them as PNG files under the asset folder.
 * Run first merges the symbols and pictures of the description files, then walks each package's
 * images, looks up the description by name, paints it at the listed size and writes it. Faults are
 * gathered in the result's problems and the work goes on with the next item, so one run can report
 * many. Descriptions that led to no written file are reported at the end.
 */
#include "tools/icongen/IconGen.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/window/PngFile.h"
#include "tools/icongen/IconPainter.h"

namespace icongen {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

bool ReadJson(const fs::path& file, Json& out, std::vector<std::string>& problems) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back(file.string() + ": cannot be read");
        return false;
    }
    // The arguments mean no callback, no exceptions and comments allowed. Bad syntax therefore
    // yields a discarded value, which the next line tests.
    out = Json::parse(in, nullptr, false, true);
    if (out.is_discarded() || !out.is_object()) {
        problems.push_back(file.string() + ": not a JSON object");
        return false;
    }
    return true;
}

// Merges one description file's "symbols" or "pictures" into `into`; a name given twice is a problem.
void Collect(const Json& doc, const char* key, const fs::path& file, std::map<std::string, Json>& into,
             std::vector<std::string>& problems) {
    // A file may hold only symbols or only pictures, so a missing key is no problem.
    if (!doc.contains(key)) return;
    if (!doc[key].is_object()) {
        problems.push_back(file.string() + ": \"" + key + "\" is not an object");
        return;
    }
    // emplace leaves an existing entry alone, so the first description stays in use after a repeat
    // is reported. Files arrive sorted by path, which makes that the earlier one.
    for (auto it = doc[key].begin(); it != doc[key].end(); ++it)
        if (!into.emplace(it.key(), it.value()).second)
            problems.push_back(file.string() + ": " + key + " \"" + it.key() + "\" is described twice");
}

// A picture's file must stay inside the asset folder.
bool SafeRelative(const std::string& file) {
    const fs::path p(file);
    if (file.empty() || p.is_absolute()) return false;
    // Whole path components are compared: "a/../b.png" is refused although it would end up inside,
    // while "a..b.png" passes.
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

}  // namespace

IconGen::Result IconGen::Run(const std::string& iconDir, const std::string& assetDir,
                             const std::vector<std::string>& packageFiles) {
    Result result;
    std::map<std::string, Json> symbols, pictures;
    std::vector<fs::path> files;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty loop instead of an exception, and the
    // error is reported just below.
    for (const auto& entry : fs::directory_iterator(iconDir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) result.problems.push_back(iconDir + ": " + ec.message());
    std::sort(files.begin(), files.end());  // the same order, so the same answer, on every run
    for (const fs::path& file : files) {
        Json doc;
        if (!ReadJson(file, doc, result.problems)) continue;
        Collect(doc, "symbols", file, symbols, result.problems);
        Collect(doc, "pictures", file, pictures, result.problems);
    }
    // Created after all description files are merged, so a symbol and the picture using it may sit
    // in different files.
    const IconPainter painter(symbols);
    std::set<std::string> drawn;
    for (const std::string& packageFile : packageFiles) {
        Json package;
        if (!ReadJson(packageFile, package, result.problems)) continue;
        const Json images = package.value("images", Json::array());
        for (const Json& image : images) {
            // Entries without a file are passed over silently; they ask for no drawing.
            if (!image.is_object() || !image.contains("file")) continue;
            const std::string name = image.value("name", "");
            // A file that is not a string becomes empty here, which SafeRelative refuses, so it is
            // reported rather than throwing.
            const std::string file = image["file"].is_string() ? image["file"].get<std::string>() : "";
            const std::string where = packageFile + ": picture \"" + name + "\"";
            if (!SafeRelative(file)) {
                result.problems.push_back(where +
                                          " has a file outside the asset folder: " + image["file"].dump());
                continue;
            }
            const auto picture = pictures.find(name);
            if (picture == pictures.end()) {
                result.problems.push_back(where + " has no description in " + iconDir);
                continue;
            }
            const Json size = image.value("size", Json::array());
            if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number()) {
                result.problems.push_back(where + " has no size");
                continue;
            }
            std::string problem;
            // Fractional sizes are cut toward zero by get<int>: 24.7 paints at 24.
            const engine::RgbaImage drawing =
                painter.Paint(picture->second, size[0].get<int>(), size[1].get<int>(), problem);
            // An empty image is the sign of failure; the painter's reason is in problem.
            if (drawing.Empty()) {
                result.problems.push_back(where + ": " + problem);
                continue;
            }
            const fs::path out = fs::path(assetDir) / file;
            // The error code is not read here; the write that follows decides whether the picture
            // is reported.
            fs::create_directories(out.parent_path(), ec);
            if (!engine::PngFile::Write(out.string(), drawing)) {
                result.problems.push_back(where + ": cannot write " + out.string());
                continue;
            }
            // Tracked by name, while written records files: a picture listed in two packages is
            // written twice but counts once here.
            drawn.insert(name);
            result.written.push_back(file);
        }
    }
    for (const auto& [name, picture] : pictures)
        if (!drawn.count(name))
            result.problems.push_back("picture \"" + name + "\" is described but no package shows it");
    return result;
}

}  // namespace icongen

/*
 * Builds a catalogue of assets from one JSON document. Load resolves and reads the file, Parse
 * walks its entries and has AssetLoader build each one, and Find looks the results up by asset
 * path. A document of the wrong shape yields no table, while a bad entry is only counted and
 * skipped, so a table can come back with few entries or none.
 */
#include "engine/assets/AssetTable.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/ContentFiles.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AssetTable> AssetTable::Load(const std::string& relativeFile) {
    const std::string where = "asset table '" + relativeFile + "'";
    const auto path = ContentFiles::Resolve(relativeFile, where);
    if (!path) return nullptr;
    const auto doc = ContentFiles::ReadJson(*path, where);
    if (!doc) return nullptr;
    return Parse(*doc, where);
}

std::shared_ptr<AssetTable> AssetTable::Parse(const nlohmann::json& doc, const std::string& where) {
    const auto it = doc.find("assets");
    if (!doc.is_object() || it == doc.end() || !it->is_object()) {
        Log::Error(where + " is broken: it needs an object 'assets'");
        return nullptr;
    }
    auto table = std::make_shared<AssetTable>();
    for (const auto& [path, entry] : it->items()) {
        const std::string at = where + ", entry '" + path + "'";
        // find is called only on an object; any other entry gets end() and falls through to None,
        // which the next test reports.
        const auto kindIt = entry.is_object() ? entry.find("kind") : entry.end();
        const AssetKind kind = entry.is_object() && kindIt != entry.end() && kindIt->is_string()
                                   ? AssetKindFromName(kindIt->get<std::string>())
                                   : AssetKind::None;
        // Nested tables are refused along with unknown kinds, which also keeps a table from
        // loading itself without end.
        if (kind == AssetKind::None || kind == AssetKind::Table) {
            Log::Error(at + ": needs a 'kind' of template, clip, text, bytes, texture or material");
            ++table->failed;
            continue;
        }
        // The asset path is the default file, and only a template may rely on it; the other kinds
        // must name their file.
        std::string file = path;
        if (const auto f = entry.find("file"); f != entry.end()) {
            if (!f->is_string()) {
                Log::Error(at + ": 'file' must be a string");
                ++table->failed;
                continue;
            }
            file = f->get<std::string>();
        } else if (kind != AssetKind::Template) {
            Log::Error(at + ": needs a 'file'");
            ++table->failed;
            continue;
        }
        // The asset is named after the last part of its path: "Sounds/click" gives "click", and a
        // path without a slash is used whole.
        const auto slash = path.rfind('/');
        Asset asset =
            AssetLoader::Load(kind, file, slash == std::string::npos ? path : path.substr(slash + 1), at);
        if (!asset) {
            ++table->failed;
            continue;
        }
        table->assets.emplace(path, std::move(asset));
    }
    if (table->failed)
        Log::Error(where + ": " + std::to_string(table->failed) + " entries could not be loaded");
    return table;
}

// The pointer leads into the table's own map, so it must not outlive the table.
const Asset* AssetTable::Find(const std::string& path) const {
    const auto it = assets.find(path);
    return it == assets.end() ? nullptr : &it->second;
}

}  // namespace engine

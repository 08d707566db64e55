/*
 * Turns the remote-content JSON into a checked catalogue and answers which entries and bundles a
 * key stands for. Parse reads the bundles first, since each entry is then checked against them,
 * and drops a bad bundle or entry by itself while a wrong overall shape fails the whole document.
 * Resolve matches a key against entry keys and labels alike; Dependencies builds on it and merges
 * the bundles found for several keys. The queries only read the parsed lists, so their answers
 * hold for as long as the catalogue stays as it is.
 */
#include "engine/assets/RemoteCatalog.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"

namespace engine {
namespace {

// A missing list counts as an empty one and succeeds with `out` untouched. On a wrong element
// `out` keeps the strings read before it, so the caller must discard it when this returns false.
bool StringList(const nlohmann::json& entry, const char* name, std::vector<std::string>& out) {
    const auto it = entry.find(name);
    if (it == entry.end()) return true;
    if (!it->is_array()) return false;
    for (const auto& v : *it) {
        if (!v.is_string()) return false;
        out.push_back(v.get<std::string>());
    }
    return true;
}

// A missing field and one of the wrong type both come back as an empty string, so callers have a
// single case to check.
std::string Text(const nlohmann::json& entry, const char* name) {
    const auto it = entry.find(name);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Scene and group are catalogue kinds handled here by name; any other kind must be one that
// AssetKindFromName maps to an asset kind.
bool KnownKind(const std::string& kind) {
    return kind == "scene" || kind == "group" || AssetKindFromName(kind) != AssetKind::None;
}

}  // namespace

// Shape errors of the document return none; errors within one bundle or entry only log and skip
// it. Two entries with the same key are both kept, and Resolve then returns both.
std::optional<RemoteCatalog> RemoteCatalog::Parse(const nlohmann::json& doc, const std::string& where) {
    if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array()) {
        Log::Error(where + " is broken: it needs a list 'entries'");
        return std::nullopt;
    }
    RemoteCatalog c;
    if (doc.contains("version")) {
        const auto& v = doc["version"];
        // A version that is not a string is kept as its JSON text, so 3 and "3" both become "3"
        // and compare equal. Without a version the string stays empty.
        c.version = v.is_string() ? v.get<std::string>() : v.dump();
    }
    if (const auto b = doc.find("bundles"); b != doc.end()) {
        if (!b->is_object()) {
            Log::Error(where + " is broken: 'bundles' must be an object");
            return std::nullopt;
        }
        // Dropping a bundle here reaches further: an entry that names it fails the bundle check
        // below and is dropped too.
        for (const auto& [name, bundle] : b->items()) {
            const std::string file = bundle.is_object() ? Text(bundle, "file") : std::string();
            // The catalogue comes from outside: its paths must not leave their folders.
            if (!SceneFile::IsSafeContentPath(file)) {
                Log::Error(where + ": bundle '" + name + "' needs a plain relative 'file'; dropping it");
                continue;
            }
            c.bundleFiles.emplace(name, file);
        }
    }
    for (const auto& e : doc["entries"]) {
        RemoteEntry entry;
        if (!e.is_object() || (entry.key = Text(e, "key")).empty()) {
            Log::Error(where + ": an entry needs a 'key'; dropping it");
            continue;
        }
        const std::string at = where + ", entry '" + entry.key + "'";
        entry.kind = Text(e, "kind");
        entry.file = Text(e, "file");
        entry.scene = Text(e, "scene");
        if (!KnownKind(entry.kind)) {
            Log::Error(at + ": unknown kind '" + entry.kind + "'; dropping it");
            continue;
        }
        // Both lists are filled straight into the entry; that is fine on failure because the
        // half-filled entry is thrown away.
        if (!StringList(e, "bundles", entry.bundles) || !StringList(e, "labels", entry.labels)) {
            Log::Error(at + ": 'bundles' and 'labels' must be lists of strings; dropping it");
            continue;
        }
        if (entry.kind == "scene" && !SceneFile::IsSafeContentPath(entry.scene)) {
            Log::Error(at + ": a scene entry needs a plain 'scene' name; dropping it");
            continue;
        }
        // Scenes are located by 'scene' and groups only carry bundles, so neither has to give a
        // 'file'.
        if (entry.kind != "scene" && entry.kind != "group" && !SceneFile::IsSafeContentPath(entry.file)) {
            Log::Error(at + ": needs a plain relative 'file'; dropping it");
            continue;
        }
        // After this check every bundle name in a kept entry is a key of bundleFiles, so lookups
        // by an entry's bundle names find a file.
        const auto missing = std::find_if(entry.bundles.begin(), entry.bundles.end(),
                                          [&](const std::string& b) { return !c.bundleFiles.count(b); });
        if (missing != entry.bundles.end()) {
            Log::Error(at + ": names the unknown bundle '" + *missing + "'; dropping it");
            continue;
        }
        c.entries.push_back(std::move(entry));
    }
    return c;
}

// An entry that carries the key both as its key and as a label appears once. The pointers lead
// into `entries` and die when that vector changes or the catalogue is replaced.
std::vector<const RemoteEntry*> RemoteCatalog::Resolve(const std::string& key) const {
    std::vector<const RemoteEntry*> out;
    for (const RemoteEntry& e : entries)
        if (e.key == key || std::find(e.labels.begin(), e.labels.end(), key) != e.labels.end())
            out.push_back(&e);
    return out;
}

// For one key set with {core, ui} and another with {audio, core}, Union gives audio, core, ui;
// Intersection gives core; None and UseFirst give the first key's core, ui. An empty key list
// succeeds with no bundles.
bool RemoteCatalog::Dependencies(const std::vector<std::string>& keys, MergeMode mode,
                                 std::vector<std::string>& bundles, std::string& error) const {
    bundles.clear();
    std::vector<std::set<std::string>> perKey;
    std::string unknown;
    for (const std::string& key : keys) {
        const auto found = Resolve(key);
        if (found.empty()) {
            // Unknown keys are gathered instead of stopping at the first, so the error names them
            // all. One is enough to fail in any mode, UseFirst included.
            unknown += (unknown.empty() ? "" : ", ") + key;
            continue;
        }
        std::set<std::string> own;
        // The entries behind one key always add up, whatever the mode; `mode` only decides how the
        // sets of different keys combine.
        for (const RemoteEntry* e : found) own.insert(e->bundles.begin(), e->bundles.end());
        perKey.push_back(std::move(own));
    }
    if (!unknown.empty()) {
        error = "no entry for the key(s) " + unknown;
        return false;
    }
    std::set<std::string> merged;
    if (!perKey.empty()) {
        if (mode == MergeMode::Intersection) {
            merged = perKey.front();
            for (const auto& own : perKey)
                std::erase_if(merged, [&](const std::string& b) { return !own.count(b); });
        } else if (mode == MergeMode::Union) {
            for (const auto& own : perKey) merged.insert(own.begin(), own.end());
        } else {
            merged = perKey.front();
        }
    }
    // Walking the map, which is sorted by name, gives the same bundle order whatever order the
    // keys came in.
    for (const auto& [name, file] : bundleFiles)
        if (merged.count(name)) bundles.push_back(name);
    return true;
}

std::vector<std::string> RemoteCatalog::AllKeys() const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    // The set spots repeats while the vector keeps the order of first appearance: entries A and B
    // that share the label preload give A, preload, B.
    auto add = [&](const std::string& k) {
        if (seen.insert(k).second) out.push_back(k);
    };
    for (const RemoteEntry& e : entries) {
        add(e.key);
        for (const auto& l : e.labels) add(l);
    }
    return out;
}

}  // namespace engine

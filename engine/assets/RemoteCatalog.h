#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"

namespace engine {

// How the locations of several keys are put together.
enum class MergeMode { None, UseFirst, Union, Intersection };

// The remote-content catalogue file (remote/catalog.json):
//
// { "version": "3",
//   "bundles": { "core": { "file": "bundles/core.bin" } },
//   "entries": [ { "key": "AllAssets", "kind": "table", "file": "AllAssets.json",
//                  "bundles": ["core"], "labels": ["preload"] },
//                { "key": "Loading", "kind": "scene", "scene": "Loading", "bundles": ["core"] },
//                { "key": "preload-extra", "kind": "group", "bundles": ["core"] } ] }
//
// Bundles are the files to download, relative to the remote folder; an entry's "file" is
// relative to the asset folder (a template path for templates). Kinds: the asset kinds of the
// asset table plus "table", "scene" and "group" (bundles only). A key names an entry, or every
// entry carrying it as a label.
struct RemoteEntry {
    std::string key;
    std::string kind;  // as the file gives it
    std::string file;
    std::string scene;
    std::vector<std::string> bundles;
    std::vector<std::string> labels;
};

class RemoteCatalog {
public:
    std::string version;
    std::map<std::string, std::string> bundleFiles;  // bundle name -> file under the remote folder
    std::vector<RemoteEntry> entries;

    // None (logged) when the file's shape is broken; single bad entries are logged and dropped.
    static std::optional<RemoteCatalog> Parse(const nlohmann::json& doc, const std::string& where);

    // The entries a key names, in file order.
    std::vector<const RemoteEntry*> Resolve(const std::string& key) const;
    // The bundles the keys need, merged by `mode`, by bundle name; false with `error` naming the
    // keys that name nothing.
    bool Dependencies(const std::vector<std::string>& keys, MergeMode mode, std::vector<std::string>& bundles,
                      std::string& error) const;
    // Every key and label, each once.
    std::vector<std::string> AllKeys() const;
};

}  // namespace engine

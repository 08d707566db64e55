#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"

namespace engine {

// A catalogue of assets by asset path, loaded whole from one JSON file of the asset folder:
//
// { "assets": { "Entities/Other/HpBar": { "kind": "template" },
//               "Sounds/click":         { "kind": "clip", "file": "sounds/click.wav" },
//               "design":               { "kind": "bytes", "file": "design/design.bytes" } } }
//
// Kinds: "template" (file: the template path, the asset path when absent), "clip" (a WAV file),
// "text" and "bytes", "texture" and "material" (JSON files). An entry that cannot be loaded is
// logged and left out, so a lookup of its path finds nothing.
class AssetTable {
public:
    // None (logged) when the file is missing or broken.
    static std::shared_ptr<AssetTable> Load(const std::string& relativeFile);
    static std::shared_ptr<AssetTable> Parse(const nlohmann::json& doc, const std::string& where);

    const std::map<std::string, Asset>& Assets() const { return assets; }
    // None when the path is not in the table.
    const Asset* Find(const std::string& path) const;
    std::size_t Size() const { return assets.size(); }
    // Entries of the file that could not be loaded.
    int FailedCount() const { return failed; }

private:
    std::map<std::string, Asset> assets;
    int failed = 0;
};

}  // namespace engine

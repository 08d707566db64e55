#pragma once

#include <memory>
#include <string>
#include <variant>

namespace engine {

class AssetTable;
class AudioClip;
class Material;
class TemplateAsset;
class TextAsset;
class Texture2D;

enum class AssetKind { None, Text, Template, Clip, Texture, Material, Table };

// "text", "template", ... as the content files name the kinds; "none" for None.
const char* AssetKindName(AssetKind kind);
// The kind a content file names; None for an unknown name. "bytes" is a text asset too.
AssetKind AssetKindFromName(const std::string& name);

// A loaded asset of any kind; copies share what they hold. Users ask for the kind they want and
// get none when it is another kind.
class Asset {
public:
    Asset() = default;
    Asset(std::shared_ptr<TextAsset> value) : value(std::move(value)) {}      // NOLINT: implicit on purpose
    Asset(std::shared_ptr<TemplateAsset> value) : value(std::move(value)) {}  // NOLINT
    Asset(std::shared_ptr<AudioClip> value) : value(std::move(value)) {}      // NOLINT
    Asset(std::shared_ptr<Texture2D> value) : value(std::move(value)) {}      // NOLINT
    Asset(std::shared_ptr<Material> value) : value(std::move(value)) {}       // NOLINT
    Asset(std::shared_ptr<AssetTable> value) : value(std::move(value)) {}     // NOLINT

    AssetKind Kind() const;
    explicit operator bool() const { return Kind() != AssetKind::None; }

    // The asset as T (TextAsset, TemplateAsset, AudioClip, Texture2D, Material, AssetTable), or
    // none when it is another kind.
    template <class T>
    std::shared_ptr<T> As() const {
        if (const auto* p = std::get_if<std::shared_ptr<T>>(&value)) return *p;
        return nullptr;
    }

private:
    std::variant<std::monostate, std::shared_ptr<TextAsset>, std::shared_ptr<TemplateAsset>,
                 std::shared_ptr<AudioClip>, std::shared_ptr<Texture2D>, std::shared_ptr<Material>,
                 std::shared_ptr<AssetTable>>
        value;
};

}  // namespace engine

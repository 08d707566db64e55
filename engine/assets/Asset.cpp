/*
 * Maps asset kinds to and from their names in content files, and tells which kind an Asset holds
 * from the alternative its variant is in.
 */
#include "engine/assets/Asset.h"

namespace engine {

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::None:
            return "none";
        case AssetKind::Text:
            return "text";
        case AssetKind::Template:
            return "template";
        case AssetKind::Clip:
            return "clip";
        case AssetKind::Texture:
            return "texture";
        case AssetKind::Material:
            return "material";
        case AssetKind::Table:
            return "table";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new kind lacks a case.
    return "none";
}

AssetKind AssetKindFromName(const std::string& name) {
    // Both names fold into Text, so turning the kind of a "bytes" entry back into a name gives
    // "text".
    if (name == "text" || name == "bytes") return AssetKind::Text;
    if (name == "template") return AssetKind::Template;
    if (name == "clip") return AssetKind::Clip;
    if (name == "texture") return AssetKind::Texture;
    if (name == "material") return AssetKind::Material;
    if (name == "table") return AssetKind::Table;
    return AssetKind::None;
}

AssetKind Asset::Kind() const {
    return std::visit(
        [](const auto& p) -> AssetKind {
            using T = std::decay_t<decltype(p)>;
            // monostate has no element_type, so it must be split off at compile time before the
            // branch that names it.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return AssetKind::None;
            } else {
                // A null pointer counts as no asset, so a loader may return an empty shared_ptr
                // and the resulting Asset still tests false.
                if (!p) return AssetKind::None;
                using V = typename T::element_type;
                if constexpr (std::is_same_v<V, TextAsset>) return AssetKind::Text;
                if constexpr (std::is_same_v<V, TemplateAsset>) return AssetKind::Template;
                if constexpr (std::is_same_v<V, AudioClip>) return AssetKind::Clip;
                if constexpr (std::is_same_v<V, Texture2D>) return AssetKind::Texture;
                if constexpr (std::is_same_v<V, Material>) return AssetKind::Material;
                if constexpr (std::is_same_v<V, AssetTable>) return AssetKind::Table;
                return AssetKind::None;
            }
        },
        value);
}

}  // namespace engine

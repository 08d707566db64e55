#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace modelgen {

// Details a far form leaves out or merges are no wider than this, in metres. The renderer draws the
// far form only where this width would cover less than a pixel (engine::Mesh::FarDetail, the same
// number).
inline constexpr float FarDetail = 0.2f;

// The description of a model's lighter form for far away, made from its own description: thin
// small parts (lane dashes, handles, lamps) left out; runs of equal boxes laid end to end, each
// no longer than the detail width, become one box of their mean colour (a run lower than the detail
// width keeps its stripes on its top alone); bevels under the detail width become
// plain boxes; round sides take half the corners where the outline moves less than the detail width; wheels
// lose their spokes. None when that would not make the model lighter, or the description is broken.
std::optional<nlohmann::json> FarForm(const nlohmann::json& description);

}  // namespace modelgen

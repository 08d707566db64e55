/*
 * Parses JSON text, turning away arrays, numbers and other roots that are not objects.
 */
#include "channel/web/XJson.h"

std::optional<XJsonObject> XJsonObject::FromJson(std::string_view text) {
    auto json = engine::JsonText::Parse(text);
    if (!json || !json->is_object()) return std::nullopt;
    return XJsonObject(std::move(*json));
}

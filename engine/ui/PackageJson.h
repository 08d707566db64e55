#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"
#include "engine/ui/UITypes.h"

namespace engine::ui::pj {

// Typed reads of package fields: an absent field gives the default, a field of the wrong type
// gives the default and a warning naming the field.
float Float(const nlohmann::json& j, const char* key, float fallback);
int Int(const nlohmann::json& j, const char* key, int fallback);
bool Bool(const nlohmann::json& j, const char* key, bool fallback);
std::string String(const nlohmann::json& j, const char* key, const std::string& fallback = {});
std::vector<std::string> Strings(const nlohmann::json& j, const char* key);
Vector2 Vec2(const nlohmann::json& j, const char* key, Vector2 fallback);
Vector4 Vec4(const nlohmann::json& j, const char* key, Vector4 fallback);
Color ColorOf(const nlohmann::json& j, const char* key, Color fallback);
bool Has(const nlohmann::json& j, const char* key);

HAlign Align(const nlohmann::json& j, const char* key, HAlign fallback);
VAlign VertAlign(const nlohmann::json& j, const char* key, VAlign fallback);
TextFit AutoSize(const nlohmann::json& j, const char* key, TextFit fallback);
FitMode Fill(const nlohmann::json& j, const char* key, FitMode fallback);
FillStyle FillStyleOf(const nlohmann::json& j, const char* key, FillStyle fallback);

}  // namespace engine::ui::pj

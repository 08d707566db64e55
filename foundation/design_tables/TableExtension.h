#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/text/TextFormat.h"
#include "foundation/design_tables/ConfigsManager.h"

// Lookups over the design tables shared by screens, cars, the level runtime and the save archive.
// No state of its own besides the two hooks that the layers above set at start-up. Main thread only.
class TableExtension {
public:
    // The window manager's current language (UIManager::curLanguage); unset reads as English.
    static std::function<std::string()> currentLanguage;
    // The theme sequence row named by the remote settings (RemoteConfig's themeId2); unset reads 1001.
    static std::function<int()> themeIdSource;

    // The text of a LanguageSet row in the language of that exact (case-sensitive) name; an empty
    // or unknown name takes English, a missing row gives the empty text.
    static std::string GetLanguageText(std::string_view lang, int id);
    // The same in the current language.
    static std::string GetLanguageText(int id);
    // The current-language text as a composite format: "{0}".."{2}" take the arguments.
    template <class A>
    static std::string GetLanguageTextFormat(int id, const A& arg0) {
        return engine::TextFormat::Format(GetLanguageText(id), arg0);
    }
    template <class A, class B>
    static std::string GetLanguageTextFormat(int id, const A& arg0, const B& arg1) {
        return engine::TextFormat::Format(GetLanguageText(id), arg0, arg1);
    }
    template <class A, class B, class C>
    static std::string GetLanguageTextFormat(int id, const A& arg0, const B& arg1, const C& arg2) {
        return engine::TextFormat::Format(GetLanguageText(id), arg0, arg1, arg2);
    }

    // The row of a 0-based level, clamped to the car's (or weapon's) id list; none when the list is
    // empty or its table lacks the id.
    static const CarAttributeItem* GetCarAttribute(const ConfigsManager& manager, const CarItem& carItem,
                                                   int level);
    static const CarRemouldItem* GetCarGaiLiangAttribute(const ConfigsManager& manager,
                                                         const CarItem& carItem, int level);
    // Also none, after "不能找到武器配置：" + id, when the weapon has no row.
    static const WeaponLevelItem* GetWeaponLevelItem(const ConfigsManager& manager, int weaponId, int level);

    // The theme ids in play: the Android mainland list of the ThemeAllSet row the remote settings name,
    // or of row 1001 when there is no such row.
    static const std::vector<std::int32_t>& GeThemeIds(const ConfigsManager& manager);
    static const std::string& ProductId(const iapItem& bean);

    // The combat power of the player's car of that row: tuning row 31 weights on the saved level's
    // attributes, plus each weapon's level effect times the weight of its type.
    static int GetCurZhanLi(const CarItem& carCfg);
    // The five weights of tuning row 31 on an attribute row, summed in single precision.
    static float AttributePower(const CarAttributeItem& row, const std::vector<float>& weights);
    // The weight of a weapon type among those five (0 for a type that adds no power).
    static float PowerWeight(WeaponType type, const std::vector<float>& weights);

    static engine::Vector3 ToVector3(const Vec3& vec3) { return {vec3.x, vec3.y, vec3.z}; }
};

/*
 * Resolves design rows in two steps: a level picks an id out of a car's or weapon's list, and that
 * id picks the row in another table. The combat power builds on these lookups, joining levels from
 * the save archive with weights from a tuning row. Missing rows come back as null, empty text or
 * an empty list, so callers test the result. The language and theme hooks are read again on each
 * call that needs them, and a process reset clears both.
 */
#include "foundation/design_tables/TableExtension.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "foundation/save/Archive.h"

using engine::Log;

std::function<std::string()> TableExtension::currentLanguage;
std::function<int()> TableExtension::themeIdSource;

namespace {

constexpr int kDefaultThemeRow = 1001;

// The row of the id at the clamped level of an id list.
template <class Table>
const typename Table::RowType* RowAtLevel(const Table& table, const std::vector<std::int32_t>& ids, int level,
                                          const char* listName, int ownerId) {
    // This test must come before the clamp: an empty list would make the upper bound -1, below the
    // lower bound 0, which std::clamp does not allow.
    if (ids.empty()) {
        Log::Error(fmt::format("TableExtension: {} {} is empty; there is no row for level {}", listName,
                               ownerId, level));
        return nullptr;
    }
    // With five ids, level 7 reads index 4 and level -1 reads index 0.
    const int index = std::clamp(level, 0, static_cast<int>(ids.size()) - 1);
    return table.GetItem(ids[static_cast<std::size_t>(index)]);
}

}  // namespace

std::string TableExtension::GetLanguageText(std::string_view lang, int id) {
    const LanguageItem* row = ConfigsManager::Instance().LanguageSet.GetItem(id);
    if (!row) return {};
    if (lang == "chinese") return row->chinese();
    if (lang == "chinese_tw") return row->chinese_tw();
    if (lang == "arabic") return row->arabic();
    if (lang == "french") return row->french();
    if (lang == "spanish") return row->spanish();
    // The capital P is part of the match, unlike the other names here; "portuguese" falls through
    // to English.
    if (lang == "Portuguese") return row->Portuguese();
    if (lang == "japanese") return row->japanese();
    if (lang == "korean") return row->korean();
    return row->english();
}

std::string TableExtension::GetLanguageText(int id) {
    return GetLanguageText(currentLanguage ? currentLanguage() : std::string(), id);
}

const CarAttributeItem* TableExtension::GetCarAttribute(const ConfigsManager& manager, const CarItem& carItem,
                                                        int level) {
    return RowAtLevel(manager.CarAttributeSet, carItem.attribute(), level, "the attribute list of car",
                      carItem.id());
}

const CarRemouldItem* TableExtension::GetCarGaiLiangAttribute(const ConfigsManager& manager,
                                                              const CarItem& carItem, int level) {
    return RowAtLevel(manager.CarRemouldSet, carItem.gailiangIds(), level, "the remould list of car",
                      carItem.id());
}

const WeaponLevelItem* TableExtension::GetWeaponLevelItem(const ConfigsManager& manager, int weaponId,
                                                          int level) {
    const WeaponItem* weapon = manager.WeaponSet.GetItem(weaponId);
    if (!weapon) {
        Log::Error("不能找到武器配置：" + std::to_string(weaponId));
        return nullptr;
    }
    return RowAtLevel(manager.WeaponLevelSet, weapon->levelIds(), level, "the level list of weapon",
                      weaponId);
}

const std::vector<std::int32_t>& TableExtension::GeThemeIds(const ConfigsManager& manager) {
    const int id = themeIdSource ? themeIdSource() : kDefaultThemeRow;
    const ThemeAllItem* row = manager.ThemeAllSet.GetItem(id);
    if (!row) row = manager.ThemeAllSet.GetItem(kDefaultThemeRow);
    if (!row) {
        // Static because the function returns a reference, which has to outlive the call.
        static const std::vector<std::int32_t> none;
        Log::Error("TableExtension: ThemeAllSet has neither the row named by the settings nor row 1001");
        return none;
    }
    return row->androidInland();
}

const std::string& TableExtension::ProductId(const iapItem& bean) {
    return bean.productId_android();
}

// Reads w[0] to w[4] without a size check, so the caller must pass at least five weights;
// GetCurZhanLi tests this first.
float TableExtension::AttributePower(const CarAttributeItem& a, const std::vector<float>& w) {
    return w[0] * a.maxRPM() + w[1] * a.maxMotorTorque() + w[2] * a.HP() + w[3] * a.KnockDamage() +
           w[4] * a.romoteDamage();
}

// Uses the same slots as AttributePower: a Defense weapon counts at the HP weight, an AddSpeed
// weapon at the maxRPM weight. A change to the order of the weights has to be made in both
// methods.
float TableExtension::PowerWeight(WeaponType type, const std::vector<float>& w) {
    switch (type) {
        case WeaponType::Defense:
            return w[2];
        case WeaponType::Remote:
            return w[4];
        case WeaponType::Melee:
            return w[3];
        case WeaponType::AddSpeed:
            return w[0];
        case WeaponType::AddMotor:
            return w[1];
        default:
            return 0.0f;
    }
}

// With weights {1, 2, 3, 4, 5}, an attribute base of 100.5 and one Remote weapon of effect 10.25,
// the sum is 100.5 + 5 * 10.25 = 151.75 and the result 151. A missing attribute or weapon row
// drops only its own term.
int TableExtension::GetCurZhanLi(const CarItem& carCfg) {
    const ConfigsManager& manager = ConfigsManager::Instance();
    const AnythingItem* weightsRow = manager.AnythingSet.GetItem(AnythingId::PowerWeights);
    if (!weightsRow || weightsRow->floatArray().size() < 5) {
        Log::Error("TableExtension: the tuning row 31 lacks its five power weights; the power is 0");
        return 0;
    }
    const std::vector<float>& w = weightsRow->floatArray();

    double sum = 0.0;
    if (const CarAttributeItem* a = GetCarAttribute(manager, carCfg, Archive::GetCarLevel(carCfg.id()))) {
        // Single precision for the base, then the running sum goes on in double.
        sum = AttributePower(*a, w);
    } else {
        Log::Error(
            fmt::format("TableExtension: car {} has no attribute row; its base power is 0", carCfg.id()));
    }
    for (const std::int32_t weaponId : carCfg.weaponIds()) {
        const WeaponItem* weapon = manager.WeaponSet.GetItem(weaponId);
        const WeaponLevelItem* level =
            GetWeaponLevelItem(manager, weaponId, Archive::GetPlayerWeaponLevel(carCfg.id(), weaponId));
        // A missing weapon row was already logged by GetWeaponLevelItem; the weapon is looked up
        // here as well because its type selects the weight.
        if (!weapon || !level) continue;
        const float weight = PowerWeight(weapon->type(), w);
        // The product is held as a float before it joins the double sum; computing it in double
        // could change the truncated result.
        const float term = weight * level->effectValue();
        sum += term;
    }
    const double truncated = std::trunc(sum);
    // Written as a negated range test so that NaN, which fails every comparison, also lands here
    // instead of reaching the integer cast.
    if (!(truncated >= std::numeric_limits<std::int32_t>::min() &&
          truncated <= std::numeric_limits<std::int32_t>::max())) {
        Log::Error(fmt::format("TableExtension: the power {} of car {} is out of range", sum, carCfg.id()));
        // Positive overflow and infinity give the largest int; NaN and values below the int range
        // give 0. A negative sum within range is returned as it is.
        return truncated > 0 ? std::numeric_limits<std::int32_t>::max() : 0;
    }
    return static_cast<int>(truncated);
}

namespace {
// The bool exists so that its initializer registers the callback during static initialization.
// Clearing the hooks drops whatever their closures captured and restores the unset defaults.
[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] {
    TableExtension::currentLanguage = nullptr;
    TableExtension::themeIdSource = nullptr;
});
}  // namespace

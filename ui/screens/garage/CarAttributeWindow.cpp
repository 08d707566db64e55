/*
 * Turns one car row into five text-and-bar rows. ShowCar looks up the attribute row of the car's
 * level and the row of its remould level, SumWeapons totals what the weapons give, and ShowRow
 * passes both parts to the text and to UpdateBar. Nothing is kept between messages: another
 * message 1 reads the save and the tables afresh.
 */
#include "ui/screens/garage/CarAttributeWindow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "ui/framework/UIManager.h"

namespace {

// What the weapons of a car add, per weapon type, with the display scales of the speed and
// acceleration weapons.
struct WeaponSums {
    float protection = 0, longRange = 0, melee = 0, speed = 0, acceleration = 0;
    // Stays 1 when the car has no weapon of that type, so the row's figures are shown unscaled.
    float speedScale = 1, accelerationScale = 1;
};

// The sums are raw effect values; the caller applies the scales. A weapon id without a weapon row
// or level row adds nothing.
WeaponSums SumWeapons(const ConfigsManager& tables, const CarItem& car) {
    WeaponSums sums;
    for (const std::int32_t weaponId : car.weaponIds()) {
        const WeaponItem* weapon = tables.WeaponSet.GetItem(weaponId);
        const WeaponLevelItem* level = TableExtension::GetWeaponLevelItem(
            tables, weaponId, Archive::GetPlayerWeaponLevel(car.id(), weaponId));
        if (!weapon || !level) continue;
        switch (weapon->type()) {
            case WeaponType::Defense:
                sums.protection += level->effectValue();
                break;
            case WeaponType::Remote:
                sums.longRange += level->effectValue();
                break;
            case WeaponType::Melee:
                sums.melee += level->effectValue();
                break;
            case WeaponType::AddSpeed:
                sums.speed += level->effectValue();
                // Replaced, not summed: with several weapons of this type, the last one in the
                // car's list sets the scale for the whole row.
                sums.speedScale = level->showScale();
                break;
            case WeaponType::AddMotor:
                sums.acceleration += level->effectValue();
                sums.accelerationScale = level->showScale();
                break;
            default:
                break;
        }
    }
    return sums;
}

// The text drops the fractions (12.9 reads 12), while the bar is laid out from the unrounded
// values.
void ShowRow(const engine::Handle<engine::ui::TextField>& text,
             const engine::Handle<engine::ui::ProgressBar>& bar, int textId, float maxValue, float levelValue,
             float weaponValue) {
    if (auto* field = text.Get())
        field->SetText(TableExtension::GetLanguageTextFormat(textId, static_cast<int>(levelValue),
                                                             static_cast<int>(weaponValue)));
    CarAttributeWindow::UpdateBar(bar.Get(), maxValue, levelValue, weaponValue);
}

}  // namespace

void CarAttributeWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (msgId != 1) return;
    const CarItem* car = CarRowOf(para);
    if (!car) {
        engine::Log::Error("CarAttributeWindow: message 1 without a car row");
        return;
    }
    ShowCar(*car);
}

void CarAttributeWindow::ShowCar(const CarItem& car) {
    if (!uis) return;
    const ConfigsManager& tables = ConfigsManager::Instance();
    const CarAttributeItem* a = TableExtension::GetCarAttribute(tables, car, Archive::GetCarLevel(car.id()));
    const CarRemouldItem* r =
        TableExtension::GetCarGaiLiangAttribute(tables, car, Archive::GetCarGaiLiangLevel(car.id()));
    if (!a || !r) {
        // Broken car data: the bars show only what the weapons add.
        engine::Log::Error("赛车属性配置不完整: " + std::to_string(car.id()));
    }
    // The two lookups fall back to 0 separately, so when only the remould row is missing, the
    // level's own attributes still count.
    const auto attribute = [a](float (CarAttributeItem::*column)() const) {
        return a ? (a->*column)() : 0.0f;
    };
    const auto remould = [r](std::int32_t (CarRemouldItem::*column)() const) {
        return r ? static_cast<float>((r->*column)()) : 0.0f;
    };
    const WeaponSums w = SumWeapons(tables, car);

    // The scale multiplies the maximum and both parts alike, so it changes the figures but not the
    // bar's proportions. With a maximum of 200, level 100, weapons 20 and scale 1.5, the text gets
    // 150 and 30, and the bar still fills 50% and 10%.
    ShowRow(uis->speedTxt, uis->speedProgress, 603, static_cast<float>(car.maxSpeed()) * w.speedScale,
            (attribute(&CarAttributeItem::maxRPM) + remould(&CarRemouldItem::speed)) * w.speedScale,
            w.speed * w.speedScale);
    ShowRow(uis->accTxt, uis->accProgress, 604,
            static_cast<float>(car.maxAcceleration()) * w.accelerationScale,
            (attribute(&CarAttributeItem::maxMotorTorque) + remould(&CarRemouldItem::acceleration)) *
                w.accelerationScale,
            w.acceleration * w.accelerationScale);
    ShowRow(uis->fanghuliTxt, uis->fanghuliProgress, 605, static_cast<float>(car.maxHp()),
            attribute(&CarAttributeItem::HP) + remould(&CarRemouldItem::hp), w.protection);
    ShowRow(uis->meleeHurtTxt, uis->meleeProgress, 606, static_cast<float>(car.maxKnockDamage()),
            attribute(&CarAttributeItem::KnockDamage) + remould(&CarRemouldItem::knockDamage), w.melee);
    ShowRow(uis->longRangeHurtTxt, uis->longrangeProgress, 607, static_cast<float>(car.maxRomoteDamage()),
            attribute(&CarAttributeItem::romoteDamage) + remould(&CarRemouldItem::romoteDamage), w.longRange);
}

void CarAttributeWindow::UpdateBar(engine::ui::ProgressBar* bar, float maxValue, float levelValue,
                                   float weaponValue) {
    if (!bar) return;
    engine::ui::Widget* weaponPart = bar->GetChild("bar1Image");
    engine::ui::Widget* levelPart = bar->GetChild("bar2Image");
    // Both parts are required before either is resized, so a bar never ends up half updated.
    if (!weaponPart || !levelPart) {
        engine::Log::Error("属性条缺少 bar1Image 或 bar2Image: " + bar->GetName());
        return;
    }
    // Guards the divisions below; the widths are set to 0 so that those of an earlier car do not
    // remain.
    if (maxValue <= 0.01f) {
        weaponPart->SetWidth(0);
        levelPart->SetWidth(0);
        return;
    }
    const float width = bar->ActualWidth();
    // `full` is the larger of the maximum and the sum. On a bar 200 wide with maximum 100, parts
    // of 50 and 30 become 100 and 60 and leave 40 empty; parts of 90 and 30 raise `full` to 120
    // and become 150 and 50, exactly the whole bar.
    const float full = std::max((levelValue + weaponValue) / maxValue, 1.0f) * maxValue;
    levelPart->SetWidth(width * levelValue / full);
    weaponPart->SetWidth(width * weaponValue / full);
}

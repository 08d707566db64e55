/*
 * Applies hits to actors and pays out kills. Hit checks the actor, shows the number and then
 * subtracts hit points; RewardKill is a separate call that the attacker makes once it has
 * established the kill.
 */
#include "gameplay/weapons/CombatRewards.h"

#include "engine/haptics/HapticTypes.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/camera/FollowCamera.h"
#include "ui/framework/UIManager.h"

namespace {

constexpr int KillSound = 1002;

void SlowMotion() {
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->CameraSlowShow(0.15f, 0.3f, 0.5f);
}

void ShowKill(const engine::Vector3& killedPos) {
    UIManager::Singleton().SendMessage("BattleWindow", 4, killedPos);
}

}  // namespace

// A missing tuning row pays 0 energy; the rest of the reward still runs.
int CombatRewards::KillEnergy() {
    const auto* row = ConfigsManager::Instance().AnythingSet.GetItem(3);
    return row ? row->intValue() : 0;
}

void CombatRewards::ShowHit(Actor* target, float damage, bool playerSide) {
    if (!target || !playerSide) return;
    // The number shown drops the fraction, 12.9 appearing as 12, while SubHP receives the full
    // value.
    UIManager::Singleton().SendMessage("BattleWindow", 3,
                                       std::pair<Actor*, int>(target, static_cast<int>(damage)));
}

bool CombatRewards::Hit(Actor* target, float damage, bool playerSide) {
    if (!target || !target->CanSubHp()) return false;
    // Shown when the player's side deals or takes the hit, and before SubHP, because that call may
    // destroy the target.
    ShowHit(target, damage, playerSide || target->isHost);
    target->SubHP(damage);
    return true;
}

void CombatRewards::RewardKill(Actor* killer, const engine::Vector3& killedPos, KillBy by) {
    const bool shot = by == KillBy::Shot;
    if (shot)
        ShowKill(killedPos);
    else
        SlowMotion();
    if (killer) killer->energy(killer->energy() + static_cast<float>(KillEnergy()));
    if (shot)
        SlowMotion();
    else
        ResHelper::Haptic(static_cast<int>(engine::HapticTypes::HeavyImpact));
    ResHelper::PlaySound(KillSound);
    if (!shot) ShowKill(killedPos);
}

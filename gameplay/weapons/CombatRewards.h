#pragma once

#include "engine/math/Math.h"

class Actor;

// What every hit and kill of a weapon or projectile shows and pays, so melee, ranged and the boss's
// shots report the same way.
class CombatRewards {
public:
    CombatRewards() = delete;

    // Tuning row 3: energy the player's car gains per kill.
    static int KillEnergy();
    // The hit as a floating number on the race screen, when the player's side takes part.
    static void ShowHit(Actor* target, float damage, bool playerSide);
    // One hit through the actor's own checks: shown, then taken off its hit points; false when the
    // actor is shielded.
    static bool Hit(Actor* target, float damage, bool playerSide);
    // What killed: a weapon's own hit pays with a heavy pulse, a shot without one, and the two
    // show the reward in their own order.
    enum class KillBy { Weapon, Shot };
    // The kill reward of the player's car: slow motion, energy, sound 1002 and the energy icon
    // from the killed actor's position. A weapon's kill starts with the slow motion and ends with
    // the icon; a shot's kill starts with the icon, then the energy, the slow motion and the sound.
    static void RewardKill(Actor* killer, const engine::Vector3& killedPos, KillBy by);
};

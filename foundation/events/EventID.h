#pragma once

#include <cstdint>

// The game-wide event ids of the event bus, with the argument each carries.
class EventID {
public:
    EventID() = delete;

    static constexpr int HUD1WindowCloseAnimationCmp = 997;  // never sent
    static constexpr int TopWindowUpdate = 888;              // top window name, or empty
    static constexpr int HUD1WindowOpen = 998;               // window name
    static constexpr int HUD1WindowClose = 999;              // window name
    static constexpr int WindowOpen = 1000;                  // window name
    static constexpr int WindowClose = 1002;                 // window name
    static constexpr int WindowCloseAnimationCmp = 1003;     // window name
    static constexpr int WindowOpenAnimationCmp = 1004;      // window name
    static constexpr int HostStartTransfotmToRobot = 2000;
    static constexpr int HostEndTransfotmToRobot = 2001;
    static constexpr int HostDead = 2005;  // the debris transform
    static constexpr int HostRankChange = 2006;
    static constexpr int HostMileageChange = 2007;
    static constexpr int HostHPChange = 2008;
    static constexpr int HostEnergyChange = 2009;
    static constexpr int PlayerWeaponUpgrade = 2020;
    // Item n changes under ItemCountChangeBaseId + n; see ItemCountChangeId.
    static constexpr int ItemCountChangeBaseId = INT32_MIN;
    static constexpr int HaveItemCountChange = INT32_MIN;  // any item count changed
    static constexpr int CoinChange = -2147483646;
    static constexpr int DiamondChange = -2147483647;
    static constexpr int StarChange = 2102;
    static constexpr int GetDuanWeiReward = 2200;
    static constexpr int RedDotDataChange = 2201;
    static constexpr int MainWindowPageChange = 2300;  // page name
    static constexpr int GameEnd = 2400;
    static constexpr int CorsssDay = 2500;
    static constexpr int IPASuccess = 2600;
    static constexpr int EnableCheating = 2700;
    static constexpr int ShowMoreGame = 2701;
    static constexpr int HideMoreGame = 2702;

    // The change event of one item: ItemCountChangeBaseId + itemId in 32-bit wrap-around arithmetic.
    static constexpr int ItemCountChangeId(int itemId) {
        return static_cast<int>(static_cast<std::uint32_t>(ItemCountChangeBaseId) +
                                static_cast<std::uint32_t>(itemId));
    }
};

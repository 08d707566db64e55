#pragma once

// What the ad manager reads and writes of the save archive. The game hands it an adapter over
// `Archive` at start-up (AdSdkManager::SetArchive).
class IAdArchive {
public:
    virtual ~IAdArchive() = default;
    virtual void AddDayAdCount() = 0;
    virtual void AddTotalAdCount() = 0;
    virtual void AddTotalRewardAndInterstitialAdCount() = 0;
    virtual int TotalPassLevelCount() = 0;
    virtual int GetCoin() = 0;
    virtual int GetDiamond() = 0;
    virtual int GetTotalAdCount() = 0;
    virtual int GetLoginDay() = 0;
};

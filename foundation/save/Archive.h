#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/ArchiveMirror.h"
#include "foundation/save/WallClock.h"

// A value kind the save keeps: bool, 32-bit int, 32-bit float, string (optional: none), 64-bit int.
template <class T>
concept ArchiveKind = std::same_as<T, bool> || std::same_as<T, std::int32_t> || std::same_as<T, float> ||
    std::same_as<T, std::string> || std::same_as<T, std::optional<std::string>> ||
    std::same_as<T, std::int64_t>;

// The player's progress in the preference store: one read and one write per value, all over Get and
// Set, which mirror every key touched in the run for the cloud snapshot. Reads never fail (an absent
// key yields the default); every Set is on disk when it returns. Static only; main thread only.
class Archive {
public:
    Archive() = default;

    // ---- Store core -------------------------------------------------------------------------
    // The stored value by its kind, else the default; either way it enters the mirror. A string read
    // with a none default yields none and leaves the store alone.
    template <ArchiveKind T>
    static T Get(const std::string& key, T defaultValue);
    static std::string Get(const std::string& key, const char* defaultValue) {
        return defaultValue ? Get<std::string>(key, defaultValue)
                            : Get<std::optional<std::string>>(key, std::nullopt).value_or(std::string());
    }
    // Marks "HasLocalData", writes the value (a none string writes nothing), mirrors it and flushes.
    // True when the write is on disk.
    template <ArchiveKind T>
    static bool Set(const std::string& key, T value);
    static bool Set(const std::string& key, const char* value) {
        return value ? Set<std::string>(key, value) : Set<std::optional<std::string>>(key, std::nullopt);
    }

    // Every key read or written in this run with its last value, in order of first touch.
    static ArchiveMirror AllArchieveData;
    // Where the cloud snapshot goes: (cloud-save key, version in Unix seconds, JSON text). The channel
    // layer sets it at start-up; while it is empty the snapshot is only logged.
    static std::function<void(const std::string& key, std::int64_t version, const std::string& content)>
        cloudSnapshotSink;
    // GetRegTime's text once it was asked for in this run.
    static std::optional<std::string> regTime;
    static constexpr const char* cloudArchiveKey = "ZIRIRURE_ZUROVODUVEZUZ";
    static constexpr const char* themeIndexKey = "themeIndex";
    static constexpr const char* levelIndexInThemeKey = "levelIndexInTheme";

    // The mirror as compact JSON text.
    static std::string CloudSnapshotText();
    // Hands the snapshot to the cloud sink under the cloud key with the current Unix time.
    static void UpdateCloudArchiveCache();
    // Makes a cloud snapshot text the mirror; empty text does nothing, broken text is logged and
    // ignored.
    static void LoadCloudArchive(const std::string& archieve);
    // Writes every mirror entry into the store by its kind; no "HasLocalData", no flush.
    static void CloudToLocal();
    // "yyyy-MM-dd HH:mm:ss" of the first launch (UTC + 8 hours), stored on the first call.
    static std::string GetRegTime();

    // ---- Archive time ------------------------------------------------------------------------
    // Whole seconds / minutes of local now minus the reference date 2021-07-25 00:00 UTC in local time.
    static int NowArchiveSeconds();
    static int NowArchiveMinutes();
    // The ceiling of the single-precision days since the reference: day 1 is its first 24 hours.
    static int NowDayNumber();
    // Local hour × 3600 + minute × 60 + second of an instant.
    static int LocalDayOffsetSeconds(WallClock::Instant at);
    // Archive seconds of an instant.
    static int ArchiveSecondsAt(WallClock::Instant at);

    // ---- Items, cars and weapons ---------------------------------------------------------------
    static int GetItemCount(int id);
    static void AddItemCount(int id, int count);
    static void SubItemCount(int id, int count);
    static void SetItemCount(int id, int count);
    static int GetCoin() { return GetItemCount(2); }
    static void AddCoin(int count) { AddItemCount(2, count); }
    static void SubCoin(int count) { SubItemCount(2, count); }
    static int GetDiamond() { return GetItemCount(1); }
    static void AddDiamond(int count) { AddItemCount(1, count); }
    static void SubDiamond(int count) { SubItemCount(1, count); }

    static bool HaveCar(int id);
    static void GetCar(int id);
    static void UpdateCarMaxQuality(const std::string& q);
    static std::string GetCarMaxQuality();
    static bool HaveMerge();
    static void SetHaveMerge();
    static int GetCurSelectCarId();
    static void SetCurSelectCarId(int id);
    static int GetCarLevel(int carId);
    static void AddCarLevel(int carId);
    static int GetCarGaiLiangLevel(int carId);
    static void AddCarGaiLiangLevel(int carId);
    static int GetCarUnlockAdCount(int carId);
    static void AddCarUnlockAdCount(int carId);
    static int GetTryOutCarCount(int carId);
    static void AddTryOutCarCount(int carId);
    static void SetTryOutCarCount(int carId, int value);
    // Seconds left of a big-service wait of totalTime seconds that began when first asked about.
    static int GetCarBigBaoYangLastTime(int carId, int level, int totalTime);
    static bool IsGetFreeCar();
    static void SetGetFreeCar();
    static bool FirstOpenLanTuShop();
    static void SetNotFirstOpenLanTuShop();

    static int GetPlayerWeaponLevel(int carId, int weaponId);
    static void SetPlayerWeaponUpgrade(int carId, int weaponId);

    // ---- Day change, counters and timers -------------------------------------------------------
    static bool CheckCrossDay();
    static void OnCrossDay();
    static int GetLastDayNum();
    static void SetLastDayNum(int num);
    static int GetLoginDay();
    static void AddLoginDay();

    static bool CanSign();
    static void SetSign();
    static int GetSignDayCount();
    static void AddSignDayCount();

    static int GetDayFreeAdCount(int itemId);
    static void AddDayFreeAdCount(int itemId);
    static int GetLimitTimeRewardAdCount(int itemId);
    static void AddLimitTimeRewardAdCount(int itemId);
    static bool IsWatchAdRewardGet(int id);
    static void GetWatchAdReward(int id);
    static int GetDayAdCount();
    static void AddDayAdCount();
    static int GetTotalAdCount();
    static void AddTotalAdCount();
    static int GetTotalRewardAndInterstitialAdCount();
    static void AddTotalRewardAndInterstitialAdCount();
    static float GetTaichitCPAOnedayAdRevenueCache();
    static void AddTaichitCPAOnedayAdRevenueCache(float v);
    static void ClearTaichitCPAOnedayAdRevenueCache();
    static float GetTaichiTroasCache();
    static void SetTaichiTroasCache(float v);

    static void LogFirstEntryTime();
    static int GetFirstEntryTime();
    static int GetCurTimeWithFiratEntryTime();
    static void SetOfflineTime();
    static int GetOfflineMinutes();

    static void SetBaoXiangEndTime(int second);
    static void ResetBaoXiangEndTime();
    static int GetBaoXiangLastTime();
    static void SubBaoXiangEndTime(int second);
    static bool IsBaoXiangTimeEnd();
    static bool FirstUseBaoXiang();
    static void UseBaoXiang();
    static int GetDailyDiamondBoxLastTime();
    static void SetDailyDiamondBoxLastTime(int second);

    static bool IsShengDanItemCmp(int id);
    static void SetShengDanItemCmp(int id);

    // ---- Themes, levels, stars and rank tiers --------------------------------------------------
    static const ThemeItem* GetThemeItem(int index);
    static const ThemeItem* GetCurThemeItem();
    static const ThemeItem* GetNextThemeItem();
    static const LevelItem* GetCurLevelItem();
    static void AddThemeIndex();
    static void SetThemeIndex(int index);
    static void SetLevelIndex(int index);
    static void AddLevelIndex();
    static int TotalPassLevelCount();
    static void SetTotalPassLevelCount(int c);
    static void AddPassLevelCount();
    static int GetLevelFaileCount(int level);
    static void AddLevelFaileCount();
    static bool ShowFunctionTip(int levelId);
    static void SetShowFunctionTip(int levelId);

    static int GetStar();
    static void AddStar(int count);
    static void SubStar(int count);
    static int GetDuanWeiLevel();
    static int ComputerNewDuanWeiLevel();
    static bool DuanWeiLevelGetRewardState(int level);
    static void SetDuanWeiLevelGetRewardState(int level, bool state);

    // ---- One-life pass -------------------------------------------------------------------------
    // > 0: seconds until the next (or first) window; 0: the first window opens now; < 0: a window is
    // open for minus that many seconds more. activeOpenCount: the window number.
    static int ActiveOpenTime(const std::string& name, int openDelayDay, int continueTime, int nextDelay,
                              int& activeOpenCount);
    static bool UpdateOneLifePassActiveState(int& openLastTime, int& index);
    static bool IsOneLifePassCanShow();
    static int GetOneLifePassActiveIndex();
    static void SetOneLifePassActiveIndex(int index);
    static void ResetOneLifePass();
    static int GetOneLifePassCmpLevelCount();
    static void AddOneLifePassCmpLevelCount();
    static bool IsOneLifePassCurIndexStart();
    static void SetOneLifePassCurIndexStart();
    static int GetOneLifePassTiaoZhanCount();
    static int AddOneLifePassTiaoZhanCount(int c);
    static void SubOneLifePassTiaoZhanCount();
    static int GetOneLifePassTotalTiaoZhanCount();
    static void SetOneLifePassAutoAddTiaoZhanCountStartTime(int offset);
    // Adds the tries the elapsed time earned; seconds until the next one, or -1 when full.
    static int UpdateOneLifePassAutoAddTiaoZhanCount();
    static int GetOneLifePassRebirthAdCount();
    static void SubOneLifePassRebirthAdCount();
    static const RewardItemItem* GetOneLifeCurLevelRewardCfg();

    // ---- Dice board ----------------------------------------------------------------------------
    static int GetDaFuWengLevelId();
    static void SetDaFuWengLevelId(int v);
    static const dafuwenGridItem* GetDaFuWengGridData(int index);
    static void SetDaFuWengGridToEmptyGrid(int index);
    static void SetDaFuWengGridToItemCfgId(int index, int tableId);
    static int GetDaFuWengGridIntPara(int index);
    static int GetDaFuWengGridAiCarZhanLi(int index);
    static void RandomAndSaveDaDuWengAiCarData(int gridIndex, bool lowZhanLi);
    static void RandomDaDuWengData();
    static bool FirstRandomDaFuWeng();
    static void NotFirstRandomDaFuWeng();
    static int GetDaFuWengHostLastGridIndex();
    static void SetDaFuWengHostLastGridIndex(int v);
    static int GetDaFuWengTangGuoLevel();
    static void SetDaFuWengTangGuoLevel(int level);
    static int DaFuWengBigBaoXiangMultiple();
    static void AddDaFuWengBigBaoXiangMultiple();
    static void ResetDaFuWengBigBaoXiangMultiple();
    static bool IsDaFuWengOpen();

    // ---- Boss mode and one-time markers --------------------------------------------------------
    static int GetSelectBoss();
    static void SetSelectBoss(int id);
    static int GetBossLevel();
    static void AddBossLevel();
    static void AddBossTotalPassCount();
    static int GetBossTotalPassCount();
    static const bossItem* GetBossCfg();
    static int GetBossHostCarId();
    static void SetBossHostCarId(int carId);
    static bool IsBossOpen();

    static bool IsGuideStepCmp(const std::string& step);
    static void SetGuideStepCmp(const std::string& step);
    static bool RateLike();
    static void SetRateLike();
    static bool NeedTipsIDFA();
    static void SetNoNeedTipsIDFA();

    // ---- Shop offers and purchase state --------------------------------------------------------
    static void UpdateTeJiaLiBaoRefreshTime();
    static int GetTeJiaLiBaoRefreshTime();
    static int GetTeJiaLiBaoRefreshPassTime();
    static std::vector<int> GetTeJiaLiBaoItemIds();
    // An empty list deletes the key from the store (unflushed) and leaves its mirror entry.
    static void SetTeJiaLiBaoItemIds(const std::vector<int>& ids);
    static void SetTeJiaLiBaoNeedRefresh(bool v);
    static bool IsTeJiaLiBaoNeedRefresh();

    static void SetLimitTimeLiBaoItemIds(const std::vector<int>& ids);
    static void RemoveLimitTimeLiBaoItemId(int id);
    static std::vector<int> GetLimitTimeLiBaoItemIds();
    static void UpdateLimitTimeRefreshLastTime();
    static int GetLimitTimeRefreshLastTime();
    static int GetLimitTimeRefreshLastPassTime();
    static void SetDayRefreshLimitCount(int count);
    static int GetDayRefreshLimitCount();

    static void RemoveAD();
    static bool IsRemoveAD();
    static void SetFirstIAPDay(int day);
    static void AddFirstIAPDay();
    static int GetFirstIAPDay();
    static int GetFirstIAPDayCount();
    static bool GetNonConsumableBuyState(const std::string& id);
    static void SetNonConsumableBuy(const std::string& id);

private:
    // The combat power of the selected car, as the board's enemies are measured against it.
    static int PlayerZhanLi();
    // The stored enemy power rule of the board, with its divisor for strong variants.
    static int ScaleEnemyZhanLi(int power, int playerPower, int divisor);
    static std::vector<int> ParseIdList(const std::string& text);
    static std::string JoinIdList(const std::vector<int>& ids);
};

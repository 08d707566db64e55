// Every value's key and default, as the cloud snapshot shows them after one operation on a fresh store.
#include <algorithm>
#include <functional>

#include "engine/prefs/Prefs.h"
#include "foundation/save/Archive.h"
#include "tests/foundation/save/ArchiveTestSupport.h"

namespace {

using archive_test::ArchiveFixture;
using A = Archive;

// Runs one Archive call at a time on an emptied store and compares the whole cloud snapshot text,
// so a renamed key, a different default or kind, or an extra key touched on the way fails the
// case. Reads and writes are plain rows handed to one checking loop; the writes must also have
// reached the store file. Store and mirror are shared state that the loop empties before each row,
// while the tables and the clock stay as the set-up left them.
struct KeyCase {
    const char* what;
    // A getter's result is dropped, because what counts is the key and value it leaves in the
    // mirror. A call can rely only on fresh-store defaults and the rows loaded in SetUp, as no
    // case sees what another wrote.
    std::function<void()> run;
    // The complete JSON text, compared character by character. Keys stand in the order they were
    // first touched, and the notation shows the kind: false is a bool, 0 an integer, 0.0 a float.
    const char* snapshot;
};

class ArchiveKeys : public ArchiveFixture {
protected:
    // The base version is overridden, so it has to be called by hand, and it comes before the
    // tables are loaded.
    void SetUp() override {
        ArchiveFixture::SetUp();
        // Row 7 lists 1003, the id the cases expect under selectCar and, through it, bosshostid.
        // Row 27 holds 3, the number they expect under onelifepasslifecount_0. A change here calls
        // for a look at those snapshots.
        archive_test::LoadTables(
            {{"AnythingSet", {{{"id", 7}, {"intArray", {1003}}}, {{"id", 27}, {"intValue", 3}}}}});
    }

    // Runs each case on a fresh store and mirror; a writing case leaves its key in the file.
    void Check(const std::vector<KeyCase>& cases, bool written) {
        // All rows of a test share one SetUp, so the loop restores the blank state itself. The
        // checks are EXPECT, not ASSERT: a failing row is reported by its name and the rest still
        // run.
        for (const KeyCase& c : cases) {
            // Otherwise earlier rows would leak into later ones: after SetTotalPassLevelCount(12),
            // the row for AddPassLevelCount would show 13 instead of 1.
            engine::Prefs::DeleteAll();
            // Commits the deletion, because the checks below look at the file; a HasLocalData left
            // there by the row before could pass for this row's.
            engine::Prefs::Save();
            // The snapshot is made from this static mirror, which would otherwise pile up the keys
            // of all earlier rows.
            Archive::AllArchieveData.Clear();
            c.run();
            // Taken before any other Archive value is read, since a read adds its key to the
            // mirror too.
            EXPECT_EQ(Archive::CloudSnapshotText(), c.snapshot) << c.what;
            if (!written) continue;
            const auto& entries = Archive::AllArchieveData.Entries();
            // One key in the file is enough, since a writing call may read others first and such
            // reads stay out of the file. SetSign mirrors last_day_id and SignDay0 but writes just
            // the second, so asking for all of them would fail.
            EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                                    [&](const auto& e) { return FileHasKey(e.first); }))
                << c.what << " did not reach the file";
            // Set puts this mark straight into the store, past the mirror, which is why it is
            // looked up in the file and appears in no expected snapshot.
            EXPECT_EQ(FileInt("HasLocalData"), 1) << c.what;
        }
    }
};

// Some getters read a second value first, and it shows up ahead of their own. GetBossHostCarId
// falls back on the selected car, so selectCar 1003 precedes bosshostid 1003. CanSign and several
// pass getters end their key with a stored number: last_day_id 0 leads to SignDay0,
// onelifepassactiveindex 0 to onelifepasscmp_0. Reordering those reads inside a getter changes the
// text and fails the row.
TEST_F(ArchiveKeys, ReadsMirrorTheirKeyWithItsDefault) {
    // Defaults are not all zero. An offline time never stored reads as 2147483647, the largest
    // 32-bit int, and GetFirstIAPDayCount falls back on 82447200, the value the draw times get
    // when the other test writes them. Flags such as FirstOpenLanTuShop and NeedTipsIDFA start as
    // true, so a fresh store counts as the first time.
    Check(
        {
            {"item", [] { A::GetItemCount(3); }, R"({"item_3":0})"},
            {"car owned", [] { A::HaveCar(1001); }, R"({"havacar_1001":false})"},
            {"best quality", [] { A::GetCarMaxQuality(); }, R"({"maxquality":"A"})"},
            {"merge", [] { A::HaveMerge(); }, R"({"havamergecar":false})"},
            {"selected car", [] { A::GetCurSelectCarId(); }, R"({"selectCar":1003})"},
            {"car level", [] { A::GetCarLevel(1001); }, R"({"car_level_1001":0})"},
            {"remould level", [] { A::GetCarGaiLiangLevel(1001); }, R"({"car_gl_level_1001":0})"},
            {"unlock ads", [] { A::GetCarUnlockAdCount(1001); }, R"({"car_unlock_ad_count_1001":0})"},
            {"trial uses", [] { A::GetTryOutCarCount(1001); }, R"({"try_out_car1001":0})"},
            {"free car", [] { A::IsGetFreeCar(); }, R"({"GetFreeCar":false})"},
            {"blueprint shop", [] { A::FirstOpenLanTuShop(); }, R"({"FirstOpenLanTuShop":true})"},
            {"weapon level", [] { A::GetPlayerWeaponLevel(1001, 3); }, R"({"cw1001_3":0})"},
            {"last day", [] { A::GetLastDayNum(); }, R"({"last_day_id":0})"},
            {"login days", [] { A::GetLoginDay(); }, R"({"loginDay":0})"},
            {"can sign", [] { A::CanSign(); }, R"({"last_day_id":0,"SignDay0":false})"},
            {"sign count", [] { A::GetSignDayCount(); }, R"({"SignDayCount":0})"},
            {"daily free", [] { A::GetDayFreeAdCount(1001); }, R"({"day_free_ad_count_1001":0})"},
            {"limited time", [] { A::GetLimitTimeRewardAdCount(5); }, R"({"limit_time_ad_count_5":0})"},
            {"watch-ad claim", [] { A::IsWatchAdRewardGet(2); }, R"({"WatchAdRewardGet2":false})"},
            {"ads today", [] { A::GetDayAdCount(); }, R"({"day_total_ad_count":0})"},
            {"ads in all", [] { A::GetTotalAdCount(); }, R"({"total_ad_count":0})"},
            {"ads and interstitials", [] { A::GetTotalRewardAndInterstitialAdCount(); },
             R"({"total_raiad_count":0})"},
            {"revenue", [] { A::GetTaichitCPAOnedayAdRevenueCache(); },
             R"({"TaichitCPAOnedayAdRevenueCache":0.0})"},
            {"troas", [] { A::GetTaichiTroasCache(); }, R"({"TaichiTroasCache":0.0})"},
            {"first entry", [] { A::GetFirstEntryTime(); }, R"({"first_entry_time":0})"},
            {"offline", [] { A::GetOfflineMinutes(); }, R"({"OfflineMinutes":2147483647})"},
            {"chest first use", [] { A::FirstUseBaoXiang(); }, R"({"BaoXiangFirstUse":true})"},
            {"diamond box", [] { A::GetDailyDiamondBoxLastTime(); }, R"({"daily_diamond_box_last_time":0})"},
            {"new-user task", [] { A::IsShengDanItemCmp(4); }, R"({"IsShengDanItemCmp4":false})"},
            {"passed levels", [] { A::TotalPassLevelCount(); }, R"({"TotalPassLevelCount":0})"},
            {"level failures", [] { A::GetLevelFaileCount(13); }, R"({"LevelFaileCount13":0})"},
            {"feature tip", [] { A::ShowFunctionTip(20); }, R"({"sftl20":false})"},
            {"stars", [] { A::GetStar(); }, R"({"star_":0})"},
            {"tier", [] { A::GetDuanWeiLevel(); }, R"({"duanwei_level":0})"},
            {"tier reward", [] { A::DuanWeiLevelGetRewardState(2); }, R"({"duanwei_level_get_2":false})"},
            {"pass window", [] { A::GetOneLifePassActiveIndex(); }, R"({"onelifepassactiveindex":0})"},
            {"pass cleared", [] { A::GetOneLifePassCmpLevelCount(); },
             R"({"onelifepassactiveindex":0,"onelifepasscmp_0":0})"},
            {"pass started", [] { A::IsOneLifePassCurIndexStart(); },
             R"({"onelifepassactiveindex":0,"OneLifePassCurIndexStart0":false})"},
            {"pass tries", [] { A::GetOneLifePassTiaoZhanCount(); },
             R"({"onelifepassactiveindex":0,"onelifepasslifecount_0":3})"},
            {"pass tries spent", [] { A::GetOneLifePassTotalTiaoZhanCount(); },
             R"({"OneLifePassTotalTiaoZhanCount":0})"},
            {"pass revives", [] { A::GetOneLifePassRebirthAdCount(); }, R"({"OneLifePassRebirthAdcount":3})"},
            {"board", [] { A::GetDaFuWengLevelId(); }, R"({"DaFuWengLevelId":0})"},
            {"board cell", [] { A::GetDaFuWengGridData(3); }, R"({"dfwg3":5})"},
            {"board variant", [] { A::GetDaFuWengGridIntPara(3); }, R"({"dfwg3_p":0})"},
            {"first board", [] { A::FirstRandomDaFuWeng(); }, R"({"FirstRandomDaFuWeng":true})"},
            {"board cell of player", [] { A::GetDaFuWengHostLastGridIndex(); }, R"({"dfwhlgi":1})"},
            {"candy level", [] { A::GetDaFuWengTangGuoLevel(); }, R"({"daftgdj":0})"},
            {"big chest", [] { A::DaFuWengBigBaoXiangMultiple(); }, R"({"dfwbbxm":1})"},
            {"boss group", [] { A::GetSelectBoss(); }, R"({"GetSelectBoss":1})"},
            {"boss position", [] { A::GetBossLevel(); }, R"({"GetSelectBoss":1,"bosslevel":0})"},
            {"bosses beaten", [] { A::GetBossTotalPassCount(); }, R"({"BossTotalPassCount":0})"},
            {"boss car", [] { A::GetBossHostCarId(); }, R"({"selectCar":1003,"bosshostid":1003})"},
            {"guide step", [] { A::IsGuideStepCmp("hechengcar"); }, R"({"guide_hechengcar":false})"},
            {"rated", [] { A::RateLike(); }, R"({"RateLike":false})"},
            {"tracking tip", [] { A::NeedTipsIDFA(); }, R"({"NeedTipsIDFA":true})"},
            {"offer draw time", [] { A::GetTeJiaLiBaoRefreshTime(); }, R"({"tjlblrt":0})"},
            {"offer ids", [] { A::GetTeJiaLiBaoItemIds(); }, R"({"tejiajianglicaiids":""})"},
            {"offer news", [] { A::IsTeJiaLiBaoNeedRefresh(); }, R"({"TeJiaLiBaoNeedRefresh":true})"},
            {"gift ids", [] { A::GetLimitTimeLiBaoItemIds(); }, R"({"LimitTimeLiBaoItemIds":""})"},
            {"gift draw time", [] { A::GetLimitTimeRefreshLastTime(); }, R"({"xssxrt":0})"},
            {"gift redraws", [] { A::GetDayRefreshLimitCount(); }, R"({"day_refresh_limit_time_count":0})"},
            {"ads removed", [] { A::IsRemoveAD(); }, R"({"removead":false})"},
            {"first purchase day", [] { A::GetFirstIAPDay(); }, R"({"firstiap":0})"},
            {"first purchase time", [] { A::GetFirstIAPDayCount(); }, R"({"first_iap_time":82447200})"},
            {"product owned", [] { A::GetNonConsumableBuyState("noads"); },
             R"({"NonConsumableBuyStatenoads":false})"},
        },
        false);
}

// Counters start from the default they read: AddCarLevel gives 1, AddDaFuWengBigBaoXiangMultiple
// goes from 1 to 2, SubOneLifePassRebirthAdCount from 3 to 2, and SubStar from 0 to -1.
// AddLevelFaileCount first reads TotalPassLevelCount, here 0, and files the failure under the
// level after it, LevelFaileCount1.
TEST_F(ArchiveKeys, WritesLandUnderTheirKey) {
    // The clock stands at 82447200 seconds: SetOfflineTime stores whole minutes, 82447200 / 60 =
    // 1374120, and a refill start given as 5 is stored as 82447205. GetBaoXiangLastTime belongs
    // here despite its name, since its first call stores a 0. SetDaFuWengGridToEmptyGrid stores 5,
    // which is also what an untouched cell reads as.
    Check(
        {
            {"items", [] { A::SetItemCount(3, 4); }, R"({"item_3":4})"},
            {"merge", [] { A::SetHaveMerge(); }, R"({"havamergecar":true})"},
            {"select", [] { A::SetCurSelectCarId(1002); }, R"({"selectCar":1002})"},
            {"car level", [] { A::AddCarLevel(1001); }, R"({"car_level_1001":1})"},
            {"remould", [] { A::AddCarGaiLiangLevel(1001); }, R"({"car_gl_level_1001":1})"},
            {"unlock ads", [] { A::AddCarUnlockAdCount(1001); }, R"({"car_unlock_ad_count_1001":1})"},
            {"trial", [] { A::AddTryOutCarCount(1001); }, R"({"try_out_car1001":1})"},
            {"free car", [] { A::SetGetFreeCar(); }, R"({"GetFreeCar":true})"},
            {"blueprint shop", [] { A::SetNotFirstOpenLanTuShop(); }, R"({"FirstOpenLanTuShop":false})"},
            {"last day", [] { A::SetLastDayNum(9); }, R"({"last_day_id":9})"},
            {"login day", [] { A::AddLoginDay(); }, R"({"loginDay":1})"},
            {"sign", [] { A::SetSign(); }, R"({"last_day_id":0,"SignDay0":true})"},
            {"sign count", [] { A::AddSignDayCount(); }, R"({"SignDayCount":1})"},
            {"daily free", [] { A::AddDayFreeAdCount(1001); }, R"({"day_free_ad_count_1001":1})"},
            {"limited time", [] { A::AddLimitTimeRewardAdCount(5); }, R"({"limit_time_ad_count_5":1})"},
            {"watch-ad claim", [] { A::GetWatchAdReward(2); }, R"({"WatchAdRewardGet2":true})"},
            {"ads today", [] { A::AddDayAdCount(); }, R"({"day_total_ad_count":1})"},
            {"ads in all", [] { A::AddTotalAdCount(); }, R"({"total_ad_count":1})"},
            {"ads and interstitials", [] { A::AddTotalRewardAndInterstitialAdCount(); },
             R"({"total_raiad_count":1})"},
            {"revenue", [] { A::AddTaichitCPAOnedayAdRevenueCache(0.25f); },
             R"({"TaichitCPAOnedayAdRevenueCache":0.25})"},
            {"revenue cleared", [] { A::ClearTaichitCPAOnedayAdRevenueCache(); },
             R"({"TaichitCPAOnedayAdRevenueCache":0.0})"},
            {"troas", [] { A::SetTaichiTroasCache(1.5f); }, R"({"TaichiTroasCache":1.5})"},
            {"offline", [] { A::SetOfflineTime(); }, R"({"OfflineMinutes":1374120})"},
            {"chest", [] { A::GetBaoXiangLastTime(); }, R"({"BaoXiangLastTime":0})"},
            {"chest used", [] { A::UseBaoXiang(); }, R"({"BaoXiangFirstUse":false})"},
            {"diamond box", [] { A::SetDailyDiamondBoxLastTime(180); },
             R"({"daily_diamond_box_last_time":180})"},
            {"new-user task", [] { A::SetShengDanItemCmp(4); }, R"({"IsShengDanItemCmp4":true})"},
            {"theme", [] { A::SetThemeIndex(2); }, R"({"themeIndex":2})"},
            {"level", [] { A::SetLevelIndex(4); }, R"({"levelIndexInTheme":4})"},
            {"passed levels", [] { A::SetTotalPassLevelCount(12); }, R"({"TotalPassLevelCount":12})"},
            {"passed one more", [] { A::AddPassLevelCount(); }, R"({"TotalPassLevelCount":1})"},
            {"failure", [] { A::AddLevelFaileCount(); }, R"({"TotalPassLevelCount":0,"LevelFaileCount1":1})"},
            {"feature tip", [] { A::SetShowFunctionTip(20); }, R"({"sftl20":true})"},
            {"stars", [] { A::AddStar(2); }, R"({"star_":2,"duanwei_level":0})"},
            {"stars spent", [] { A::SubStar(1); }, R"({"star_":-1})"},
            {"tier reward", [] { A::SetDuanWeiLevelGetRewardState(2, true); },
             R"({"duanwei_level_get_2":true})"},
            {"pass window", [] { A::SetOneLifePassActiveIndex(4); }, R"({"onelifepassactiveindex":4})"},
            {"pass started", [] { A::SetOneLifePassCurIndexStart(); },
             R"({"onelifepassactiveindex":0,"OneLifePassCurIndexStart0":true})"},
            {"pass cleared", [] { A::AddOneLifePassCmpLevelCount(); },
             R"({"onelifepassactiveindex":0,"onelifepasscmp_0":1})"},
            {"pass refill", [] { A::SetOneLifePassAutoAddTiaoZhanCountStartTime(5); },
             R"({"onelifepassactiveindex":0,"onelifepassautoaddtzcscount_0":82447205})"},
            {"pass revive", [] { A::SubOneLifePassRebirthAdCount(); }, R"({"OneLifePassRebirthAdcount":2})"},
            {"board", [] { A::SetDaFuWengLevelId(1); }, R"({"DaFuWengLevelId":1})"},
            {"board cell emptied", [] { A::SetDaFuWengGridToEmptyGrid(3); }, R"({"dfwg3":5})"},
            {"board cell set", [] { A::SetDaFuWengGridToItemCfgId(3, 6); }, R"({"dfwg3":6})"},
            {"first board", [] { A::NotFirstRandomDaFuWeng(); }, R"({"FirstRandomDaFuWeng":false})"},
            {"board cell of player", [] { A::SetDaFuWengHostLastGridIndex(9); }, R"({"dfwhlgi":9})"},
            {"candy level", [] { A::SetDaFuWengTangGuoLevel(2); }, R"({"daftgdj":2})"},
            {"big chest", [] { A::AddDaFuWengBigBaoXiangMultiple(); }, R"({"dfwbbxm":2})"},
            {"big chest reset", [] { A::ResetDaFuWengBigBaoXiangMultiple(); }, R"({"dfwbbxm":1})"},
            {"boss group", [] { A::SetSelectBoss(2); }, R"({"GetSelectBoss":2})"},
            {"bosses beaten", [] { A::AddBossTotalPassCount(); }, R"({"BossTotalPassCount":1})"},
            {"boss car", [] { A::SetBossHostCarId(1002); }, R"({"bosshostid":1002})"},
            {"guide step", [] { A::SetGuideStepCmp("hechengcar"); }, R"({"guide_hechengcar":true})"},
            {"rated", [] { A::SetRateLike(); }, R"({"RateLike":true})"},
            {"tracking tip", [] { A::SetNoNeedTipsIDFA(); }, R"({"NeedTipsIDFA":false})"},
            {"offer draw time", [] { A::UpdateTeJiaLiBaoRefreshTime(); }, R"({"tjlblrt":82447200})"},
            {"offer ids",
             [] {
                 // The ids are joined by an underscore into one string value.
                 A::SetTeJiaLiBaoItemIds({5, 9});
             },
             R"({"tejiajianglicaiids":"5_9"})"},
            {"offer news", [] { A::SetTeJiaLiBaoNeedRefresh(false); }, R"({"TeJiaLiBaoNeedRefresh":false})"},
            {"gift ids",
             [] {
                 // The order given is kept, not sorted: 7 before 3 comes out as 7_3.
                 A::SetLimitTimeLiBaoItemIds({7, 3});
             },
             R"({"LimitTimeLiBaoItemIds":"7_3"})"},
            {"gift draw time", [] { A::UpdateLimitTimeRefreshLastTime(); }, R"({"xssxrt":82447200})"},
            {"gift redraws", [] { A::SetDayRefreshLimitCount(2); }, R"({"day_refresh_limit_time_count":2})"},
            {"ads removed", [] { A::RemoveAD(); }, R"({"removead":true})"},
            {"first purchase day", [] { A::AddFirstIAPDay(); }, R"({"firstiap":1})"},
            {"product owned", [] { A::SetNonConsumableBuy("noads"); },
             R"({"NonConsumableBuyStatenoads":true})"},
        },
        true);
}

}  // namespace

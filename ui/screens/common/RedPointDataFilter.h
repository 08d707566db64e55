#pragma once

// Whether a lobby or garage control shows its red dot: pure tests over the save and the design
// tables, read fresh on every call; none of them changes anything. Main thread only.
class RedPointDataFilter {
public:
    RedPointDataFilter() = delete;

    // A reached rank tier other than the starting one has an unclaimed reward.
    static bool NeepTipDuanWeiReward();

    // Not owned, and enough fragments to unlock it.
    static bool IsCarCanMerge(int carId);
    // Some car of the garage list can be merged.
    static bool HaveCarMergerBySuiPian();
    // Owned, below its last remould level, and enough fragments for the next remould.
    static bool IsCarCanGaiLiang(int carId);
    // Owned, a next level that is an ordinary service, and coins for it.
    static bool IsCarCanBaoYang(int carId);
    // Merge, remould or service is possible.
    static bool HaveCarRedPoint(int carId);
    // Some car of the garage list has its dot.
    static bool HaveAllCarRedPoint();

    // One of today's three ad-count milestones is reached and unclaimed.
    static bool HaveWatchAdReward();
    // An unclaimed new-user task has reached its target.
    static bool HaveShengDanReward();
};

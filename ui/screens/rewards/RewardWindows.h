#pragma once

// Joins the reward and tip displays (ItemFlyWindow, RewardWindow, TipsWindow, OpenBaoXiangWindow)
// with the window registry; call before the window manager initialises.
void RegisterRewardWindows();

/*
 * Adds the reward and tip window classes to CSWindowRegister by type; a window missing from this
 * list is not registered by this call.
 */
#include "ui/screens/rewards/RewardWindows.h"

#include "ui/framework/CSWindowRegister.h"
#include "ui/screens/rewards/ItemFlyWindow.h"
#include "ui/screens/rewards/OpenBaoXiangWindow.h"
#include "ui/screens/rewards/RewardWindow.h"
#include "ui/screens/rewards/TipsWindow.h"

void RegisterRewardWindows() {
    CSWindowRegister::AddWindowClass<ItemFlyWindow>();
    CSWindowRegister::AddWindowClass<RewardWindow>();
    CSWindowRegister::AddWindowClass<TipsWindow>();
    CSWindowRegister::AddWindowClass<OpenBaoXiangWindow>();
}

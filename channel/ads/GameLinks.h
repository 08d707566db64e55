#pragma once

#include <memory>

#include "channel/ads/AdButton.h"

namespace engine::ui {
class Panel;
}

// Joins the channel services to the save archive, the table lookups and the window layer: the ad
// manager's counters and user properties, the cloud snapshot, the played theme list, the item icons
// and the video flag of the bindings. Start-up calls it once, before the splash scene loads.
void ConnectChannelServices();

// A video-ad button over a UI component, for AdSdkManager::AddHandle.
std::shared_ptr<IAdButton> MakeAdButton(engine::ui::Panel* component);

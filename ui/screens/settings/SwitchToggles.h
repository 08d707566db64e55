#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

// The music, sound and vibration switches behind three toggle buttons, each of which shows its
// switch on its controller "toggle" (page "on" or "off"). The pause and settings windows share it.
class SwitchToggles {
public:
    SwitchToggles(engine::Handle<engine::ui::Button> music, engine::Handle<engine::ui::Button> sound,
                  engine::Handle<engine::ui::Button> vibration);

    // A click on a toggle flips its switch, then refreshes all three.
    void Bind() const;
    // Each toggle's page follows its switch.
    void Refresh() const;

private:
    engine::Handle<engine::ui::Button> musicToggleBtn;
    engine::Handle<engine::ui::Button> soundToggleBtn;
    engine::Handle<engine::ui::Button> vibrationToggleBtn;
};

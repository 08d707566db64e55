#pragma once

#include "engine/core/Object.h"
#include "engine/ui/GButton.h"

// The music, sound and vibration switches behind three toggle buttons, each of which shows its
// switch on its controller "toggle" (page "on" or "off"). The pause and settings windows share it.
class SwitchToggles {
public:
    SwitchToggles(engine::Handle<engine::ui::GButton> music, engine::Handle<engine::ui::GButton> sound,
                  engine::Handle<engine::ui::GButton> vibration);

    // A click on a toggle flips its switch, then refreshes all three.
    void Bind() const;
    // Each toggle's page follows its switch.
    void Refresh() const;

private:
    engine::Handle<engine::ui::GButton> musicToggleBtn;
    engine::Handle<engine::ui::GButton> soundToggleBtn;
    engine::Handle<engine::ui::GButton> vibrationToggleBtn;
};

/*
 * Sets the configuration back to fixed starting values and empties its registered fonts.
 */
#include "engine/ui/UIConfig.h"

namespace engine::ui {

void UIConfig::Reset() {
    defaultFont.clear();
    buttonSound.clear();
    buttonSoundVolumeScale = 1;
    bringWindowToFrontOnClick = true;
    rightToLeftText = false;
    touchDragSensitivity = 10;
    registeredFonts.clear();
}

}  // namespace engine::ui

#include "engine/ui/UiSettings.h"

namespace engine::ui {

void UiSettings::Reset() {
    defaultFont.clear();
    buttonSound.clear();
    buttonSoundVolumeScale = 1;
    bringWindowToFrontOnClick = true;
    rightToLeftText = false;
    touchDragSensitivity = 10;
    registeredFonts.clear();
    textFontPath = kDefaultTextFontPath;
    fallbackFontPath = kDefaultFallbackFontPath;
}

}  // namespace engine::ui

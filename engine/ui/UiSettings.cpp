/*
 * Puts every UI setting back to its declared default and forgets the registered fonts when process
 * state resets.
 */
#include "engine/ui/UiSettings.h"

namespace engine::ui {

void UiSettings::Reset() {
    defaultFont.clear();
    buttonSound.clear();
    clickVolume = 1;
    raiseOnTap = true;
    rightToLeft = false;
    dragThreshold = 10;
    registeredFonts.clear();
    textFontPath = kDefaultTextFontPath;
    fallbackFontPath = kDefaultFallbackFontPath;
}

}  // namespace engine::ui

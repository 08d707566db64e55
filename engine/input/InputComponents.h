#pragma once

namespace engine {

// Registers the gesture recognisers (DragRecognizer, PinchRecognizer, TapRecognizer,
// LongPressRecognizer, SwipeRecognizer) for template and scene files.
void RegisterInputComponents();

}  // namespace engine

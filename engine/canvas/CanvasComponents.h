#pragma once

namespace engine {

// Makes the canvas components placeable in scenes and templates.
void RegisterCanvasComponents();

}  // namespace engine

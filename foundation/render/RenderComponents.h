#pragma once

// Makes the render-setting and small canvas components placeable in scenes and templates.
void RegisterGameRenderComponents();

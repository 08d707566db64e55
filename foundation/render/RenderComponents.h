#pragma once

// Makes the render-setting components placeable in scenes and templates.
void RegisterGameRenderComponents();

#pragma once

// Makes the game's logic scene classes known by their names.
void RegisterModeScenes();

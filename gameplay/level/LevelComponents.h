#pragma once

// Makes the level runtime placeable in templates and names the game's physics layers. Called once
// at boot.
void RegisterLevelComponents();

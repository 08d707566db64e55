#pragma once

// Makes the level runtime and the road props placeable in templates, names the game's physics
// layers and lets the ad manager read the running level's play time. Called once at boot.
void RegisterLevelComponents();

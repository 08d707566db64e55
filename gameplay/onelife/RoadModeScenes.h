#pragma once

// Makes the logic scenes of the boss fight and the one-life pass known by their names.
void RegisterRoadModeScenes();

#pragma once

// The mode a level was loaded in; distinct from the level row's own kind (LevelType).
enum class GameLevelType { Normal = 0, OneLifePass = 1, Boss = 2 };

#pragma once

// Makes the dice board's logic scene known by its name, "DaFuWengScene".
void RegisterBoardScenes();

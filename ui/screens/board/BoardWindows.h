#pragma once

// Joins the dice board's windows to the window registry.
void RegisterBoardWindows();

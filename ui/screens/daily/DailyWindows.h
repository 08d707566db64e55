#pragma once

// Joins the daily-event windows (sign-in, offline earnings, video milestones, new-user tasks) to the
// window registry; call before the window manager initialises.
void RegisterDailyWindows();

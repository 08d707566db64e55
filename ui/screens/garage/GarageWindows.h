#pragma once

// Joins the garage's windows (car attributes, weapon upgrades, backpack) and the purchase offer
// windows to the window registry; call before the window manager initialises.
void RegisterGarageWindows();

#pragma once

// Makes the weapon trail placeable in weapon templates.
void RegisterWeaponsComponents();

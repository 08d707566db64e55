#pragma once

// Makes every road prop placeable in templates.
void RegisterPropsComponents();

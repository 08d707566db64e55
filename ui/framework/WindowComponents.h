#pragma once

// Makes the window framework's scene components known to scene and template files.
void RegisterWindowComponents();

#pragma once

// Makes the hit-point bar, rank number and diamond burst placeable in templates.
void RegisterAttachmentComponents();

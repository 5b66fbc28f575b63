// Drawing of parts with their pins and texts.
#pragma once

struct PartRecord;

// Redraws one part at once on the drawing window (after a selection change).
void RedrawPart(PartRecord* part);

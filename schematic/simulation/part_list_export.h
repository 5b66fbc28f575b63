// File > Export As > Part List.
#pragma once

// Writes the part list (120).
void ExportPartList(void* owner);

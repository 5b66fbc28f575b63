#include "schematic/shell/paste_buffer.h"

void InitPasteBuffer() {}
void ClearPasteBufferPartLinks() {}
int PasteBufferHoldsAnything() { return 0; }
void CutSelection(void*) {}
void CopySelection(void*) {}

#include "schematic/shell/selection_tools.h"

#include "schematic/shell/sheet_mouse.h"

void SetSelectMode(void*, int, int) {}
void ClearSelectionAndRedraw() {}
void EditAttributes(void*) {}
void StartAreaSelect(int) {}
int IdleClick(void*, const SheetMouse&) { return 0; }
int RubberBoxMouse(void*, const SheetMouse&) { return 0; }
void FinishAreaSelect() {}

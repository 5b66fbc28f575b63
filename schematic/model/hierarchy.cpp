#include "schematic/model/hierarchy.h"

#include "schematic/shell/menu_state.h"

int gHierarchySchematic = 0;
int gTopHierarchySchematic = 0;
int gHierarchyFileShown = 0;
int gHierarchyLevel = 0;

void HierarchyCommand(void*, MenuState&, int) {}
void ReturnToTopLevel() {}
void ResetHierarchyState() { gHierarchyLevel = 0; }
void UpdateHierarchyMenu(MenuState&) {}
void UpdateHierarchyFileMenu(MenuState&, int) {}

#include "schematic/model/hierarchy.h"

#include "schematic/model/schematic_state.h"

void HierarchyCommand(void*, MenuState&, int) {}
void ReturnToTopLevel() {}
void ResetHierarchyState() { Doc().gHierarchyLevel = 0; }

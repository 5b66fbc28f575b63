// Hierarchical schematics: the level shown and the Project > Hierarchy
// commands.
#pragma once

class MenuState;

// The hierarchy commands 289-304.
void HierarchyCommand(void* owner, MenuState& menu, int id);
// Shows the top-level document again.
void ReturnToTopLevel();
// Level 0, nothing stacked (at start).
void ResetHierarchyState();

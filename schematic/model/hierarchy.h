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
// Enables the hierarchy navigation items.
void UpdateHierarchyMenu(MenuState& menu);
// Grays the File and Edit items while a hierarchy file below the top is shown (stage 1 before, 0 after the other rules).
void UpdateHierarchyFileMenu(MenuState& menu, int stage);

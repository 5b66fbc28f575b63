// The selection state of the current page that the document core relies on:
// every object's selected flag and colour, the single selected objects and
// the selected-object count.
#pragma once

// Unselects every object of the current page (each takes its kind's colour
// back), forgets the single selected objects, makes the top-level circuit
// current unless a subcircuit is open, and resets the count, the placement
// box and the select mode. Returns the number of objects that were selected.
int ClearSelection();
// Counts the selected parts, wires, junction dots, labels and texts of the
// current page into gSelectedCount and returns it.
int CountSelectedObjects();
// The reference point of the single selected object (part, junction dot,
// wire, label, text or graphic): 1 with the point, 0 when there is none.
int GetSelectedObjectPosition(int* outX, int* outY);

// The block area of a subcircuit: derived from its members, drawn as a
// dashed frame with the circuit's name and description, and checked against
// the objects of the top-level circuit.
#pragma once

struct SubcktRecord;

// Sets the block area of gCurrentCircuit from the parts, wires, labels and
// texts it owns.
void ComputeSubcktArea();
// Selects every object of the current page owned by gCurrentCircuit.
void SelectSubcktMembers();
// 1 when either point lies inside the record's block area, edges included.
int PointsInBlockArea(const SubcktRecord* record, int xa, int ya, int xb, int yb);
// 1 when the record has no area, or no part, wire, label or text of the
// current page is its own.
int SubcktIsEmpty(const SubcktRecord* record);
// After an object was added to the top-level circuit: warns when it lies in
// a subcircuit's block area; 1 when it did.
int CheckBlockArea(int x1, int y1, int x2, int y2, const char* what);
// Before a save: reports the top-level objects of the page that lie in block
// areas; 1 when it reported anything.
int CheckSubcktBlockAreas();

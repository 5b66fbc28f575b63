// The selection state of the current page that the document core relies on:
// every object's selected flag and colour, the single selected objects, the
// selected-object count and the disabled-object count.
#pragma once

struct SchematicDocument;

// Unselects every object of the current page (each takes its kind's colour
// back), forgets the single selected objects, makes the top-level circuit
// current unless a subcircuit is open, resets the count, the placement box
// and the select mode, and writes the status bar's fields again. Returns the
// number of objects that were selected.
int ClearSelection();
// Unselects every object of the current page, each in its kind's colour
// (texts and graphics their own), and nothing else; the number that were
// selected. A page read from a file starts so: what a file holds of a
// selection or a move in progress is no state of the document.
int UnmarkPageObjects();
// Counts the selected parts, wires, junction dots, labels and texts of the
// current page into gSelectedCount and returns it.
int CountSelectedObjects();
// Counts the disabled parts, wires, junction dots, labels and texts of the
// current page into gDisabledCount (what Enable and Enable All go by) and
// returns it; run whenever another page or document is shown.
int CountDisabledObjects();
int CountDisabledObjects(SchematicDocument& document);
// Both counts at once.
void CountSelectedAndDisabledObjects(SchematicDocument& document);
// The reference point of the single selected object (part, junction dot,
// wire, label, text or graphic): 1 with the point, 0 when there is none.
int GetSelectedObjectPosition(int* outX, int* outY);

// The four bounds of a rectangle, schematic units, inclusive.
struct SelectionRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

// How much of a rectangle must lie in a box (edges count as inside).
enum BoxTest { kBoxWhole = 0, kBoxEitherCorner = 1, kBoxCentre = 2 };
// Whether the rectangle passes the test against the box; any other test fails.
bool BoxContains(const SelectionRect& box, const SelectionRect& rect, int test);

// The rectangles the selection tools measure objects by: a part's bounding
// box, a node label's text with its band above and below the base line, a
// junction dot's hit box unscaled (as the area test takes it) and a text
// object's extent box.
struct PartRecord;
struct NodeLabelRecord;
struct JunctionRecord;
struct TextRecord;
struct GraphicRecord;
SelectionRect PartRect(const PartRecord& part);
SelectionRect LabelRect(const NodeLabelRecord& label);
SelectionRect JunctionRect(const JunctionRecord& dot);
SelectionRect TextRect(const TextRecord& text);
SelectionRect GraphicRect(const GraphicRecord& graphic);

// Gives every selected object of the page the colour and counts them into
// gSelectedCount (returned).
int ColourSelection(int colour);
// Marks every object of the page selected (colours are left to
// ColourSelection).
void MarkAllSelected();
// Selects the objects of the page that the area box holds (parts and labels
// by their centres, the others whole); returns how many it selected.
int SelectObjectsInBox(const SelectionRect& box);
// The bounding box of the selected objects into the placement box's corners
// (the box switched off); corners stay at sheet width/height and 0 when
// nothing is selected.
void ComputeSelectionBox();
// Unselects the single selected object, whichever it is.
void DeselectSingle();

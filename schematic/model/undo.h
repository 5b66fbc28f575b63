// One level of undo over the current page.
//
// Two kinds of record: before an edit that can touch many objects (Cut,
// Delete, Move, the drop of a group move, Paste) the editor takes a snapshot
// of every object list of the page, with the links between objects held as
// indexes; when a single object is placed, it only marks where that kind's
// list ended, and Undo removes what came after the mark. Taking a record,
// undoing, changing page and clearing the document all drop the previous
// record, and so does every other change of the document: Undo takes back
// the last change or nothing, never an older one over later edits.
//
// Undo is all or nothing: when the page cannot be rebuilt in full (memory
// ran out), it stays exactly as it was.
#pragma once

#include <functional>
#include <vector>

struct GraphicRecord;
struct JunctionRecord;
struct NodeLabelRecord;
struct PartRecord;
struct SchematicDocument;
struct SubcktRecord;
struct SymbolRecord;
struct TextRecord;
struct WireRecord;

// The undo record's state.
enum UndoStateCode {
  kUndoEmpty = 0,
  kUndoSnapshotFailed = -1,  // a snapshot was attempted but a copy failed
  kUndoSnapshotHeld = 1,
  kUndoPartMark = 2,
  kUndoWireMark = 3,
  kUndoJunctionMark = 4,
  kUndoLabelMark = 5,
  kUndoTextMark = 6,
  kUndoGraphicMark = 10,
};

// The kinds UndoMarkInsert takes.
enum UndoMarkKind {
  kMarkPart = 0,
  kMarkWire = 1,
  kMarkJunction = 2,
  kMarkLabel = 3,
  kMarkText = 4,
  kMarkGraphic = 5,
};

constexpr int kMenuUndo = 238;

// The copies of one page (the document holds one as gSnapshot). The copies
// hold no pointer into the live page: owners and label links are kept beside
// them as positions, so that nothing they name has to outlive the edit that
// follows.
struct UndoRecord {
  SubcktRecord* circuits = nullptr;
  int circuitCount = 0;
  int currentSlot = 0;  // position of the circuit being edited (0 = top level)
  NodeLabelRecord* labels = nullptr;
  int labelCount = 0;
  PartRecord* parts = nullptr;
  int partCount = 0;
  WireRecord* wires = nullptr;
  int wireCount = 0;
  JunctionRecord* junctions = nullptr;
  int junctionCount = 0;
  TextRecord* texts = nullptr;
  int textCount = 0;
  GraphicRecord* graphics = nullptr;
  int graphicCount = 0;
  // Owner of each copy: the circuit's position in the list (0 = top level).
  std::vector<int> partOwners;
  std::vector<int> labelOwners;
  std::vector<int> wireOwners;
  std::vector<int> junctionOwners;
  std::vector<int> textOwners;
  // Label links: the label's position plus one, 0 for none. A part's pin
  // entries follow each other; pinStart[i] is where part i's begin.
  std::vector<int> wireLabels;
  std::vector<int> pinLabels;
  std::vector<int> pinStart;
};

// Forgets the record without freeing anything (start-up).
void ResetUndoState();
void ResetUndoState(SchematicDocument& document);
// Frees a held snapshot, then ResetUndoState.
void UndoClear();
void UndoClear(SchematicDocument& document);
// Drops the previous record and copies every object list of the current page.
void UndoSnapshot();
// For an edit that takes no record of its own (an attribute, text or label
// edit, a dialog, a command over the whole page or document): drops the held
// record, because Undo would otherwise take back an older edit over this one.
// Undo then says there is nothing to take back.
void UndoDropForUnrecordedEdit();
// Drops the previous record and marks the end of one kind's list: right
// after the object was appended (parts, dots, labels, texts, graphics), or
// before the wires of a stroke are appended.
void UndoMarkInsert(int kind);
// Edit > Undo.
void UndoCommand();
// Rebuilds the page from the snapshot: 1, or 0 with the page unchanged.
int UndoRestoreSnapshot();
// Calls enable(238, enabled): Undo is offered while a record is held.
void EnableUndoMenuItem(const std::function<void(int id, bool enabled)>& enable);

// A held snapshot keeps the symbols of the parts and circuits it copied: the
// symbols-in-use table must neither free such a symbol nor replace it
// without telling the snapshot.
int UndoHoldsSymbol(const SymbolRecord* symbol);
int UndoHoldsSymbol(SchematicDocument& document, const SymbolRecord* symbol);
void UndoReplaceSymbol(SchematicDocument& document, const SymbolRecord* oldSymbol, SymbolRecord* newSymbol);

// One level of undo over the current page.
//
// Two kinds of record: before an edit that can touch many objects (Cut,
// Delete, Move, the drop of a group move, Paste) the editor takes a snapshot
// of every object list of the page, with the links between objects held as
// indexes; when a single object is placed, it only marks where that kind's
// list ended, and Undo removes what came after the mark. Taking a record,
// undoing, changing page and clearing the document all drop the previous
// record.
//
// Undo is all or nothing: when the page cannot be rebuilt in full (memory
// ran out), it stays exactly as it was.
#pragma once

#include <functional>

struct SymbolRecord;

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

// Forgets the record without freeing anything (start-up).
void ResetUndoState();
// Frees a held snapshot, then ResetUndoState.
void UndoClear();
// Drops the previous record and copies every object list of the current page.
void UndoSnapshot();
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
void UndoReplaceSymbol(const SymbolRecord* oldSymbol, SymbolRecord* newSymbol);

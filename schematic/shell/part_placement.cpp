/*
 * Runs the insertion and pasting of parts. StartInsertPart loads the view's single pending part,
 * gives it a reference and lets it hang on the cursor; PlacePartClick then drops a copy at each
 * left click and arms the next one, until a right click or a failed drop ends the placement. The
 * ghost state tells whether a placement runs, and the pending letter index and number carry a
 * proposed reference number from preparing to dropping. A part must be prepared before it is
 * dropped, since that step checks its symbol and sets those two.
 */
#include "schematic/shell/part_placement.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/ascii_text.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/library_links.h"
#include "schematic/model/part_records.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"
#include "schematic/shell/app_startup.h"
#include "schematic/shell/auto_junctions.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/hierarchy_commands.h"
#include "schematic/shell/insert_part_model.h"
#include "schematic/shell/logic_symbol_dialog.h"
#include "schematic/shell/part_symbol_dialogs.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/tool_ends.h"

namespace {

PartRecord& Pending() { return View().gPendingPart; }

// Never null: SetPartChooser puts the standard dialog back when it is given none.
PartChooser gPartChooser = InsertPartDialog;

const char* ToolText(int id) {
  switch (id) {
    case kCmdInsertGround: return " Insert ground";
    case kCmdInsertPowerRail: return " Insert power rail";
    case kCmdInsertLogicSymbol: return " Insert U logic symbol";
    case kCmdInsertIoPin: return " Insert I/O pin";
    case kCmdInsertNodeLabelPin: return " Insert node label pin";
    case kCmdInsertAmmeter: return " Insert ammeter";
    case kCmdPaste: return " Paste part";
    default: return " Insert part";
  }
}

// Commands without a state of their own, such as paste or ammeter, share EditPlacePart;
// gPlacementCommand is what tells them apart.
int StateOf(int id) {
  switch (id) {
    case kCmdInsertGround: return EditPlaceGround;
    case kCmdInsertPowerRail: return EditPlacePowerRail;
    case kCmdInsertLogicSymbol: return EditPlaceLogicSymbol;
    case kCmdInsertIoPin: return EditPlaceIoPin;
    default: return EditPlacePart;
  }
}

// Has to name each state StateOf can return, or a request to end the placement could pass over
// one.
bool IsPlacementState(int state) {
  return state == EditPlacePart || state == EditPlaceGround || state == EditPlacePowerRail ||
         state == EditPlaceLogicSymbol || state == EditPlaceIoPin;
}

// Fills the pending part for the command; 0 means there is nothing to place, as after a cancelled
// choice.
int LoadPendingPart(void* owner, int id) {
  switch (id) {
    case kCmdInsertGround: return UsePartLikeSymbol(kAppGround, "0", "", "");
    case kCmdInsertPowerRail: return AskPowerRail(owner);
    case kCmdInsertIoPin: return AskIoPin(owner);
    case kCmdInsertNodeLabelPin: return AskNodeLabelPin(owner);
    case kCmdInsertAmmeter: return AskAmmeter(owner);
    // StartPastePart has already filled the pending part, so only its symbol is checked.
    case kCmdPaste: return Pending().symbol != nullptr;
    case kCmdInsertPart: {
      ClearPart(&Pending());
      if (!gPartChooser(owner, &Pending()) || !Pending().symbol) return 0;
      SetDefaultPartValue(&Pending());
      return 1;
    }
    case kCmdInsertLogicSymbol: return PrepareLogicSymbol(owner);
    case kCmdInsertBlock: return InsertHierarchyBlock(owner);
    default: return 0;
  }
}

// Also clears the selection, which PreparePendingPart had pointed at the pending part. The pending
// part itself keeps its contents.
void EndPlacement() {
  View().gPartGhostState = 0;
  View().gPlacementCommand = 0;
  SetEditIdle();
  UpdateStatusBar();
  Doc().gSelectedPart = nullptr;
  if (View().gNodeNumbersShown) CurrentShellWindows().InvalidateSheet();
  CurrentShellWindows().RefreshSheetOverlays();
}

bool IsPowerRail(const PartRecord& part) { return part.symbol && part.symbol->kind == kSymbolPower; }

// Drops a copy of the pending part at the cursor point; false when the page
// can take no more parts.
bool DropPendingPart() {
  Doc().gSelectedPart = nullptr;
  // Joined to what it is dropped on, the part adds dots, splits wires and
  // may take a piece of one away: Undo then needs the page as it was, not
  // only the part's removal.
  const bool joinsWires = Session().gAutoJunctionMode != 0;
  if (joinsWires) UndoSnapshot();
  // Comes after the snapshot, so that Undo gets the page without the new part.
  PartRecord* part = NewPart();
  if (!part) return false;
  CopyPart(part, &Pending());
  // The copy brings the pending part's own position, colour and owner, so these are set again for
  // the page.
  part->x = View().gCursorPoint.x;
  part->y = View().gCursorPoint.y;
  part->colour = View().gDrawColours.parts;
  part->selected = 0;
  part->owner = Doc().gCurrentCircuit;
  const SymbolRecord* symbol = part->symbol;
  // The model library statement is what the part's simulation needs (a
  // database part's "library model [position]"); the source library path
  // only says where the symbol was drawn from.
  if (symbol->modelLibrary && symbol->modelLibrary[0] != '\0')
    part->modelLink = FindOrAddLibraryLink(symbol->modelLibrary, symbol->modelLinkKind, kLinkScopePart);
  if (symbol->kind == kSymbolLabelPin) ++Doc().gLabelPinPartCount;
  // Must follow the position and come before the joining, which needs the part's final place.
  ClampPartToSheet(part);
  // The counter moves only when a part is really dropped, so a cancelled placement uses up no
  // number. An index of -1 means no number was proposed.
  if (View().gPendingLetterIndex >= 0) SetReferenceCounter(View().gPendingLetterIndex, View().gPendingNumber);
  ++Doc().gModifiedCount;
  Doc().gNodesDirty = 1;
  bool joined = false;
  if (joinsWires) {
    const int wires = Doc().gWireCount;
    const int dots = Doc().gJunctionCount;
    AutoJunctionNewPart(part);
    // Joining shows in the counts: a split wire or a new dot changes one of them.
    joined = Doc().gWireCount != wires || Doc().gJunctionCount != dots;
    // A two-pin part dropped onto a wire sits in it: the piece between its
    // pins goes, and with it the dots that joined the pins to that piece.
    if (RemoveWireAcrossPart(part)) {
      RemoveSurplusJunctions();
      joined = true;
    }
  }
  // When nothing was joined, taking the part away restores the page, so a simple insert mark is
  // enough.
  if (!joined) UndoMarkInsert(kMarkPart);
  CurrentShellWindows().InvalidateSheet();
  // The box is relative to the part's position: with x at 100 and x1 at -10 the area starts at 90.
  CheckBlockArea(part->x + part->box.x1, part->y + part->box.y1, part->x + part->box.x2, part->y + part->box.y2,
                 "part added");
  return true;
}

bool OneOfNoCase(const char* name, const char* const* list) {
  for (; *list; ++list)
    if (qv::EqualsNoCase(name, *list)) return true;
  return false;
}

}  // namespace

// Returns the chooser it replaces, so that a caller can put it back later.
PartChooser SetPartChooser(PartChooser chooser) {
  PartChooser previous = gPartChooser;
  gPartChooser = chooser ? chooser : InsertPartDialog;
  return previous;
}

bool PlacementRunning(int id) { return View().gPartGhostState != 0 && View().gPlacementCommand == id; }

// The symbol must not be null. An empty value is copied but an empty reference is skipped, and
// null leaves either as clearing and attaching the symbol made it.
void SetPendingPart(SymbolRecord* symbol, const char* value, const char* reference) {
  ClearPart(&Pending());
  AttachSymbolToPart(&Pending(), symbol);
  if (value) std::snprintf(Pending().value, sizeof Pending().value, "%s", value);
  if (reference && reference[0] != '\0')
    std::snprintf(Pending().reference, sizeof Pending().reference, "%s", reference);
  if (symbol->kind == kSymbolPower && value && value[0] != '\0' &&
      AllocPartAttributes(&Pending(), kMinPartAttributes)) {
    // The rail's value is its DC value, which keeps it out of the ordinary
    // source statements.
    Pending().attributes[0].code = 1;
    Pending().attributes[1].text = DuplicateString(value);
    Pending().attributes[6].code = 1;
  }
}

// A negative index skips the application symbols and goes straight to the default library, which
// is otherwise the fallback. On 0 the pending part is untouched.
int UsePartLikeSymbol(int index, const char* name, const char* value, const char* reference) {
  SymbolRecord* symbol = nullptr;
  if (index >= 0) symbol = GetAppSymbol(index);
  if (!symbol && OpenDefaultSymbolLibrary()) symbol = GetSymbol(name, 1);
  if (!symbol) return 0;
  SetPendingPart(symbol, value, reference);
  return 1;
}

int PreparePendingPart() {
  PartRecord& part = Pending();
  // The symbol is checked against the table before anything reads it, and a symbol that fails
  // validation stops the placement.
  if (!SymbolTableCheckPointer(part.symbol, 1) || SymbolValidate(part.symbol) != 0) return 0;
  part.colour = 3;
  // Reset first, so that a part keeping its reference does not move a counter left over from an
  // earlier one.
  View().gPendingLetterIndex = -1;
  const bool empty = part.reference[0] == '\0';
  // A free reference is kept: a pasted R5 stays R5 unless the current circuit already has one.
  // Power rails may share theirs.
  const bool renumber = !empty && !IsPowerRail(part) && FindPartByReference(part.reference, Doc().gCurrentCircuit);
  if (part.symbol->kind != kSymbolLabelPin && (empty || renumber)) {
    int index = -1;
    int number = NextReferenceNumber(&part, &index);
    if (number > 0) {
      View().gPendingLetterIndex = index;
      View().gPendingNumber = number;
      FormatPartReference(&part, number);
    } else if (empty) {
      // With no number to be had, an empty reference gets 1, while one already taken stays as it
      // is.
      FormatPartReference(&part, 1);
    }
  }
  Doc().gSelectedPart = &part;
  return 1;
}

// The symbol's own value wins. Otherwise the value comes from the symbol's name, without its first
// letter where that is just the device letter.
void SetDefaultPartValue(PartRecord* part) {
  const SymbolRecord* symbol = part->symbol;
  if (!symbol) return;
  if (symbol->value[0] != '\0') {
    std::snprintf(part->value, sizeof part->value, "%s", symbol->value);
    return;
  }
  // Names beginning with D, M or Q that are used whole, in any letter case.
  static const char* const kKeptWhole[] = {"DLASER", "DLED", "DPHOTO", "DVARACTOR", "DZV",    "MB0",  "MBVSS",
                                           "MHP",    "M3P",  "MSNMOS", "MSPMOS",    "QPHOTO", nullptr};
  const char* name = symbol->name;
  const std::size_t length = std::strlen(name);
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  bool cut = false;
  // D1N4148 gives 1N4148, while DLED is in the list and stays whole, as do names of one or two
  // letters for D, M, Q, J and S. Other first letters leave the value untouched.
  switch (letter) {
    case 'X': cut = length > 0; break;
    case 'D':
    case 'M':
    case 'Q': cut = length > 2 && !OneOfNoCase(name, kKeptWhole); break;
    case 'J':
    case 'S': cut = length > 2; break;
    default: return;
  }
  std::snprintf(part->value, sizeof part->value, "%s", cut ? name + 1 : name);
}

// Right and bottom are checked last, so a part larger than the sheet lines up with those edges. On
// a sheet from 0 to 1000, a part at 990 with x2 of 20 moves to 980.
void ClampPartToSheet(PartRecord* part) {
  const SheetExtent& sheet = View().gSheetExtent;
  if (part->x + part->box.x1 < sheet.x) part->x = sheet.x - part->box.x1;
  if (part->y + part->box.y1 < sheet.y) part->y = sheet.y - part->box.y1;
  if (part->x + part->box.x2 > sheet.x + sheet.width) part->x = sheet.x + sheet.width - part->box.x2;
  if (part->y + part->box.y2 > sheet.y + sheet.height) part->y = sheet.y + sheet.height - part->box.y2;
}

void StartInsertPart(void* owner, int mode, int id) {
  // In this mode the id is an edit state, not a command: the request counts only while that state
  // is current.
  if (mode == kPlacementEndIfState && id != View().gEditState) return;
  if (mode == kPlacementEnd || mode == kPlacementEndIfState) {
    if (View().gPartGhostState != 0 || IsPlacementState(View().gEditState)) EndPlacement();
    return;
  }
  if (mode == kPlacementRearm) {
    View().gPartGhostState = 1;
    // The reference just used is emptied so that the next copy gets a new number; a power rail
    // keeps its own.
    if (!IsPowerRail(Pending())) Pending().reference[0] = '\0';
    if (!PreparePendingPart()) EndPlacement();
    return;
  }
  // Other drawing tools are ended before a dialog opens or the pending part is filled.
  EndDrawingTools(owner, -1);
  View().gPartGhostState = 0;
  SetStatusText(2, ToolText(id), 0);
  const int loaded = LoadPendingPart(owner, id);
  // Set even when loading failed; EndPlacement below then returns the state to idle.
  View().gEditState = StateOf(id);
  if (loaded && PreparePendingPart()) {
    View().gPartGhostState = 1;
    View().gPlacementCommand = id;
    Pending().x = View().gCursorPoint.x;
    Pending().y = View().gCursorPoint.y;
  } else {
    EndPlacement();
  }
}

void StartPastePart(void* window, const PartRecord* part) {
  ClearPart(&Pending());
  CopyPart(&Pending(), part);
  // The copy carries the source's list link, but the pending part belongs to no list.
  Pending().next = nullptr;
  StartInsertPart(window, kPlacementStart, kCmdPaste);
}

// 0 leaves the message to others. While a part hangs on the cursor, every message counts as
// handled, even those that do nothing here.
int PlacePartClick(void* window, const SheetMouse& mouse) {
  if (View().gPartGhostState == 0) return 0;
  if (mouse.message == SheetMessage::RightDown) {
    EndPlacement();
    return 1;
  }
  if (mouse.message != SheetMessage::LeftDown) return 1;
  // The drop uses the cursor point, so it is first brought to where the click happened.
  SetCursorPointFromDevice(mouse.x, mouse.y);
  View().gPartGhostState = 1;
  if (!DropPendingPart()) {
    EndPlacement();
    return 1;
  }
  StartInsertPart(window, kPlacementRearm, View().gEditState);
  return 1;
}

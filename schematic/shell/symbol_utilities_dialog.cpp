/*
 * Lists the symbols of the open library and those in the document's table, and lets the user
 * preview, edit, save, delete or create one. A selection comes from one list at a time: choosing
 * in one clears the row of the other, and SelectedRecord turns the remaining row into a record. A
 * library pick is held as a private copy, while an in-use pick is the table's own record. After a
 * change to the table the in-use list is refilled, and then the label, buttons and preview are set
 * from the new selection.
 */
#include "schematic/shell/symbol_utilities_dialog.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "schematic/drawing/symbol_preview.h"
#include "schematic/drawing/symbol_save_dialog.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/undo.h"
#include "schematic/shell/new_symbol_dialog.h"
#include "schematic/shell/symbol_edit_dialog.h"

namespace {

std::string Line(const char* name, const char* description) {
  // R1 with the description Resistor gives "R1  ;Resistor"; a null or empty description gives the
  // bare name.
  return description && description[0] ? std::string(name) + "  ;" + description : std::string(name);
}

// What follows the first ";" of a name, 63 characters.
void DescriptionAfterSemicolon(const char* name, char* out) {
  // OPAMP;dual gives dual, and a name without a semicolon gives an empty text. The caller's buffer
  // must hold 64 bytes.
  const char* semicolon = std::strchr(name, ';');
  std::snprintf(out, 64, "%s", semicolon ? semicolon + 1 : "");
}

SymbolUseEntry* EntryAt(int index) {
  SymbolUseTable& t = Doc().gSymbolsInUse;
  // An index outside the table gives null, -1 included, so EditSymbol can pass a looked-up index
  // without testing it first.
  return index >= 0 && index < t.count ? &t.entries[index] : nullptr;
}

}  // namespace

SymbolUtilitiesModel::SymbolUtilitiesModel() = default;

const FormLayout& SymbolUtilitiesModel::Layout() const {
  static const FormLayout layout{"Symbol Utility Functions",
                                 {
                                     FormStatic(0, "Symbol library:"),
                                     FormStatic(kUtilLibraryName, "", true),
                                     FormButton(kUtilOpen, "Open", true),
                                     FormButton(kUtilDefault, "Default", true),
                                     FormList(kUtilLibraryList, "Library symbols:"),
                                     FormList(kUtilInUseList, "Symbols in use:"),
                                     FormButton(kUtilNew, "New"),
                                     FormButton(kUtilEdit, "Edit", true),
                                     FormButton(kUtilSave, "Save", true),
                                     FormButton(kUtilDelete, "Delete", true),
                                     FormGroup("Selected symbol"),
                                     FormStatic(kUtilSelected, ""),
                                     FormPreview(kUtilPreview, false, false),
                                     FormEndGroup(),
                                 },
                                 true};
  return layout;
}

void SymbolUtilitiesModel::Open(SetupControls& c) {
  opened_ = true;
  ShowLibrary(c);
  FillInUseList(c);
  ShowSelected(c);
  ShowButtons(c);
  ResetSymbolPreview();
  c.Focus(kUtilInUseList);
}

SymbolRecord* SymbolUtilitiesModel::SelectedRecord() {
  if (libraryRow_ >= 0) return libraryCopy_->name[0] ? libraryCopy_.get() : nullptr;
  if (inUseRow_ >= 0 && inUseRow_ < static_cast<int>(inUse_.size())) {
    const SymbolUseEntry* e = EntryAt(inUse_[inUseRow_]);
    return e ? e->symbol : nullptr;
  }
  return nullptr;
}

const SymbolRecord* SymbolUtilitiesModel::Selected() const {
  return const_cast<SymbolUtilitiesModel*>(this)->SelectedRecord();
}

void SymbolUtilitiesModel::ShowLibrary(SetupControls& c) {
  c.SetLabel(kUtilLibraryName, Session().gSymbolLibrary.name);
  c.Enable(kUtilDefault, Session().gSymbolLibrary.state != kLibraryDefault);
  std::vector<std::string> lines;
  for (int i = 0; Session().gSymbolIndex && i < Session().gSymbolLibrary.count; ++i) {
    const SymbolIndexEntry& e = Session().gSymbolIndex[i];
    lines.push_back(Line(e.name, e.description));
  }
  c.SetItems(kUtilLibraryList, lines);
  // The rows now belong to this library: a former row means nothing here.
  if (libraryRow_ >= 0) {
    libraryRow_ = -1;
    libraryCopy_.Reset();
  }
}

void SymbolUtilitiesModel::FillInUseList(SetupControls& c) {
  inUse_.clear();
  std::vector<std::string> lines;
  const SymbolUseTable& t = Doc().gSymbolsInUse;
  for (int i = 0; i < t.count; ++i) {
    const SymbolUseEntry& e = t.entries[i];
    // Entries without a record are left out. Kinds up to kSourceDatabase are listed only while
    // marked in use; later kinds are listed either way. Rows and table indices can therefore
    // differ: if only entry 1 is skipped, row 1 stands for entry 2, and inUse_ keeps that mapping.
    if (!e.symbol || (e.sourceKind <= kSourceDatabase && !e.inUse)) continue;
    inUse_.push_back(i);
    lines.push_back(Line(e.name, e.symbol->description));
  }
  c.SetItems(kUtilInUseList, lines);
  // The row number is reused unchanged, so a caller that removes or adds an entry has to reset
  // inUseRow_ first, as DeleteSymbol and SelectEntryOf do.
  c.Select(kUtilInUseList, inUseRow_);
}

void SymbolUtilitiesModel::ShowSelected(SetupControls& c) {
  const SymbolRecord* s = Selected();
  c.SetLabel(kUtilSelected, s ? Line(s->name, s->description) : std::string());
}

void SymbolUtilitiesModel::ShowButtons(SetupControls& c) {
  const bool any = Selected() != nullptr;
  for (int id : {kUtilEdit, kUtilSave, kUtilDelete}) c.Enable(id, any);
}

void SymbolUtilitiesModel::SelectInUse(SetupControls& c, int row) {
  libraryRow_ = -1;
  libraryCopy_.Reset();
  c.Select(kUtilLibraryList, -1);
  inUseRow_ = row >= 0 && row < static_cast<int>(inUse_.size()) ? row : -1;
  description_[0] = '\0';
  if (inUseRow_ >= 0) DescriptionAfterSemicolon(EntryAt(inUse_[inUseRow_])->name, description_);
  if (inUseRow_ >= 0 && !Selected()) ErrorBox(0, "Symbol definition not available");
  ShowSelected(c);
  ShowButtons(c);
  SetSymbolPreview(Selected());
  c.Redraw(kUtilPreview);
}

void SymbolUtilitiesModel::SelectLibrarySymbol(SetupControls& c, int row) {
  inUseRow_ = -1;
  c.Select(kUtilInUseList, -1);
  // libraryRow_ stays -1 until the record has been copied, so a failed load leaves nothing
  // selected.
  libraryRow_ = -1;
  libraryCopy_.Reset();
  description_[0] = '\0';
  if (Session().gSymbolIndex && row >= 0 && row < Session().gSymbolLibrary.count) {
    char name[32];
    std::snprintf(name, sizeof name, "%s", Session().gSymbolIndex[row].name);
    // The name is cut in a local buffer, because the index entry's full text is still needed for
    // the description below.
    CutPartName(name);
    DescriptionAfterSemicolon(Session().gSymbolIndex[row].name, description_);
    if (!description_[0]) std::snprintf(description_, sizeof description_, "%s", Session().gSymbolIndex[row].description);
    const SymbolRecord* cached = LoadSymbolAtIndex(row, name, -1);
    if (!cached) {
      ErrorBox(0, "Reading symbol library file");
    } else {
      SymbolCopy(cached, libraryCopy_.get());
      libraryRow_ = row;
    }
  }
  if (!Selected()) ErrorBox(0, "Symbol definition not available");
  ShowSelected(c);
  ShowButtons(c);
  SetSymbolPreview(Selected());
  c.Redraw(kUtilPreview);
}

void SymbolUtilitiesModel::SelectEntryOf(SetupControls& c, const SymbolRecord* symbol) {
  libraryRow_ = -1;
  libraryCopy_.Reset();
  c.Select(kUtilLibraryList, -1);
  inUseRow_ = -1;
  FillInUseList(c);
  const int index = SymbolTableIndexOf(symbol);
  for (std::size_t row = 0; row < inUse_.size(); ++row)
    if (inUse_[row] == index) inUseRow_ = static_cast<int>(row);
  c.Select(kUtilInUseList, inUseRow_);
}

void SymbolUtilitiesModel::DeleteSymbol(SetupControls& c) {
  if (libraryRow_ >= 0) {
    InfoBox("Cannot delete library symbol");
    return;
  }
  const SymbolRecord* s = Selected();
  if (!s) return;
  if (AskQuestionBox(0, "Delete symbol %s?", s->name) != 1) return;
  // When the table does not delete the entry, the selection and the lists stay as they were.
  if (!SymbolTableDelete(inUse_[inUseRow_])) return;
  inUseRow_ = -1;
  FillInUseList(c);
  ShowSelected(c);
  ShowButtons(c);
  SetSymbolPreview(nullptr);
  c.Redraw(kUtilPreview);
}

void SymbolUtilitiesModel::EditSymbol(SetupControls& c) {
  SymbolRecord* selected = SelectedRecord();
  if (!selected) {
    InfoBox("No symbol selected");
    return;
  }
  const bool fromLibrary = libraryRow_ >= 0;
  char remembered[32];
  std::snprintf(remembered, sizeof remembered, "%s", selected->name);
  // The editor works on a copy: the entry's record is shared by the parts
  // (and, for a default-library symbol, by the library), so it is changed
  // only once the user has said where the edit goes.
  SymbolValue edited(*selected);
  const int result = EditSymbolDialog(c.Window(), edited.get(), description_, "Edit Symbol");
  if (result == 0) return;
  ++Doc().gModifiedCount;
  UndoDropForUnrecordedEdit();
  // Case is ignored: lm741 changed to LM741 is no rename, so no question is asked and the table
  // entry is not renamed.
  const bool renamed = strcasecmp(remembered, edited->name) != 0;
  // An edited library symbol goes into the table as a new entry; nothing here writes it back to
  // the library.
  bool addNew = fromLibrary;
  if (!fromLibrary && renamed)
    addNew = AskQuestionBox(0, "Do you want to add symbol %s as a new symbol?", edited->name) == 1;
  if (addNew) {
    // The table gets a duplicate, because edited goes out of scope when this method returns. It is
    // added under its value, or under its name when the value is empty; a duplicate the table does
    // not take is freed here.
    SymbolRecord* copy = SymbolDuplicate(edited.get());
    if (copy && SymbolTableAdd(copy->value[0] ? copy->value : copy->name, copy, kSourceKept))
      SelectEntryOf(c, copy);
    else
      SymbolFree(copy);
  } else {
    const int index = SymbolTableIndexOf(selected);
    SymbolUseEntry* entry = EntryAt(index);
    if (entry && entry->sourceKind == kSourceShared && !entry->ownCopy) {
      // The record is the library's (or the program's): the parts move to a
      // record of the table's own, which takes the edit.
      SymbolRecord* own = SymbolDuplicate(edited.get());
      if (!own) return;
      UpdatePartsOfSymbol(selected, own);
      entry->symbol = own;
      // From here on selected means the new record, so the rename, kind and pin steps below reach
      // the record the parts now use.
      selected = own;
    } else {
      // Refilled in place: the record keeps its address, so parts that point to it see the edit
      // without being moved to another record.
      SymbolClear(selected);
      SymbolCopy(edited.get(), selected);
    }
    if (renamed) SymbolTableRenameEntry(selected);
    if (entry && entry->sourceKind < kSourceDatabase) SymbolTableSetKind(selected, kSourceKept);
    // Result 2 means that the pins were edited too; after other edits the pin nodes are left
    // alone.
    if (result == 2) ResetPinNodesForSymbol(selected);
    InvalidateSheet();
    FillInUseList(c);
  }
  // This drops a library selection, so after a library edit only the entry chosen by SelectEntryOf
  // can remain selected.
  ShowLibrary(c);
  ShowSelected(c);
  ShowButtons(c);
  SetSymbolPreview(Selected());
  c.Redraw(kUtilPreview);
}

void SymbolUtilitiesModel::NewSymbol(SetupControls& c) {
  // Only the highlights are cleared here; inUseRow_ stays, so the row can be selected again if no
  // symbol comes of it.
  c.Select(kUtilLibraryList, -1);
  c.Select(kUtilInUseList, -1);
  SymbolRecord* made = NewPartSymbolDialog(c.Window());
  // The New Symbol dialog leaves the standard library current: the list
  // shows it from now on.
  ShowLibrary(c);
  if (made && SymbolTableAdd(made->name, made, kSourceKept)) {
    SelectEntryOf(c, made);
  } else {
    // The table takes over the record only when the add succeeds, so otherwise it is released
    // here. ShowLibrary has already dropped libraryRow_, so just the in-use row comes back.
    SymbolFree(made);
    c.Select(kUtilInUseList, inUseRow_);
    c.Select(kUtilLibraryList, libraryRow_);
  }
  ShowSelected(c);
  ShowButtons(c);
  SetSymbolPreview(Selected());
  c.Redraw(kUtilPreview);
}

void SymbolUtilitiesModel::Command(SetupControls& c, int id, FormEvent event) {
  if (event == FormEvent::kSelect) {
    if (id == kUtilInUseList) SelectInUse(c, c.Selection(kUtilInUseList));
    if (id == kUtilLibraryList) SelectLibrarySymbol(c, c.Selection(kUtilLibraryList));
    return;
  }
  if (event != FormEvent::kClick) return;
  switch (id) {
    case kUtilOpen:
      if (SelectSymbolLibraryDialog(c.Window())) ShowLibrary(c);
      break;
    case kUtilDefault:
      CloseSymbolLibrary();
      if (OpenDefaultSymbolLibrary()) ShowLibrary(c);
      break;
    case kUtilSave:
      if (const SymbolRecord* s = Selected(); s && SaveSymbolDialog(c.Window(), s, description_) == 2) ShowLibrary(c);
      break;
    case kUtilDelete: DeleteSymbol(c); break;
    case kUtilEdit: EditSymbol(c); break;
    case kUtilNew: NewSymbol(c); break;
    default: break;
  }
  // The cases above may have dropped the selection through ShowLibrary, so the label and buttons
  // are brought in line after each click.
  ShowSelected(c);
  ShowButtons(c);
}

int SymbolUtilitiesDialog(void* owner) {
  // A library that is open stays as it is (opening it again would lose its
  // index); a closed one is opened, else the default library.
  SymbolLibraryRecord& library = Session().gSymbolLibrary;
  const bool open = Session().gSymbolIndex && library.state != kLibraryClosed;
  // Tried in order, stopping at the first success: the library already open, the one named by
  // fullPath if there is a path, then the default. When none opens, the dialog is not shown and
  // the result is 0.
  if (!open && !(library.fullPath[0] && OpenSymbolLibrary(&library)) && !OpenDefaultSymbolLibrary()) return 0;
  SymbolTableMarkUsed();
  SymbolUtilitiesModel model;
  RunSetupDialog(owner, model);
  ClearSymbolPreview();
  return model.Opened() ? 1 : 0;
}

/*
 * Edits the pins in the session's pin table one at a time, with the fields showing the entry at
 * the table's selected index. Changes go straight into the table without a working copy, so they
 * remain however the dialog closes. Before the selection moves or entries shift, ApplyFields takes
 * the fields into the current entry; the list, fields and buttons are then brought in line with
 * the table. The paste slot lives in the same table, beside the entries.
 */
#include "schematic/shell/symbol_pin_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_pin_table.h"

namespace {

SymbolPinTable& Table() { return Session().gSymbolPinTable; }

constexpr int kNameChars = 15;

}  // namespace

// Built once, on first use. The ids within each radio group must stay consecutive, because the
// code adds the type or direction value to the first id.
const FormLayout& SymbolPinDialogModel::Layout() const {
  static const FormLayout layout{"Edit Symbol Pins",
                                 {
                                     FormStatic(0, "Number of pins:"),
                                     FormStatic(kPinDlgCount, "", true),
                                     FormList(kPinDlgList, "Select pin:"),
                                     FormGroup("Type:"),
                                     FormRadio(kPinDlgStandard, "Standard", true),
                                     FormRadio(kPinDlgStandard + 1, "Invert", false, true),
                                     FormRadio(kPinDlgStandard + 2, "Hidden", false, true),
                                     FormEndGroup(),
                                     FormGroup("Direction:"),
                                     FormRadio(kPinDlgTop, "Top", true),
                                     FormRadio(kPinDlgTop + 1, "Left", false, true),
                                     FormRadio(kPinDlgTop + 2, "Bottom", false, true),
                                     FormRadio(kPinDlgTop + 3, "Right", false, true),
                                     FormEndGroup(),
                                     FormGroup("Starting position (grid point):", 40),
                                     FormText(kPinDlgX, "X:", 8),
                                     FormText(kPinDlgY, "Y:", 8, true),
                                     FormEndGroup(),
                                     FormText(kPinDlgEnd, "End position (X or Y):", 8),
                                     FormGroup("Optional labeling:", 40),
                                     FormText(kPinDlgNumber, "Pin#:", 8),
                                     FormText(kPinDlgName, "Name:", kNameChars, true),
                                     FormStatic(0, "(up to 7 chars.)", true),
                                     FormEndGroup(),
                                     FormButton(kPinDlgNew, "New Pin"),
                                     FormButton(kPinDlgNext, "Next Pin", true),
                                     FormButton(kPinDlgPrevious, "Previous", true),
                                     FormButton(kPinDlgCut, "Cut"),
                                     FormButton(kPinDlgCopy, "Copy", true),
                                     FormButton(kPinDlgPaste, "Paste", true),
                                 },
                                 true};
  return layout;
}

void SymbolPinDialogModel::Open(SetupControls& c) {
  opened_ = true;
  SymbolPinTable& t = Table();
  // The table outlives the dialog, so its index may not fit the pins it holds now. An empty table
  // also ends at 0, which is why the other methods test count before they read an entry.
  if (t.selected < 0 || t.selected >= t.count) t.selected = 0;
  Refresh(c);
  c.Focus(kPinDlgList);
}

void SymbolPinDialogModel::ShowList(SetupControls& c) {
  const SymbolPinTable& t = Table();
  std::vector<std::string> lines;
  for (int i = 0; i < t.count; ++i) lines.push_back(FormatPinEditLine(i, t.entries[i]));
  c.SetItems(kPinDlgList, lines);
  c.Select(kPinDlgList, t.count > 0 ? t.selected : -1);
  c.SetLabel(kPinDlgCount, std::to_string(t.count));
}

void SymbolPinDialogModel::ShowEntry(SetupControls& c) {
  const SymbolPinTable& t = Table();
  const bool any = t.count > 0;
  // An empty table shows a default entry, so that the fields do not go on showing a pin that was
  // cut.
  const SymbolPinEditEntry e = any ? t.entries[t.selected] : SymbolPinEditEntry{};
  ShowInteger(c, kPinDlgX, e.x);
  ShowInteger(c, kPinDlgY, e.y);
  ShowInteger(c, kPinDlgEnd, e.end);
  ShowRadio(c, kPinDlgStandard, 3, e.type);
  for (int i = 0; i < 4; ++i) c.Enable(kPinDlgTop + i, e.type != 2);
  ShowRadio(c, kPinDlgTop, 4, e.direction);
  if (e.number >= 0)
    ShowInteger(c, kPinDlgNumber, e.number);
  else
    ShowTextField(c, kPinDlgNumber, "");
  ShowTextField(c, kPinDlgName, e.name);
}

void SymbolPinDialogModel::ShowButtons(SetupControls& c) {
  const SymbolPinTable& t = Table();
  const bool selected = t.count > 0 && t.selected >= 0 && t.selected < t.count;
  c.Enable(kPinDlgCut, selected);
  c.Enable(kPinDlgCopy, selected);
  // Paste depends only on the slot, so it also works on an empty table.
  c.Enable(kPinDlgPaste, t.pasteFull);
}

void SymbolPinDialogModel::Refresh(SetupControls& c) {
  ShowList(c);
  ShowEntry(c);
  ShowButtons(c);
}

bool SymbolPinDialogModel::ApplyFields(SetupControls& c) {
  SymbolPinTable& t = Table();
  if (t.count <= 0) return false;
  SymbolPinEditEntry& e = t.entries[t.selected];
  const SymbolPinEditEntry before = e;
  if (TakeInteger(c, kPinDlgX, &e.x)) {
    // The start is snapped when stored, and the field is rewritten so that it shows the value kept
    // and not the one typed.
    e.x = SnapPinStart(e.x);
    ShowInteger(c, kPinDlgX, e.x);
  }
  if (TakeInteger(c, kPinDlgY, &e.y)) {
    e.y = SnapPinStart(e.y);
    ShowInteger(c, kPinDlgY, e.y);
  }
  TakeInteger(c, kPinDlgEnd, &e.end);
  e.type = c.Checked(kPinDlgStandard + 1) ? 1 : c.Checked(kPinDlgStandard + 2) ? 2 : 0;
  // A hidden pin keeps its stored direction, so it comes back when the pin is made visible again;
  // its direction buttons are disabled meanwhile.
  if (e.type != 2) e.direction = RadioIndex(c, kPinDlgTop, 4);
  if (c.IsModified(kPinDlgNumber)) {
    std::int32_t number = -1;
    // When no integer can be taken from the changed field, -1 is stored, which ShowEntry displays
    // as a blank number.
    e.number = TakeInteger(c, kPinDlgNumber, &number) ? number : -1;
    c.SetModified(kPinDlgNumber, false);
  }
  TakeTextField(c, kPinDlgName, e.name, kNameChars + 1);
  return std::memcmp(&before, &e, sizeof e) != 0;
}

void SymbolPinDialogModel::MoveTo(SetupControls& c, int index) {
  SymbolPinTable& t = Table();
  if (t.count <= 0) return;
  const bool changed = ApplyFields(c);
  // Wraps at both ends. The added count is needed because % keeps the sign in C++: with 5 pins,
  // index -1 gives -1, then 4, and index 5 gives 0.
  t.selected = (index % t.count + t.count) % t.count;
  if (changed)
    ShowList(c);
  else
    c.Select(kPinDlgList, t.selected);
  ShowEntry(c);
  ShowButtons(c);
}

void SymbolPinDialogModel::Command(SetupControls& c, int id, FormEvent event) {
  SymbolPinTable& t = Table();
  if (id == kPinDlgList) {
    if (event != FormEvent::kSelect) return;
    const int row = c.Selection(kPinDlgList);
    if (row >= 0 && row < t.count && row != t.selected) MoveTo(c, row);
    return;
  }
  if (event != FormEvent::kClick) return;
  if (id >= kPinDlgStandard && id <= kPinDlgStandard + 2) {
    const bool hidden = c.Checked(kPinDlgStandard + 2);
    for (int i = 0; i < 4; ++i) c.Enable(kPinDlgTop + i, !hidden);
    // ApplyFields reads the direction buttons for a visible pin, so they are set to the stored
    // direction first.
    if (t.count > 0) ShowRadio(c, kPinDlgTop, 4, t.entries[t.selected].direction);
    if (ApplyFields(c)) ShowList(c);
    return;
  }
  if (id >= kPinDlgTop && id <= kPinDlgTop + 3) {
    if (ApplyFields(c)) ShowList(c);
    return;
  }
  switch (id) {
    case kPinDlgNext: MoveTo(c, t.selected + 1); break;
    case kPinDlgPrevious: MoveTo(c, t.selected - 1); break;
    case kPinDlgNew:
      if (t.count > 0 && ApplyFields(c)) ShowList(c);
      // The limit is checked before entry t.count is written. A full paste slot serves as the new
      // pin's template: with 3 pins the new one goes to index 3, becomes selected, and the count
      // becomes 4.
      if (!CheckSymbolEditorPinLimit(t.count + 1)) break;
      t.entries[t.count] = t.pasteFull ? t.pasteSlot : SymbolPinEditEntry{};
      t.selected = t.count++;
      Refresh(c);
      break;
    case kPinDlgCopy:
    case kPinDlgCut:
      if (t.count <= 0) break;
      // Taking the fields first puts edits not yet stored into the slot as well.
      ApplyFields(c);
      t.pasteSlot = t.entries[t.selected];
      t.pasteFull = true;
      if (id == kPinDlgCut) {
        for (int i = t.selected; i + 1 < t.count; ++i) t.entries[i] = t.entries[i + 1];
        --t.count;
        // Cutting the last of 3 pins leaves the index at 2 with a count of 2, so it steps back to
        // 1.
        if (t.selected >= t.count) t.selected = t.count > 0 ? t.count - 1 : 0;
      }
      Refresh(c);
      break;
    case kPinDlgPaste:
      if (!t.pasteFull || !CheckSymbolEditorPinLimit(t.count + 1)) break;
      if (t.count > 0) ApplyFields(c);
      if (t.selected < 0 || t.selected > t.count) t.selected = t.count;
      // Inserts ahead of the selected pin, moving from the end so that no entry is overwritten
      // before it is copied: with 3 pins and index 1, entry 2 goes to 3, entry 1 goes to 2, and
      // the slot's pin lands at 1.
      for (int i = t.count; i > t.selected; --i) t.entries[i] = t.entries[i - 1];
      t.entries[t.selected] = t.pasteSlot;
      ++t.count;
      Refresh(c);
      break;
    default: break;
  }
}

bool SymbolPinDialogModel::Ok(SetupControls& c) {
  ApplyFields(c);
  return true;
}

int SymbolPinDialog(void* owner) {
  SymbolPinDialogModel model;
  RunSetupDialog(owner, model);
  // The table holds every change made before the dialog closed, whichever
  // way it closed; a dialog that was never shown has been reported.
  return model.Opened() ? 1 : 0;
}

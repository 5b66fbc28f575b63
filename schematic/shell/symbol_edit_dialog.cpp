/*
 * Edits one symbol in a form: its texts, region, drawing commands, pins and device type.
 * SymbolEditModel works on its own copy, and EditSymbolDialog writes to the caller's record only
 * after OK and a passed validation. ApplyEdits carries the fields into the copy; it runs for
 * Update View, after the pin dialog, before the code editor and on OK. ShowFields and ShowPreview
 * bring the copy back to the screen. Pins go through a pin table shared by the session, loaded
 * from the copy and stored back once pins were edited.
 */
#include "schematic/shell/symbol_edit_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "common/ascii_text.h"
#include "schematic/drawing/symbol_preview.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_pin_table.h"
#include "schematic/model/text_utils.h"
#include "schematic/shell/spice_device_types.h"
#include "schematic/shell/symbol_code_dialog.h"
#include "schematic/shell/symbol_pin_dialog.h"

namespace {

constexpr int kCommandLineChars = 255;
constexpr int kTemplateChars = 255;

// Label widths and heights when no font has been measured yet (a window
// that never painted): the drawing font's size at scale 1.
constexpr int kFallbackCharWidth = 9;
constexpr int kFallbackCharHeight = 18;

void Widen(SchBox* box, int x, int y) {
  box->x1 = std::min(box->x1, x);
  box->x2 = std::max(box->x2, x);
  box->y1 = std::min(box->y1, y);
  box->y2 = std::max(box->y2, y);
}

// The whole field is zeroed first, so no tail of a longer old text remains and the last byte stays
// zero: a field of 32 bytes takes at most 31 characters.
void SetText(char* field, std::size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// Compares the records byte by byte, so a difference in any field of a pin counts as a change, not
// just its position.
bool SamePins(const SymbolRecord& a, const SymbolRecord& b) {
  if (a.pinCount != b.pinCount) return false;
  for (int i = 0; a.pins && b.pins && i < a.pinCount; ++i)
    if (std::memcmp(&a.pins[i], &b.pins[i], sizeof(PinRecord)) != 0) return false;
  return true;
}

}  // namespace

// Grows start by what is drawn and never shrinks it; the two flags choose whether commands, pins
// or both are measured. With nothing to measure, start comes back unchanged.
SchBox SymbolDrawExtent(const SymbolRecord& s, const SchBox& start, bool commands, bool pins, int charWidth,
                        int charHeight) {
  SchBox box = start;
  for (int i = 0; commands && s.commands && i < s.commandCount; ++i) {
    const DrawCommand& d = s.commands[i];
    const std::int32_t* p = d.params;
    switch (d.letter) {
      case 'M':
      case 'V': Widen(&box, p[0], p[1]); break;
      case 'C':
        // A centre and one half size: 10, 20, 5 covers 5,15 to 15,25.
        Widen(&box, p[0] - p[2], p[1] - p[2]);
        Widen(&box, p[0] + p[2], p[1] + p[2]);
        break;
      case 'A':
      case 'E':
        // As for C, but with separate half sizes across and down.
        Widen(&box, p[0] - p[2], p[1] - p[3]);
        Widen(&box, p[0] + p[2], p[1] + p[3]);
        break;
      case 'R':
        // Counts on the first corner being the smaller one: each corner widens only its own side
        // of the box.
        box.x1 = std::min(box.x1, p[0]);
        box.y1 = std::min(box.y1, p[1]);
        box.x2 = std::max(box.x2, p[2]);
        box.y2 = std::max(box.y2, p[3]);
        break;
      case 'P':
      case 'Z':
        // Takes whole x,y pairs only: with 5 parameters the pairs at 0 and 2 are used and the last
        // value is ignored. The limit keeps a large paramCount from reading past the array.
        for (int k = 0; k + 1 < std::min(d.paramCount, kMaxDrawParams); k += 2) Widen(&box, p[k], p[k + 1]);
        break;
      case 'L': {
        // Only the reference and the value are always drawn; attribute
        // lines may be hidden.
        if (p[0] != 0 && p[0] != 1) break;
        int x = p[2];
        // Allows four characters for the text, to the right or to the left depending on p[4]. With
        // a width of 9, an x of 100 becomes 136 or 64.
        if (p[1] == 0 && p[4] == 0) x += 4 * charWidth;
        if (p[1] == 0 && p[4] == 2) x -= 4 * charWidth;
        box.x1 = std::min(box.x1, x);
        box.x2 = std::max(box.x2, x);
        box.y1 = std::min(box.y1, p[3]);
        if (p[3] > box.y2) box.y2 = p[3] + charHeight;
        break;
      }
      default: break;
    }
  }
  for (int i = 0; pins && s.pins && i < s.pinCount; ++i) Widen(&box, s.pins[i].x, s.pins[i].y);
  return box;
}

int CompileCommandLines(const std::string& text, SymbolRecord* symbol) {
  std::vector<DrawCommand> compiled;
  std::istringstream lines(text);
  std::string line;
  // An O line shifts the lines after it, and only those: the offset must not
  // reach the next symbol compiled.
  SetDrawOffset(0, 0);
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = line.substr(0, kCommandLineChars);
    DrawCommand command;
    // A line that does not parse is left out without a message.
    if (ParseDrawCommand(line.c_str(), &command)) compiled.push_back(command);
  }
  SetDrawOffset(0, 0);
  // The new array is complete before the old one is freed, so a failed allocation leaves the
  // symbol's drawing as it was. If no line parsed, the symbol ends with a null pointer and a count
  // of 0.
  DrawCommand* commands = nullptr;
  if (!compiled.empty()) {
    commands = static_cast<DrawCommand*>(MemAlloc(compiled.size() * sizeof(DrawCommand)));
    if (!commands) return 0;
    std::memcpy(commands, compiled.data(), compiled.size() * sizeof(DrawCommand));
  }
  if (symbol->commandCount != 0) MemFree(symbol->commands);
  symbol->commands = commands;
  symbol->commandCount = static_cast<int>(compiled.size());
  return symbol->commandCount;
}

SymbolEditModel::SymbolEditModel(const SymbolRecord& symbol, const char* description, const char* title)
    : work_(symbol) {
  // A description given by the caller takes the place of the symbol's own; null or empty text
  // keeps it.
  if (description && description[0])
    std::snprintf(work_->description, sizeof work_->description, "%s", description);
  layout_.title = title;
  layout_.items = {
      FormGroup("", 120),
      FormText(kSymEditName, "Name:", 31),
      FormText(kSymEditDescription, "Description:", 63),
      FormCheck(kSymEditPart, "Part"),
      FormText(kSymEditValue, "Value:", 31, true),
      FormText(kSymEditPrefix, "Ref prefix:", 1),
      FormChoice(kSymEditDevice, "SPICE device type:"),
      FormEndGroup(),
      FormGroup("Region:", 30),
      FormText(kSymEditX1, "X1:", 8),
      FormText(kSymEditY1, "Y1:", 8, true),
      FormText(kSymEditX2, "X2:", 8, true),
      FormText(kSymEditY2, "Y2:", 8, true),
      FormCheck(kSymEditAuto, "Auto", true),
      FormEndGroup(),
      FormItem{FormKind::kMultiText, kSymEditCommands, "Plot commands:", 14},
      FormPreview(kSymEditPreview, true, true),
      FormGroup("Pins:"),
      FormStatic(0, "Number:"),
      FormStatic(kSymEditPinCount, "0", true),
      FormButton(kSymEditPins, "Edit Pins", true),
      FormEndGroup(),
      FormCheck(kSymEditRotate, "Rotate enable"),
      FormText(kSymEditTemplate, "Netlist Template:", kTemplateChars),
      FormButton(kSymEditUpdate, "Update View"),
      FormButton(kSymEditCode, "Edit/View Symbol Code", true),
  };
  // When the pins cannot be loaded into the table, the flag stays false, the pin editor is not
  // opened and the copy keeps its pins.
  pinTableLoaded_ = LoadSymbolPinTable(work_.get()) == 1;
  partFlag_ = work_->value[0] != '\0';
}

// The table outlives the model, so it is emptied to leave no pins of this symbol behind.
SymbolEditModel::~SymbolEditModel() { Session().gSymbolPinTable.count = 0; }

void SymbolEditModel::Open(SetupControls& c) {
  ShowFields(c);
  ResetSymbolPreview();
  ShowPreview(c);
}

void SymbolEditModel::ShowRegion(SetupControls& c) {
  ShowInteger(c, kSymEditX1, work_->region.x1);
  ShowInteger(c, kSymEditY1, work_->region.y1);
  ShowInteger(c, kSymEditX2, work_->region.x2);
  ShowInteger(c, kSymEditY2, work_->region.y2);
}

void SymbolEditModel::ShowFields(SetupControls& c) {
  ShowTextField(c, kSymEditName, work_->name);
  ShowTextField(c, kSymEditDescription, work_->description);
  ShowRegion(c);
  std::string lines;
  // One command to a line, the layout CompileCommandLines splits again.
  for (int i = 0; work_->commands && i < work_->commandCount; ++i) {
    char line[256];
    FormatDrawCommand(line, &work_->commands[i]);
    lines += line;
    lines += "\n";
  }
  ShowTextField(c, kSymEditCommands, lines.c_str());
  c.SetLabel(kSymEditPinCount,
             std::to_string(pinTableLoaded_ ? Session().gSymbolPinTable.count : work_->pinCount));
  ShowTextField(c, kSymEditTemplate, work_->netlistTemplate ? work_->netlistTemplate : "");
  ShowCheck(c, kSymEditAuto, gSymbolRegionAuto);
  ShowCheck(c, kSymEditRotate, work_->rotateFlag != 0);
  ShowCheck(c, kSymEditPart, partFlag_);
  ShowTextField(c, kSymEditValue, partFlag_ ? work_->value : "");
  FillDeviceTypeCombo(c, kSymEditDevice, work_->deviceLetter);
  ShowTextField(c, kSymEditPrefix, work_->refPrefix);
  c.Focus(kSymEditName);
}

void SymbolEditModel::ShowPreview(SetupControls& c) {
  SetSymbolPreview(work_.get());
  c.Redraw(kSymEditPreview);
}

void SymbolEditModel::TogglePartValue(SetupControls& c) {
  if (c.Checked(kSymEditPart) && !partFlag_) {
    partFlag_ = true;
    if (c.Text(kSymEditValue).empty()) {
      // Ticking Part with an empty value proposes the upper-case name without its first letter:
      // "q2n2222" gives "2N2222". A value already typed is kept.
      std::string name = qv::Upper(c.Text(kSymEditName).substr(0, 31));
      if (!name.empty()) name.erase(0, 1);
      c.SetText(kSymEditValue, name);
      c.SetModified(kSymEditValue, true);
    }
  } else {
    // The text stays in the field; ApplyEdits empties the stored value because the box is
    // unticked.
    partFlag_ = false;
  }
}

// The order matters: commands and pins are stored first because the extent is measured from them,
// and the region fields are read after that so that typed numbers can overrule it. Clearing the
// modified flags keeps a second run from redoing the same work.
void SymbolEditModel::ApplyEdits(SetupControls& c) {
  SymbolRecord& s = *work_.get();
  if (c.IsModified(kSymEditName)) {
    SetText(s.name, sizeof s.name, qv::Upper(c.Text(kSymEditName).substr(0, 31)));
    c.SetModified(kSymEditName, false);
  }
  TakeTextField(c, kSymEditDescription, s.description);
  s.rotateFlag = c.Checked(kSymEditRotate) ? 1 : 0;
  if (c.IsModified(kSymEditTemplate)) {
    const std::string text = c.Text(kSymEditTemplate).substr(0, kTemplateChars);
    MemFree(s.netlistTemplate);
    // An empty template is stored as null, which ShowFields turns back into empty text.
    s.netlistTemplate = text.empty() ? nullptr : DuplicateString(text.c_str());
    c.SetModified(kSymEditTemplate, false);
  }
  bool commandsChanged = false;
  if (c.IsModified(kSymEditCommands)) {
    const std::string text = c.Text(kSymEditCommands);
    // An emptied field keeps the drawing: a symbol cannot be without one.
    if (!std::all_of(text.begin(), text.end(), [](char ch) { return qv::IsSpace(ch); })) {
      CompileCommandLines(text, &s);
      commandsChanged = true;
    }
    c.SetModified(kSymEditCommands, false);
  }
  // Skipped unless pins were edited and the table is loaded; otherwise a table that could not hold
  // the pins would overwrite them.
  if (pinsEdited_ && pinTableLoaded_) StoreSymbolPinTable(&s);

  // Kept outside the model, so the next symbol opens with the same choice.
  gSymbolRegionAuto = c.Checked(kSymEditAuto);
  const bool pinsMoved = pinsEdited_ && pinTableLoaded_;
  bool update = false;
  SchBox extent;
  if (gSymbolRegionAuto || commandsChanged || pinsMoved) {
    // With Auto the box starts inside out, so the first point sets all four sides: 10,20 gives x1
    // = x2 = 10 and y1 = y2 = 20. Such a single point has no width and fails the test below.
    // Without Auto the present region is the start and can only grow, by the parts that changed.
    const SchBox start = gSymbolRegionAuto ? SchBox{16000, 16000, -16000, -16000} : s.region;
    const int cw = View().gFontState.charWidthSch > 0 ? View().gFontState.charWidthSch : kFallbackCharWidth;
    const int ch = View().gFontState.charHeightSch > 0 ? View().gFontState.charHeightSch : kFallbackCharHeight;
    extent = SymbolDrawExtent(s, start, gSymbolRegionAuto || commandsChanged, gSymbolRegionAuto || pinsMoved, cw, ch);
    // Nothing drawn and no pins: no extent to take.
    update = extent.x1 < extent.x2 && extent.y1 < extent.y2 &&
             (extent.x1 != s.region.x1 || extent.y1 != s.region.y1 || extent.x2 != s.region.x2 ||
              extent.y2 != s.region.y2);
  }
  bool typed = false;
  const int fields[] = {kSymEditX1, kSymEditY1, kSymEditX2, kSymEditY2};
  std::int32_t* coordinates[] = {&s.region.x1, &s.region.y1, &s.region.x2, &s.region.y2};
  for (int i = 0; i < 4; ++i)
    if (TakeInteger(c, fields[i], coordinates[i])) typed = true;
  // Typed coordinates are already in the region and win over the measured extent, even with Auto
  // on.
  if (typed) update = false;
  // Auto takes the new extent without asking; otherwise the user decides.
  if (update && !gSymbolRegionAuto && AskQuestionBox(0, "Symbol region too small - update region?") != 1)
    update = false;
  if (update) {
    s.region = extent;
    ShowRegion(c);
  }

  // Done on each run, modified or not, because an empty stored value is what marks a symbol as no
  // part when it is loaded again.
  if (c.Checked(kSymEditPart))
    SetText(s.value, sizeof s.value, c.Text(kSymEditValue).substr(0, 31));
  else
    std::memset(s.value, 0, sizeof s.value);
  ReadDeviceTypeCombo(c, kSymEditDevice, s.deviceLetter);
  if (c.IsModified(kSymEditPrefix)) {
    SetText(s.refPrefix, sizeof s.refPrefix, qv::Upper(c.Text(kSymEditPrefix).substr(0, 1)));
    c.SetModified(kSymEditPrefix, false);
  }
}

void SymbolEditModel::Command(SetupControls& c, int id, FormEvent event) {
  if (id == kSymEditDevice && event == FormEvent::kSelect) {
    ReadDeviceTypeCombo(c, kSymEditDevice, work_->deviceLetter);
    return;
  }
  if (event != FormEvent::kClick) return;
  switch (id) {
    case kSymEditPins:
      if (!pinTableLoaded_) {
        // The pin editor cannot hold these pins; they stay as they are.
        CheckSymbolEditorPinLimit(work_->pinCount);
        break;
      }
      if (SymbolPinDialog(c.Window())) {
        c.SetLabel(kSymEditPinCount, std::to_string(Session().gSymbolPinTable.count));
        // Must be set before ApplyEdits, which stores the table into the copy only when it is.
        pinsEdited_ = true;
        ApplyEdits(c);
        ShowPreview(c);
      }
      break;
    case kSymEditUpdate:
      ApplyEdits(c);
      ShowPreview(c);
      break;
    case kSymEditPart: TogglePartValue(c); break;
    case kSymEditCode:
    {
      // Pending field edits go into the copy first so that the code shows them. The snapshot is
      // taken after that, so SamePins sees only what the code editor changed.
      ApplyEdits(c);
      const SymbolValue before(*work_.get());
      if (EditSymbolCodeDialog(c.Window(), work_.get()) == 1) {
        // The code may have changed the pins: the table follows the symbol,
        // and the parts that show it get their pins connected anew.
        pinTableLoaded_ = LoadSymbolPinTable(work_.get()) == 1;
        partFlag_ = work_->value[0] != '\0';
        // Only ever set here: pins edited earlier still count when the code left them alone.
        if (!SamePins(*before.get(), *work_.get())) pinsEdited_ = true;
      }
      // Done after Cancel too, since ApplyEdits may have changed what the fields should show, such
      // as the name's case or the region.
      ShowFields(c);
      ShowPreview(c);
      break;
    }
    default: break;
  }
}

bool SymbolEditModel::Ok(SetupControls& c) {
  ApplyEdits(c);
  return true;
}

int EditSymbolDialog(void* owner, SymbolRecord* symbol, char* description, const char* title) {
  if (!symbol) return 0;
  SymbolEditModel model(*symbol, description, title);
  const int shown = RunSetupDialog(owner, model);
  Session().gSymbolPinTable.count = 0;
  ClearSymbolPreview();
  SymbolRecord* work = model.Work();
  // The form has already closed by now, so an empty name or a failed validation drops the edit and
  // leaves the caller's symbol as it was.
  if (shown != 1 || work->name[0] == '\0' || SymbolValidate(work) != 0) return 0;
  // The caller's buffer must hold 64 bytes.
  if (description) std::snprintf(description, 64, "%s", work->description);
  SymbolClear(symbol);
  if (!SymbolCopy(work, symbol)) return 0;
  // 2 tells the caller that pins were edited, 1 that only other things may have changed; both
  // count as success.
  return model.PinsEdited() ? 2 : 1;
}

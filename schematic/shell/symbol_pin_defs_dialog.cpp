/*
 * Shows the symbol generator's pin definitions in a list and edits the selected one through name,
 * side, position and type fields. Pins() and Count() choose between the session's settings and a
 * private copy, so the other methods work the same on both. The fields belong to one definition at
 * a time, the one shown_ indexes: when another row is picked, Store writes them back before the
 * selection moves, and Show then fills them from the new one.
 */
#include "schematic/shell/symbol_pin_defs_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "schematic/model/schematic_state.h"

namespace {

constexpr int kNameChars = 8;

SymbolGenSettings& Gen() { return Session().gGenSettings; }

}  // namespace

SymbolPinDefsModel::SymbolPinDefsModel(const char* title, bool withCount, int maxPins) : direct_(withCount) {
  layout_.title = title;
  // These two controls exist only in this mode, so kPinDefCount is touched only when direct_ is
  // set.
  if (withCount)
    layout_.items = {FormText(kPinDefCount, "Number:", 3), FormButton(kPinDefUpdate, "Update List", true)};
  const std::vector<FormItem> rest = {FormList(kPinDefList, "Select pin:"),
                                      FormStatic(kPinDefNumber, withCount ? "Selected pin number:" : "Pin number:"),
                                      FormText(kPinDefName, "Name:", kNameChars),
                                      FormGroup("Location"),
                                      FormRadio(kPinDefLeft, "Left", true),
                                      FormRadio(kPinDefLeft + 1, "Right", false, true),
                                      FormRadio(kPinDefLeft + 2, "Top", false, true),
                                      FormRadio(kPinDefLeft + 3, "Bottom", false, true),
                                      FormEndGroup(),
                                      FormText(kPinDefPosition, "Position:", 3),
                                      FormGroup("Type"),
                                      FormRadio(kPinDefStandard, "Standard", true),
                                      FormRadio(kPinDefStandard + 1, "Invert", false, true),
                                      FormEndGroup()};
  layout_.items.insert(layout_.items.end(), rest.begin(), rest.end());
  if (!direct_) {
    // Null definitions count as none and give an empty copy. With 12 definitions and a maxPins of
    // 8 the first 8 are copied. maxPins must not be negative, because std::clamp needs its low
    // bound at or below its high one.
    const int n = std::clamp(Gen().pinDefs ? Gen().pinCount : 0, 0, maxPins);
    copy_.assign(Gen().pinDefs, Gen().pinDefs + n);
  }
}

GenPinDef* SymbolPinDefsModel::Pins() { return direct_ ? Gen().pinDefs : copy_.data(); }

int SymbolPinDefsModel::Count() const {
  if (!direct_) return static_cast<int>(copy_.size());
  return Gen().pinDefs ? Gen().pinCount : 0;
}

void SymbolPinDefsModel::Open(SetupControls& c) {
  shown_ = 0;
  if (direct_) ShowInteger(c, kPinDefCount, Gen().pinCount);
  FillList(c);
  Show(c);
  c.Focus(kPinDefName);
}

void SymbolPinDefsModel::FillList(SetupControls& c) {
  std::vector<std::string> lines;
  for (int i = 0; i < Count(); ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "%2.2d: %s", i + 1, Pins()[i].name);
    lines.push_back(line);
  }
  c.SetItems(kPinDefList, lines);
  c.Select(kPinDefList, Count() > 0 ? shown_ : -1);
}

void SymbolPinDefsModel::Show(SetupControls& c) {
  const char* label = direct_ ? "Selected pin number:" : "Pin number:";
  if (Count() <= 0) {
    c.SetLabel(kPinDefNumber, label);
    ShowTextField(c, kPinDefName, "");
    ShowTextField(c, kPinDefPosition, "");
    return;
  }
  const GenPinDef& p = Pins()[shown_];
  char number[40];
  std::snprintf(number, sizeof number, "%s  %d", label, shown_ + 1);
  c.SetLabel(kPinDefNumber, number);
  ShowTextField(c, kPinDefName, p.name);
  ShowRadio(c, kPinDefLeft, 4, std::clamp(static_cast<int>(p.side), 0, 3));
  ShowRadio(c, kPinDefStandard, 2, p.type == 1 ? 1 : 0);
  ShowInteger(c, kPinDefPosition, p.position + 1);
}

void SymbolPinDefsModel::Store(SetupControls& c) {
  if (Count() <= 0) return;
  GenPinDef& p = Pins()[shown_];
  bool renamed = false;
  if (c.IsModified(kPinDefName)) {
    const std::string name = c.Text(kPinDefName).substr(0, kNameChars);
    // Clearing the whole array first leaves no tail of a longer old name: CLOCK renamed to A
    // becomes A followed by zeros.
    std::memset(p.name, 0, sizeof p.name);
    std::memcpy(p.name, name.data(), name.size());
    c.SetModified(kPinDefName, false);
    renamed = true;
  }
  p.type = c.Checked(kPinDefStandard + 1) ? 1 : 0;
  for (int side = 0; side < 4; ++side)
    if (c.Checked(kPinDefLeft + side)) {
      p.side = side;
      break;
    }
  // Positions count from 0 in the definition and from 1 in the field: typing 5 stores 4, and
  // typing 0 gives -1, which is raised to 0.
  std::int32_t position = p.position + 1;
  if (TakeInteger(c, kPinDefPosition, &position)) p.position = std::max(0, position - 1);
  // The list lines show only number and name, so other edits need no refill.
  if (renamed) FillList(c);
}

bool SymbolPinDefsModel::ApplyCount(SetupControls& c) {
  std::int32_t n = Gen().pinCount;
  if (!TakeInteger(c, kPinDefCount, &n)) return true;
  const int result = SetGeneratorPinCount(c.Window(), std::max(0, static_cast<int>(n)));
  if (result == 0) {
    // A result of 0 covers two cases: the count already was the one asked for, or it was refused.
    // Comparing with the current count tells them apart, and a refusal returns false so that Ok
    // does not finish.
    if (n != Gen().pinCount) {
      c.Focus(kPinDefCount);
      return false;
    }
    return true;
  }
  // The selection stays where it was while that definition still exists.
  if (shown_ >= Count()) shown_ = std::max(0, Count() - 1);
  ShowInteger(c, kPinDefCount, Gen().pinCount);
  FillList(c);
  Show(c);
  return true;
}

void SymbolPinDefsModel::Command(SetupControls& c, int id, FormEvent event) {
  if (id == kPinDefUpdate && event == FormEvent::kClick) {
    ApplyCount(c);
    return;
  }
  if (id != kPinDefList || event != FormEvent::kSelect) return;
  const int row = c.Selection(kPinDefList);
  if (row < 0 || row >= Count() || row == shown_) return;
  // Store must run while shown_ still names the old row, or the typed values would land in the
  // newly selected definition.
  Store(c);
  shown_ = row;
  Show(c);
  c.Focus(kPinDefName);
}

bool SymbolPinDefsModel::Ok(SetupControls& c) {
  if (direct_ && !ApplyCount(c)) return false;
  Store(c);
  return true;
}

int SymbolPinDefsDialog(void* owner) {
  if (!Gen().pinDefs || Gen().pinCount <= 0) return 0;
  SymbolPinDefsModel model("Edit Symbol Shape Pins", true, Gen().maxPins);
  return RunSetupDialog(owner, model);
}

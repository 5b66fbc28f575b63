/*
 * Asks for the values of pins, rails, ammeters and label pins through an installable dialog
 * object, and turns an accepted answer into a new pending part or into changes of the selected
 * part. The Ask functions let the dialog change the stored values in place, cut the names to
 * length and return what UsePartLikeSymbol answers. The Edit functions first test the selected
 * part's symbol, load the same stored values from it and write the answer back. Since both use one
 * set of values, an edit, even a cancelled one, can change what the next placement dialog starts
 * with.
 */
#include "schematic/shell/part_symbol_dialogs.h"

#include <cstdio>
#include <cstring>

#include "common/ascii_text.h"
#include "common/spice_number.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_records.h"
#include "schematic/shell/part_placement.h"

namespace {

PartSymbolDialogs gDefaultDialogs;
// Never null: SetPartSymbolDialogs puts the default object here in place of null, so callers need
// no test.
PartSymbolDialogs* gDialogs = &gDefaultDialogs;

// One number out of a text, or false when it holds none.
bool ParseVoltage(const std::string& text, double* out) {
  if (text.empty()) return false;
  // The parser is handed a writable buffer, so it gets a copy and the caller's text stays as
  // typed.
  std::string work = text;
  return qv::ParseSpiceNumber(work.data(), out, true) > 0;
}

// A dialog's answer: 1 OK, 0 Cancel, -1 not shown (with its message).
bool Accepted(int answer) {
  if (answer < 0) ShowDialogFailedBox();
  return answer > 0;
}

// Cuts to limit first, then to the array's size, so the target ends in a null character even if
// limit exceeds the field.
void CopyLimited(char* target, std::size_t size, const std::string& text, int limit) {
  std::snprintf(target, size, "%s", LimitName(text, limit).c_str());
}

bool SymbolNamed(const PartRecord* part, std::initializer_list<const char*> names) {
  if (!part || !part->symbol) return false;
  for (const char* n : names)
    if (std::strcmp(part->symbol->name, n) == 0) return true;
  return false;
}

}  // namespace

PartSymbolDialogValues& PartDialogValues() {
  static PartSymbolDialogValues values;
  return values;
}

PartSymbolDialogs* SetPartSymbolDialogs(PartSymbolDialogs* dialogs) {
  // The default object is reported as null, so passing the result back to this function restores
  // whichever dialogs were installed before.
  PartSymbolDialogs* previous = gDialogs == &gDefaultDialogs ? nullptr : gDialogs;
  gDialogs = dialogs ? dialogs : &gDefaultDialogs;
  return previous;
}

std::string LimitName(const std::string& name, int limit) {
  return name.size() > static_cast<std::size_t>(limit) ? name.substr(0, static_cast<std::size_t>(limit)) : name;
}

bool CheckPowerRailVoltage(const PowerRailValues& values) {
  if (values.edit) return true;
  double voltage = 0;
  // A value that is empty or gives no number is accepted, since there is nothing to compare.
  if (!ParseVoltage(values.value, &voltage)) return true;
  const PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next) {
    if (p->owner != Doc().gCurrentCircuit || !p->symbol || p->symbol->kind != kSymbolPower) continue;
    if (!qv::EqualsNoCase(p->reference, values.name)) continue;
    double earlier = 0;
    // Numbers are compared, not texts: with VCC placed at "5", a second vcc at "5.0" passes, while
    // "12" is refused and the message names 5.
    if (!ParseVoltage(p->value, &earlier) || earlier == voltage) continue;
    InfoBox("Multiple voltage values not allowed for power rail %s\nPrevious instance set at %g volts",
            values.name.c_str(), earlier);
    return false;
  }
  return true;
}

bool CheckLabelPinName(const std::string& name) {
  if (name.find(' ') == std::string::npos) return true;
  InfoBox("Spaces not allowed in label name");
  return false;
}

int AskIoPin(void* owner) {
  IoPinValues& v = PartDialogValues().ioPin;
  if (!Accepted(gDialogs->AskIoPin(owner, &v))) return 0;
  v.name = LimitName(v.name, kMaxValueName);
  return v.output ? UsePartLikeSymbol(kAppPinRight, "PINR", v.name.c_str(), "")
                  : UsePartLikeSymbol(kAppPinLeft, "PINL", v.name.c_str(), "");
}

int AskPowerRail(void* owner) {
  PowerRailValues& v = PartDialogValues().rail;
  // An earlier rail edit leaves this flag set in the stored values, and CheckPowerRailVoltage
  // would then accept every voltage.
  v.edit = false;
  if (!Accepted(gDialogs->AskPowerRail(owner, &v))) return 0;
  v.name = LimitName(v.name, kMaxReferenceName);
  v.value = LimitName(v.value, kMaxValueName);
  return v.negative ? UsePartLikeSymbol(kAppPowerMinus, "V-", v.value.c_str(), v.name.c_str())
                    : UsePartLikeSymbol(kAppPowerPlus, "V+", v.value.c_str(), v.name.c_str());
}

int AskAmmeter(void* owner) {
  AmmeterValues& v = PartDialogValues().ammeter;
  v.edit = false;
  // Each new ammeter starts without a name, while the orientation is kept from the last use.
  v.name.clear();
  if (!Accepted(gDialogs->AskAmmeter(owner, &v))) return 0;
  v.name = LimitName(v.name, kMaxReferenceName);
  return v.horizontal ? UsePartLikeSymbol(kAppAmmeterHorizontal, "VAMMH", "", v.name.c_str())
                      : UsePartLikeSymbol(kAppAmmeter, "VAMM", "", v.name.c_str());
}

int AskNodeLabelPin(void* owner) {
  LabelPinValues& v = PartDialogValues().labelPin;
  v.edit = false;
  if (!Accepted(gDialogs->AskLabelPin(owner, &v))) return 0;
  v.name = LimitName(v.name, kMaxValueName);
  static const char* const kShort[] = {"LABELL", "LABELR", "LABELT", "LABELB"};
  static const char* const kLong[] = {"LABELL2", "LABELR2", "LABELT2", "LABELB2"};
  // A position outside 0 to 3 counts as left, which keeps the array index below in range.
  const int position = v.position >= 0 && v.position <= 3 ? v.position : 0;
  // Names longer than nine characters need the symbols with the longer
  // name field.
  const bool longName = v.name.size() > 9;
  // Needs each group of four symbol constants to run left, right, top, bottom. At position 2 the
  // ten-letter name OUTPUTBUSA gives kAppLabelLeft2 + 2 and LABELT2, while RESET gives
  // kAppLabelLeft + 2 and LABELT.
  const int index = (longName ? kAppLabelLeft2 : kAppLabelLeft) + position;
  return UsePartLikeSymbol(index, longName ? kLong[position] : kShort[position], v.name.c_str(), "");
}

int EditPowerRail(void* owner) {
  PartRecord* part = Doc().gSelectedPart;
  const bool positive = SymbolNamed(part, {"V+", "POWER+"});
  const bool negative = SymbolNamed(part, {"V-", "POWER-"});
  if (!part || !part->symbol || part->symbol->kind != kSymbolPower || !(positive || negative)) return -1;
  PowerRailValues& v = PartDialogValues().rail;
  v = {part->reference, part->value, negative ? 1 : 0, true};
  if (!Accepted(gDialogs->AskPowerRail(owner, &v))) return 0;
  const std::string name = LimitName(v.name, kMaxReferenceName);
  const std::string value = LimitName(v.value, kMaxValueName);
  // Must be worked out before the fields are overwritten. It compares the cut texts, so extra
  // letters beyond the limit do not count as a change.
  const bool changed = name != part->reference || value != part->value;
  CopyLimited(part->reference, sizeof part->reference, name, kMaxReferenceName);
  CopyLimited(part->value, sizeof part->value, value, kMaxValueName);
  if (changed) {
    UpdateMatchingPowerRails(part);
    ++Doc().gModifiedCount;
  }
  return 1;
}

int EditAmmeter(void* owner) {
  PartRecord* part = Doc().gSelectedPart;
  if (!SymbolNamed(part, {"VAMM", "VAMMH"})) return -1;
  AmmeterValues& v = PartDialogValues().ammeter;
  v = {part->reference, SymbolNamed(part, {"VAMMH"}) ? 1 : 0, true};
  if (!Accepted(gDialogs->AskAmmeter(owner, &v))) return 0;
  if (v.name != part->reference) ++Doc().gModifiedCount;
  CopyLimited(part->reference, sizeof part->reference, v.name, kMaxReferenceName);
  return 1;
}

int EditNodeLabelPin(void* owner) {
  PartRecord* part = Doc().gSelectedPart;
  if (!part || !part->symbol || part->symbol->kind != kSymbolLabelPin ||
      !SymbolNamed(part, {"LABELL", "LABELR", "LABELT", "LABELB"}))
    return -1;
  LabelPinValues& v = PartDialogValues().labelPin;
  v.name = part->value;
  v.edit = true;
  if (!Accepted(gDialogs->AskLabelPin(owner, &v))) return 0;
  if (v.name != part->value) ++Doc().gModifiedCount;
  CopyLimited(part->value, sizeof part->value, v.name, kMaxValueName);
  return 1;
}

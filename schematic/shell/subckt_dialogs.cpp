/*
 * Runs the dialogs that create, configure, open, delete and netlist subcircuits, and writes their
 * results into the subcircuit records. The options dialogs edit a work record that shares its
 * description and symbol pointers with the circuit but has its own parameter list; after OK,
 * CopySubcktOptions moves the result over. Ownership of the shared pointers is settled by
 * comparing them with the circuit's, so the order of freeing, copying and clearing matters. The
 * open dialog instead changes the current circuit while it is up, and its caller repairs that
 * afterwards.
 */
#include "schematic/shell/subckt_dialogs.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/ascii_text.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/subckt_pins.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/subckt_view.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/symbol_value.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/undo.h"
#include "schematic/shell/edit_commands.h"
#include "schematic/shell/new_symbol_dialog.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/setup_form.h"
#include "schematic/shell/subckt_symbol_dialogs.h"
#include "schematic/simulation/netlist_export.h"

namespace {

constexpr int kNameChars = 31;
constexpr int kDescriptionChars = 255;

// The cast to unsigned char is needed because toupper is undefined for negative char values other
// than EOF.
void UpperCase(char* text) {
  for (; *text; ++text) *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

// Frees the old text and stores a new copy, cut at 255 characters; an empty text becomes a null
// pointer. The caller's record must own the old description.
void ReplaceDescription(char** description, const std::string& text) {
  MemFree(*description);
  *description = text.empty() ? nullptr : DuplicateString(text.substr(0, kDescriptionChars).c_str());
}

// --- Options ---------------------------------------------------------------

constexpr int kOptName = 101;
constexpr int kOptBorder = 102;
constexpr int kOptAutoSymbol = 103;
constexpr int kOptDescription = 104;
constexpr int kOptParameters = 105;
constexpr int kOptGetSymbol = 106;
constexpr int kOptSource = 108;

// The options dialog edits a work record; the caller copies it into the
// circuit after OK.
class OptionsForm : public SetupDialogModel {
 public:
  // original_ remembers the description pointer the work record came with. That text may still
  // belong to the circuit, so Ok must be able to tell it from one the dialog allocated itself.
  OptionsForm(const char* caption, SubcktRecord* work, const SubcktRecord* circuit, bool hierarchy)
      : work_(work), circuit_(circuit), hierarchy_(hierarchy), original_(work->description) {
    layout_.title = caption;
    layout_.items = {
        FormText(kOptName, "Name:", kNameChars),        FormText(kOptDescription, "Description:", kDescriptionChars),
        FormButton(kOptParameters, "Parameters"),       FormCheck(kOptBorder, "Draw border"),
        FormCheck(kOptAutoSymbol, "Auto symbol", true), FormButton(kOptGetSymbol, "Get Symbol"),
        FormStatic(kOptSource, "Source:", true)};
  }
  const FormLayout& Layout() const override { return layout_; }
  void Open(SetupControls& c) override {
    ShowTextField(c, kOptName, work_->name);
    ShowTextField(c, kOptDescription, work_->description ? work_->description : "");
    ShowCheck(c, kOptBorder, work_->drawBorder == 1);
    // The border choice is offered for subcircuits only, not for a hierarchy schematic.
    c.Enable(kOptBorder, !hierarchy_);
    ShowCheck(c, kOptAutoSymbol, work_->autoSymbol == 1);
    UpdateSymbolControls(c);
    c.Focus(kOptName);
  }
  void Command(SetupControls& c, int id, FormEvent event) override {
    if (event != FormEvent::kClick) return;
    switch (id) {
      case kOptAutoSymbol: UpdateSymbolControls(c); break;
      // The parameters go into the work record at that dialog's own OK. They reach the circuit
      // only if these options are accepted too.
      case kOptParameters: SubcktParametersDialog(c.Window(), work_); break;
      case kOptGetSymbol:
        if (GetSubcktSymbol(c.Window(), work_)) UpdateSymbolControls(c);
        break;
      default: break;
    }
  }
  // Only a space in the name refuses the OK, and then the work record keeps its earlier name. The
  // other fields are stored all the same, so this method can run several times on one work record
  // and each step has to allow for that.
  bool Ok(SetupControls& c) override {
    bool ok = true;
    std::string name = c.Text(kOptName).substr(0, kNameChars);
    if (name.find(' ') != std::string::npos) {
      InfoBox("Spaces not allowed in subcircuit name");
      c.Focus(kOptName);
      ok = false;
    } else {
      std::snprintf(work_->name, sizeof work_->name, "%s", name.c_str());
    }
    std::string description = c.Text(kOptDescription).substr(0, kDescriptionChars);
    // An emptied field keeps the description there was.
    if (!description.empty()) {
      // On a second OK the description may already be one allocated here, which must be freed; the
      // original pointer is left for the caller to settle.
      if (work_->description != original_) MemFree(work_->description);
      work_->description = DuplicateString(description.c_str());
    }
    work_->drawBorder = c.Checked(kOptBorder) ? 1 : 0;
    work_->autoSymbol = c.Checked(kOptAutoSymbol) ? 1 : 0;
    // A symbol equal to the circuit's own was not got in this dialog and needs no storing. A new
    // subcircuit has no circuit yet, so there any symbol counts as chosen.
    if (work_->symbol && work_->symbol != circuit_symbol()) StoreChosenSymbol();
    Doc().gModifiedCount += 1;
    return ok;
  }
  bool symbolReplaced() const { return symbolReplaced_; }

 private:
  const SymbolRecord* circuit_symbol() const { return circuit_ ? circuit_->symbol : nullptr; }
  // Get Symbol and the source line are usable only while Auto symbol is unchecked. The source
  // label changes only when the symbol has a library path.
  void UpdateSymbolControls(SetupControls& c) {
    bool chosen = !c.Checked(kOptAutoSymbol);
    c.Enable(kOptGetSymbol, chosen);
    c.Enable(kOptSource, chosen);
    if (work_->symbol && work_->symbol->sourceLibraryPath)
      c.SetLabel(kOptSource, std::string("Source: ") + work_->symbol->sourceLibraryPath);
  }
  // The symbol got with Get Symbol goes into the symbols-in-use table under
  // the subcircuit's own name. An OK refused for its name has stored it
  // already: that copy belongs to the table now and is never freed here; a
  // name changed since gets a copy of its own (the unused one goes with the
  // next refresh).
  void StoreChosenSymbol() {
    char name[sizeof work_->symbol->name];
    // The name is X followed by at most 30 characters of the subcircuit's name: AMP gives XAMP,
    // and a 31-character name loses its last character.
    std::snprintf(name, sizeof name, "X%.30s", work_->name);
    // A repeated OK with an unchanged name finds its copy already in the table and has nothing to
    // do.
    if (work_->symbol == stored_ && std::strcmp(stored_->name, name) == 0) return;
    SymbolRecord* copy = SymbolDuplicate(work_->symbol);
    if (work_->symbol != stored_) SymbolFree(work_->symbol);
    work_->symbol = copy;
    // Cleared before the copy is checked, so that stored_ never names a symbol other than one this
    // dialog has put into the table.
    stored_ = nullptr;
    if (!copy) return;
    std::snprintf(copy->name, sizeof copy->name, "%s", name);
    symbolReplaced_ = true;
    if (SymbolTableAdd(copy->name, copy, kSourceCircuit)) {
      stored_ = copy;
      InfoBox("Subcircuit symbol: %s\nadded/replaced to symbols in use list.", copy->name);
    }
  }

  FormLayout layout_;
  SubcktRecord* work_;
  const SubcktRecord* circuit_;
  bool hierarchy_;
  const char* original_;
  bool symbolReplaced_ = false;
  // The copy this dialog put into the symbols-in-use table, if any.
  const SymbolRecord* stored_ = nullptr;
};

// Shows the options on the work record: 1 only after OK with a name.
int SubcktOptionsDialog(void* owner, const char* caption, SubcktRecord* work, const SubcktRecord* circuit,
                        bool* symbolReplaced, bool hierarchy = false) {
  OptionsForm form(caption, work, circuit, hierarchy);
  // The replaced flag is handed back whatever the result: a refused OK may have put the symbol
  // into the table before the user cancels, and the caller must then not free it.
  int result = RunSetupDialog(owner, form);
  *symbolReplaced = form.symbolReplaced();
  if (result != 1) return 0;
  if (!work->name[0]) {
    ErrorBox(0, "Invalid Subcircuit name");
    return 0;
  }
  return 1;
}

// --- Parameters ------------------------------------------------------------

constexpr int kParList = 101;
constexpr int kParName = 102;
constexpr int kParValue = 103;
constexpr int kParNew = 104;
constexpr int kParDescription = 105;
constexpr int kParDelete = 106;
constexpr int kParamNameChars = 15;

// One parameter as the dialog holds it. The strings are its own copies, so editing touches no
// record and the record's list can be freed before the new one is written.
struct WorkParam {
  std::string name;
  float value = 0;
  std::string description;
};

// Edits a private list of parameters, with shown_ as the index of the entry in the fields. Store
// must run before shown_ moves, or what was typed would go into the wrong entry. While the list is
// not empty, shown_ is a valid index; when it is empty, shown_ is 0.
class ParametersForm : public SetupDialogModel {
 public:
  explicit ParametersForm(const SubcktRecord* record) {
    // A count read from a file never reaches past the list's slots.
    int count = std::clamp(record->params ? record->paramCount : 0, 0, kMaxSubcktParams);
    // strnlen bounds the name by its array, so a name that fills the array with no terminating
    // zero is still read within its limits.
    for (int i = 0; i < count; ++i) {
      const SubcktParam& p = record->params[i];
      params_.push_back(
          {std::string(p.name, strnlen(p.name, sizeof p.name)), p.defaultValue, p.description ? p.description : ""});
    }
  }
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "Subcircuit Parameters",
        {FormList(kParList, "Parameters:"), FormButton(kParNew, "New"), FormButton(kParDelete, "Delete", true),
         FormText(kParName, "Name:", kParamNameChars), FormText(kParValue, "Default value:", 31),
         FormText(kParDescription, "Description:", kDescriptionChars)}};
    return layout;
  }
  void Open(SetupControls& c) override {
    if (!params_.empty()) ShowEntry(c);
    FillList(c);
    c.Focus(kParName);
  }
  void Command(SetupControls& c, int id, FormEvent event) override {
    // A typed description does not appear in the list, so it waits for the next Store, on a row
    // change, New or OK.
    if (event == FormEvent::kTextChange) {
      // The list follows the fields as they are typed.
      if (id == kParName || id == kParValue) {
        Store(c);
        FillList(c);
      }
      return;
    }
    switch (id) {
      case kParList: {
        int row = c.Selection(kParList);
        // Choosing the row already shown is ignored, as is a list with no selection.
        if (row < 0 || row == shown_) break;
        Store(c);
        shown_ = row;
        FillList(c);
        ShowEntry(c);
        c.Focus(kParName);
        break;
      }
      case kParNew:
        // The pending edits are stored before the limit is tested, so they are kept even when the
        // new entry is refused.
        Store(c);
        FillList(c);
        if (static_cast<int>(params_.size()) >= kMaxSubcktParams) {
          WarningBox("Exceeds maximum number of allowed parameters");
          break;
        }
        // The new entry becomes the shown one, with empty fields; its list line reads " = 0" until
        // something is typed.
        params_.emplace_back();
        shown_ = static_cast<int>(params_.size()) - 1;
        ShowEntry(c);
        FillList(c);
        c.Focus(kParName);
        break;
      case kParDelete:
        if (params_.empty()) break;
        params_.erase(params_.begin() + shown_);
        // The entry after the deleted one moves into its place. Deleting the last of three leaves
        // two, so shown_ drops from 2 to 1; deleting the only entry gives -1, which the next line
        // brings back to 0.
        if (shown_ >= static_cast<int>(params_.size())) shown_ = static_cast<int>(params_.size()) - 1;
        if (shown_ < 0) shown_ = 0;
        if (params_.empty()) {
          ShowTextField(c, kParName, "");
          ShowTextField(c, kParValue, "");
          ShowTextField(c, kParDescription, "");
        } else {
          ShowEntry(c);
        }
        FillList(c);
        break;
      default: break;
    }
  }
  bool Ok(SetupControls& c) override {
    Store(c);
    return true;
  }
  const std::vector<WorkParam>& params() const { return params_; }

 private:
  void ShowEntry(SetupControls& c) {
    const WorkParam& p = params_[shown_];
    ShowTextField(c, kParName, p.name.c_str());
    // A new entry shows empty fields.
    if (p.name.empty() && p.value == 0)
      ShowTextField(c, kParValue, "");
    else
      ShowNumber(c, kParValue, p.value);
    ShowTextField(c, kParDescription, p.description.c_str());
  }
  // Rebuilds all lines and then selects the shown entry again. %G keeps six significant digits, so
  // 1000000 appears as 1E+06; the stored value is not affected.
  void FillList(SetupControls& c) {
    std::vector<std::string> lines;
    for (const WorkParam& p : params_) {
      char line[64];
      std::snprintf(line, sizeof line, "%s = %G", p.name.c_str(), static_cast<double>(p.value));
      lines.push_back(line);
    }
    c.SetItems(kParList, lines);
    if (!params_.empty()) c.Select(kParList, shown_);
  }
  // The fields into the entry shown; typing into an empty list makes its
  // first entry.
  void Store(SetupControls& c) {
    bool name = c.IsModified(kParName);
    bool value = c.IsModified(kParValue);
    bool description = c.IsModified(kParDescription);
    if (!name && !value && !description) return;
    if (params_.empty()) {
      params_.emplace_back();
      shown_ = 0;
    }
    WorkParam& p = params_[shown_];
    if (name) p.name = c.Text(kParName).substr(0, kParamNameChars);
    double number = p.value;
    // The entry keeps its old value when TakeNumber does not accept the text. The number is read
    // as a double and narrowed to float, the type the entry holds.
    if (value && TakeNumber(c, kParValue, &number)) p.value = static_cast<float>(number);
    if (description) p.description = c.Text(kParDescription).substr(0, kDescriptionChars);
    // With the flags cleared, another Store returns at once until a field is modified again.
    c.SetModified(kParName, false);
    c.SetModified(kParValue, false);
    c.SetModified(kParDescription, false);
  }

  std::vector<WorkParam> params_;
  int shown_ = 0;
};

// Frees each parameter's description before the array that holds the pointers, then clears both
// members so a second call does nothing. paramCount must match the array while params is set.
void FreeParams(SubcktRecord* record) {
  for (int i = 0; record->params && i < record->paramCount; ++i) MemFree(record->params[i].description);
  MemFree(record->params);
  record->params = nullptr;
  record->paramCount = 0;
}

// --- Open ------------------------------------------------------------------

constexpr int kOpenName = 101;
constexpr int kOpenList = 102;
constexpr int kOpenDelete = 103;

// Lists the subcircuits by name beside their record pointers. Selecting a row makes that record
// current at once, before OK, so OpenSubcktDialog has to put the old one back after a cancel.
class OpenForm : public SetupDialogModel {
 public:
  explicit OpenForm(void* owner) : owner_(owner) { BuildList(); }
  const FormLayout& Layout() const override {
    static const FormLayout layout{"Open Subcircuit",
                                   {FormText(kOpenName, "Name:", kNameChars), FormList(kOpenList, "Subcircuits:"),
                                    FormButton(kOpenDelete, "Delete")}};
    return layout;
  }
  void Open(SetupControls& c) override {
    SubcktRecord* current = Doc().gCurrentCircuit;
    if (current && current != Doc().gSubcktListHead) ShowTextField(c, kOpenName, current->name);
    FillList(c);
    // A single subcircuit is selected in advance, and its name filled in, so OK opens it without a
    // choice.
    if (entries_.size() == 1) {
      c.Select(kOpenList, 0);
      ShowTextField(c, kOpenName, entries_[0].first.c_str());
    }
    c.Focus(kOpenList);
  }
  void Command(SetupControls& c, int id, FormEvent event) override {
    if (id == kOpenList && event == FormEvent::kSelect) {
      int row = c.Selection(kOpenList);
      if (row < 0 || row >= static_cast<int>(entries_.size())) return;
      Doc().gCurrentCircuit = entries_[row].second;
      ShowTextField(c, kOpenName, entries_[row].first.c_str());
    } else if (id == kOpenDelete && event == FormEvent::kClick) {
      DeleteByName(c);
    }
  }
  // Activating a list row ends the dialog; other controls do not.
  bool EndsOnActivate(int id) const override { return id == kOpenList; }
  bool Ok(SetupControls& c) override {
    OpenByName(c);
    return true;
  }

 private:
  void BuildList() {
    entries_.clear();
    // The list head is the top-level circuit and is skipped. gSubcktCount includes it, so i starts
    // at 1: a count of 3 gives at most two entries.
    SubcktRecord* r = Doc().gSubcktListHead ? Doc().gSubcktListHead->next : nullptr;
    for (int i = 1; r && i < Doc().gSubcktCount; ++i, r = r->next) entries_.emplace_back(r->name, r);
    // The stable sort keeps equal names in list order. Upper and lower case sort apart here,
    // although the lookup by name ignores case.
    std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  void FillList(SetupControls& c) {
    std::vector<std::string> names;
    for (const auto& e : entries_) names.push_back(e.first);
    c.SetItems(kOpenList, names);
  }
  // The subcircuit the name field names becomes current (case ignored).
  void OpenByName(SetupControls& c) {
    std::string name = c.Text(kOpenName).substr(0, kNameChars);
    SubcktRecord* current = Doc().gCurrentCircuit;
    // The current subcircuit is tested first, so when two share a name, the one picked in the list
    // stays chosen instead of the first match.
    if (current && current != Doc().gSubcktListHead && strcasecmp(current->name, name.c_str()) == 0) return;
    for (const auto& e : entries_)
      if (strcasecmp(e.first.c_str(), name.c_str()) == 0) {
        Doc().gCurrentCircuit = e.second;
        return;
      }
    InfoBox("Cannot open subckt: %s", name.c_str());
  }
  void DeleteByName(SetupControls& c) {
    OpenByName(c);
    SubcktRecord* r = Doc().gCurrentCircuit;
    // The top-level circuit cannot be deleted here.
    if (!r || r == Doc().gSubcktListHead) return;
    if (AskQuestionBox(0, "Are you sure you want to delete subcircuit %s?", r->name) != 1) return;
    // DeleteSelection acts on the selection, so the block's members are selected and highlighted
    // in subcircuit mode first.
    View().gSelectMode = kSelectSubckt;
    SelectSubcktMembers();
    ColourSelection(View().gDrawColours.highlight);
    // Takes the undo snapshot, deletes the members and the record, and makes
    // the top-level circuit current.
    DeleteSelection(owner_);
    // The entries hold plain record pointers, so the list is rebuilt after the deletion, before a
    // row can be used again.
    BuildList();
    FillList(c);
    ShowTextField(c, kOpenName, "");
  }

  void* owner_;
  std::vector<std::pair<std::string, SubcktRecord*>> entries_;
};

// --- Netlist As Subcircuit -------------------------------------------------

constexpr int kNetDescription = 101;
constexpr int kNetName = 102;
constexpr int kNetParameters = 103;

// Edits the given circuit directly, with no work record. The name and description are taken at OK,
// but the Parameters dialog writes into the circuit at its own OK, before this form ends.
class NetlistAsSubcktFormModel : public SetupDialogModel {
 public:
  explicit NetlistAsSubcktFormModel(SubcktRecord* circuit) : circuit_(circuit) {}
  const FormLayout& Layout() const override {
    static const FormLayout layout{"Netlist As Subcircuit",
                                   {FormText(kNetName, "Subcircuit name:", kNameChars),
                                    FormText(kNetDescription, "Optional description:", kDescriptionChars),
                                    FormButton(kNetParameters, "Parameters...")}};
    return layout;
  }
  void Open(SetupControls& c) override {
    ShowTextField(c, kNetName, circuit_->name);
    ShowTextField(c, kNetDescription, circuit_->description ? circuit_->description : "");
    c.Focus(kNetName);
  }
  void Command(SetupControls& c, int id, FormEvent event) override {
    if (id == kNetParameters && event == FormEvent::kClick) SubcktParametersDialog(c.Window(), circuit_);
  }
  bool Ok(SetupControls& c) override {
    // The name is taken as typed: it is the model's name in the file.
    TakeTextField(c, kNetName, circuit_->name);
    // An untouched description is left alone; one edited to empty is removed.
    if (c.IsModified(kNetDescription)) ReplaceDescription(&circuit_->description, c.Text(kNetDescription));
    return true;
  }

 private:
  SubcktRecord* circuit_;
};

}  // namespace

// Copies the options in either direction, between circuit and work record. The parameters are
// duplicated, but the description and symbol are shared pointers, so afterwards the caller must
// see that only one record frees them. The destination's old description is overwritten, not
// freed, and its params must be null or a valid list because they are freed here.
void CopySubcktOptions(SubcktRecord* destination, const SubcktRecord* source) {
  std::memcpy(destination->name, source->name, sizeof destination->name);
  destination->name[sizeof destination->name - 1] = '\0';
  UpperCase(destination->name);
  destination->description = source->description;
  destination->drawBorder = source->drawBorder;
  destination->autoSymbol = source->autoSymbol;
  FreeParams(destination);
  int count = std::clamp(source->params ? source->paramCount : 0, 0, kMaxSubcktParams);
  if (count > 0) {
    destination->params = static_cast<SubcktParam*>(MemAlloc(static_cast<std::size_t>(count) * sizeof(SubcktParam)));
    if (destination->params) {
      // The count is set only once the array exists, so a failed allocation leaves an empty list
      // instead of a count with no entries.
      destination->paramCount = count;
      for (int i = 0; i < count; ++i) {
        destination->params[i] = source->params[i];
        // The struct assignment copied the source's description pointer; a duplicate replaces it
        // so that each list can free its own.
        destination->params[i].description = DuplicateString(source->params[i].description);
      }
    }
  }
  destination->symbol = source->symbol;
  destination->pinCount = source->pinCount;
}

// Frees the description and parameters but not the symbol, whose ownership the callers settle. The
// description must be cleared first if a circuit owns it.
void FreeSubcktOptionsWork(SubcktRecord* work) {
  MemFree(work->description);
  work->description = nullptr;
  FreeParams(work);
}

// Works on a copy, so the record is untouched until the result is 1; null gives 0 and any other
// result is passed on. The old list is then freed and a new one built from the form's entries.
int SubcktParametersDialog(void* owner, SubcktRecord* record) {
  if (!record) return 0;
  ParametersForm form(record);
  int result = RunSetupDialog(owner, form);
  if (result != 1) return result;
  FreeParams(record);
  const std::vector<WorkParam>& params = form.params();
  if (params.empty()) return 1;
  record->params = static_cast<SubcktParam*>(MemAlloc(params.size() * sizeof(SubcktParam)));
  if (!record->params) return 1;
  record->paramCount = static_cast<int>(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    SubcktParam& p = record->params[i];
    // Zeroing the slot first leaves the bytes after the name's end as zeros, not leftover memory.
    std::memset(&p, 0, sizeof p);
    std::snprintf(p.name, sizeof p.name, "%s", params[i].name.c_str());
    p.defaultValue = params[i].value;
    p.description = params[i].description.empty() ? nullptr : DuplicateString(params[i].description.c_str());
  }
  MarkModified();
  UndoDropForUnrecordedEdit();
  return 1;
}

int GetSubcktSymbol(void* owner, SubcktRecord* work) {
  // The proposed name: the block's in upper case, beginning with X.
  std::string name = qv::Upper(work->name);
  // amp proposes XAMP, while xor becomes XOR and gets no second X. An empty name proposes just X.
  if (name.empty() || name[0] != 'X') name = "X" + name;
  SymbolValue chosen;
  SymbolRecord* made = NewSubcircuitSymbolDialog(owner, name.substr(0, 63).c_str());
  if (!made) return 0;
  SymbolCopy(made, chosen.get());
  SymbolFree(made);
  // A pin count of 0 skips the comparison. On a mismatch, or when a symbol is already set, any
  // answer but 1 ends the call with the work record unchanged.
  if (work->pinCount != 0 && work->pinCount != chosen->pinCount &&
      AskQuestionBox(1, "Symbol number of pins does not match subcircuit") != 1)
    return 0;
  if (work->symbol &&
      AskQuestionBox(0, "Would you like to replace the existing subcircuit symbol %s?", work->symbol->name) != 1)
    return 0;
  work->symbol = SymbolDuplicate(chosen.get());
  return work->symbol ? 1 : 0;
}

// The record is created only after the options are accepted, so a cancel leaves the circuit list
// alone. Border and automatic symbol start switched on.
void NewSubcktCommand(void* owner) {
  SubcktRecord work;
  InitSubckt(&work);
  work.drawBorder = 1;
  work.autoSymbol = 1;
  bool replaced = false;
  if (SubcktOptionsDialog(owner, "New Subcircuit Options", &work, nullptr, &replaced) == 1) {
    if (SubcktRecord* r = NewSubckt()) {
      Doc().gCurrentCircuit = r;
      CopySubcktOptions(r, &work);
      // The new record owns the description now.
      work.description = nullptr;
      Doc().gSubcktOpen = 1;
      InvalidateSheet();
      UpdateStatusBar();
      MarkModified();
      UndoDropForUnrecordedEdit();
    }
  }
  // Runs on every path. If the dialog was cancelled or no record could be made, the typed
  // description is still the work record's and is freed here.
  FreeSubcktOptionsWork(&work);
}

namespace {

// The options dialog on circuit r and, after OK, its options stored. A
// subcircuit's placed parts move to a symbol got in the dialog; a
// hierarchy schematic's blocks live in other files and stay.
void EditCircuitOptions(void* owner, SubcktRecord* r, const char* caption, bool hierarchy) {
  SubcktRecord work;
  InitSubckt(&work);
  CopySubcktOptions(&work, r);
  // The pins are counted afresh after the copy, which would otherwise overwrite the count. Get
  // Symbol compares against this number, and OK stores it in the circuit.
  work.pinCount = CollectSubcktPins();
  bool replaced = false;
  if (SubcktOptionsDialog(owner, caption, &work, r, &replaced, hierarchy) == 1) {
    if (replaced && work.symbol) {
      // The placed parts are moved while r->symbol still points to the old symbol; the next line
      // overwrites it. The symbol table is refreshed after both.
      if (!hierarchy && r->symbol && IsSymbolUsedOnAnyPage(r->symbol)) UpdatePartsOfSymbol(r->symbol, work.symbol);
      r->symbol = work.symbol;
      SymbolTableRefresh();
    }
    // A description typed in the dialog replaces the circuit's own.
    if (work.description != r->description) MemFree(r->description);
    // The old description had to be compared and freed before this call, which overwrites the
    // circuit's pointer with the work record's.
    CopySubcktOptions(r, &work);
    InvalidateSheet();
    UpdateStatusBar();
    MarkModified();
    UndoDropForUnrecordedEdit();
  } else {
    // After a cancel, only what the dialog allocated is freed: a description or symbol still equal
    // to the circuit's stays. A symbol flagged as replaced is kept too, since a refused OK may
    // have handed it to the symbol table.
    if (work.description != r->description) MemFree(work.description);
    if (work.symbol && work.symbol != r->symbol && !replaced) SymbolFree(work.symbol);
  }
  // By now the description belongs to the circuit or has been freed, so the pointer is cleared to
  // keep the cleanup from freeing it again.
  work.description = nullptr;
  FreeSubcktOptionsWork(&work);
}

}  // namespace

void SubcktOptions(void* owner) {
  SubcktRecord* r = Doc().gCurrentCircuit;
  if (!r || r == Doc().gSubcktListHead) {
    InfoBox("Subcircuit not selected");
    return;
  }
  EditCircuitOptions(owner, r, "Subcircuit Options", false);
}

// Unlike SubcktOptions, this accepts the top-level circuit. Missing I/O pins give a warning, but
// the dialog still opens.
void HierarchyOptions(void* owner) {
  SubcktRecord* r = Doc().gCurrentCircuit;
  if (!r) {
    ErrorBox(0, "HSC options subcircuit is NULL");
    return;
  }
  if (CollectSubcktPins() == 0) WarningBox("Hierarchy schematic has no I/O pins");
  EditCircuitOptions(owner, r, "Hierarchy Schematic Options", true);
}

void OpenSubcktDialog(void* owner) {
  SubcktRecord* remembered = Doc().gCurrentCircuit;
  OpenForm form(owner);
  int result = RunSetupDialog(owner, form);
  if (result != 1) {
    // A Delete in the dialog may have taken the remembered block away.
    Doc().gCurrentCircuit = SubcktInPage(remembered) ? remembered : Doc().gSubcktListHead;
    return;
  }
  // The chosen record is checked against the page before its view opens; one that is not there
  // falls back to the top-level circuit.
  if (!SubcktInPage(Doc().gCurrentCircuit)) Doc().gCurrentCircuit = Doc().gSubcktListHead;
  OpenSubcktView(Doc().gCurrentCircuit);
}

int NetlistAsSubcktForm(void* owner, SubcktRecord* circuit) {
  NetlistAsSubcktFormModel form(circuit);
  return RunSetupDialog(owner, form);
}

// Registers this dialog and the symbol update as callbacks, so the code that calls them need not
// depend on the shell. The update runs with a null owner.
void InstallSubcktDialogs() {
  SetNetlistAsSubcktRunner(NetlistAsSubcktForm);
  SetSubcktSymbolUpdater([] { UpdateSubcktSymbolOnClose(nullptr); });
}

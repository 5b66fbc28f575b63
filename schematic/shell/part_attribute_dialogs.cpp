/*
 * Edits the attributes of the selected part in a dialog that fits its symbol. A form object fills
 * its controls from the part in Open and writes them back in Ok, mostly just the fields marked as
 * modified, so nothing in the part changes before OK. The entry functions check the symbol, build
 * a form on the stack and run it, answering -1 when the part is not theirs. EditPartAttributes
 * goes through them in order until one takes the part, then updates the selection, the modified
 * count and Undo. The forms hold a plain pointer to the part, which must stay valid while the
 * dialog runs.
 */
#include "schematic/shell/part_attribute_dialogs.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "schematic/model/app_symbols.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/undo.h"
#include "schematic/shell/part_symbol_dialogs.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/setup_form.h"
#include "schematic/shell/source_dialogs.h"

namespace {

// Lengths without the terminator. The 31 of kValueChars is also spelled out in two truncation
// messages, so they have to change together.
constexpr int kReferenceChars = 15;
constexpr int kValueChars = 31;
constexpr int kLineChars = 255;
constexpr int kLinkChars = 255;

// Exact, case-sensitive match. A null part or a part without a symbol gives false, so callers need
// no null check of their own.
bool SymbolIs(const PartRecord* part, std::initializer_list<const char*> names) {
  if (!part || !part->symbol) return false;
  for (const char* name : names)
    if (std::strcmp(part->symbol->name, name) == 0) return true;
  return false;
}

// The size includes the terminator: a device letter is copied with size 2, one letter and its end.
// Longer text is cut to fit.
void CopyText(char* field, std::size_t size, const std::string& text) {
  std::snprintf(field, size, "%s", text.c_str());
}

// A heap text of the part replaced; an empty text removes it.
void ReplaceHeapText(char** field, const std::string& text) {
  // Freeing first is possible because the new text lives in its own std::string and cannot lie in
  // the block being freed.
  MemFree(*field);
  *field = text.empty() ? nullptr : DuplicateString(text.c_str());
}

// Reads a control and clears its modified mark, so a further OK in the same dialog stores only
// what was edited since. The cut to chars is silent; callers that want to tell the user about it
// read the whole text and shorten it themselves.
std::string Changed(SetupControls& c, int id, std::size_t chars = std::string::npos) {
  std::string text = c.Text(id).substr(0, chars);
  c.SetModified(id, false);
  return text;
}

// The general dialog and its coupled-inductor twin: the same fields under
// other labels, the twin without the hierarchy link kind.
class PartAttributesForm : public SetupDialogModel {
 public:
  // The layout is built per object because the title and labels depend on the part and on the
  // twin. Both variants use the same control ids, so Open and Ok need no separate paths for them.
  PartAttributesForm(PartRecord* part, bool coupled) : part_(part), coupled_(coupled) {
    title_ = std::string("Part Attributes - [") + (part->symbol ? part->symbol->name : "") + "]";
    layout_ = coupled ? FormLayout{"",
                                   {FormGroup("", 250), FormText(101, "Reference name:", kReferenceChars),
                                    FormText(102, "Coupling coefficient value/model name:", 63), FormEndGroup(),
                                    FormGroup("Coupled inductors list/other parameters", 60)}}
                      : FormLayout{"",
                                   {FormGroup("", 90), FormText(101, "Reference:", kReferenceChars),
                                    FormText(102, "Value/name:", 63), FormEndGroup(), FormGroup("Parameters", 60)}};
    // Continues the parameters group left open above: the first FormEndGroup in this list closes
    // that one.
    layout_.items.insert(layout_.items.end(), {FormText(103, "Line 1:", kLineChars),
                                               FormCheck(106, "Show", true),
                                               FormText(104, "Line 2:", kLineChars),
                                               FormCheck(107, "Show", true),
                                               FormText(105, "Line 3:", kLineChars),
                                               FormCheck(108, "Show", true),
                                               FormEndGroup(),
                                               FormGroup("SPICE", 70),
                                               FormText(109, "Device:", 1),
                                               FormText(110, "Template:", kLineChars),
                                               FormEndGroup(),
                                               FormGroup("Layout", 70),
                                               FormText(111, "Template:", kLineChars),
                                               FormEndGroup(),
                                               FormGroup(coupled ? "Model File Link" : "Model/Hierarchy File Link"),
                                               FormText(112, "", kLinkChars),
                                               FormButton(117, "Open", true),
                                               FormRadio(113, ".LIB", true),
                                               FormRadio(114, ".INC", false, true),
                                               FormRadio(115, "MDB", false, true)});
    // Has to come before the closing FormEndGroup, so that the fourth button joins the other link
    // kinds in their group.
    if (!coupled) layout_.items.push_back(FormRadio(116, "Hierarchy (.HSC)", false, true));
    layout_.items.push_back(FormEndGroup());
    // The layout points into title_, so a form must not be copied or moved: the copy's layout
    // would still point at the first object's text.
    layout_.title = title_.c_str();
  }
  const FormLayout& Layout() const override { return layout_; }
  void Open(SetupControls& c) override {
    linkChanged_ = false;
    ShowTextField(c, 101, part_->reference);
    ShowTextField(c, 102, part_->value);
    // The ids run in step with the index: line i is 103 + i and its Show box 106 + i, so the third
    // line uses 105 and 108.
    for (int i = 0; i < 3; ++i) {
      ShowTextField(c, 103 + i, part_->paramLines[i]);
      // A negative flag shows as unchecked, and OK then stores it as 0.
      ShowCheck(c, 106 + i, part_->showFlags[i] >= 1);
    }
    ShowTextField(c, 109, part_->deviceLetter);
    ShowTextField(c, 110, part_->netlistTemplate);
    ShowTextField(c, 111, part_->secondTemplate);
    ShowTextField(c, 112, part_->modelLink ? part_->modelLink->path : "");
    // The link kind doubles as the button's offset from 113, so the order of the buttons must
    // follow the kind numbers. Without a link no button is checked.
    for (int kind = 0; kind < KindCount(); ++kind)
      c.SetChecked(113 + kind, part_->modelLink && part_->modelLink->kind == kind);
    const int symbolKind = part_->symbol ? part_->symbol->kind : 0;
    // Ground, port and label pin parts keep their device letter, templates and link out of reach,
    // the Open button included. The coupled-inductor twin skips this test.
    if (!coupled_ && (symbolKind == kSymbolGround || symbolKind == kSymbolPort || symbolKind == kSymbolLabelPin)) {
      for (int id : {109, 110, 111, 112, 117}) c.Enable(id, false);
    }
    c.Focus(102);
  }
  // Handles the Open button. The chosen path goes into the controls only; the part gets it in Ok.
  void Command(SetupControls& c, int id, FormEvent event) override {
    if (id != 117 || event != FormEvent::kClick) return;
    FileDialogRequest request;
    request.title = "Select Model Link File";
    request.filters = {{"Library files (*.lib)", "*.lib"}, {"Hierarchical block files (*.hsc)", "*.hsc"},
                       {"Model files (*.mod)", "*.mod"},   {"Subcircuit files (*.sub)", "*.sub"},
                       {"Text files (*.txt)", "*.txt"},    {"All files (*.*)", "*.*"}};
    request.defaultExtension = "LIB";
    request.fileMustExist = true;
    request.showHelp = true;
    FileDialogResult result = ShowOpenFileDialog(c.Window(), request);
    if (result.outcome == FileDialogResult::kFailed) ErrorBox(0, "GetOpenFileName error 0x%lx", result.errorCode);
    // Covers both Cancel and the failure just reported; the link field and buttons stay as they
    // were.
    if (result.outcome != FileDialogResult::kChosen) return;
    char text[kMaxPath];
    MakeRelativeToSchematic(result.path.c_str(), text, sizeof text);
    ShowTextField(c, 112, text);
    // The file's extension stands for the filter it was chosen with.
    const int kind = BrowsedKind(result.path);
    // Every button is set, not just the matching one, so the earlier choice goes out; a kind of -1
    // clears them all.
    for (int k = 0; k < KindCount(); ++k) c.SetChecked(113 + k, k == kind);
    linkChanged_ = true;
  }
  // A reference with a space makes the result false, but the other fields are stored all the same.
  bool Ok(SetupControls& c) override {
    bool keep = true;
    if (c.IsModified(101)) {
      std::string reference = c.Text(101);
      // The refused text is not read through Changed, so it keeps its modified mark and the next
      // OK checks it again.
      if (reference.find(' ') != std::string::npos) {
        InfoBox("Spaces not allowed in part reference names");
        c.Focus(101);
        keep = false;
      } else {
        CopyText(part_->reference, sizeof part_->reference, Changed(c, 101, kReferenceChars));
      }
    }
    if (c.IsModified(102)) {
      // Read whole, because the field takes 63 characters while the part keeps 31. Trailing spaces
      // go before the length is measured: 33 characters ending in two spaces become 31 and raise
      // no message.
      std::string value = Changed(c, 102);
      while (!value.empty() && value.back() == ' ') value.pop_back();
      if (value.size() > kValueChars) {
        InfoBox("Value attribute truncated to limit of 31 characters.");
        value.resize(kValueChars);
      }
      CopyText(part_->value, sizeof part_->value, value);
    }
    for (int i = 0; i < 3; ++i) {
      if (c.IsModified(103 + i)) ReplaceHeapText(&part_->paramLines[i], Changed(c, 103 + i));
      // Written on every OK, whether or not the text of the line was edited.
      part_->showFlags[i] = c.Checked(106 + i) ? 1 : 0;
    }
    if (c.IsModified(109)) CopyText(part_->deviceLetter, 2, Changed(c, 109, 1));
    if (c.IsModified(110)) ReplaceHeapText(&part_->netlistTemplate, Changed(c, 110));
    if (c.IsModified(111)) ReplaceHeapText(&part_->secondTemplate, Changed(c, 111));
    if (c.IsModified(112) || linkChanged_) {
      // Stays 0 when no button is checked, so the link is then stored as the first kind.
      int kind = 0;
      for (int k = 0; k < KindCount(); ++k)
        if (c.Checked(113 + k)) kind = k;
      std::string text = Changed(c, 112, kLinkChars);
      // The part only refers to the link record: an empty text drops the reference and frees
      // nothing here.
      part_->modelLink = text.empty() ? nullptr : FindOrAddLibraryLink(text.c_str(), kind, kLinkScopePart);
      linkChanged_ = false;
    }
    return keep;
  }

 private:
  // Keeps the loops over the buttons away from id 116, which the twin's layout does not contain.
  int KindCount() const { return coupled_ ? 3 : 4; }
  // The kind a browsed file gets: a library, a hierarchy block (which the
  // coupled-inductor twin has no button for: no kind checked, stored as a
  // library), else an include file.
  int BrowsedKind(const std::string& path) const {
    // Looks at what follows the last dot, in lower case: AMP.LIB gives "lib" and so a library. A
    // path without a dot has an empty extension and counts as an include file.
    auto dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which accented letters can have.
    for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (extension == "lib") return kLinkLibraryFile;
    if (extension == "hsc") return coupled_ ? -1 : kLinkHierarchyFile;
    return kLinkIncludeFile;
  }
  // Not owned; Ok writes straight into it.
  PartRecord* part_;
  bool coupled_;
  // Set when a file was picked with the Open button, so Ok stores the link even if the field
  // itself is not marked as modified.
  bool linkChanged_ = false;
  std::string title_;
  FormLayout layout_;
};

// Edits name, reference and direction of an I/O pin. The direction is not a field of its own: it
// is read from the symbol's name and changed by exchanging the symbol.
class IoPinForm : public SetupDialogModel {
 public:
  explicit IoPinForm(PartRecord* part) : part_(part) {}
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "Edit I/O Pin",
        {FormGroup("", 80), FormText(104, "Reference:", kReferenceChars), FormText(101, "Name:", kValueChars),
         FormEndGroup(), FormGroup("Type:"), FormRadio(102, "Input (left)", true),
         FormRadio(103, "Output (right)", false, true), FormEndGroup()}};
    return layout;
  }
  void Open(SetupControls& c) override {
    // PINR and PINOUT count as outputs; PINL, PIN and PINC open as inputs.
    output_ = SymbolIs(part_, {"PINR", "PINOUT"});
    ShowTextField(c, 104, part_->reference);
    ShowTextField(c, 101, part_->value);
    ShowRadio(c, 102, 2, output_ ? 1 : 0);
    c.Focus(101);
  }
  bool Ok(SetupControls& c) override {
    std::string reference = c.IsModified(104) ? Changed(c, 104, kReferenceChars) : part_->reference;
    std::string name = c.IsModified(101) ? Changed(c, 101, kValueChars) : part_->value;
    const bool output = c.Checked(103);
    // Compared with the direction found at opening, so a PIN or PINC part left as an input keeps
    // its own symbol. If the application symbol cannot be had, the old one stays and the texts
    // below are still stored.
    if (output != output_) {
      if (SymbolRecord* symbol = GetAppSymbol(output ? kAppPinRight : kAppPinLeft)) {
        part_->symbol = symbol;
        // The box still fits the old symbol, so it is computed again and then transformed once the
        // symbol is exchanged.
        ComputePartBox(part_);
        TransformPartBox(part_);
      }
    }
    CopyText(part_->reference, sizeof part_->reference, reference);
    CopyText(part_->value, sizeof part_->value, name);
    return true;
  }

 private:
  PartRecord* part_;
  bool output_ = false;
};

// Form for the "F" and "H" parts. The three parameter lines of the part are split up: the first is
// the transfer value, the other two are the free lines with Show boxes.
class ControlledSourceForm : public SetupDialogModel {
 public:
  explicit ControlledSourceForm(PartRecord* part) : part_(part) {
    // Reads the symbol without a check; ControlledSourceDialog has made sure by its name test that
    // there is one.
    title_ = std::string(part->symbol->name) + " Linear Current-Controlled Source Setup";
    layout_ = {title_.c_str(),
               {FormGroup("", 200), FormText(101, "Reference:", kReferenceChars),
                FormText(102, "Controlling V/E source name:", 63), FormText(103, "Transfer value:", kLineChars),
                FormEndGroup(), FormGroup("Other parameters", 60), FormText(104, "Line 1:", kLineChars),
                FormCheck(107, "Show", true), FormText(105, "Line 2:", kLineChars), FormCheck(108, "Show", true),
                FormEndGroup(), FormGroup("SPICE Netlist Options", 70), FormText(109, "Device:", 1),
                FormText(110, "Template:", kLineChars), FormEndGroup()}};
  }
  const FormLayout& Layout() const override { return layout_; }
  void Open(SetupControls& c) override {
    ShowTextField(c, 101, part_->reference);
    ShowTextField(c, 102, part_->value);
    for (int i = 0; i < 3; ++i) ShowTextField(c, 103 + i, part_->paramLines[i]);
    ShowCheck(c, 107, part_->showFlags[1] >= 1);
    ShowCheck(c, 108, part_->showFlags[2] >= 1);
    ShowTextField(c, 109, part_->deviceLetter);
    ShowTextField(c, 110, part_->netlistTemplate);
    c.Focus(102);
  }
  bool Ok(SetupControls& c) override {
    if (c.IsModified(101)) CopyText(part_->reference, sizeof part_->reference, Changed(c, 101, kReferenceChars));
    if (c.IsModified(102)) {
      std::string value = Changed(c, 102);
      // The field accepts 63 characters but the part holds 31, so a longer name is cut and the
      // user is told.
      if (value.size() > kValueChars) {
        InfoBox("V source name attribute truncated to limit of 31 characters.");
        value.resize(kValueChars);
      }
      CopyText(part_->value, sizeof part_->value, value);
    }
    for (int i = 0; i < 3; ++i)
      if (c.IsModified(103 + i)) ReplaceHeapText(&part_->paramLines[i], Changed(c, 103 + i));
    // The transfer value has no Show box; OK always switches its display on.
    part_->showFlags[0] = 1;
    part_->showFlags[1] = c.Checked(107) ? 1 : 0;
    part_->showFlags[2] = c.Checked(108) ? 1 : 0;
    if (c.IsModified(109)) CopyText(part_->deviceLetter, 2, Changed(c, 109, 1));
    if (c.IsModified(110)) ReplaceHeapText(&part_->netlistTemplate, Changed(c, 110));
    return true;
  }

 private:
  PartRecord* part_;
  std::string title_;
  FormLayout layout_;
};

}  // namespace

int PartAttributesDialog(void* owner) {
  PartRecord* part = Doc().gSelectedPart;
  if (!part) return 0;
  PartAttributesForm form(part, false);
  return RunSetupDialog(owner, form);
}

int CoupledInductorDialog(void* owner) {
  PartRecord* part = Doc().gSelectedPart;
  if (!SymbolIs(part, {"K"})) return -1;
  PartAttributesForm form(part, true);
  return RunSetupDialog(owner, form);
}

int IoPinDialog(void* owner) {
  PartRecord* part = Doc().gSelectedPart;
  // The kind is tested as well as the name, so a symbol of another kind that merely shares a name
  // is turned down.
  if (!part || !part->symbol || part->symbol->kind != kSymbolPort ||
      !SymbolIs(part, {"PINL", "PINR", "PIN", "PINOUT", "PINC"}))
    return -1;
  IoPinForm form(part);
  return RunSetupDialog(owner, form);
}

int ControlledSourceDialog(void* owner) {
  PartRecord* part = Doc().gSelectedPart;
  if (!SymbolIs(part, {"F", "H"})) return -1;
  ControlledSourceForm form(part);
  return RunSetupDialog(owner, form);
}

void EditPartAttributes(void* owner) {
  if (View().gSelectMode != kSelectObject) {
    InfoBox("Must select a single part (use select object mode)");
    return;
  }
  PartRecord* part = Doc().gSelectedPart;
  if (!part) {
    InfoBox("No part selected");
    return;
  }
  int result = -1;
  // The order matters: the general dialog takes every part, so a special dialog placed after it
  // would never be reached.
  for (int (*dialog)(void*) : {EditAmmeter, IndependentSourceDialog, EditPowerRail, ControlledSourceDialog,
                               CoupledInductorDialog, IoPinDialog, EditNodeLabelPin, PartAttributesDialog}) {
    result = dialog(owner);
    // Only -1 passes the part on. Cancel gives 0 and ends the loop, so it does not open the
    // general dialog next.
    if (result != -1) break;
  }
  // A part still hanging on the cursor stays as the placement left it.
  if (part == &View().gPendingPart) return;
  // A renamed or turned pin changes the block's symbol.
  if (result == 1) MarkPinPartChanged(part);
  // Done after Cancel as well as after OK. The pointer was taken at the start, so marking the pin
  // does not depend on the selection.
  UnselectPart();
  if (result != 1) return;
  // Counted, not set: a revision stamped at a count of 1 still sees this
  // change.
  ++Doc().gModifiedCount;
  UndoDropForUnrecordedEdit();
}

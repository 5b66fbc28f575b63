/*
 * Edits an independent source through a main dialog and the dialogs it opens for a transient
 * function and for noise. IndependentSourceDialog loads the selected part's options into the
 * shared Source() state, which the dialogs then work on. The function and noise dialogs write
 * their results only there; the main dialog's OK builds the value text and stores the options back
 * into the part, so cancelling it leaves the part's stored options alone. The function forms are
 * made from a table, and the noise texts are also kept per type in a session table.
 */
#include "schematic/shell/source_dialogs.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/source_options.h"
#include "schematic/shell/part_attribute_dialogs.h"
#include "schematic/shell/setup_form.h"

namespace {

SourceEditState& Source() { return Session().gSourceEditState; }

// These limits count characters of text without the terminating null, so 63 characters need an
// array of 64.
constexpr int kParamChars = 63;  // every parameter text, PWL point and noise text
constexpr int kDcChars = 127;
constexpr int kFileChars = 255;
constexpr int kReferenceChars = 15;
constexpr int kFunctionLabelWidth = 170;

// One transient function's dialog: its caption and its edits, in the order
// of the function's parameters.
struct FunctionFields {
  int kind;
  const char* title;
  // Each pair is a control id and its label. The position in the list is the index into the
  // function's params, so the order matters while the ids may start anywhere.
  std::vector<std::pair<int, const char*>> edits;
};

// Built on first use and kept for the program's life; the pointers from FindFunction and the
// reference held by the dialog rely on that.
const std::vector<FunctionFields>& FunctionTable() {
  static const std::vector<FunctionFields> table{
      {kSourceExp,
       "Exponential Pulse (EXP) Source Setup",
       {{101, "Initial value*:"},
        {102, "Pulsed value*:"},
        {103, "Rise delay time*:"},
        {104, "Rise time constant*:"},
        {105, "Fall delay time*:"},
        {106, "Fall time constant*:"}}},
      {kSourceFile, "FILE Source Setup", {{101, "File name:"}}},
      {kSourcePulse,
       "PULSE Source Setup",
       {{101, "Initial value*:"},
        {102, "Pulsed value*:"},
        {103, "Delay time*:"},
        {104, "Rise time*:"},
        {105, "Fall time*:"},
        {106, "Pulse width*:"},
        {107, "Period*:"},
        {108, "Number of periods:"}}},
      {kSourcePwl,
       "Piece-Wise Linear (PWL) Source Setup",
       {{101, "Delay time*:"},
        {102, "Time scale*:"},
        {103, "Period*:"},
        {104, "Offset value*:"},
        {105, "Value scale*:"}}},
      {kSourceSffm,
       "Single-Frequency FM (SFFM) Source Setup",
       {{101, "Offset value*:"},
        {102, "Amplitude value*:"},
        {103, "Carrier frequency*:"},
        {104, "Modulation index*:"},
        {105, "Signal frequency*:"}}},
      {kSourceSin,
       "Sinusoidal (SIN) Source Setup",
       {{101, "Offset value*:"},
        {102, "Amplitude value*:"},
        {103, "Frequency*:"},
        {104, "Delay time*:"},
        {105, "Damping factor (1/s)*:"},
        {106, "Initial phase*:"}}},
      // Its edits are numbered from 104.
      {kSourceRandom,
       "RANDOM Source Setup",
       {{104, "Minimum value*:"}, {105, "Maximum value*:"}, {106, "Time interval*:"}, {107, "Seed (optional):"}}},
      {kSourceAm,
       "Amplitude-Modulated (AM) Source Setup",
       {{101, "Signal amplitude*:"},
        {102, "Carrier frequency*:"},
        {103, "Modulation frequency*:"},
        {104, "Offset constant*:"},
        {105, "Start delay time*:"}}},
      {kSourceSfam,
       "Single-Frequency AM (SFAM) Source Setup",
       {{101, "Offset value*:"},
        {102, "Amplitude value*:"},
        {103, "Carrier frequency*:"},
        {104, "Modulation index*:"},
        {105, "Signal frequency*:"}}},
  };
  return table;
}

// A kind without a form, such as kSourceNone, gives null, which SourceFunctionDialog answers with
// 0.
const FunctionFields* FindFunction(int kind) {
  for (const FunctionFields& f : FunctionTable())
    if (f.kind == kind) return &f;
  return nullptr;
}

// These two ids are free only in the forms that use them: FILE has the single edit 101, and the
// PWL edits end at 105. Other forms use 102 and 106 for parameters, so code that handles them must
// check the kind first.
constexpr int kFileBrowse = 102;
constexpr int kPwlList = 106;

FormLayout MakeFunctionLayout(const FunctionFields& f) {
  FormLayout layout{f.title, {FormGroup("", kFunctionLabelWidth)}};
  for (const auto& [id, label] : f.edits) {
    layout.items.push_back(FormText(id, label, f.kind == kSourceFile ? kFileChars : kParamChars));
    if (f.kind == kSourceFile) layout.items.push_back(FormButton(kFileBrowse, "Browse...", true));
  }
  layout.items.push_back(FormEndGroup());
  if (f.kind == kSourcePwl) layout.items.push_back(FormLines(kPwlList, "Enter list (time,value)*:"));
  if (f.kind != kSourceFile) layout.items.push_back(FormStatic(0, " * value or {expression} allowed"));
  return layout;
}

// The text of a changed edit, cut to chars; false when it was not changed.
bool TakeChanged(SetupControls& c, int id, std::string* text, std::size_t chars) {
  if (!c.IsModified(id)) return false;
  *text = c.Text(id).substr(0, chars);
  // The mark is cleared once the text is taken, so the same edit is not taken twice.
  c.SetModified(id, false);
  return true;
}

void CopyText(char* field, std::size_t size, const std::string& text) {
  // The fixed format keeps percent signs in the text literal, and snprintf cuts at size - 1
  // characters and ends the string.
  std::snprintf(field, size, "%s", text.c_str());
}

// The PWL points as the list shows them, one per line.
std::string PwlLines() {
  std::string text;
  for (int i = 0; i < Source().pwlCount; ++i) {
    if (i) text += "\n";
    text += Source().pwlPoints[i];
  }
  return text;
}

// Every non-empty line of the list becomes a point, in order.
void TakePwlLines(const std::string& text) {
  std::vector<std::string> points;
  std::size_t start = 0;
  // The limit includes text.size(), where substr still gives an empty line, so a text ending in a
  // line break finishes normally. For "0,0\r\n\n1m,5" the lines start at 0, 5 and 6; the carriage
  // return is stripped, the empty line is dropped, and the points "0,0" and "1m,5" remain.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) points.push_back(line.substr(0, kParamChars));
    start = end + 1;
  }
  // The old points go before the new ones are allocated. A list with no filled line ends right
  // after this, which is how a user clears the points.
  FreeSourcePwlPoints();
  if (points.empty() || !AllocSourcePwlPoints(static_cast<int>(points.size()))) return;
  for (std::size_t i = 0; i < points.size(); ++i)
    CopyText(Source().pwlPoints[i], sizeof Source().pwlPoints[i], points[i]);
}

class FunctionDialog : public SetupDialogModel {
 public:
  explicit FunctionDialog(const FunctionFields& fields) : fields_(fields), layout_(MakeFunctionLayout(fields)) {}
  const FormLayout& Layout() const override { return layout_; }
  void Open(SetupControls& c) override {
    SourceFunctionState& f = Source().functions[fields_.kind];
    if (fields_.kind == kSourceFile) {
      ShowTextField(c, 101, Source().fileName);
    } else {
      // Parameters are matched by position and not by id: for RANDOM, edit 104 shows params[0] and
      // edit 107 shows params[3].
      for (std::size_t i = 0; i < fields_.edits.size(); ++i) ShowTextField(c, fields_.edits[i].first, f.params[i]);
    }
    if (fields_.kind == kSourcePwl) {
      ShowTextField(c, kPwlList, PwlLines().c_str());
      c.Focus(kPwlList);
    } else {
      c.Focus(fields_.edits.front().first);
    }
  }
  void Command(SetupControls& c, int id, FormEvent event) override {
    if (fields_.kind != kSourceFile || id != kFileBrowse || event != FormEvent::kClick) return;
    FileDialogRequest request;
    request.title = "Select Source Data File";
    request.filters = {{"Data files(*.txt,*.dat)", "*.txt;*.dat"}, {"All files(*.*)", "*.*"}};
    request.defaultExtension = "TXT";
    request.fileMustExist = true;
    request.pathMustExist = true;
    FileDialogResult result = ShowOpenFileDialog(c.Window(), request);
    if (result.outcome == FileDialogResult::kChosen) {
      c.SetText(101, result.path.substr(0, kFileChars));
      c.SetModified(101, true);
    } else if (result.outcome == FileDialogResult::kFailed) {
      ErrorBox(0, "GetOpenFileName error 0x%lx", result.errorCode);
    }
  }
  bool Ok(SetupControls& c) override {
    SourceFunctionState& f = Source().functions[fields_.kind];
    // OK alone marks the function as set up, even when no edit was changed.
    f.state = 1;
    if (fields_.kind == kSourceFile) {
      // The name is taken whether typed or not; a blank one is only warned of.
      CopyText(Source().fileName, sizeof Source().fileName, c.Text(101).substr(0, kFileChars));
      if (!Source().fileName[0]) WarningBox("FILE source file name is blank");
      return true;
    }
    std::string text;
    for (std::size_t i = 0; i < fields_.edits.size(); ++i)
      if (TakeChanged(c, fields_.edits[i].first, &text, kParamChars)) CopyText(f.params[i], sizeof f.params[i], text);
    // With npos as the limit the list as a whole is not cut; TakePwlLines cuts each point to 63
    // characters instead. An unchanged list is not split again, so the stored points stay as they
    // are.
    if (fields_.kind == kSourcePwl && TakeChanged(c, kPwlList, &text, std::string::npos)) TakePwlLines(text);
    return true;
  }

 private:
  // Held by reference, so the fields must outlive the dialog; entries of the static function table
  // do.
  const FunctionFields& fields_;
  FormLayout layout_;
};

// The noise types' parameter labels; an empty label is a parameter the type
// does not have.
constexpr int kNoiseTypes = 5;
// Rows follow the radio buttons 157 to 161 and columns follow the edits from 111. The same
// quantity can sit in different columns: "Frequency low limit*" is at index 1 for White but at 4
// for Pink. That is why texts are kept for each type separately and not carried over when the type
// changes.
constexpr const char* kNoiseLabels[kNoiseTypes][kSourceNoiseParams] = {
    {"Spectral density*", "Frequency low limit*", "Frequency high limit*", "", "", ""},
    {"Spectral density constant*", "1/f cutoff frequency", "Frequency exponent*", "White spectral density*",
     "Frequency low limit*", "Frequency high limit*"},
    {"Resistance*", "Temperature*", "Frequency low limit*", "Frequency high limit*", "", ""},
    {"Spectral density constant*", "Current*", "Current exponent*", "Frequency exponent*", "Frequency low limit*",
     "Frequency high limit*"},
    {"Current*", "Frequency low limit*", "Frequency high limit*", "", "", ""},
};
constexpr int kNoiseFirstRadio = 157;
constexpr int kNoiseFirstLabel = 101;
constexpr int kNoiseFirstEdit = 111;

class NoiseDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout = [] {
      FormLayout l{"Noise Source Setup",
                   {FormGroup("Noise type"), FormRadio(157, "White", true), FormRadio(158, "Pink (1/f)", false, true),
                    FormRadio(159, "Thermal", false, true), FormRadio(160, "Flicker", false, true),
                    FormRadio(161, "Shot", false, true), FormEndGroup(), FormGroup("Parameters", 190)}};
      for (int i = 0; i < kSourceNoiseParams; ++i) {
        // This row has a text in every place and only gives the form its starting labels; ShowType
        // replaces them when the dialog opens and at each change of type.
        l.items.push_back(FormStatic(kNoiseFirstLabel + i, kNoiseLabels[1][i]));
        l.items.push_back(FormText(kNoiseFirstEdit + i, "", kParamChars, true));
      }
      l.items.push_back(FormEndGroup());
      l.items.push_back(FormStatic(0, "* value or expression allowed (blank=default)"));
      return l;
    }();
    return layout;
  }
  void Open(SetupControls& c) override {
    SourceNoiseTable& table = Session().gNoiseTypeTable;
    // A number outside 1 to 5 becomes 1, because current - 1 is used as an index from here on.
    if (table.current < 1 || table.current > kNoiseTypes) table.current = 1;
    const int type = Source().noiseType;
    // A source with a noise type of its own comes first: its texts replace the session's for that
    // type. Otherwise the type and texts left in the session table are shown.
    if (type >= 1 && type <= kNoiseTypes) {
      table.current = type;
      for (int i = 0; i < kSourceNoiseParams; ++i) table.texts[type - 1][i] = Source().noiseParams[i];
    }
    ShowRadio(c, kNoiseFirstRadio, kNoiseTypes, table.current - 1);
    ShowType(c);
    c.Focus(kNoiseFirstEdit);
  }
  void Command(SetupControls& c, int id, FormEvent) override {
    // Turns a control id into a type: 159 gives 159 - 157 + 1 = 3, Thermal. The edits from 111
    // give negative numbers and fall to the range test below, as a click on the type already shown
    // falls to the last one.
    const int type = id - kNoiseFirstRadio + 1;
    SourceNoiseTable& table = Session().gNoiseTypeTable;
    if (type < 1 || type > kNoiseTypes || type == table.current) return;
    // Must come before current changes: StoreChanged files the edits under the current type, so
    // the other order would put the old type's texts into the new one.
    StoreChanged(c);
    table.current = type;
    ShowType(c);
  }
  bool Ok(SetupControls& c) override {
    // Edits still on screen reach the table first; then only the chosen type's texts are copied to
    // the source, and those of the other types stay in the session table.
    StoreChanged(c);
    SourceNoiseTable& table = Session().gNoiseTypeTable;
    Source().noiseType = table.current;
    for (int i = 0; i < kSourceNoiseParams; ++i)
      CopyText(Source().noiseParams[i], sizeof Source().noiseParams[i], table.texts[table.current - 1][i]);
    return true;
  }

 private:
  static void ShowType(SetupControls& c) {
    const SourceNoiseTable& table = Session().gNoiseTypeTable;
    for (int i = 0; i < kSourceNoiseParams; ++i) {
      const char* label = kNoiseLabels[table.current - 1][i];
      c.SetLabel(kNoiseFirstLabel + i, label);
      ShowTextField(c, kNoiseFirstEdit + i, table.texts[table.current - 1][i].c_str());
      // An empty label marks a parameter the type lacks, so its edit is disabled; White leaves the
      // last three disabled.
      c.Enable(kNoiseFirstEdit + i, label[0] != 0);
    }
  }
  static void StoreChanged(SetupControls& c) {
    SourceNoiseTable& table = Session().gNoiseTypeTable;
    for (int i = 0; i < kSourceNoiseParams; ++i)
      TakeChanged(c, kNoiseFirstEdit + i, &table.texts[table.current - 1][i], kParamChars);
  }
};

// The source dialog's function radio buttons and the kinds they choose.
struct FunctionRadio {
  int id;
  int kind;
};
constexpr FunctionRadio kFunctionRadios[] = {
    {108, kSourceNone}, {109, kSourceAm},     {110, kSourceExp},  {111, kSourceFile}, {112, kSourcePulse},
    {113, kSourcePwl},  {114, kSourceRandom}, {115, kSourceSfam}, {116, kSourceSffm}, {117, kSourceSin},
};

// The controls whose change sets up the source itself: DC, AC, noise, the
// transient function and the parameters list.
bool ChangesSourceOptions(SetupControls& c, int id, FormEvent event) {
  // The answer decides whether OK asks about user specified attributes. The reference name (101),
  // the attributes box (122) and its Edit button (121) are left out, as they are not source
  // settings. An edit counts on a text change while it is marked modified, a box or button on a
  // click.
  switch (id) {
    case 103:
    case 105:
    case 106: return event == FormEvent::kTextChange && c.IsModified(id);
    case 102:
    case 104:
    case 120:
    case 123:
    case 124: return event == FormEvent::kClick;
    default:
      for (const FunctionRadio& r : kFunctionRadios)
        if (r.id == id) return event == FormEvent::kClick;
      return false;
  }
}

class SourceDialog : public SetupDialogModel {
 public:
  SourceDialog(PartRecord* part, bool current) : part_(part), current_(current) {}
  const FormLayout& Layout() const override {
    static const FormLayout layout{"Independent Source Setup",
                                   {FormGroup("Reference name"),
                                    FormText(101, "", kReferenceChars),
                                    FormEndGroup(),
                                    FormGroup("DC spec", 90),
                                    FormCheck(102, "Enable"),
                                    FormText(103, "Value*:", kDcChars, true),
                                    FormEndGroup(),
                                    FormGroup("AC spec"),
                                    FormCheck(104, "Enable"),
                                    FormText(105, "Magnitude*:", kParamChars, true),
                                    FormText(106, "Phase*:", kParamChars, true),
                                    FormEndGroup(),
                                    FormGroup("Noise spec"),
                                    FormCheck(124, "Enable"),
                                    FormButton(123, "Options", true),
                                    FormEndGroup(),
                                    FormGroup("Transient function"),
                                    FormRadio(108, "None", true),
                                    FormRadio(109, "AM (amplitude modulated)", false, true),
                                    FormRadio(110, "EXP (exponential pulse)"),
                                    FormRadio(111, "FILE (data file)", false, true),
                                    FormRadio(112, "PULSE (pulsed waveform)"),
                                    FormRadio(113, "PWL (piece-wise linear)", false, true),
                                    FormRadio(114, "RANDOM"),
                                    FormRadio(115, "SFAM (single-frequency AM)", false, true),
                                    FormRadio(116, "SFFM (single-frequency FM)"),
                                    FormRadio(117, "SIN (sinusoidal)", false, true),
                                    FormCheck(120, "Hide parameters list"),
                                    FormEndGroup(),
                                    FormGroup("Part symbol attributes"),
                                    FormCheck(122, "Use user specified attributes"),
                                    FormButton(121, "Edit", true),
                                    FormEndGroup(),
                                    FormStatic(0, " * value or {expression} allowed")}};
    return layout;
  }
  void Open(SetupControls& c) override {
    SourceEditState& s = Source();
    ShowTextField(c, 101, part_->reference);
    ShowCheck(c, 102, s.dcEnabled > 0);
    ShowCheck(c, 104, s.acEnabled > 0);
    ShowCheck(c, 120, s.hideParameters > 0);
    ShowTextField(c, 103, s.dcValue);
    ShowTextField(c, 105, s.acMagnitude);
    ShowTextField(c, 106, s.acPhase);
    for (const FunctionRadio& r : kFunctionRadios)
      c.SetChecked(r.id, r.kind == (s.functionKind < 0 ? kSourceNone : s.functionKind));
    // Noise is offered for a current source only. For any other the box is unchecked and disabled,
    // so OK stores noise as off.
    if (current_) {
      ShowCheck(c, 124, s.noiseEnabled > 0);
      c.Enable(123, s.noiseEnabled >= 0);
    } else {
      ShowCheck(c, 124, false);
      c.Enable(124, false);
      c.Enable(123, false);
    }
    ShowCheck(c, 122, s.userAttributes > 0);
    c.Enable(121, s.userAttributes > 0);
    c.Focus(102);
  }
  void Command(SetupControls& c, int id, FormEvent event) override {
    // Noted before the return below, since typing in the DC and AC edits arrives as text changes.
    if (ChangesSourceOptions(c, id, event)) optionsChanged_ = true;
    // Typing must not move the focus or open a dialog, so text changes stop here.
    if (event == FormEvent::kTextChange) return;
    switch (id) {
      case 102: c.Focus(103); return;
      case 104: c.Focus(105); return;
      case 124:
        c.Enable(123, c.Checked(124));
        c.Focus(123);
        return;
      case 122: c.Enable(121, c.Checked(122)); return;
      case 123: NoiseSourceDialog(c.Window()); return;
      // What the part's dialog changes stays even when this one is cancelled.
      case 121: PartAttributesDialog(c.Window()); return;
      default: break;
    }
    // Choosing a function opens its form at once; None has no form. The chosen kind itself goes
    // into the shared state only on OK.
    for (const FunctionRadio& r : kFunctionRadios)
      if (r.id == id && r.kind != kSourceNone && c.Checked(id)) SourceFunctionDialog(c.Window(), r.kind);
  }
  bool Ok(SetupControls& c) override {
    SourceEditState& s = Source();
    std::string reference;
    if (TakeChanged(c, 101, &reference, kReferenceChars))
      CopyText(part_->reference, sizeof part_->reference, reference);
    s.userAttributes = c.Checked(122);
    s.dcEnabled = c.Checked(102);
    TakeTextField(c, 103, s.dcValue);
    s.acEnabled = c.Checked(104);
    TakeTextField(c, 105, s.acMagnitude);
    TakeTextField(c, 106, s.acPhase);
    // The kind is read from the buttons, not from the function form's result, so a function whose
    // form was cancelled is still the chosen one.
    for (const FunctionRadio& r : kFunctionRadios)
      if (c.Checked(r.id)) s.functionKind = r.kind;
    s.hideParameters = c.Checked(120);
    s.noiseEnabled = c.Checked(124);
    // While "Use user specified attributes" is checked the netlist takes the
    // part's own texts: settings made here would be kept but never used.
    if (s.userAttributes && optionsChanged_ &&
        AskQuestionBox(0,
                       "The source settings made here are used only when \"Use user specified attributes\" is "
                       "not checked.\n\nUse the settings made here?") == 1)
      s.userAttributes = 0;
    // The test is > 0 because a state such as functionKind can be negative; neither that nor zero
    // counts as a spec. A source with only DC enabled gives 1.
    s.anySpec = s.dcEnabled > 0 || s.acEnabled > 0 || s.noiseEnabled > 0 || s.functionKind > 0 ? 1 : 0;
    // Comes after the question, which may have cleared userAttributes. While it is still set, the
    // part's own texts stay and no value text is built over them.
    if (!s.userAttributes) BuildSourceValueText(part_);
    StoreSourceOptions(part_);
    Doc().gModifiedCount = 1;
    return true;
  }

 private:
  PartRecord* part_;
  bool current_;
  bool optionsChanged_ = false;
};

}  // namespace

int SourceFunctionDialog(void* owner, int kind) {
  const FunctionFields* fields = FindFunction(kind);
  if (!fields) return 0;
  FunctionDialog dialog(*fields);
  return RunSetupDialog(owner, dialog);
}

int NoiseSourceDialog(void* owner) {
  NoiseDialog dialog;
  return RunSetupDialog(owner, dialog);
}

int IndependentSourceDialog(void* owner) {
  PartRecord* part = Doc().gSelectedPart;
  const int kind = IndependentSourceKind(part);
  // Returns -1 without showing a dialog when the selection is no independent source.
  if (!part || kind == 0) return -1;
  // The state is shared between calls, so what an earlier part left is reset before this part's
  // options are loaded.
  ResetSourceEditState();
  LoadSourceOptions(part);
  SourceDialog dialog(part, kind == 2);
  const int result = RunSetupDialog(owner, dialog);
  // The points belong to the shared state and not to the dialog, so they are freed here after OK
  // and Cancel alike. Earlier would be too soon, as the PWL form reads them while the main dialog
  // is open.
  FreeSourcePwlPoints();
  return result;
}

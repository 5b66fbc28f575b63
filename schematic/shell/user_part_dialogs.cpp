/*
 * Runs the dialogs that open, edit and save user parts, and the commands that start them. The open
 * dialog lists a folder, reads the selected file into a part and a symbol, and hands both to its
 * caller. The edit dialog works on its own copies: the browse and new-symbol buttons change them
 * or the controls, and Save gathers the controls into a fresh part that replaces the held one only
 * after the file is written. Both dialogs draw through one shared symbol preview, which is cleared
 * before the symbol it was given goes away.
 */
#include "schematic/shell/user_part_dialogs.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "schematic/drawing/symbol_preview.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library_save.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_text.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/user_part_symbol.h"
#include "schematic/shell/new_symbol_dialog.h"
#include "schematic/shell/select_symbol_model.h"
#include "schematic/shell/symbol_edit_dialog.h"
#include "common/regular_file.h"

// The first text is what a part stores and the second what the list shows. The edit dialog fills
// its list in this order and uses the row as an index here, so both must stay in step; the empty
// first row stands for no type.
const UserPartDeviceType kUserPartDeviceTypes[kUserPartDeviceTypeCount] = {
    {"", ""},
    {"ADC", "ADC"},
    {"ANALOG", "analog function"},
    {"BJT", "BJT"},
    {"CABLE", "cable"},
    {"CMOS", "CMOS digital"},
    {"COMPARATOR", "comparator"},
    {"DIGITAL", "digital function"},
    {"DIODE", "diode"},
    {"ECL", "ECL digital"},
    {"GASFET", "GaAs FET"},
    {"HBT", "HBT"},
    {"IAMP", "instrumentation amp"},
    {"IBIS", "IBIS model"},
    {"IGBT", "IGBT"},
    {"JFET", "JFET"},
    {"MAG", "magnetic component"},
    {"MESFET", "MESFET"},
    {"MOSFET", "MOSFET"},
    {"OPAMP", "op amp"},
    {"OPTO", "optoelectronics"},
    {"OTHER", "other"},
    {"PASSIVE", "passive component"},
    {"POWER", "power"},
    {"RF", "RF"},
    {"SEMI", "semiconductor"},
    {"SENSOR", "sensor"},
    {"SMPS", "SMPS"},
    {"SYSTEM", "system block"},
    {"THERMAL", "thermal model"},
    {"THYRISTOR", "thyristor"},
    {"TTL", "TTL digital"},
    {"TUBE", "tube"},
    {"VARISTOR", "varistor"},
    {"VREG", "voltage regulator"},
    {"VREF", "voltage reference"},
    {"ZENER", "Zener diode"},
};

namespace {

namespace fs = std::filesystem;

// The editor's netlist field shows at most this much model text; longer
// text is shown in the disabled field and written as it is.
constexpr std::size_t kMaxShownModelText = 32000;

// Ignores case, so "amp.QVP" matches ".qvp". The name must be longer than the extension, so a bare
// ".qvp" does not match.
bool HasExtension(const std::string& name, const char* extension) {
  const std::size_t n = std::char_traits<char>::length(extension);
  return name.size() > n && strcasecmp(name.c_str() + name.size() - n, extension) == 0;
}

std::string FileTitle(const std::string& path) {
  char title[kMaxPath];
  GetFileTitle(path.c_str(), title, sizeof title);
  return title;
}

// Gives "/a" for "/a/b", but an empty string for both "/a" and "a", so a caller that can reach the
// root must turn the empty result back into "/".
std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string PartsFolder() {
  return Session().gPartsFolder[0] ? std::string(Session().gPartsFolder) : fs::current_path().string();
}

// The model text as the file keeps it (CR LF) and as a text field shows it
// (LF).
std::string WithoutCarriageReturns(const std::string& text) {
  std::string out;
  for (char ch : text)
    if (ch != '\r') out += ch;
  return out;
}
// Existing carriage returns are dropped before new ones are added, so either line ending gives the
// same result and nothing is doubled. The last line is ended too: "a\nb" becomes "a\r\nb\r\n".
// Empty text stays empty, which Save takes as no model text.
std::string WithCarriageReturns(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\r') continue;
    if (ch == '\n') out += '\r';
    out += ch;
  }
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  return out;
}

// Compares exactly, case included; -1 means that the stored type is not in the table.
int DeviceTypeIndex(const std::string& value) {
  for (int i = 0; i < kUserPartDeviceTypeCount; ++i)
    if (value == kUserPartDeviceTypes[i].value) return i;
  return -1;
}

}  // namespace

// ---- Open User Part ----

UserPartOpenModel::UserPartOpenModel(int mode, std::string folder) : mode_(mode), folder_(std::move(folder)) {
  // The caller's folder comes first, then the one last used, then the parts folder. Trailing
  // slashes are stripped because names are joined with a slash of their own; a lone "/" is kept.
  if (folder_.empty()) folder_ = Session().gUserPartOpenFolder.empty() ? PartsFolder() : Session().gUserPartOpenFolder;
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

// The preview was given a pointer to symbol_, so it is cleared while symbol_ still exists.
UserPartOpenModel::~UserPartOpenModel() { ClearSymbolPreview(); }

const FormLayout& UserPartOpenModel::Layout() const {
  static const FormLayout layout{"Open User Part File",
                                 {
                                     FormStatic(kOpenFolder, ""),
                                     FormList(kOpenFiles, ""),
                                     FormPreview(kOpenPreview),
                                     FormGroup("", 90),
                                     FormStatic(0, "Part model:"),
                                     FormStatic(kOpenPartModel, "", true),
                                     FormStatic(0, "Description:"),
                                     FormStatic(kOpenDescription, "", true),
                                     FormStatic(0, "Symbol:"),
                                     FormStatic(kOpenSymbol, "", true),
                                     FormEndGroup(),
                                 },
                                 false,
                                 "Open"};
  return layout;
}

void UserPartOpenModel::Open(SetupControls& c) {
  ResetSymbolPreview();
  List(c);
  c.Focus(kOpenFiles);
}

// Rebuilds entries_ and the list control together, in the same order, because Selected uses the
// row as an index into entries_. Folders are put in brackets, which is how Command and Ok tell
// them from files.
void UserPartOpenModel::List(SetupControls& c) {
  entries_.clear();
  std::vector<std::string> folders;
  std::vector<std::string> files;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception, and "[..]" still leads out of it.
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (e.is_directory(ec))
      folders.push_back("[" + name + "]");
    else if (HasExtension(name, ".qvp") || (mode_ == kUserPartOpenInsert && HasExtension(name, ".sym")))
      files.push_back(name);
  }
  auto noCase = [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; };
  std::sort(folders.begin(), folders.end(), noCase);
  std::sort(files.begin(), files.end(), noCase);
  // The root has no parent to go to.
  if (folder_ != "/") entries_.push_back("[..]");
  entries_.insert(entries_.end(), folders.begin(), folders.end());
  entries_.insert(entries_.end(), files.begin(), files.end());
  c.SetItems(kOpenFiles, entries_);
  c.SetText(kOpenFolder, folder_);
  // The empty path clears the texts and picture left from the folder shown before.
  Preview(c, "");
}

// Empty when no row is selected or the row lies outside the list.
std::string UserPartOpenModel::Selected(const SetupControls& c) const {
  const int row = c.Selection(kOpenFiles);
  if (row < 0 || row >= static_cast<int>(entries_.size())) return {};
  return entries_[static_cast<std::size_t>(row)];
}

void UserPartOpenModel::Command(SetupControls& c, int id, FormEvent event) {
  if (id != kOpenFiles) return;
  const std::string entry = Selected(c);
  // More than two characters means that there is a name between the brackets.
  const bool folder = entry.size() > 2 && entry.front() == '[';
  // Selecting a folder previews an empty path, which clears the picture and previewed_.
  if (event == FormEvent::kSelect) Preview(c, folder || entry.empty() ? std::string() : folder_ + "/" + entry);
  if (event == FormEvent::kActivate && folder) {
    const std::string name = entry.substr(1, entry.size() - 2);
    // From "/home/parts", "[..]" leads to "/home"; from "/home" it gives an empty string, which
    // the next step turns into "/".
    folder_ = name == ".." ? FolderOfPath(folder_) : folder_ + "/" + name;
    if (folder_.empty()) folder_ = "/";
    List(c);
  }
}

// Relies on Preview: previewed_ is true only after a file was read, and both selecting a folder
// and listing a new one reset it.
bool UserPartOpenModel::EndsOnActivate(int id) const {
  // A double click opens a file; on a folder it only goes there.
  return id == kOpenFiles && previewed_;
}

// Resets the part and symbol first, so a file that cannot be read leaves nothing of the previous
// one behind. Two results are tracked apart: read says that the texts can be shown, drawn that
// there is a symbol to show. An empty path matches neither extension and so ends in the clearing
// branch.
void UserPartOpenModel::Preview(SetupControls& c, const std::string& path) {
  part_ = UserPart();
  symbol_.Reset();
  symbol_->kind = kSymbolPart;
  previewed_ = false;
  bool read = false;
  bool drawn = false;
  if (HasExtension(path, ".qvp")) {
    // Inserting asks for resolved paths, while editing keeps them as written, so that saving the
    // part again does not replace them with resolved ones.
    const UserPartPaths paths = mode_ == kUserPartOpenInsert ? UserPartPaths::kResolve : UserPartPaths::kAsWritten;
    read = ReadUserPartFile(path, paths, &part_);
    if (read) {
      // The symbol is made from a copy, so whatever the call changes in it does not reach part_.
      UserPart loading = part_;
      drawn = MakeUserPartSymbol(&loading, symbol_.get());
    }
    // The editor still shows the texts of a part whose symbol is missing.
    if (!drawn && mode_ == kUserPartOpenInsert) read = false;
  } else if (HasExtension(path, ".sym")) {
    read = drawn = PreviewLibrary(path);
  }
  if (!read) {
    c.SetText(kOpenPartModel, "");
    c.SetText(kOpenDescription, "");
    c.SetText(kOpenSymbol, "");
    SetSymbolPreview(nullptr);
    c.Redraw(kOpenPreview);
    return;
  }
  previewed_ = true;
  part_.path = path;
  c.SetText(kOpenPartModel, part_.partNumber);
  c.SetText(kOpenDescription, part_.description);
  c.SetText(kOpenSymbol, part_.symbolName);
  SetSymbolPreview(drawn ? symbol_.get() : nullptr);
  c.Redraw(kOpenPreview);
  if (part_.modelFile.empty() && !part_.hasModelText) InfoBox("This part does not have a simulation model");
}

// Builds a part from a symbol library: texts from the symbol, model link from the library's model
// statement. False if the file cannot be opened or its first symbol cannot be read; symbol_ may
// then be partly filled, but Preview does not show it.
bool UserPartOpenModel::PreviewLibrary(const std::string& path) {
  // The library's first symbol stands for the part.
  std::FILE* file = qv::OpenRegularStream(path, "rb");
  if (!file) return false;
  char name[32];
  char description[64];
  int read = 0;
  if (ReadFirstSymbolHeader(file, name, description)) {
    // ReadSymbolText is not passed a file, so the session's gSymbolFile is pointed at this one for
    // the call. The previous value goes back before the file is closed, or the session would be
    // left holding a closed stream.
    std::FILE* previous = Session().gSymbolFile;
    Session().gSymbolFile = file;
    read = ReadSymbolText(symbol_.get(), name, description);
    Session().gSymbolFile = previous;
  }
  std::fclose(file);
  if (read != 1) return false;
  part_.symbolFile = path;
  part_.symbolName = symbol_->name;
  // A symbol without a value is named after the file, up to the first space: a title of "LM358
  // dual" gives "LM358". Without a space the whole title is used.
  if (!symbol_->value[0]) {
    std::string title = FileTitle(path);
    title = title.substr(0, title.find(' '));
    std::snprintf(symbol_->value, sizeof symbol_->value, "%s", title.c_str());
  }
  part_.partNumber = symbol_->value;
  part_.modelName = symbol_->value;
  if (symbol_->description[0]) part_.description = symbol_->description;
  char statement[kMaxPath];
  const int kind = GetModelStatement(path.c_str(), statement, sizeof statement);
  // Kind 1 links the statement as a library and any other positive kind as an include file. Zero
  // or less leaves the part without a model file.
  if (kind > 0) {
    part_.modelFile = statement;
    part_.linkKind = kind == 1 ? kUserPartLibrary : kUserPartInclude;
    // The old strings are freed before they are replaced, and each field gets its own duplicate
    // because each is freed on its own.
    MemFree(symbol_->modelLibrary);
    MemFree(symbol_->sourceLibraryPath);
    symbol_->modelLibrary = DuplicateString(statement);
    symbol_->sourceLibraryPath = DuplicateString(statement);
    symbol_->modelLinkKind = kind == 1 ? kLinkLibraryFile : kLinkIncludeFile;
  }
  return true;
}

// Returning false keeps the dialog open, as happens when nothing or a folder is selected. The
// folder is remembered for the next opening only here, so a cancelled dialog does not change it.
bool UserPartOpenModel::Ok(SetupControls& c) {
  const std::string entry = Selected(c);
  if (entry.empty() || entry.front() == '[') return false;
  chosen_ = folder_ + "/" + entry;
  if (!previewed_) Preview(c, chosen_);
  Session().gUserPartOpenFolder = folder_;
  return true;
}

// Returns 1 when a file was chosen, else 0 with the outputs untouched. record, symbol and path may
// each be null when the caller does not want them.
int OpenUserPartDialog(void* owner, UserPart* record, SymbolRecord* symbol, int mode, std::string* path) {
  UserPartOpenModel model(mode, std::string());
  const int result = RunSetupDialog(owner, model);
  ClearSymbolPreview();
  if (result != 1) return 0;
  if (path) *path = model.ChosenPath();
  if (record) {
    *record = model.Part();
    record->path = model.ChosenPath();
  }
  if (symbol) {
    // The caller's record is cleared first, so the copy does not mix with what it held.
    SymbolClear(symbol);
    SymbolCopy(model.Symbol(), symbol);
  }
  return 1;
}

// ---- The editor ----

UserPartEditModel::UserPartEditModel(const UserPart& part, const SymbolRecord* symbol, bool newPart)
    : part_(part), newPart_(newPart) {
  // Copied, so drawing or editing in the dialog does not touch the caller's symbol until it is
  // saved as part of the record.
  if (symbol) SymbolCopy(symbol, symbol_.get());
}

UserPartEditModel::~UserPartEditModel() { ClearSymbolPreview(); }

const FormLayout& UserPartEditModel::Layout() const {
  static const FormLayout layout{"Edit User Part",
                                 {
                                     FormStatic(0, "Filename:"),
                                     FormStatic(kEditPath, "", true),
                                     FormButton(kEditBrowseFile, "Browse", true),
                                     FormGroup("Part Information", 100),
                                     FormText(kEditNumber, "Number/name:", 63),
                                     FormChoice(kEditDeviceType, "Type:"),
                                     FormText(kEditDescription, "Description:", 63),
                                     FormEndGroup(),
                                     FormGroup("Simulation Model", 100),
                                     FormText(kEditModelName, "Name:", 63),
                                     FormChoice(kEditSpiceDevice, "SPICE device:"),
                                     FormText(kEditModelFile, "File:", 259),
                                     FormButton(kEditBrowseModel, "Browse", true),
                                     FormStatic(0, "Link option:"),
                                     FormRadio(kEditLinkNone, "None", true, true),
                                     FormRadio(kEditLinkInclude, ".INC (include)", false, true),
                                     FormRadio(kEditLinkLibrary, ".LIB (library search)", false, true),
                                     FormLines(kEditNetlist, "SPICE netlist:"),
                                     FormEndGroup(),
                                     FormGroup("Symbol:", 100),
                                     FormPreview(kEditPreview, true, false),
                                     FormText(kEditSymbolName, "Name:", 31),
                                     FormStatic(0, "Source:"),
                                     FormStatic(kEditSymbolSource, "", true),
                                     FormButton(kEditBrowseSymbol, "Browse"),
                                     FormButton(kEditNewSymbol, "New", true),
                                     FormButton(kEditEditSymbol, "Edit", true),
                                     FormEndGroup(),
                                     FormButton(kEditSaveAs, "Save As"),
                                 },
                                 false,
                                 "Save"};
  return layout;
}

// The two lists are filled before ShowFields, which selects rows in them. A new part has its file
// browse button disabled.
void UserPartEditModel::Open(SetupControls& c) {
  ResetSymbolPreview();
  c.Enable(kEditBrowseFile, !newPart_);
  std::vector<std::string> types;
  for (const UserPartDeviceType& t : kUserPartDeviceTypes) types.push_back(t.shown);
  c.SetItems(kEditDeviceType, types);
  FillDeviceTypeCombo(c, kEditSpiceDevice, "");
  ShowFields(c);
  c.Focus(kEditNumber);
}

// Shows part_ in the controls, both at the start and after another file was browsed. A missing
// number or model name is filled with the file title, but only in the fields: part_ keeps its
// empty texts until Save reads the controls back.
void UserPartEditModel::ShowFields(SetupControls& c) {
  std::string number = part_.partNumber;
  std::string model = part_.modelName;
  if (!part_.path.empty()) {
    const std::string title = FileTitle(part_.path).substr(0, 63);
    if (number.empty()) number = title;
    if (model.empty()) model = title;
  }
  c.SetText(kEditNumber, number);
  c.SetText(kEditModelName, model);
  c.SetText(kEditPath, part_.path);
  c.SetText(kEditDescription, part_.description);
  c.SetText(kEditSymbolName, part_.symbolName);
  std::string source = part_.symbolFile;
  // An embedded symbol has no library file, so the part's own file name is shown as its source:
  // "/a/b.qvp" shows "b.qvp".
  if (source.empty() && part_.embedded) {
    const std::size_t slash = part_.path.find_last_of('/');
    source = slash == std::string::npos ? part_.path : part_.path.substr(slash + 1);
  }
  c.SetText(kEditSymbolSource, source);
  c.SetText(kEditModelFile, part_.modelFile);
  const int type = DeviceTypeIndex(part_.deviceType);
  if (type >= 0) c.Select(kEditDeviceType, type);
  // A letter not in the list leaves no entry chosen, so saving keeps it.
  c.Select(kEditSpiceDevice, -1);
  SelectDeviceTypeByLetter(c, kEditSpiceDevice, part_.spiceDevice.c_str());
  // The link kind doubles as the position of its radio button, so a value outside 0 to 2 is pulled
  // to the nearest end: 7 selects the third button.
  ShowRadio(c, kEditLinkNone, 3, std::clamp(part_.linkKind, 0, 2));
  c.SetText(kEditNetlist, part_.hasModelText ? WithoutCarriageReturns(part_.modelText) : std::string());
  // The size includes the carriage returns the field does not show. Save depends on this state: it
  // takes the text from the field only while the field is enabled.
  c.Enable(kEditNetlist, !part_.hasModelText || part_.modelText.size() <= kMaxShownModelText);
  // Done after the fields are filled, so that the marks stand for what the user changes from here
  // on. Save looks at the netlist's mark to tell whether text was typed.
  for (int id : {kEditNumber, kEditModelName, kEditDescription, kEditSymbolName, kEditModelFile, kEditNetlist})
    c.SetModified(id, false);
  // A symbol with neither a name nor pins counts as none, and the preview stays empty.
  SetSymbolPreview(symbol_->name[0] || symbol_->pinCount ? symbol_.get() : nullptr);
  c.Redraw(kEditPreview);
}

void UserPartEditModel::Command(SetupControls& c, int id, FormEvent event) {
  if (event != FormEvent::kClick) return;
  switch (id) {
    case kEditSaveAs:
      // A fresh name is asked for whatever the part was called.
      part_.path.clear();
      // The dialog is finished only if a name was chosen and the file was written; otherwise it
      // stays open.
      if (AskSavePath(c) && Save(c)) finished_ = true;
      break;
    case kEditBrowseFile: BrowseFile(c); break;
    case kEditBrowseModel: BrowseModelFile(c); break;
    case kEditBrowseSymbol: BrowseSymbol(c); break;
    case kEditNewSymbol: NewSymbol(c); break;
    case kEditEditSymbol: EditSymbol(c); break;
    default: break;
  }
}

// Asks for the file to write and puts it in part_.path. Cancelling and failing both return false
// with the path unchanged, but only a failure shows an error.
bool UserPartEditModel::AskSavePath(SetupControls& c) {
  std::string proposed = part_.path;
  if (proposed.empty()) {
    std::string number = c.Text(kEditNumber).substr(0, 63);
    // The proposal is the number up to its first space: "LM358 dual" proposes "LM358.QVP". An
    // empty number proposes a folder without a name.
    number = number.substr(0, number.find(' '));
    if (!number.empty()) proposed = number + ".QVP";
  }
  FileDialogRequest request;
  request.title = "Save User Part File";
  request.filters = {{"User part files (*.qvp)", "*.qvp"}};
  request.defaultExtension = "QVP";
  const std::string folder = Session().gLastUserPartFolder.empty() ? PartsFolder() : Session().gLastUserPartFolder;
  // A part that already has a folder in its path is proposed there; a bare name goes to the folder
  // last saved to.
  request.initialPath = proposed.find('/') != std::string::npos ? proposed : folder + "/" + proposed;
  const SchematicFileChoice choice = ShowSchematicFileDialog(c.Window(), request, true);
  if (choice.outcome == FileDialogResult::kFailed) ErrorBox(0, "GetSaveFileName error 0x%lx", choice.errorCode);
  if (choice.outcome != FileDialogResult::kChosen || choice.path.empty()) return false;
  part_.path = choice.path;
  Session().gLastUserPartFolder = FolderOfPath(choice.path) + "/";
  c.SetText(kEditPath, part_.path);
  return true;
}

bool UserPartEditModel::Save(SetupControls& c) {
  // The part as the controls hold it; nothing is kept unless it is written,
  // so a failed write leaves the dialog as the user left it.
  UserPart part = part_;
  part.partNumber = c.Text(kEditNumber).substr(0, 63);
  part.modelName = c.Text(kEditModelName).substr(0, 63);
  part.symbolName = c.Text(kEditSymbolName).substr(0, 63);
  part.description = c.Text(kEditDescription).substr(0, 63);
  part.modelFile = c.Text(kEditModelFile).substr(0, 259);
  const int type = c.Selection(kEditDeviceType);
  // With no row selected the stored type stays as it was, so one missing from the table survives a
  // save. The SPICE letter below follows the same rule.
  if (type >= 0 && type < kUserPartDeviceTypeCount) part.deviceType = kUserPartDeviceTypes[type].value;
  const int letter = c.Selection(kEditSpiceDevice);
  if (letter >= 0 && letter < kSpiceDeviceTypeCount) part.spiceDevice = kSpiceDeviceTypes[letter].letter;
  // Without a model file there is nothing to link to, so the radio buttons count only when the
  // file field is filled.
  part.linkKind = part.modelFile.empty()        ? kUserPartNoLink
                  : c.Checked(kEditLinkInclude) ? kUserPartInclude
                  : c.Checked(kEditLinkLibrary) ? kUserPartLibrary
                                                : kUserPartNoLink;
  // Entered if text was typed or the part already had some. Emptying the field removes the model
  // text, because hasModelText then follows the empty string.
  if (c.IsModified(kEditNetlist) || part.hasModelText) {
    // Text too long for the field was shown in the disabled field, unchanged.
    if (c.IsEnabled(kEditNetlist)) part.modelText = WithCarriageReturns(c.Text(kEditNetlist));
    part.hasModelText = !part.modelText.empty();
  }
  // A symbol drawn or edited here exists in no library, so it has to be stored inside the part.
  if (symbolChanged_) part.embedded = true;
  // An embedded symbol excludes a library file. Its record takes the name from the field, cut to
  // what the record can hold, so that both names agree.
  if (part.embedded) {
    part.symbolFile.clear();
    part.symbol = symbol_;
    std::snprintf(part.symbol->name, sizeof part.symbol->name, "%s", part.symbolName.c_str());
  }
  // A part given only a model name is numbered after it. This comes before the questions and the
  // write, so the file gets the filled number.
  if (part.partNumber.empty()) part.partNumber = part.modelName;
  if ((part.symbolName.empty() || !part.embedded) &&
      AskQuestionBox(2, "No symbol specified for part.\nDo you want to save anyway?") != 1)
    return false;
  // Asked only if the part has neither a linked file nor its own text; any answer but 1 stops
  // before the file is touched.
  if (part.linkKind == kUserPartNoLink && !part.hasModelText &&
      AskQuestionBox(2, "No model specified for part.\nDo you want to save anyway?") != 1)
    return false;
  // The writer has told the user why it could not write; the dialog stays
  // open with everything typed, and nothing is reported as saved.
  if (!WriteUserPartFile(part)) return false;
  // From here the written part is the current one. The flags are reset so that a later save starts
  // from this state.
  part_ = part;
  saved_ = true;
  newPart_ = false;
  symbolChanged_ = false;
  for (int id : {kEditNumber, kEditModelName, kEditDescription, kEditSymbolName, kEditModelFile, kEditNetlist})
    c.SetModified(id, false);
  return true;
}

// Only a new part without a path is asked for a name; an existing one is written back to its own
// file. False keeps the dialog open.
bool UserPartEditModel::Ok(SetupControls& c) {
  if (newPart_ && part_.path.empty() && !AskSavePath(c)) return false;
  return Save(c);
}

void UserPartEditModel::BrowseFile(SetupControls& c) {
  // Offered first because the part chosen next replaces everything in the controls.
  if (AskQuestionBox(2, "Do you want to save this part?") == 1) Save(c);
  // The choice is read into locals, so cancelling the open dialog leaves the current part as it
  // is.
  UserPart chosen;
  SymbolValue symbol;
  if (OpenUserPartDialog(c.Window(), &chosen, symbol.get(), kUserPartOpenEditor) != 1) return;
  part_ = chosen;
  symbol_ = symbol;
  symbolChanged_ = false;
  ShowFields(c);
}

void UserPartEditModel::BrowseModelFile(SetupControls& c) {
  FileDialogRequest request;
  request.title = "Model Files";
  request.initialPath = PartsFolder() + "/";
  request.fileMustExist = true;
  request.filters = {
      {"All model files(*.lib,*.mod,*.inc,*.sub,*.sp,*.txt)", "*.lib;*.mod;*.inc;*.sub;*.sp;*.txt"},
      {"Model library files(*.lib)", "*.lib"},
      {"Model files(*.mod,*.inc,*.sub,*.sp,*.txt)", "*.mod;*.inc;*.sub;*.sp;*.txt"},
      {"SPICE netlist files(*.cir,*.sp)", "*.cir;*.sp"},
      {"All files(*.*)", "*.*"},
  };
  const FileDialogResult chosen = ShowOpenFileDialog(c.Window(), request);
  if (chosen.outcome == FileDialogResult::kFailed) ErrorBox(0, "GetOpenFileName error 0x%lx", chosen.errorCode);
  if (chosen.outcome != FileDialogResult::kChosen || chosen.path.empty()) return;
  // Only the control changes; part_ gets the file when Save reads the fields.
  c.SetText(kEditModelFile, chosen.path);
  c.SetModified(kEditModelFile, true);
  // An upper-case copy makes the test ignore case: "/m/diodes.lib" selects the third button, the
  // library link, and "/m/opamp.sub" the second, the include link. The path in the field keeps its
  // own case.
  std::string upper = chosen.path;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  ShowRadio(c, kEditLinkNone, 3, upper.find(".LIB") != std::string::npos ? 2 : 1);
}

void UserPartEditModel::BrowseSymbol(SetupControls& c) {
  // Negative means cancelled, 0 the symbol libraries, and anything else the other user parts.
  const int where = BrowseUserPartSymbolDialog(c.Window());
  if (where < 0) return;
  SymbolValue symbol;
  if (where == 0) {
    if (SelectSymbolDialog(c.Window(), "Select New Symbol", symbol.get()) <= 0) return;
    // The library path may be null, which is shown as an empty source.
    part_.symbolFile = symbol->sourceLibraryPath ? symbol->sourceLibraryPath : "";
  } else {
    // Only the symbol of the other part is wanted; its remaining data is read into scratch and
    // dropped.
    UserPart scratch;
    if (OpenUserPartDialog(c.Window(), &scratch, symbol.get(), kUserPartOpenEditor) != 1) return;
    part_.symbolFile.clear();
  }
  // Reached only after a choice was made, so cancelling either dialog keeps the old symbol.
  // Setting embedded makes Save store a copy of the symbol in the part and clear the library file.
  symbol_ = symbol;
  symbolChanged_ = false;
  part_.embedded = true;
  part_.symbolName = symbol_->name;
  c.SetText(kEditSymbolName, part_.symbolName);
  c.SetText(kEditSymbolSource, part_.symbolFile);
  SetSymbolPreview(symbol_.get());
  c.Redraw(kEditPreview);
}

// The returned record belongs to this method: it is copied into symbol_ and then freed. Null means
// that no symbol was made, and nothing changes.
void UserPartEditModel::NewSymbol(SetupControls& c) {
  SymbolRecord* made = NewPartSymbolDialog(c.Window());
  if (!made) return;
  symbolChanged_ = true;
  part_.symbolFile.clear();
  symbol_.Reset();
  SymbolCopy(made, symbol_.get());
  SymbolFree(made);
  // A symbol left without a name, or with the proposed "X" alone, is named
  // after the part.
  const std::string number = c.Text(kEditNumber);
  // For number "741" an empty name becomes "741" and "X" becomes "X741", while "OPAMP" stays. The
  // result is cut to 31 characters.
  std::string name = symbol_->name;
  if (name.empty())
    name = number;
  else if (name == "X")
    name += number;
  std::snprintf(symbol_->name, sizeof symbol_->name, "%s", name.substr(0, 31).c_str());
  c.SetText(kEditSymbolName, symbol_->name);
  c.SetModified(kEditSymbolName, true);
  c.SetText(kEditSymbolSource, "");
  SetSymbolPreview(symbol_.get());
  c.Redraw(kEditPreview);
}

// Edits symbol_ in place; a result of 0 is treated as no change. The name is copied to its field
// because Save takes the symbol's name from there and would otherwise put the old one back.
void UserPartEditModel::EditSymbol(SetupControls& c) {
  if (EditSymbolDialog(c.Window(), symbol_.get(), nullptr, "Edit User Part Symbol") == 0) return;
  symbolChanged_ = true;
  c.SetText(kEditSymbolName, symbol_->name);
  c.SetModified(kEditSymbolName, true);
  SetSymbolPreview(symbol_.get());
  c.Redraw(kEditPreview);
}

// Returns 1 if the part was written at least once, even if the dialog was cancelled afterwards,
// which is why the dialog's own result is not used. record receives the model's part in either
// case.
int EditUserPartDialog(void* owner, UserPart* record, const SymbolRecord* symbol, bool newPart) {
  UserPartEditModel model(*record, symbol, newPart);
  RunSetupDialog(owner, model);
  ClearSymbolPreview();
  *record = model.Part();
  return model.Saved() ? 1 : 0;
}

// Puts the given symbol into the part before editing. One without a name is not embedded, and a
// null symbol leaves the record's own setting alone.
int EditUserPartWithSymbol(void* owner, UserPart* record, const SymbolRecord* symbol) {
  if (symbol) {
    record->embedded = symbol->name[0] != '\0';
    if (record->embedded) record->symbol = SymbolValue(*symbol);
  }
  return EditUserPartDialog(owner, record, symbol, false);
}

// ---- Where a symbol is browsed for ----

namespace {

enum { kBrowseLibraries = 168, kBrowseUserParts = 169 };

// Keeps its answer in the session, so the next opening starts with the button chosen last, and
// BrowseUserPartSymbolDialog reads the answer from there after the model has finished.
class BrowseSymbolModel : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{"Browse for User Part Symbol",
                                   {FormRadio(kBrowseLibraries, "In symbol libraries (.SYM files)", true),
                                    FormRadio(kBrowseUserParts, "In other user parts (.QVP files)")}};
    return layout;
  }
  void Open(SetupControls& c) override {
    ShowRadio(c, kBrowseLibraries, 2, Session().gUserPartSymbolBrowseChoice == 1 ? 1 : 0);
    c.Focus(1);
  }
  bool Ok(SetupControls& c) override {
    Session().gUserPartSymbolBrowseChoice = c.Checked(kBrowseUserParts) ? 1 : 0;
    return true;
  }
};

}  // namespace

int BrowseUserPartSymbolDialog(void* owner) {
  BrowseSymbolModel model;
  // The session choice is stored only on OK, so a cancelled dialog must return -1 rather than the
  // choice of an earlier run.
  return RunSetupDialog(owner, model) == 1 ? Session().gUserPartSymbolBrowseChoice : -1;
}

// ---- The commands ----

int NewUserPartCommand(void* owner) {
  // The part starts without a path, so the edit dialog asks for a file name when it is first
  // saved.
  UserPart part;
  return EditUserPartDialog(owner, &part, nullptr, true);
}

void EditUserPartCommand(void* owner) {
  UserPart part;
  SymbolValue symbol;
  // Opened in editor mode, so a part whose symbol cannot be made is still accepted and can be
  // given a new one.
  if (OpenUserPartDialog(owner, &part, symbol.get(), kUserPartOpenEditor) != 1) return;
  EditUserPartDialog(owner, &part, symbol.get(), false);
}

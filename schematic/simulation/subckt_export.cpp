/*
 * Saves a subcircuit, or the whole schematic as one, as a model or as a user part. The model
 * command points gNetlistPath at the chosen file for the length of one compile, then stores the
 * circuit's symbol in a library beside it. The user part commands compile into a temporary folder,
 * read the text back and join it with a symbol in a UserPart, which the editor callback receives.
 * The temporary folder lives until the command returns, so the text must be read before then.
 */
#include "schematic/simulation/subckt_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/text_lines.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_library.h"
#include "schematic/model/subckt_pins.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/subckt_symbols.h"
#include "schematic/model/symbol_library_save.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_value.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/user_part_file.h"
#include "schematic/simulation/netlist_compiler.h"
#include "schematic/simulation/netlist_export.h"

namespace {

// The list head stands for the schematic itself and does not count as a selected subcircuit.
// SaveSchematicAsUserPart makes the head current, so after it the subcircuit commands find nothing
// selected until another circuit becomes current.
SubcktRecord* CurrentSubckt() {
  SubcktRecord* r = Doc().gCurrentCircuit;
  return r && r != Doc().gSubcktListHead ? r : nullptr;
}

// gNetlistPath pointed elsewhere for one compile, and put back after it.
class NetlistPathFor {
 public:
  // The old path is saved before the new one is written over it, and the destructor puts it back.
  // Keep the object in a block that holds just the compile, since whatever else reads gNetlistPath
  // during its life sees the substitute.
  explicit NetlistPathFor(const std::string& path) {
    std::snprintf(saved_, sizeof saved_, "%s", Doc().gNetlistPath);
    std::snprintf(Doc().gNetlistPath, sizeof Doc().gNetlistPath, "%s", path.c_str());
  }
  ~NetlistPathFor() { std::snprintf(Doc().gNetlistPath, sizeof Doc().gNetlistPath, "%s", saved_); }

 private:
  char saved_[kMaxPath];
};

// A folder of a unique name for one command's temporary netlist and its map,
// removed with them at the end: no file is ever named after a circuit.
class TemporaryNetlist {
 public:
  TemporaryNetlist() {
    std::error_code error;
    // The error_code form reports a missing temporary folder without throwing, and the fixed
    // pattern then takes over.
    std::string pattern = (std::filesystem::temp_directory_path(error) / "qvsubckt.XXXXXX").string();
    if (error) pattern = "/tmp/qvsubckt.XXXXXX";
    // mkdtemp fills in the X letters in place. On failure folder_ stays empty, which made()
    // reports and the destructor takes as nothing to remove.
    if (::mkdtemp(pattern.data())) folder_ = pattern;
  }
  ~TemporaryNetlist() {
    std::error_code error;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
  }
  // Ask this before path(): without a folder, path() would give "/netlist.tmp" in the root folder.
  bool made() const { return !folder_.empty(); }
  std::string path() const { return folder_ + "/netlist.tmp"; }

 private:
  std::string folder_;
};

std::string ReadText(const std::string& path) {
  std::string text;
  qv::ReadFileText(path, text);
  return text;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The netlist compiled into the temporary file becomes a user part with the
// symbol, in the parts folder (beside the schematic while none is set), and
// the editor opens on it for the user to complete and save.
void ExportUserPart(void* owner, const UserPartEditor& editor, const std::string& name, const char* description,
                    const std::string& netlist, const SymbolRecord& symbol) {
  UserPart part;
  if (!FillUserPartFromNetlist(name, description, ReadText(netlist), symbol, &part)) return;
  std::string folder = Session().gPartsFolder;
  if (folder.empty()) folder = qv::FolderOf(Doc().gSchematicPath);
  // FillUserPartFromNetlist sets a bare file name, and the folder is put before it here: "AMP.QVP"
  // with the folder "/parts" becomes "/parts/AMP.QVP". With no folder at all the name stays
  // relative.
  if (!folder.empty()) part.path = folder + "/" + part.path;
  // Both pointers lead to objects that end with the calling command, so an editor that stays open
  // longer must copy what it needs.
  editor(owner, &part, &symbol);
}

}  // namespace

bool FillUserPartFromNetlist(const std::string& name, const char* description, const std::string& netlistText,
                             const SymbolRecord& symbol, UserPart* part) {
  *part = UserPart();
  part->path = name + ".QVP";
  part->partNumber = name;
  if (description) part->description = description;
  part->symbolName = symbol.name;
  part->modelName = name;
  part->spiceDevice = "X";
  part->linkKind = kUserPartNoLink;
  part->hasModelText = true;
  part->embedded = true;
  part->symbol = SymbolValue(symbol);
  // A copy with a different number of pins counts as failed. A symbol without pins skips the test,
  // as its count could not show a failure.
  if (symbol.pinCount > 0 && part->symbol->pinCount != symbol.pinCount) return false;
  for (char c : netlistText) {
    // Each '\r' is dropped and one is put before each '\n', so "A\nB" and "A\r\nB" both end up as
    // "A\r\nB".
    if (c == '\r') continue;
    if (c == '\n') part->modelText += '\r';
    part->modelText += c;
  }
  return true;
}

void SaveSubcktAsModel(void* owner) {
  SubcktRecord* r = CurrentSubckt();
  if (!r) {
    InfoBox("Subcircuit not selected");
    return;
  }
  const std::string name = r->name;
  FileDialogRequest request;
  request.title = "Save Subcircuit As Model";
  if (IsPlainSubcktName(name)) request.initialPath = name;
  request.filters = {{"Model library files (*.lib)", "*.lib"},
                     {"Other model files (*.txt,*.mod,*.sub)", "*.txt;*.mod;*.sub"}};
  request.defaultExtension = "LIB";
  // A library is appended to and a model file replaced after the command's
  // own questions.
  request.confirmOverwrite = false;
  SchematicFileChoice chosen = ShowSchematicFileDialog(owner, request, true);
  if (chosen.outcome == FileDialogResult::kFailed) {
    ErrorBox(0, "GetSaveFileName error 0x%lx", chosen.errorCode);
    return;
  }
  if (chosen.outcome != FileDialogResult::kChosen || chosen.path.empty()) return;
  const std::string& path = chosen.path;
  int mode = 0;
  // The chosen filter decides, not the file's extension: the first one means a library, which is
  // appended to with mode 3. With the other filter mode stays 0 and an existing file is replaced
  // after a question.
  if (chosen.filterIndex == 1) {
    if (FindSubcktInLibrary(path.c_str(), name.c_str())) {
      int answer = AskQuestionBox(2, "Subcircuit %s is already in model library file.\nDo you want to replace it?",
                                  name.c_str());
      // A negative answer leaves the library untouched, 1 removes the old definition before the
      // new one is appended, and 0 keeps both after a warning.
      if (answer < 0) return;
      // A library that could not be rewritten gets nothing appended: it
      // would otherwise hold the old and the new definition.
      if (answer == 1 && RemoveSubcktFromLibrary(path.c_str(), name.c_str()) < 0) return;
      if (answer == 0) WarningBox("Duplicate subcircuit %s will be saved to:\n%s", name.c_str(), path.c_str());
    }
    mode = 3;
  } else if (FileExists(path) &&
             AskQuestionBox(1, "The model file %s already exists.\nDo you want to replace the existing file?",
                            path.c_str()) != 1) {
    return;
  }
  {
    NetlistPathFor target(path);
    if (CompileSubcircuitNetlist(Doc(), mode, 0) > 0)
      InfoBox("Subckt %s saved to model file:\n%s", name.c_str(), path.c_str());
  }
  if (r->symbol) {
    char symbolPath[kMaxPath];
    // The symbol library takes the model file's name with another extension, so "amp.lib" leads to
    // "amp.SYM". The path is copied because the extension is changed inside the buffer.
    std::snprintf(symbolPath, sizeof symbolPath, "%s", path.c_str());
    ChangeFileExtension(symbolPath, ".SYM");
    AppendLibraryStatement(symbolPath, path.c_str());
    SaveSymbolToLibrary(symbolPath, r->symbol, "");
  }
}

void SaveSubcktAsUserPart(void* owner, const UserPartEditor& editor) {
  SubcktRecord* r = CurrentSubckt();
  if (!r) {
    InfoBox("Subcircuit not selected");
    return;
  }
  const std::string name = r->name;
  // The part file is named after the circuit.
  if (!IsPlainSubcktName(name)) {
    InfoBox("Subcircuit name %s cannot name a user part file", name.c_str());
    return;
  }
  TemporaryNetlist netlist;
  // Stays 0 when no temporary folder could be made, so that case ends in the same message as a
  // failed compile.
  int compiled = 0;
  if (netlist.made()) {
    NetlistPathFor target(netlist.path());
    compiled = CompileSubcircuitNetlist(Doc(), 0, 1);
  }
  if (compiled <= 0) {
    InfoBox("Error writing subcircuit %s netlist", name.c_str());
    return;
  }
  if (r->pinCount <= 0) {
    InfoBox("Cannot create user part for subcircuit %s.\nIt does not have any I/O pins", name.c_str());
    return;
  }
  SymbolValue symbol;
  // The circuit's own symbol comes first, then the default box; if that cannot be made either, the
  // symbol is reset before it is handed on.
  if (r->symbol) {
    SymbolCopy(r->symbol, symbol.get());
  } else if (!DefaultSubcktSymbol(symbol.get())) {
    symbol.Reset();
  }
  ExportUserPart(owner, editor, name, r->description, netlist.path(), *symbol.get());
}

void SaveSchematicAsUserPart(void* owner, const UserPartEditor& editor) {
  std::string name = Doc().gSchematicTitle;
  std::size_t blank = name.find(' ');
  // Only the title's first word serves as a name: "Low pass filter" gives "Low". A title that
  // starts with a blank gives none.
  if (blank != std::string::npos) name.resize(blank);
  SubcktRecord* top = Doc().gSubcktListHead;
  Doc().gCurrentCircuit = top;
  if (!top) return;
  // Fills the name only when the circuit has none, cut to 31 characters. This and the description
  // below are written into the document's own record and stay there even if the command stops at a
  // later check.
  if (!name.empty() && !top->name[0]) std::snprintf(top->name, sizeof top->name, "%.31s", name.c_str());
  if (!top->description && Doc().gTitleBlock.title[0]) top->description = DuplicateString(Doc().gTitleBlock.title);
  if (CollectSubcktPins() == 0) {
    InfoBox("No I/O pins. Cannot save as user part");
    return;
  }
  if (!IsPlainSubcktName(top->name)) {
    InfoBox("Subcircuit name %s cannot name a user part file", top->name);
    return;
  }
  TemporaryNetlist netlist;
  NetlistCompileResult result;
  if (netlist.made()) {
    // The compile gets its own set of inputs with the temporary path, so gNetlistPath need not be
    // redirected as it is for a single subcircuit.
    NetlistCompileInputs inputs = NetlistCompileInputsOf(Doc(), Session());
    inputs.netlistPath = netlist.path();
    inputs.backupPath.clear();
    result = CompileNetlist(Doc(), inputs, kCompileSubcktNew);
  }
  if (result.code <= 0) {
    InfoBox("Error writing SPICE netlist");
    return;
  }
  SymbolValue symbol;
  if (!DefaultSubcktSymbol(symbol.get())) symbol.Reset();
  ExportUserPart(owner, editor, top->name, top->description, netlist.path(), *symbol.get());
}

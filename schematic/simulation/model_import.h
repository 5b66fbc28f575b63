// Tools > User Part > Import Model: the ".MODEL" and ".SUBCKT" definitions
// of a SPICE model file (a vendor's library as it comes) are listed, and the
// one chosen becomes a user part file, with its netlist copied into the part
// or the model file linked.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "schematic/model/symbol_value.h"
#include "schematic/model/user_part_file.h"

struct ImportPin {
  std::string node;  // the subcircuit's node name (at most 15 characters)
  std::string pin;   // the pin name the part gets (empty unless chosen)
};

// One definition found in a model file.
struct ImportDefinition {
  int kind = 0;        // 0 subcircuit, else the model id of the ".MODEL" type
  std::string type;    // the ".MODEL" type keyword, or "SUBCIRCUIT"
  std::string name;    // upper case, as the netlist compares it
  std::string device;  // the model definitions' device text
  std::string letter;  // "X" for a subcircuit, else the element letter
  std::vector<ImportPin> pins;
  std::size_t firstLine = 0;  // the definition's first line in the file
  std::size_t lastLine = 0;   // its last line (a ".MODEL" statement's last '+' line, the ".ENDS")
};

constexpr int kMaxImportDefinitions = 500;
constexpr int kMaxImportPins = 64;

// Comment lines of a model file (leading blanks removed): 0 not a comment,
// 2 a "*$" line, 1 any other comment; inBlock carries a "/*" ... "*/" block
// from line to line.
int IsModelCommentLine(const std::string& line, bool* inBlock);
// A ".MODEL" line: 1 parsed into definition, 0 fewer than three fields, -1 a
// type the model definitions do not know (it is not imported at all: it is
// no subcircuit, and no element letter is known for it).
int ParseModelDefinition(const std::string& line, ImportDefinition* definition);
// The ".SUBCKT" definition whose header is lines[*index]: 1 complete (with
// *index at its ".ENDS"), 0 fewer than two fields, -1 the file ended before
// its ".ENDS".
int ParseSubcktDefinition(const std::vector<std::string>& lines, std::size_t* index, ImportDefinition* definition,
                          bool* inBlock);
// Lists the definitions of a model file's lines: their count, or -1 when the
// file is refused (another tool's encrypted file, or an encrypted file the
// user does not go on with), after the messages.
int ScanModelFileDefinitions(const std::vector<std::string>& lines, std::vector<ImportDefinition>* definitions);

struct PartImportOptions {
  int selected = 0;  // the definition chosen
  int linkMode = 0;  // 0 copy the netlist into the part file, 1 link to the model file
  bool includeEntireFile = false;
  bool assignDefaultSymbol = true;
  bool usePinNames = true;
  std::string partName;  // no blanks, at most 63 characters
};

// What the import dialog shows and sets.
struct PartImportRequest {
  std::string modelPath;
  std::vector<ImportDefinition> definitions;
  PartImportOptions options;
};
// The dialog "User Part Import Model": 1 Create Part (options set), 0 Cancel.
using PartImportDialogRunner = std::function<int(void* owner, PartImportRequest& request)>;
PartImportDialogRunner SetPartImportDialogRunner(PartImportDialogRunner runner);
// The options the dialog starts with for a scanned file.
PartImportOptions InitialImportOptions(const std::vector<ImportDefinition>& definitions);
// The text "Model type:" shows for a definition.
std::string ImportTypeText(const ImportDefinition& definition);

// The netlist a part copies: the whole file, or the definition's lines
// (a ".MODEL" statement with its '+' lines, a ".SUBCKT" block to its
// ".ENDS"); lines end in CR LF.
std::string ImportNetlistText(const std::vector<std::string>& lines, const ImportDefinition& definition,
                              bool entireFile);
// The file name a part name gives: letters, digits, '_' and '-' kept, any
// other character '_' (so the file cannot leave its folder), at most 63
// characters, "PART" when nothing is left.
std::string SafePartFileName(const std::string& partName);
// <folder>/<safe name>.QVP, made unique in folder ("_2", "_3", ... added
// while a file of the name exists there, ignoring case).
std::string UniqueImportPartPath(const std::string& folder, const std::string& partName);

// The default symbol of the current definition: the element letter (with the
// type for J, M, Q and O models) or "X<n>pinX2" / "X<n>pin" for subcircuits,
// from the suite's box symbol library (SuiteBoxSymbolLibrary), else from the
// default symbol library (current afterwards). A subcircuit symbol neither
// has is generated as a box with the subcircuit's pins. False after a
// message.
bool AssignDefaultImportSymbol(const ImportDefinition& definition, const PartImportOptions& options,
                               SymbolValue* symbol);
// Fills part for the import into folder. False after a message.
bool FillImportedUserPart(const PartImportRequest& request, const std::vector<std::string>& lines,
                          const SymbolValue& symbol, const std::string& folder, UserPart* part);

// Import As User Part (320): ends in editor on the imported part, or with
// a message.
void ImportModelAsUserPart(void* owner, const UserPartEditor& editor);

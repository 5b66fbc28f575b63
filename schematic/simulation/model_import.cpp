#include "schematic/simulation/model_import.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/atomic_file.h"
#include "common/find_file.h"
#include "common/model_cipher.h"
#include "common/text_lines.h"
#include "modeldb/model_database.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_folders.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/user_part_file.h"
#include "schematic/simulation/model_utilities.h"

namespace {

constexpr std::size_t kMaxImportLine = 512;
constexpr std::size_t kMaxNodeName = 15;
constexpr std::size_t kMaxPartName = 63;

PartImportDialogRunner gPartImportDialogRunner;
std::string gLastImportFile;

std::string TrimRight(std::string line) {
  if (line.size() > kMaxImportLine) line.resize(kMaxImportLine);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string TrimLeft(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : line.substr(first);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A statement cut at its first ';', upper-cased and split at separators.
std::vector<std::string> StatementFields(const std::string& line, const char* separators) {
  std::string text = Upper(line.substr(0, line.find(';')));
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < text.size() && fields.size() < 64) {
    i = text.find_first_not_of(separators, i);
    if (i == std::string::npos) break;
    std::size_t end = text.find_first_of(separators, i);
    if (end == std::string::npos) end = text.size();
    fields.push_back(text.substr(i, end - i));
    i = end;
  }
  return fields;
}

bool StartsWithKeyword(const std::string& line, const char* keyword) {
  const std::size_t n = std::strlen(keyword);
  return line.size() > n && strncasecmp(line.c_str(), keyword, n) == 0 && (line[n] == ' ' || line[n] == '\t');
}

// Takes node fields up to a "PARAMS:" field or one holding '='; true when
// such a field ended the header.
bool TakeNodes(const std::vector<std::string>& fields, std::size_t first, ImportDefinition* definition) {
  for (std::size_t i = first; i < fields.size(); ++i) {
    if (fields[i] == "PARAMS:" || fields[i].find('=') != std::string::npos) return true;
    if (static_cast<int>(definition->pins.size()) < kMaxImportPins)
      definition->pins.push_back({fields[i].substr(0, kMaxNodeName), std::string()});
  }
  return false;
}

bool SafeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

std::string DefaultSymbolName(const ImportDefinition& definition) {
  if (definition.kind == 0) {
    const int n = static_cast<int>(definition.pins.size());
    if (n > 36) return std::string();
    char name[32];
    std::snprintf(name, sizeof name, n <= 16 ? "X%dpinX2" : "X%dpin", n);
    return name;
  }
  std::string name = definition.letter;
  if (name == "J" || name == "M" || name == "Q" || name == "O") name += definition.type;
  return name;
}

// A box symbol with the subcircuit's pins, named name, made by the symbol
// generator (its working settings are put back afterwards).
bool GenerateImportSymbol(const ImportDefinition& definition, const std::string& name, SymbolValue* symbol) {
  SymbolGenSettings saved = Session().gGenSettings;
  std::vector<GenPinDef> pins(definition.pins.size());
  SymbolGenSettings& s = Session().gGenSettings;
  std::memset(&s, 0, sizeof s);
  std::snprintf(s.name, sizeof s.name, "%.31s", name.c_str());
  s.shapeCode = 0;
  s.showPinNames = 1;
  s.pinCount = static_cast<int>(pins.size());
  s.pinDefs = pins.data();
  PlaceGeneratorPins();
  for (std::size_t i = 0; i < pins.size(); ++i)
    std::snprintf(pins[i].name, sizeof pins[i].name, "%.15s", definition.pins[i].node.c_str());
  SymbolRecord* made = BuildGeneratedSymbol();
  Session().gGenSettings = saved;
  if (!made) return false;
  *symbol = SymbolValue(*made);
  SymbolFree(made);
  return true;
}

}  // namespace

int IsModelCommentLine(const std::string& line, bool* inBlock) {
  if (*inBlock) {
    if (line.starts_with("*/")) *inBlock = false;
    return 1;
  }
  if (line.starts_with("*$")) return 2;
  if (!line.empty() && (line[0] == '*' || line[0] == '$' || line[0] == ';')) return 1;
  if (line.starts_with("/*")) {
    *inBlock = true;
    return 1;
  }
  return 0;
}

int ParseModelDefinition(const std::string& line, ImportDefinition* definition) {
  const std::vector<std::string> f = StatementFields(line, " \t()=,");
  if (f.size() < 3) return 0;
  *definition = ImportDefinition();
  definition->name = f[1].substr(0, 63);
  definition->type = f[2].substr(0, 15);
  const int id = LookupModelDefinition(definition->type, &definition->device);
  // Model id 0 is the subcircuit's; a row claiming it names no device.
  if (id <= 0) return -1;
  definition->kind = id;
  definition->letter = std::string(1, ModelElementLetter(id));
  return 1;
}

int ParseSubcktDefinition(const std::vector<std::string>& lines, std::size_t* index, ImportDefinition* definition,
                          bool* inBlock) {
  *definition = ImportDefinition();
  const std::vector<std::string> f = StatementFields(TrimLeft(TrimRight(lines[*index])), " \t(),");
  if (f.size() < 2) return 0;
  definition->name = f[1].substr(0, 63);
  definition->type = "SUBCIRCUIT";
  definition->letter = "X";
  definition->firstLine = *index;
  bool headerDone = TakeNodes(f, 2, definition);
  std::size_t i = *index + 1;
  // Continuation lines of the header.
  while (!headerDone) {
    if (i >= lines.size()) return -1;
    const std::string line = TrimLeft(TrimRight(lines[i]));
    if (line.empty() || IsModelCommentLine(line, inBlock)) {
      ++i;
      continue;
    }
    if (line[0] != '+') break;
    headerDone = TakeNodes(StatementFields(line.substr(1), " \t(),"), 0, definition);
    ++i;
  }
  // The body, to the ".ENDS" of this definition.
  int depth = 1;
  for (; i < lines.size(); ++i) {
    const std::string line = TrimLeft(TrimRight(lines[i]));
    if (line.empty() || IsModelCommentLine(line, inBlock) || line[0] != '.') continue;
    const std::vector<std::string> g = StatementFields(line, " \t(),");
    if (g.empty()) continue;
    if (g[0] == ".SUBCKT") ++depth;
    if (g[0] != ".ENDS") continue;
    if ((g.size() > 1 && g[1] == definition->name) || --depth == 0) {
      *index = i;
      definition->lastLine = i;
      return 1;
    }
  }
  return -1;
}

int ScanModelFileDefinitions(const std::vector<std::string>& lines, std::vector<ImportDefinition>* definitions) {
  definitions->clear();
  bool inBlock = false;
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(definitions->size()) < kMaxImportDefinitions; ++i) {
    const std::string whole = TrimRight(lines[i]);
    if (whole.empty()) continue;
    if (qv::DetectForeignEncryption(whole, true) != 0) {
      InfoBox("This is a third party encrypted or binary model file.\nThis file cannot be used with Quorvane");
      definitions->clear();
      return -1;
    }
    const std::string line = TrimLeft(whole);
    if (IsModelCommentLine(line, &inBlock) || line[0] != '.') continue;
    if (strncasecmp(line.c_str(), ".ENCRYPTED", 10) == 0) {
      if (AskQuestionBox(0, "This is an encrypted model file.\nDo you want to continue?") != 1) {
        definitions->clear();
        return -1;
      }
      continue;
    }
    ImportDefinition definition;
    if (StartsWithKeyword(line, ".MODEL")) {
      if (ParseModelDefinition(line, &definition) != 1) continue;
      definition.firstLine = definition.lastLine = i;
      // The statement runs on over its '+' lines (comments may stand between).
      bool block = inBlock;
      for (std::size_t k = i + 1; k < lines.size(); ++k) {
        const std::string next = TrimLeft(TrimRight(lines[k]));
        if (next.empty() || IsModelCommentLine(next, &block)) continue;
        if (next[0] != '+') break;
        definition.lastLine = k;
      }
      definitions->push_back(std::move(definition));
    } else if (StartsWithKeyword(line, ".SUBCKT")) {
      const int parsed = ParseSubcktDefinition(lines, &i, &definition, &inBlock);
      if (parsed == -1) break;
      if (parsed == 1) definitions->push_back(std::move(definition));
    }
  }
  return static_cast<int>(definitions->size());
}

PartImportDialogRunner SetPartImportDialogRunner(PartImportDialogRunner runner) {
  return std::exchange(gPartImportDialogRunner, std::move(runner));
}

PartImportOptions InitialImportOptions(const std::vector<ImportDefinition>& definitions) {
  PartImportOptions options;
  options.includeEntireFile = definitions.size() == 1;
  if (!definitions.empty()) {
    options.usePinNames = definitions[0].kind == 0 && !definitions[0].pins.empty();
    options.partName = definitions[0].name;
  }
  return options;
}

std::string ImportTypeText(const ImportDefinition& definition) {
  if (definition.kind != 0) return ".MODEL " + definition.type;
  return definition.type + " (" + std::to_string(definition.pins.size()) + " pins)";
}

std::string ImportNetlistText(const std::vector<std::string>& lines, const ImportDefinition& definition,
                              bool entireFile) {
  const std::size_t first = entireFile ? 0 : definition.firstLine;
  const std::size_t last = entireFile ? lines.size() : std::min(definition.lastLine + 1, lines.size());
  std::string text;
  for (std::size_t i = first; i < last; ++i) text += TrimRight(lines[i]) + "\r\n";
  return text;
}

std::string SafePartFileName(const std::string& partName) {
  std::string name = partName.substr(0, kMaxPartName);
  for (char& c : name)
    if (!SafeChar(c)) c = '_';
  return name.empty() ? std::string("PART") : name;
}

std::string UniqueImportPartPath(const std::string& folder, const std::string& partName) {
  std::string base = folder;
  if (!base.empty() && base.back() != '/') base += '/';
  const std::string name = SafePartFileName(partName);
  std::string file = name + ".QVP";
  for (int n = 2; !qv::FindFileNoCase(folder, file).empty(); ++n) file = name + "_" + std::to_string(n) + ".QVP";
  return base + file;
}

bool AssignDefaultImportSymbol(const ImportDefinition& definition, const PartImportOptions& options,
                               SymbolValue* symbol) {
  const std::string name = DefaultSymbolName(definition);
  if (name.empty()) {
    InfoBox("Default symbol not available for this model");
    return false;
  }
  symbol->Reset();
  bool copied = false;
  // The suite's box symbols first; its default library (which holds the
  // device symbols) after them.
  const std::string path = SuiteBoxSymbolLibrary();
  if (FileExists(path.c_str())) copied = CopySymbolFromLibrary(path, name.c_str(), symbol->get()) == 1;
  if (!copied && OpenDefaultSymbolLibrary()) {
    const int position = FindSymbolInIndex(name.c_str());
    copied = position >= 0 && CopySymbolAtIndex(position, name.c_str(), symbol->get()) > 0;
  }
  // The library carries no symbol for most pin counts: such a subcircuit
  // gets a box with its own pins rather than no part at all.
  if (!copied && definition.kind == 0) copied = GenerateImportSymbol(definition, name, symbol);
  if (!copied) {
    ErrorBox(0, "Cannot find symbol %s for part %s", name.c_str(), options.partName.c_str());
    return false;
  }
  if (definition.kind == 0 && options.usePinNames) {
    SymbolRecord* s = symbol->get();
    for (int i = 0; i < s->pinCount && i < static_cast<int>(definition.pins.size()); ++i)
      std::snprintf(s->pins[i].name, sizeof s->pins[i].name, "%.7s", definition.pins[i].node.c_str());
  }
  return true;
}

bool FillImportedUserPart(const PartImportRequest& request, const std::vector<std::string>& lines,
                          const SymbolValue& symbol, const std::string& folder, UserPart* part) {
  const PartImportOptions& o = request.options;
  if (o.selected < 0 || o.selected >= static_cast<int>(request.definitions.size())) return false;
  const ImportDefinition& definition = request.definitions[o.selected];
  *part = UserPart();
  part->path = UniqueImportPartPath(folder, o.partName);
  part->partNumber = o.partName;
  part->modelName = definition.name;
  part->modelFile = request.modelPath;
  part->spiceDevice = definition.letter;
  part->symbolName = symbol->name[0] ? std::string(symbol->name) : DefaultSymbolName(definition);
  if (o.linkMode == 1) {
    part->linkKind = o.includeEntireFile ? kUserPartInclude : kUserPartLibrary;
  } else {
    part->linkKind = kUserPartNoLink;
    part->hasModelText = true;
    part->modelText = ImportNetlistText(lines, definition, o.includeEntireFile);
  }
  part->embedded = symbol->name[0] != '\0';
  if (part->embedded) part->symbol = symbol;
  return true;
}

void ImportModelAsUserPart(void* owner, const UserPartEditor& editor) {
  FileDialogRequest request;
  request.title = "Open SPICE Model File";
  request.initialPath = gLastImportFile;
  request.filters = {{"SPICE model files (*.txt,*.mod,*.sp,*.sub,*.lib,*.inc)", "*.txt;*.mod;*.sp;*.sub;*.lib;*.inc"},
                     {"Model library files (*.lib)", "*.lib"},
                     {"SPICE circuit files (*.cir)", "*.cir"},
                     {"All files (*.*)", "*.*"}};
  request.defaultExtension = "TXT";
  request.fileMustExist = true;
  const FileDialogResult chosen = ShowOpenFileDialog(owner, request);
  if (chosen.outcome == FileDialogResult::kFailed) {
    ErrorBox(0, "Open error:\nGetOpenFileName error 0x%lx", chosen.errorCode);
    return;
  }
  if (chosen.outcome != FileDialogResult::kChosen || chosen.path.empty()) return;
  gLastImportFile = chosen.path;

  if (!LoadModelDefinitions()) {
    InfoBox("Error loading model definitions file QVPMODEL.DEF");
    return;
  }
  std::vector<std::string> lines;
  if (!qv::ReadTextLines(chosen.path, lines)) {
    InfoBox("Cannot open model file:\n%s", chosen.path.c_str());
    return;
  }
  PartImportRequest import;
  import.modelPath = chosen.path;
  const int found = ScanModelFileDefinitions(lines, &import.definitions);
  if (found < 0) return;
  if (found == 0) {
    InfoBox("No models found in file:\n%s", chosen.path.c_str());
    return;
  }
  import.options = InitialImportOptions(import.definitions);
  if (!gPartImportDialogRunner || gPartImportDialogRunner(owner, import) != 1) return;

  ImportDefinition& definition = import.definitions[import.options.selected];
  if (definition.kind == 0 && import.options.usePinNames)
    for (ImportPin& pin : definition.pins) pin.pin = pin.node;
  SymbolValue symbol;
  if (import.options.assignDefaultSymbol && !AssignDefaultImportSymbol(definition, import.options, &symbol)) return;
  // The part goes to the parts folder (the model file's folder while none is
  // set), under a name of its own there.
  std::string folder = Session().gPartsFolder;
  if (folder.empty()) folder = qv::FolderOf(chosen.path);
  UserPart part;
  if (!FillImportedUserPart(import, lines, symbol, folder, &part)) return;
  // The user completes the part in the editor and saves it there.
  editor(owner, &part, part.embedded ? symbol.get() : nullptr);
}

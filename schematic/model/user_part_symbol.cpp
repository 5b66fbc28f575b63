/*
 * Produces the symbol for a part, first as it is drawn and then as a placed part needs it. The
 * symbol comes from a library or from the part itself, after which the part's model name and the
 * symbol's value are made equal. The placing step builds on that result and adds the model link,
 * device letter and description. Loading from a library changes the current symbol library of the
 * session.
 */
#include "schematic/model/user_part_symbol.h"

#include <cstdio>
#include <string>

#include "schematic/model/app_symbols.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/user_part_paths.h"

namespace {

// The slot owns its text: the old one is released first, and an empty text is stored as null.
void SetText(char** slot, const std::string& text) {
  MemFree(*slot);
  *slot = text.empty() ? nullptr : DuplicateString(text.c_str());
}

bool LoadFromLibrary(const UserPart& part, SymbolRecord* symbol) {
  if (!part.symbolFile.empty()) {
    std::string file = ResolveUserPartPath(part.symbolFile);
    // The open library is closed before the path changes, so that the open below works on the
    // named file.
    CloseSymbolLibrary();
    SetSymbolLibraryPath(file.c_str(), nullptr);
    if (!OpenSymbolLibrary()) {
      InfoBox("Error in part file %s\nCannot open symbol file:\n%s", part.path.c_str(), part.symbolFile.c_str());
      return false;
    }
  } else if (!OpenDefaultSymbolLibrary()) {
    InfoBox("Error in part file %s\nCannot load symbol: %s", part.path.c_str(), part.symbolName.c_str());
    return false;
  }
  int position = FindSymbolInIndex(part.symbolName.c_str());
  if (position < 0 || !CopySymbolAtIndex(position, part.symbolName.c_str(), symbol)) {
    InfoBox("Error in part file %s\nCannot find symbol %s", part.path.c_str(), part.symbolName.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool LoadUserPartSymbol(UserPart* part, SymbolRecord* symbol) {
  if (!symbol) return false;
  // A named symbol file wins even when the part also holds an embedded symbol.
  if (!part->symbolFile.empty() || !part->embedded) {
    if (!LoadFromLibrary(*part, symbol)) return false;
  } else if (!SymbolCopy(part->symbol.get(), symbol)) {
    return false;
  }
  // This writes to the caller's part too, so a part without a model name leaves here with one if
  // its symbol has a value.
  if (part->modelName.empty() && symbol->value[0] != '\0') part->modelName = symbol->value;
  if (part->modelName.empty()) {
    char title[kMaxPath];
    GetFileTitle(part->path.c_str(), title, sizeof title);
    std::string name = title;
    // Just the first word of the title is used: "AMP dual" gives "AMP". Without a blank, find
    // returns npos and the whole title is kept.
    part->modelName = name.substr(0, name.find(' '));
  }
  std::snprintf(symbol->value, sizeof symbol->value, "%s", part->modelName.c_str());
  return true;
}

bool MakeUserPartSymbol(UserPart* part, SymbolRecord* symbol) {
  if (!LoadUserPartSymbol(part, symbol)) return false;
  std::string statement;
  int kind = kLinkIncludeFile;
  // A linked model file comes before the part's own model text; a file path with no link kind is
  // passed over.
  if (!part->modelFile.empty() && part->linkKind != kUserPartNoLink) {
    statement = part->modelFile;
    if (part->linkKind == kUserPartLibrary) kind = kLinkLibraryFile;
  } else if (part->hasModelText) {
    statement = part->path;
  }
  // A placed part links the file its symbol's source path names, so that
  // path is the model's (or none), never the library the symbol came from;
  // the model statement lets the link purge see that the symbol needs it.
  SetText(&symbol->sourceLibraryPath, statement);
  if (!statement.empty()) {
    symbol->modelLinkKind = kind;
    SetText(&symbol->modelLibrary, statement);
  }
  if (!part->spiceDevice.empty()) {
    symbol->deviceLetter[0] = part->spiceDevice[0];
    symbol->deviceLetter[1] = '\0';
  }
  if (!part->description.empty())
    std::snprintf(symbol->description, sizeof symbol->description, "%s", part->description.c_str());
  return true;
}

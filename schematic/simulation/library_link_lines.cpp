/*
 * Writes a document's library, include and database links into the netlist. WriteLibraryLinkLines
 * walks the link list and picks a writer by link kind; a database link becomes either a reference
 * line or a request for the model's own text, depending on the engine. A part's link that names
 * only a library is passed over in that walk, because WritePartDatabaseModel completes it with the
 * model name from the part's value.
 */
#include "schematic/simulation/library_link_lines.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/ascii_text.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/library_links.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_table.h"
#include "schematic/simulation/database_models.h"
#include "schematic/simulation/netlist_output.h"
#include "schematic/simulation/user_part_includes.h"

namespace {

// Engines that read model database links themselves.
constexpr int kLastDatabaseEngine = 1;

bool HasBlank(const char* text) { return std::strchr(text, ' ') != nullptr; }

void WriteLibraryFileLine(std::FILE* netlist, const char* text) {
  char file[kMaxPath];
  char section[kMaxPath];
  if (SplitLibrarySection(text, file, section, sizeof file)) {
    NetPrintf(netlist, ".LIB \"%s\" %s\n", file, section);
    return;
  }
  if (HasBlank(text) && !std::strchr(text, '"') && !std::strchr(text, '\'')) {
    // "models.lib TT" names a file and a section word; a path with blanks
    // in it is quoted whole.
    std::string upper = qv::Upper(text);
    // The upper-cased copy serves only the search. In "models.lib TT" the extension starts at 6
    // and ends at 10, where the blank is, so the text is written unquoted. In "my models.lib" the
    // blank at 2 comes first, so the whole text is quoted.
    std::size_t lib = upper.find(".LIB");
    std::size_t blank = upper.find(' ');
    if (lib != std::string::npos && lib + 4 <= blank)
      NetPrintf(netlist, ".LIB %s\n", text);
    else
      NetPrintf(netlist, ".LIB \"%s\"\n", text);
    return;
  }
  NetPrintf(netlist, ".LIB %s\n", text);
}

void WriteDatabaseModel(std::FILE* netlist, const char* text, const NetlistEngineOptions& engine) {
  if (engine.simulatorOption <= kLastDatabaseEngine) {
    NetPrintf(netlist, ".INC/MDB %s\n", text);
    return;
  }
  std::vector<std::string> words;
  std::string word;
  for (const char* c = text;; ++c) {
    if (*c == ' ' || *c == '\0') {
      // Empty words are dropped, so the run of blanks in "LIB NAME   12" still gives three words:
      // library, model and hint.
      if (!word.empty() && words.size() < 4) words.push_back(word);
      word.clear();
      if (*c == '\0') break;
    } else {
      word += *c;
    }
  }
  if (words.size() < 3) return;
  const std::string& hint = words[2];
  std::string letter = hint.substr(0, 1);
  int position = -1;
  std::size_t digit = hint.find_first_of("0123456789");
  // The position is the number that starts at the hint's first digit, so "X15" gives 15. A hint
  // without digits leaves -1, which means no position is known.
  if (digit != std::string::npos) position = std::atoi(hint.c_str() + digit);
  IncludeDatabaseModel(engine.programFolder.c_str(), letter.c_str(), words[1].c_str(), words[0].c_str(), position,
                       netlist, 0);
}

}  // namespace

// True only for a part's database link whose trimmed path is a single word; a null link, a null
// path or a blank one gives false.
bool NamesLibraryOnly(const LibraryLink* link) {
  if (!link || link->kind != kLinkDatabaseModel || link->scope != kLinkScopePart || !link->path) return false;
  const std::string text(qv::TrimSpace(link->path));
  return !text.empty() && text.find_first_of(" \t") == std::string::npos;
}

void WritePartDatabaseModel(std::FILE* netlist, const char* library, const char* value,
                            const NetlistEngineOptions& engine) {
  // The value's first word names the model (an area or other parameter
  // may follow it).
  std::string model(qv::TrimSpace(value));
  // "ABC1 2.0" gives "ABC1". Without a blank the search returns npos, and substr then keeps the
  // whole value.
  model = model.substr(0, model.find_first_of(" \t"));
  const std::string text = std::string(qv::TrimSpace(library)) + " " + model;
  WriteDatabaseModel(netlist, text.c_str(), engine);
}

int WriteLibraryLinkLines(std::FILE* netlist) {
  return WriteLibraryLinkLines(netlist, NetlistEngineOptionsOf(Session()));
}

int WriteLibraryLinkLines(SchematicDocument& doc, std::FILE* netlist, const NetlistEngineOptions& engine) {
  // An empty list writes nothing, not even the heading and closing comment lines.
  if (doc.gLibraryLinks.count <= 0 || !doc.gLibraryLinks.head) return 0;
  NetPuts(netlist, "* Project library/model file links:\n");
  int written = 0;
  const LibraryLink* link = doc.gLibraryLinks.head;
  for (int i = 0; link && i < doc.gLibraryLinks.count; ++i, link = link->next) {
    const char* text = link->path ? link->path : "";
    switch (link->kind) {
      case kLinkLibraryFile: WriteLibraryFileLine(netlist, text); break;
      case kLinkIncludeFile: WriteModelInclude(netlist, text); break;
      case kLinkDatabaseModel:
        // A part's link to a library alone goes with the part, which
        // gives the model's name.
        if (NamesLibraryOnly(link)) continue;
        WriteDatabaseModel(netlist, text, engine);
        break;
      default: continue;
    }
    // Counts the links handed to a writer; the continue branches above skip this step.
    ++written;
  }
  NetPuts(netlist, "* End of library/model file links\n\n");
  return written;
}
int WriteLibraryLinkLines(std::FILE* netlist, const NetlistEngineOptions& engine) {
  return WriteLibraryLinkLines(Doc(), netlist, engine);
}

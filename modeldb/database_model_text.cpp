/*
 * Turns a record of the model database into SPICE text, delivered as a string, a stream, a saved
 * file or a list of lines. LocateModel loads the main index, opens the library and yields an index
 * position; WriteModelText or WriteEngineModelText then reads that record into
 * gModelDatabase.record and formats it. The position counts only in the library currently open, so
 * no other library may be opened between the two steps. The banner mode must be set before the
 * record is read, because it decides how much of a protected record is loaded.
 */
#include "modeldb/database_model_text.h"

#include <strings.h>

#include <cstddef>
#include <vector>

#include "common/atomic_file.h"
#include "common/c_locale.h"
#include "common/text_lines.h"
#include "modeldb/model_database.h"

namespace {

constexpr std::size_t kMaxModelTextLines = 16000;

std::vector<std::string> gModelTextLines;
// Index of the line NextModelTextLine hands out next. It is reset together with the list, since an
// old index would skip the first lines of a new one.
std::size_t gNextModelTextLine = 0;

// Either the index entry or the record can mark a model as protected. The record half is valid
// only after ReadModelAt has loaded this same position; before that it describes whichever model
// was read last.
bool IsProtected(int position) {
  return gModelDatabase.models[static_cast<std::size_t>(position)].protectedFlag != 0 ||
         gModelDatabase.record.protectedFlag != 0;
}

// The ".MODEL" statement of the current record, perLine parameters to a
// line. A model without parameters gets no "+" line at all.
void AppendModelStatement(std::string* out, std::size_t perLine) {
  const ModelRecord& r = gModelDatabase.record;
  *out += "\n.MODEL " + r.modelName + " " + r.modelKeyword + " (";
  for (std::size_t i = 0; i < r.parameters.size(); ++i) {
    // With perLine 4 and six parameters, i = 0 and i = 4 each start a "+" line, which gives lines
    // of four and two parameters.
    if (i % perLine == 0) *out += "\n+  ";
    *out += " " + r.parameters[i].name + "=" + qv::FormatC("%G", static_cast<double>(r.parameters[i].value));
  }
  *out += " )\n";
}

// Lines that belong to a ".SUBCKT" header: its continuations and the
// comments between them.
bool IsHeaderLine(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  // A blank line counts as part of the header, so it does not end the header early.
  if (i == line.size()) return true;
  const char c = line[i];
  return c == '+' || c == '*' || c == ';' || c == '$';
}

// Relies on LocateModel having left the model's library as the current one; with no library open
// the name is empty.
std::string LibraryBaseName() {
  const int library = gModelDatabase.currentLibrary;
  if (library < 0 || library >= static_cast<int>(gModelDatabase.libraries.size())) return std::string();
  return gModelDatabase.libraries[static_cast<std::size_t>(library)].libraryName;
}

// Steps shared by every entry: the model's library open and its index
// position found. The IncludeDatabaseModel result on failure, 1 when found.
int LocateModel(const std::string& folder, const std::string& letterText, const std::string& modelName,
                const std::string& libraryName, int hint, int* position) {
  const int main = EnsureMainIndex(folder);
  if (main == 0) return -1;
  if (main < 0) return -4;
  // NUL stands for "no letter" and makes FindIndexedModel accept a model of whatever type.
  const char letter = letterText.empty() ? '\0' : letterText[0];
  if (!libraryName.empty()) {
    const int library = FindLibraryByFileName(libraryName);
    if (library < 0) return -2;
    const int open = OpenDatabaseLibrary(library);
    if (open == 0 || open == 2) return -1;
    if (open < 0) return -4;
    // A fitting hint saves the search and picks one model among entries of equal name. The name is
    // compared first, so a hint that no longer fits falls back to the search. The letter is not
    // consulted on this path.
    if (hint >= 0 && hint < static_cast<int>(gModelDatabase.models.size()) &&
        strcasecmp(gModelDatabase.models[static_cast<std::size_t>(hint)].modelName.c_str(), modelName.c_str()) == 0) {
      *position = hint;
      return 1;
    }
    return FindIndexedModel(letter, modelName, position) ? 1 : 0;
  }
  // The hint is not used here, as an index position means nothing without its library. The search
  // leaves the library of the match open, and position refers to that one.
  int library = -1;
  return FindIndexedModelInAllLibraries(letter, modelName, &library, position) ? 1 : 0;
}

}  // namespace

int WriteModelText(int position, std::string* out) {
  if (position < 0 || position >= static_cast<int>(gModelDatabase.models.size())) return 0;
  if (ReadModelAt(position) != 0) return 0;
  // Asked only after the read, because IsProtected also looks at the loaded record.
  const bool isProtected = IsProtected(position);
  const ModelRecord& r = gModelDatabase.record;
  if (isProtected && gModelDatabase.bannerMode) {
    *out += "\n*\n*** PROTECTED MODEL FOR USE BY QUORVANE SIMULATOR ONLY ***\n*\n";
    return 1;
  }
  if (r.kind >= 1) {
    *out += "\n*";
    if (isProtected) {
      *out += "\n.PROTECT\n.ENDPROT\n";
    } else {
      AppendModelStatement(out, 4);
    }
    return 1;
  }
  *out += "\n*";
  // i carries over from the header loop to the body loop. For a protected model with the lines
  // ".SUBCKT X 1 2", "+ PARAMS: A=1", "R1 1 2 1K" and ".ENDS", the first loop stops at i = 2, so
  // ".PROTECT" lands before R1 and the pins stay readable outside the bracket. An unprotected
  // model starts the body loop at 0.
  std::size_t i = 0;
  if (isProtected && !r.lines.empty()) {
    *out += "\n" + r.lines[0];
    for (i = 1; i < r.lines.size() && IsHeaderLine(r.lines[i]); ++i) *out += "\n" + r.lines[i];
    *out += "\n.PROTECT";
  }
  for (; i < r.lines.size(); ++i) *out += "\n" + r.lines[i];
  *out += "\n";
  if (isProtected) *out += ".ENDPROT\n";
  return 1;
}

int WriteEngineModelText(int position, std::string* out) {
  if (position < 0 || position >= static_cast<int>(gModelDatabase.models.size())) return 0;
  const bool banner = gModelDatabase.bannerMode;
  // In banner mode ReadModelRecord stops before the body of a protected record, so the mode is
  // switched off for this one read. It is restored before the result is tested, so a failed read
  // leaves it unchanged too.
  gModelDatabase.bannerMode = false;
  const int read = ReadModelAt(position);
  gModelDatabase.bannerMode = banner;
  if (read != 0) return 0;
  const ModelRecord& r = gModelDatabase.record;
  if (r.kind >= 1) {
    std::string statement;
    AppendModelStatement(&statement, 4);
    *out += statement.substr(1);  // without the line feed that starts it
  } else {
    for (const std::string& line : r.lines) *out += line + "\n";
  }
  return 1;
}

int IncludeDatabaseModel(const std::string& folder, const std::string& letterText, const std::string& modelName,
                         const std::string& libraryName, int hint, std::string* out, int fullText) {
  if (modelName.empty()) return -1;
  int position = -1;
  const int found = LocateModel(folder, letterText, modelName, libraryName, hint, &position);
  if (found != 1) return found;
  // Set before WriteModelText reads the record, and left in force for later calls.
  SetProtectedBannerMode(fullText ? 0 : 1);
  *out += "\n*Quorvane library: " + LibraryBaseName();
  std::string text;
  if (!WriteModelText(position, &text)) {
    *out += "\n*ERROR: cannot include Quorvane library model = " +
            gModelDatabase.models[static_cast<std::size_t>(position)].modelName + "\n\n";
    // Unlike the lookup failures above, which leave out untouched, this one has already added the
    // library comment and the error comment.
    return -3;
  }
  *out += text + "\n";
  return 1;
}

int IncludeDatabaseModel(const std::string& folder, const std::string& letterText, const std::string& modelName,
                         const std::string& libraryName, int hint, std::FILE* out, int fullText) {
  // A lookup failure leaves this text empty, so nothing reaches the stream; a record failure still
  // writes its error comment.
  std::string text;
  const int result = IncludeDatabaseModel(folder, letterText, modelName, libraryName, hint, &text, fullText);
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), out);
  return result;
}

int SaveDatabaseModel(const std::string& folder, const std::string& letterText, const std::string& modelName,
                      const std::string& path, const std::string& libraryName, int hint) {
  // Dropping the state makes LocateModel read the indexes from the files again. The banner mode
  // survives the reset and decides how a protected model is saved.
  ClearModelDatabaseState();
  if (modelName.empty() || path.empty()) return -1;
  int position = -1;
  const int found = LocateModel(folder, letterText, modelName, libraryName, hint, &position);
  if (found != 1) return found;
  // The file is made anew with the model added, never added to in place.
  qv::FileReplacement out(path);
  if (!out.open() || !out.KeepOldContents()) return -3;
  std::string text = "\n*Quorvane library: " + LibraryBaseName();
  std::string model;
  int result = 1;
  if (WriteModelText(position, &model)) {
    text += model + "\n";
  } else {
    text += "\n*ERROR: cannot save Quorvane library model = " +
            gModelDatabase.models[static_cast<std::size_t>(position)].modelName + "\n\n";
    // The error comment is still written and committed below, so this -3 can come with a changed
    // file.
    result = -3;
  }
  if (!out.Write(text) || !out.Commit()) return -3;
  return result;
}

int BuildModelTextLines(const std::string& folder, const std::string& letterText, const std::string& modelName,
                        const std::string& libraryName, int hint) {
  // Cleared before the first check, so a failed lookup leaves no lines of an earlier model behind.
  ClearModelTextLines();
  ClearModelDatabaseState();
  if (modelName.empty()) return -1;
  int position = -1;
  const int found = LocateModel(folder, letterText, modelName, libraryName, hint, &position);
  if (found != 1) return found == 0 ? 0 : found;
  std::string model;
  const bool ok = WriteModelText(position, &model) != 0;
  std::vector<std::string> lines{"*Quorvane library: " + LibraryBaseName()};
  if (ok) {
    // The text's pieces each start a line; the list holds the lines without
    // those line feeds and ends with one empty line.
    std::vector<std::string> pieces = qv::SplitLines(model);
    // The model text begins with a line feed, which makes the first piece empty; without it the
    // model follows directly under the library comment.
    if (!pieces.empty() && pieces.front().empty()) pieces.erase(pieces.begin());
    lines.insert(lines.end(), pieces.begin(), pieces.end());
    lines.emplace_back();
  } else {
    lines.emplace_back();
    lines.push_back("*ERROR: cannot output Quorvane library model = " +
                    gModelDatabase.models[static_cast<std::size_t>(position)].modelName);
    lines.emplace_back();
  }
  for (std::string& line : lines) {
    // The limit counts the library comment and the closing empty line as well as the model's own
    // lines.
    if (gModelTextLines.size() >= kMaxModelTextLines) {
      ShowModelDatabaseError("Quorvane library model size exceeds import memory save limit");
      return 0;
    }
    gModelTextLines.push_back(std::move(line));
  }
  return ok ? 1 : 0;
}

int NextModelTextLine(std::string* line) {
  if (gModelTextLines.empty()) return 0;
  // The index is not rewound here, so -1 repeats until the list is cleared or built again.
  if (gNextModelTextLine >= gModelTextLines.size()) return -1;
  *line = gModelTextLines[gNextModelTextLine++];
  return 1;
}

void ClearModelTextLines() {
  gModelTextLines.clear();
  gNextModelTextLine = 0;
}

int EngineDatabaseModelText(const std::string& folder, const std::string& letterText, const std::string& modelName,
                            const std::string& libraryName, int hint, std::string* out) {
  if (modelName.empty()) return -1;
  int position = -1;
  const int found = LocateModel(folder, letterText, modelName, libraryName, hint, &position);
  if (found != 1) return found;
  // When the record fails no error comment is added: out stays as it was and -3 is the only sign.
  return WriteEngineModelText(position, out) ? 1 : -3;
}

const char* DatabaseModelFailureText(int result) {
  switch (result) {
    case 0: return "the model is not in the model database";
    case -1: return "the model database cannot be read";
    case -2: return "the library is not in the model database";
    case -3: return "the model's record cannot be read";
    case -4: return "the model database has an unsupported format version";
    default: return "";
  }
}

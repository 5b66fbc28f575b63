/*
 * Copies one model or subcircuit definition out of a library file and opens it as a new document.
 * SearchAndOpenModel takes the library, name and type from the shared SearchState, has
 * ExtractLibraryModel collect the text, and passes that to OpenExtractedModel, which goes through
 * a temporary file because the host opens documents by path. Each step shows its own message when
 * it fails, so callers need only the result.
 */
#include "texteditor/model_search.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/atomic_file.h"
#include "common/text_lines.h"
#include "common/write_failure.h"
#include "texteditor/editor_messages.h"

namespace qv::texteditor {

namespace {

constexpr std::size_t kCommentLines = 20;

// Runs of blanks, commas and tabs count as one separator, so no token is ever empty; callers may
// read t[0][0] once the list is not empty. ".MODEL  Q1, NPN" gives ".MODEL", "Q1" and "NPN".
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    i = line.find_first_not_of(" ,\t", i);
    if (i == std::string::npos) break;
    std::size_t end = line.find_first_of(" ,\t", i);
    if (end == std::string::npos) end = line.size();
    tokens.push_back(line.substr(i, end - i));
    i = end;
  }
  return tokens;
}

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

ModelSearchState& SearchState() {
  static ModelSearchState state;
  return state;
}

ExtractedModel ExtractLibraryModel(const std::string& libraryPath, const std::string& name, int type) {
  ExtractedModel result;
  std::vector<std::string> lines;
  if (!ReadTextLines(libraryPath, lines)) {
    ErrorBox(0, "Cannot open library file %s", libraryPath.c_str());
    return result;
  }
  // The scan moves from kSearching into one of the two copying states and ends at kDone, so only
  // the first matching definition is taken.
  enum { kSearching, kInDevice, kInSubcircuit, kDone } state = kSearching;
  std::vector<std::string> comments;
  // Lines are taken whole, however long: a statement cut anywhere (a
  // long .MODEL line losing its closing bracket) is a broken model.
  for (std::string line : lines) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
    const std::vector<std::string> t = Tokens(line);
    if (state == kSearching) {
      // A start line of the type not asked for is no start at all: it falls through to the comment
      // handling below and empties the collected comments.
      const bool device = !t.empty() && Same(t[0], ".MODEL") && type != kSearchSubcircuit;
      const bool subcircuit = !t.empty() && Same(t[0], ".SUBCKT") && type != kSearchDevice;
      if (device || subcircuit) {
        if (t.size() > 1 && Same(t[1], name.c_str())) {
          for (const std::string& c : comments) result.text += c + "\n";
          result.text += line + "\n";
          state = device ? kInDevice : kInSubcircuit;
        }
        continue;  // another name leaves the comments as they are
      }
      if (!t.empty() && t[0][0] == '*') {
        comments.push_back(line);
        // The whole buffer goes, not just its oldest line: of 25 comment lines in a row, only the
        // last 5 are kept.
        if (comments.size() >= kCommentLines) comments.clear();
      } else {
        comments.clear();
      }
    } else if (state == kInDevice) {
      // The line that ends a device model is not part of it; a blank line ends it too.
      if (t.empty() || (t[0][0] != '*' && t[0][0] != '+')) {
        state = kDone;
        break;
      }
      result.text += line + "\n";
    } else {
      result.text += line + "\n";
      // The line was added before this test, so the closing ".ENDS" is part of the text. One that
      // names another subcircuit, as a nested definition may have, does not stop the copy.
      if (!t.empty() && Same(t[0], ".ENDS") && (t.size() < 2 || Same(t[1], name.c_str()))) {
        state = kDone;
        break;
      }
    }
  }
  // A definition that runs to the end of the file without a closing line still counts as found.
  result.found = state != kSearching;
  if (!result.found) {
    ErrorBox(0, "Model %s not found", name.c_str());
    result.text.clear();
  }
  return result;
}

std::string ExtractFileName(const std::string& modelName) {
  std::string name = modelName.substr(0, 64);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // Path separators become '_' as well, so the result stays a single file name: "A/B" gives
  // "A_B.MOD". The cast is needed because isalnum is undefined for negative char values.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') c = '_';
  return (name.empty() ? std::string("MODEL") : name) + ".MOD";
}

bool OpenExtractedModel(EditorHost& host, const std::string& modelName, const std::string& text) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "qvmodel-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so on success pattern holds the path of the
  // new folder.
  if (ec || !::mkdtemp(pattern.data())) {
    // The error number is saved first, before building the message can overwrite errno.
    const int error = ec ? ec.value() : errno;
    ErrorBox(0, "%s", qv::WriteFailureMessage("Cannot open model temporary file", pattern, qv::WriteFailureReason(error)).c_str());
    return false;
  }
  const std::string path = pattern + "/" + ExtractFileName(modelName);
  bool opened = false;
  std::string reason;
  if (!WriteFileAtomically(path, text, WriteSafety::Durable, &reason))
    ErrorBox(0, "%s", qv::WriteFailureMessage("Cannot open model temporary file", path, reason).c_str());
  else
    opened = host.OpenDocument(path);
  // The document holds the text now; only the folder made here is removed.
  std::filesystem::remove(path, ec);
  // A folder can be removed only when it is empty, so the file has to go first. Errors from both
  // removals are ignored and do not change the result.
  std::filesystem::remove(pattern, ec);
  return opened;
}

bool SearchAndOpenModel(EditorHost& host) {
  const ModelSearchState& s = SearchState();
  // An empty name ends the command without a message.
  if (s.modelName.empty()) return false;
  const ExtractedModel model = ExtractLibraryModel(s.libraryPath, s.modelName, s.modelType);
  return model.found && OpenExtractedModel(host, s.modelName, model.text);
}

}  // namespace qv::texteditor

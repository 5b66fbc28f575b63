#include "schematic/simulation/part_model_check.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>

#include "common/ascii_text.h"
#include "common/text_lines.h"

namespace {

constexpr int kMaxIncludeDepth = 8;
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
constexpr std::size_t kMaxListed = 8;

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && (c == ' ' || c == '\t' || c == ',' || c == '(' || c == ')')) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Statements with their "+" continuations joined, comments left out. Only
// a plain file is read (a device or a pipe named by an include would never
// end), and none beyond the size a model library has. The first line of a
// netlist is its title, whatever it says ("Diode clipper" is no diode); a
// file it includes has none.
bool ReadStatements(const std::string& path, bool firstLineIsTitle, std::vector<std::string>* statements) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > kMaxFileBytes ||
      error)
    return false;
  std::string file;
  if (!qv::ReadFileText(path, file)) return false;
  std::istringstream in(file);
  std::string line;
  if (firstLineIsTitle) std::getline(in, line);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t semicolon = line.find(';');
    if (semicolon != std::string::npos) line.resize(semicolon);
    const std::string text(qv::TrimSpace(line));
    if (text.empty() || text[0] == '*') continue;
    if (text[0] == '+' && !statements->empty())
      statements->back() += " " + text.substr(1);
    else
      statements->push_back(text);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

struct Definitions {
  std::set<std::string> names;  // upper case
  std::set<std::string> read;   // the files read, by their full names
  bool unknown = false;         // an included file could not be read
};

void Collect(const std::string& path, int depth, Definitions* defs, std::vector<std::string>* elements) {
  // A file included again (or including itself) defines nothing new.
  std::error_code error;
  const std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
  if (!defs->read.insert(error ? path : full.string()).second) return;
  std::vector<std::string> statements;
  if (depth > kMaxIncludeDepth || !ReadStatements(path, depth == 0, &statements)) {
    defs->unknown = true;
    return;
  }
  const std::string folder = FolderOf(path);
  for (const std::string& s : statements) {
    const std::vector<std::string> w = Words(s);
    if (w.empty()) continue;
    const std::string key = qv::Upper(w[0]);
    if (key[0] == '.') {
      if ((key == ".MODEL" || key == ".SUBCKT" || key == ".MACRO") && w.size() > 1) {
        defs->names.insert(qv::Upper(w[1]));
      } else if (key == ".INC/MDB") {
        if (w.size() > 2) defs->names.insert(qv::Upper(w[2]));
      } else if (key == ".INC" || key == ".INCLUDE" || key == ".LIB" || key == ".INC/CSDF") {
        if (w.size() < 2) continue;
        const std::string& file = w[1];
        Collect(file[0] == '/' ? file : folder + file, depth + 1, defs, nullptr);
      }
      continue;
    }
    if (elements) elements->push_back(s);
  }
}

// The model an element line names, by its letter; empty for elements that
// need none (or whose model this check cannot tell).
std::string NamedModel(const std::vector<std::string>& w) {
  if (w.empty()) return std::string();
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0][0])));
  std::size_t at = 0;
  switch (letter) {
    case 'D': at = 3; break;
    case 'J': at = 4; break;
    case 'Q': at = 4; break;  // or 5 with a substrate node
    case 'M': at = 5; break;
    case 'S': at = 5; break;  // voltage-controlled switch
    case 'W': at = 4; break;  // current-controlled switch
    case 'X': {
      // The last word that is neither a parameter nor the PARAMS: key.
      for (std::size_t i = w.size(); i-- > 1;) {
        const std::string u = qv::Upper(w[i]);
        if (u.find('=') != std::string::npos || u == "PARAMS:" || u == "PARAMS") continue;
        if (i + 1 < w.size() && w[i + 1] == "=") continue;
        return u;
      }
      return std::string();
    }
    default: return std::string();
  }
  if (w.size() <= at) return std::string();
  return qv::Upper(w[at]);
}

bool Defined(const std::vector<std::string>& w, const Definitions& defs) {
  // Any word after the nodes may be the model (a transistor's substrate
  // node moves it one place on).
  for (std::size_t i = 1; i < w.size(); ++i)
    if (defs.names.count(qv::Upper(w[i]))) return true;
  return false;
}

}  // namespace

std::vector<PartWithoutModel> PartsWithoutModels(const std::string& netlistPath) {
  Definitions defs;
  std::vector<std::string> elements;
  Collect(netlistPath, 0, &defs, &elements);
  std::vector<PartWithoutModel> missing;
  if (defs.unknown) return missing;
  for (const std::string& e : elements) {
    const std::vector<std::string> w = Words(e);
    const std::string model = NamedModel(w);
    if (model.empty() || model.find_first_of("{}'") != std::string::npos) continue;
    if (!Defined(w, defs)) missing.push_back({w[0], model});
  }
  return missing;
}

std::string PartsWithoutModelsMessage(const std::vector<PartWithoutModel>& parts) {
  if (parts.empty()) return std::string();
  std::ostringstream text;
  text << (parts.size() == 1 ? "This part has no model, so the simulation cannot run:\n"
                             : "These parts have no model, so the simulation cannot run:\n");
  for (std::size_t i = 0; i < parts.size() && i < kMaxListed; ++i)
    text << "\n" << parts[i].reference << "  (model " << parts[i].model << ")";
  if (parts.size() > kMaxListed) text << "\n... and " << parts.size() - kMaxListed << " more";
  text << "\n\nGive each part its model: Edit > Attributes, Model File Link (a .LIB or .INC file that defines it, "
          "or MDB with a model database library and model), or a .MODEL or .SUBCKT of that name in the "
          "schematic's text or the user SPICE commands file; or place the part from Insert Part's Model "
          "Library Part.";
  return text.str();
}

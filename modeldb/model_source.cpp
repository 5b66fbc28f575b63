/*
 * Builds the model database from a manifest that names SPICE model files and symbol libraries.
 * ReadModelSource works through the manifest line by line, hands each model file to
 * ParseSpiceModelText and gathers symbols by upper-case name; once all lines are read it checks
 * the symbols the models name and writes out the symbol library text. Inside a model file, comment
 * lines collect in a PendingModel until the statement below them takes them over. Errors travel up
 * as text through the error pointer with a false result, and the first one ends the build.
 */
#include "modeldb/model_source.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "common/spice_number.h"
#include "common/text_lines.h"

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The first word of a statement, upper case (".MODEL", ".SUBCKT", ...).
std::string Keyword(const std::string& line) {
  // The word ends at a blank or at an opening parenthesis, so ".model(" still gives ".MODEL". An
  // empty line gives an empty keyword.
  const std::string t(qv::TrimSpace(line));
  std::size_t end = 0;
  while (end < t.size() && !std::isspace(static_cast<unsigned char>(t[end])) && t[end] != '(') ++end;
  return qv::Upper(t.substr(0, end));
}

// line counts from 0 as in the line vectors, while the message counts from 1: index 4 of "bjt.mod"
// reads "bjt.mod:5: ...".
std::string Located(const std::string& file, std::size_t line, const std::string& what) {
  return file + ":" + std::to_string(line + 1) + ": " + what;
}

// Describing comments collected above a model.
struct PendingModel {
  // Values by upper-case key, without the "*$". A repeated key keeps its last value, whereas
  // syntax, examples and comments below keep each line in file order.
  std::map<std::string, std::string> keys;
  std::vector<std::string> syntax;
  std::vector<std::string> examples;
  std::vector<std::string> comments;
  bool pinNames = false;
  bool isProtected = false;
  bool unlisted = false;
  void Clear() { *this = PendingModel(); }
};

// "*$KEY=value", "*$FLAG" or a plain comment line.
bool TakeCommentLine(const std::string& line, PendingModel* pending, std::string* error) {
  const std::string t(qv::TrimSpace(line));
  if (t.size() >= 2 && t[1] == '$') {
    const std::string body = t.substr(2);
    const std::size_t eq = body.find('=');
    // Without a '=' eq is npos and substr takes the whole body, so the same line yields the flag's
    // name. Flags and keys are then told apart by eq alone: "*$PART" without a value is an unknown
    // flag, not an empty part number.
    const std::string key = qv::Upper(qv::TrimSpace(body.substr(0, eq)));
    const std::string value = eq == std::string::npos ? std::string() : std::string(qv::TrimSpace(body.substr(eq + 1)));
    if (eq == std::string::npos) {
      if (key == "PINNAMES") pending->pinNames = true;
      else if (key == "PROTECTED") pending->isProtected = true;
      else if (key == "UNLISTED") pending->unlisted = true;
      else return *error = "unknown flag *$" + key, false;
      return true;
    }
    if (key == "SYNTAX") pending->syntax.push_back(value);
    else if (key == "EXAMPLE") pending->examples.push_back(value);
    else if (key == "PART" || key == "SYMBOL" || key == "CLASS" || key == "SUBCLASS" || key == "DESCR" ||
             key == "TYPE" || key == "LINK")
      pending->keys[key] = value;
    else return *error = "unknown key *$" + key, false;
    return true;
  }
  std::string text = t.substr(1);
  // Just one blank after the '*' goes, so deeper indentation in the comment survives: "*   Vce" is
  // kept as "  Vce".
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  pending->comments.push_back(text);
  return true;
}

// The class shown when a model has no *$CLASS. The numbers are those ModelTypeToModelId gives,
// plus 0 for subcircuits; ids 11 and 12 have no default and leave the class empty.
std::string DefaultClass(int modelId) {
  switch (modelId) {
    case 0: return "Subcircuit";
    case 1: return "Diode";
    case 2: return "BJT";
    case 3: return "JFET";
    case 4: return "MOSFET";
    case 5: return "Resistor";
    case 7: return "Switch";
    default: return std::string();
  }
}

// Fills the index entry and record fields every model shares.
bool FinishModel(const PendingModel& pending, BuildModel* model, std::string* error) {
  ModelIndexEntry& e = model->entry;
  ModelRecord& r = model->record;
  const auto key = [&](const char* name) {
    const auto it = pending.keys.find(name);
    return it == pending.keys.end() ? std::string() : it->second;
  };
  e.listed = pending.unlisted ? 0 : 1;
  e.protectedFlag = pending.isProtected ? 1 : 0;
  e.pinNameFlag = pending.pinNames ? 1 : 0;
  e.partNumber = key("PART");
  e.symbolName = key("SYMBOL");
  e.className = key("CLASS").empty() ? DefaultClass(e.modelId) : key("CLASS");
  e.subclassName = key("SUBCLASS");
  e.description = key("DESCR");
  // Replaces the type in the index entry only; the record's modelKeyword stays as the statement
  // gave it.
  if (!key("TYPE").empty()) e.modelType = key("TYPE");
  // A model that needs no library symbol still has to say so with "*$SYMBOL=*", which passes here
  // and is skipped when ReadModelSource collects the symbols.
  if (e.symbolName.empty()) return *error = "model " + e.modelName + " names no symbol (*$SYMBOL=)", false;
  const std::string link = key("LINK");
  // Text that does not start with a number becomes 0 in atoi and is refused by the range check
  // below; a missing *$LINK means form 1.
  model->linkForm = link.empty() ? 1 : std::atoi(link.c_str());
  if (model->linkForm != 1 && model->linkForm != 2) return *error = "*$LINK must be 1 or 2", false;
  r.protectedFlag = e.protectedFlag;
  r.modelName = e.modelName;
  r.partNumber = e.partNumber;
  r.symbolName = e.symbolName;
  r.comments = pending.comments;
  r.syntax = pending.syntax;
  r.examples = pending.examples;
  // A subcircuit without *$SYNTAX gets a line made from its pins: pins IN and OUT give "Xname IN
  // OUT %m". Other kinds of model stay without one.
  if (r.syntax.empty() && e.modelId == 0) {
    std::string syntax = "Xname";
    for (const std::string& pin : r.pinNames) syntax += " " + pin;
    r.syntax.push_back(syntax + " %m");
  }
  return true;
}

// ".MODEL name type (p=v ...)": the joined statement.
bool ParseModelStatement(const std::string& statement, BuildModel* model, std::string* error) {
  // The caller has matched the keyword in either case, so the six characters of ".MODEL" are there
  // once leading blanks are trimmed.
  std::string body = std::string(qv::TrimSpace(statement)).substr(6);  // after ".MODEL"
  for (char& c : body)
    if (c == '(' || c == ')' || c == ',') c = ' ';
  // "IS = 1n" and "IS=1n" are the same parameter.
  std::string joined;
  // Blanks around '=' go before the split into words, so each parameter ends up as one word: "D1 D
  // IS = 1n N=2" splits into D1, D, IS=1n and N=2. Parentheses and commas are blanks by now.
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '=') {
      while (!joined.empty() && joined.back() == ' ') joined.pop_back();
      joined += '=';
      while (i + 1 < body.size() && (body[i + 1] == ' ' || body[i + 1] == '\t')) ++i;
    } else {
      joined += body[i];
    }
  }
  const std::vector<std::string> words = Words(joined);
  if (words.size() < 2) return *error = ".MODEL needs a name and a type", false;
  model->entry.modelName = words[0];
  model->record.modelKeyword = qv::Upper(words[1]);
  model->entry.modelType = model->record.modelKeyword;
  model->entry.modelId = ModelTypeToModelId(model->record.modelKeyword);
  // Unknown types come back as -1. Id 0 belongs to subcircuits, which do not arrive through
  // .MODEL, so a valid id here is at least 1.
  if (model->entry.modelId < 1) return *error = "model type " + words[1] + " is not kept in the database", false;
  model->record.kind = model->entry.modelId;
  for (std::size_t i = 2; i < words.size(); ++i) {
    const std::size_t eq = words[i].find('=');
    if (eq == std::string::npos || eq == 0)
      return *error = "parameter \"" + words[i] + "\" of model " + words[0] + " has no value", false;
    std::string value = words[i].substr(eq + 1);
    double number = 0;
    if (qv::ParseSpiceNumber(value.data(), &number, true) <= 0)
      return *error = "parameter " + words[i].substr(0, eq) + " of model " + words[0] + " is not a number", false;
    // Values are kept in single precision, so digits beyond what a float holds are lost here.
    model->record.parameters.push_back({qv::Upper(words[i].substr(0, eq)), static_cast<float>(number)});
  }
  return true;
}

// Pins of a ".SUBCKT name pins... [PARAMS: ...]" statement.
void TakeSubcktHeader(const std::string& statement, BuildModel* model) {
  const std::vector<std::string> words = Words(std::string(qv::TrimSpace(statement)));
  model->entry.modelName = words.size() > 1 ? words[1] : std::string();
  model->entry.modelId = 0;
  model->record.kind = 0;
  for (std::size_t i = 2; i < words.size(); ++i) {
    // Pins end at "PARAMS:" or at the first word with a '=': "X1 IN OUT PARAMS: G=10" after
    // .SUBCKT gives the pins IN and OUT. Parameters are not lost, since the record keeps the
    // source lines too.
    if (qv::StartsWithNoCase(words[i], "PARAMS:") || words[i].find('=') != std::string::npos) break;
    model->record.pinNames.push_back(words[i]);
  }
}

// The statement that starts at line i with its "+" continuations; last is
// its last line.
std::string JoinStatement(const std::vector<std::string>& lines, std::size_t i, std::size_t* last) {
  std::string text = lines[i];
  *last = i;
  for (std::size_t k = i + 1; k < lines.size(); ++k) {
    const std::string t(qv::TrimSpace(lines[k]));
    // Blank and comment lines may stand between continuations, but last moves only on a '+' line.
    // Comments that follow the final continuation therefore stay unread here and go to the next
    // model.
    if (t.empty() || t[0] == '*') continue;
    if (t[0] != '+') break;
    text += " " + t.substr(1);
    *last = k;
  }
  return text;
}

std::string SymbolEntryName(const std::string& header) {
  // Starts behind the '[' and stops at a blank, ';' or ']': "[npn  ;small signal]" gives "NPN".
  // Upper case makes the lookups by symbol name independent of case.
  std::size_t end = 1;
  while (end < header.size() && header[end] != ' ' && header[end] != '\t' && header[end] != ';' && header[end] != ']')
    ++end;
  return qv::Upper(header.substr(1, end - 1));
}

std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // Keeps the slash so that a file name can be appended directly. A bare file name gives an empty
  // folder, which leaves the names relative to the working directory.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A symbol made from another one: renamed, and its V, RP and SD lines set.
bool DeriveSymbol(const std::vector<std::string>& words, const std::string& line,
                  const std::map<std::string, SymbolSourceEntry>& symbols, SymbolSourceEntry* out,
                  std::string* error) {
  if (words.size() < 4 || qv::Upper(words[2]) != "FROM") return *error = "SYMBOL <name> FROM <base> ...", false;
  const auto base = symbols.find(qv::Upper(words[3]));
  if (base == symbols.end()) return *error = "symbol " + words[3] + " is in none of the symbol libraries", false;
  *out = base->second;
  out->name = qv::Upper(words[1]);
  std::string description;
  const std::string header = out->lines[0];
  const std::size_t semi = header.find(';');
  // The base's description is the text between ';' and the last ']'. It stays in force unless the
  // manifest line brings its own DESCR=.
  if (semi != std::string::npos) description = header.substr(semi + 1, header.rfind(']') - semi - 1);
  const std::size_t descr = line.find("DESCR=");
  // DESCR= takes the rest of the line, blanks included, so it has to come last; the loop below
  // stops there and does not take words of the description for settings.
  if (descr != std::string::npos) description = std::string(qv::TrimSpace(line.substr(descr + 6)));
  out->lines[0] = "[" + words[1] + (description.empty() ? "]" : "  ;" + description + "]");
  for (std::size_t i = 4; i < words.size(); ++i) {
    if (qv::StartsWithNoCase(words[i], "DESCR=")) break;
    const std::size_t eq = words[i].find('=');
    const std::string key = qv::Upper(words[i].substr(0, eq));
    if (eq == std::string::npos || (key != "V" && key != "RP" && key != "SD"))
      return *error = "SYMBOL takes V=, RP=, SD= and DESCR=", false;
    const std::string keyLine = key + "[" + words[i].substr(eq + 1) + "]";
    // The bracket is part of the search text, so a key matches only its own line. An existing line
    // is replaced in place, which keeps the order of the base symbol.
    auto it = std::find_if(out->lines.begin() + 1, out->lines.end(),
                           [&](const std::string& l) { return qv::StartsWithNoCase(l, (key + "[").c_str()); });
    if (it != out->lines.end()) {
      *it = keyLine;
    } else {
      // Key lines go before the region line, where the editor writes them.
      auto region = std::find_if(out->lines.begin() + 1, out->lines.end(),
                                 [](const std::string& l) { return qv::StartsWithNoCase(l, "R["); });
      out->lines.insert(region, keyLine);
    }
  }
  return true;
}

}  // namespace

int ModelTypeToModelId(const std::string& type) {
  // The element table has no letter for a current-controlled switch: its
  // model is kept with the switches, whose id is the nearest the format has.
  static const std::map<std::string, int> ids = {
      {"D", 1},    {"NPN", 2},  {"PNP", 2},  {"LPNP", 2}, {"NJF", 3}, {"PJF", 3},  {"NMOS", 4},
      {"PMOS", 4}, {"VDMOS", 4}, {"R", 5},   {"RES", 5},  {"SW", 7},  {"CSW", 7}, {"CORE", 11}, {"C", 12},
      {"CAP", 12}};
  const auto it = ids.find(qv::Upper(type));
  return it == ids.end() ? -1 : it->second;
}

// Appends to models, so several files can fill one library. After an error the models parsed
// before it remain in the vector, and the caller has to discard them.
bool ParseSpiceModelText(const std::string& text, const std::string& fileName, std::vector<BuildModel>* models,
                         std::string* error) {
  const std::vector<std::string> lines = qv::SplitLines(text);
  PendingModel pending;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string t(qv::TrimSpace(lines[i]));
    if (t.empty()) {
      // A blank line cuts comments off from what follows: a file header set apart by one does not
      // end up in the first model's description.
      pending.Clear();
      continue;
    }
    if (t[0] == '*') {
      std::string why;
      if (!TakeCommentLine(t, &pending, &why)) return *error = Located(fileName, i, why), false;
      continue;
    }
    const std::string keyword = Keyword(t);
    BuildModel model;
    std::string why;
    if (keyword == ".MODEL") {
      std::size_t last = i;
      const std::string statement = JoinStatement(lines, i, &last);
      if (!ParseModelStatement(statement, &model, &why) || !FinishModel(pending, &model, &why))
        return *error = Located(fileName, i, why), false;
      // Continues after the last '+' line; otherwise the continuations would be met as statements
      // and refused.
      i = last;
    } else if (keyword == ".SUBCKT") {
      std::size_t last = i;
      TakeSubcktHeader(JoinStatement(lines, i, &last), &model);
      if (model.entry.modelName.empty()) return *error = Located(fileName, i, ".SUBCKT without a name"), false;
      std::size_t end = i;
      while (end < lines.size() && Keyword(lines[end]) != ".ENDS") ++end;
      if (end == lines.size())
        return *error = Located(fileName, i, "subcircuit " + model.entry.modelName + " has no .ENDS"), false;
      // The body is kept as written, with comments and '+' lines, from .SUBCKT to .ENDS inclusive:
      // for i = 10 and end = 14 that is five lines. The joined header above serves only for the
      // name and the pins.
      model.record.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                lines.begin() + static_cast<std::ptrdiff_t>(end) + 1);
      if (!FinishModel(pending, &model, &why)) return *error = Located(fileName, i, why), false;
      i = end;
    } else if (keyword == ".END" || keyword == ".ENDL" || keyword == ".LIB") {
      // These lines are passed over without a model, and comments collected above them are dropped
      // so that they do not describe the next one.
      pending.Clear();
      continue;
    } else {
      return *error = Located(fileName, i, "only .MODEL statements and subcircuits belong in a model file"), false;
    }
    models->push_back(std::move(model));
    pending.Clear();
  }
  return true;
}

std::vector<SymbolSourceEntry> SplitSymbolLibraryText(const std::string& text) {
  std::vector<SymbolSourceEntry> entries;
  const std::vector<std::string> lines = qv::SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // An entry starts only at a '[' in the first column; anything between entries, such as a file
    // heading, is skipped.
    if (lines[i].empty() || lines[i][0] != '[') continue;
    SymbolSourceEntry entry;
    entry.name = SymbolEntryName(lines[i]);
    std::size_t k = i;
    // An entry runs to its .END line or to the first blank line, whichever comes first. k then
    // rests on that line and the outer loop goes on behind it.
    for (; k < lines.size() && !qv::TrimSpace(lines[k]).empty(); ++k) {
      entry.lines.push_back(lines[k]);
      if (qv::Upper(qv::TrimSpace(lines[k])) == ".END") break;
    }
    // An entry cut off by a blank line or the end of the text gets its .END here, so each entry
    // can be written out as it is.
    if (entry.lines.back() != ".END" && qv::Upper(qv::TrimSpace(entry.lines.back())) != ".END") entry.lines.push_back(".END");
    entries.push_back(std::move(entry));
    i = k;
  }
  return entries;
}

// Line order matters for SYMBOL, which finds its base only among symbols read or derived above it.
// The symbols of models and tools are looked up after the last line, so SYMBOLS may stand below
// the LIBRARY lines that need it.
bool ReadModelSource(const std::string& manifestPath, ModelSourceBuild* build, std::string* error) {
  std::vector<std::string> lines;
  if (!qv::ReadTextLines(manifestPath, lines)) return *error = "cannot read " + manifestPath, false;
  const std::string folder = FolderOfPath(manifestPath);
  std::map<std::string, SymbolSourceEntry> symbols;
  std::vector<SymbolSourceEntry> derived;
  // Symbols written whether or not a model names them, ahead of the others.
  std::vector<SymbolSourceEntry> kept;
  std::vector<std::string> toolSymbols;
  BuildDatabase& db = build->database;
  db = BuildDatabase();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string t(qv::TrimSpace(lines[i]));
    if (t.empty() || t[0] == '*') continue;
    const std::vector<std::string> words = Words(t);
    const std::string key = qv::Upper(words[0]);
    const auto rest = [&](std::size_t n) {
      // The text after the first n words, as written.
      std::size_t pos = 0;
      // Searching on from the end of the previous word finds the right place even when a word
      // occurs twice, and keeps the inner blanks that Words would drop.
      for (std::size_t w = 0; w < n; ++w) pos = t.find(words[w], pos) + words[w].size();
      return std::string(qv::TrimSpace(t.substr(pos)));
    };
    const auto fail = [&](const std::string& why) { return *error = Located(manifestPath, i, why), false; };
    if (key == "VERSION") {
      db.versionText = rest(1);
    } else if (key == "SYMBOLLIBRARY" && words.size() == 2) {
      db.symbolLibraryName = words[1];
    } else if (key == "SYMBOLS" && words.size() == 2) {
      std::string text;
      if (!qv::ReadFileText(folder + words[1], text)) return fail("cannot read symbol library " + words[1]);
      // emplace leaves an existing name alone, so of two libraries with the same symbol the first
      // one listed wins. A SYMBOL line, by contrast, overwrites.
      for (SymbolSourceEntry& entry : SplitSymbolLibraryText(text)) symbols.emplace(entry.name, std::move(entry));
    } else if (key == "KEEPSYMBOLS" && words.size() == 2) {
      std::string text;
      if (!qv::ReadFileText(folder + words[1], text)) return fail("cannot read symbol library " + words[1]);
      // These entries do not enter symbols: a model or a SYMBOL line that names one needs it from
      // a SYMBOLS library as well.
      for (SymbolSourceEntry& entry : SplitSymbolLibraryText(text)) kept.push_back(std::move(entry));
    } else if (key == "TOOLSYMBOL" && words.size() == 2) {
      toolSymbols.push_back(qv::Upper(words[1]));
    } else if (key == "SYMBOL") {
      SymbolSourceEntry entry;
      std::string why;
      if (!DeriveSymbol(words, t, symbols, &entry, &why)) return fail(why);
      symbols[entry.name] = entry;
    } else if ((key == "HEADING" && words.size() >= 3) || (key == "LIBRARY" && words.size() >= 5)) {
      BuildLibrary library;
      library.entry.level = std::atoi(words[1].c_str());
      // Comparing with the number written back refuses what atoi lets through: "2x" gives 2 and
      // "01" gives 1, and neither matches its text.
      if (words[1] != std::to_string(library.entry.level)) return fail("the tree level must be a number");
      if (key == "HEADING") {
        library.entry.description = rest(2);
      } else {
        library.entry.libraryName = words[2];
        library.entry.description = rest(4);
        std::string files = words[3];
        // The file names are separated by commas without blanks, since Words has already split the
        // line. For "a.mod,b.mod" start goes 0, 6, 12, and 12 is past the length 11, which ends
        // the loop.
        for (std::size_t start = 0; start <= files.size();) {
          std::size_t comma = files.find(',', start);
          if (comma == std::string::npos) comma = files.size();
          const std::string file = files.substr(start, comma - start);
          std::string text;
          if (!qv::ReadFileText(folder + file, text)) return fail("cannot read model file " + file);
          // The error already carries the model file's name and line, so it is returned without
          // the manifest position that fail would put in front.
          if (!ParseSpiceModelText(text, file, &library.models, error)) return false;
          start = comma + 1;
        }
      }
      db.libraries.push_back(std::move(library));
    } else {
      return fail("cannot read \"" + t + "\"");
    }
  }
  // The symbol library: every symbol a model names, in the order first named.
  std::vector<std::string> order;
  for (const BuildLibrary& library : db.libraries) {
    for (const BuildModel& model : library.models) {
      const std::string name = qv::Upper(model.entry.symbolName);
      if (name == "*") continue;
      if (!symbols.count(name))
        return *error = "symbol " + model.entry.symbolName + " of model " + model.entry.modelName +
                        " is in none of the symbol libraries",
               false;
      // Each symbol is written once, however many models share it; names differing only in case
      // count as the same.
      if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    }
  }
  // Then the symbols the suite's tools take from the library by name, after
  // the models' ones so that adding one leaves the others where they are.
  for (const std::string& name : toolSymbols) {
    if (!symbols.count(name)) return *error = "tool symbol " + name + " is in none of the symbol libraries", false;
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
  }
  std::string& out = build->symbolLibraryText;
  out = "* Symbols of the Quorvane model database: every symbol its models name,\n"
        "* taken from the suite's symbol libraries. Written by qvmodeldb.\n";
  // Kept symbols are written without a comparison against the ones below, so a symbol that is also
  // named by a model appears twice.
  for (const SymbolSourceEntry& entry : kept) {
    out += "\n";
    for (const std::string& line : entry.lines) out += line + "\n";
  }
  for (const std::string& name : order) {
    out += "\n";
    // Both loops above have checked that the name exists, so the lookup does not insert an empty
    // symbol.
    for (const std::string& line : symbols[name].lines) out += line + "\n";
  }
  *error = CheckBuildDatabase(db);
  // An empty text from CheckBuildDatabase means the database passed. On a failure build is already
  // filled, so callers go by the result.
  return error->empty();
}

// The manifest is read and checked completely before WriteModelDatabase is called, so a source
// error leaves the existing database untouched. folder is put directly in front of the symbol
// library's name and therefore has to end in '/'.
bool BuildModelDatabase(const std::string& manifestPath, const std::string& folder, std::string* error) {
  ModelSourceBuild build;
  if (!ReadModelSource(manifestPath, &build, error)) return false;
  // The symbol library belongs to the set: the models name its symbols.
  return WriteModelDatabase(build.database, folder, error,
                            {{folder + build.database.symbolLibraryName, build.symbolLibraryText}});
}

/*
 * Turns a two-port data file into a user part and hands it to an editor. The import asks for a
 * file, reads its points, copies the symbol, fills a UserPart and calls the editor, and a failure
 * at any of these steps ends the command. Names are derived from the data file's path alone, so
 * the part number, the model name and the .SUBCKT line agree. The model text is built from the
 * points as four FREQ tables, one after the other, around a fixed resistor network.
 */
#include "schematic/simulation/touchstone_import.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "schematic/model/app_symbols.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_folders.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/user_part_file.h"

namespace {

constexpr std::size_t kMaxModelName = 63;

void Append(std::string* out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string* out, const char* fmt, ...) {
  // A piece longer than 255 characters is cut here, so long text is added to the string directly
  // and this is kept for short formatted lines. The longest name, 63 characters, fits well within
  // the .SUBCKT line.
  char buffer[256];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  *out += buffer;
}

bool SafeChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string FileNameOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The wave of each S-parameter: the port voltage node and the source's
// output nodes, in the file's order S11, S21, S12, S22.
struct SourceLine {
  const char* comment;
  const char* source;
};
// The index into this table is the index k of the parameter in a point's values, so the rows must
// stay in this order. E11 and E12 are in series from node 7 to p1b, and E21 and E22 from node 6 to
// p2b, so the two contributions at each port add up.
constexpr SourceLine kSources[4] = {
    {"* S11\n", "E11 7 9 FREQ {V(5,p1b)}= SPARAM\n"},
    {"* S21\n", "E21 6 8 FREQ {V(5,p2b)}= SPARAM\n"},
    {"* S12\n", "E12 9 p1b FREQ {V(4,p1b)}= SPARAM\n"},
    {"* S22\n", "E22 8 p2b FREQ {V(4,p2b)}= SPARAM\n"},
};

}  // namespace

std::string SParameterModelName(const std::string& dataPath) {
  char title[kMaxPath];
  GetFileTitle(dataPath.c_str(), title, sizeof title);
  std::string name = title;
  // A title "low noise" gives "low". The cut comes before the replacement below, which would
  // otherwise turn the blank into '_' and keep the rest.
  std::size_t blank = name.find(' ');
  if (blank != std::string::npos) name.resize(blank);
  if (name.size() > kMaxModelName) name.resize(kMaxModelName);
  for (char& c : name)
    if (!SafeChar(c)) c = '_';
  // A title that begins with a blank is cut to nothing, and .SUBCKT still needs a name.
  if (name.empty()) name = "SPARAM";
  return name;
}

std::string SParameterPartPath(const std::string& dataPath, const std::string& partsFolder) {
  std::string folder = partsFolder;
  if (folder.empty()) {
    // Both separators are looked for, so a path written with either kind gives its folder. A bare
    // file name leaves the folder empty and the part path relative.
    std::size_t slash = dataPath.find_last_of("/\\");
    if (slash != std::string::npos) folder = dataPath.substr(0, slash);
  }
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // The data file's extension stays in the name, so amp.s2p and amp.s1p
  // would not share a part file.
  std::string extension;
  const std::string file = FileNameOf(dataPath);
  std::size_t dot = file.find_last_of('.');
  if (dot != std::string::npos) {
    // Characters outside the safe set are dropped here, not replaced as in the model name. An
    // extension "s2p" gives ".s2p.QVP" at the end, and a file without one gets just ".QVP".
    for (char c : file.substr(dot + 1))
      if (SafeChar(c)) extension += c;
    if (!extension.empty()) extension = "." + extension;
  }
  return folder + SParameterModelName(dataPath) + extension + ".QVP";
}

std::string SParameterSubcktText(const TouchstoneData& data, const std::string& modelName) {
  const int count = static_cast<int>(data.points.size());
  // Magnitude and angle of each parameter, point by point.
  std::vector<double> magnitude[4];
  std::vector<double> angle[4];
  for (int k = 0; k < 4; ++k) {
    magnitude[k].resize(count);
    angle[k].resize(count);
    for (int p = 0; p < count; ++p) {
      // Each parameter takes two neighbouring values: k = 1, which is S21, reads values[2] and
      // values[3].
      double first = data.points[p].values[2 * k];
      double second = data.points[p].values[2 * k + 1];
      // Decibels become a plain ratio: 20 dB gives 10 and -20 dB gives 0.1. The angle needs no
      // change.
      if (data.format == kTouchstoneDbAngle) first = std::pow(10.0, first / 20.0);
      magnitude[k][p] = first;
      angle[k][p] = second;
    }
    // Until this call the two arrays hold real and imaginary parts, which are converted in place.
    // Data in the remaining formats already has a magnitude and an angle by now.
    if (data.format == kTouchstoneRealImag) RealImagToMagPhase(magnitude[k].data(), angle[k].data(), count);
  }
  std::string out;
  Append(&out, "\n.SUBCKT %s p1a p1b p2a p2b\n", modelName.c_str());
  out += "R1N p1a 5 -50\nR1P 5 7 100\nR2N p2a 4 -50\nR2P 4 6 100\n";
  for (int k = 0; k < 4; ++k) {
    out += kSources[k].comment;
    out += kSources[k].source;
    out += "* FREQ  MAG  PHASE\n";
    // The leading '+' continues the source line across the comment between them. A frequency of
    // 2.4 with a scale of 1e9 is written as 2.40000000E+09.
    for (int p = 0; p < count; ++p)
      Append(&out, "+ %.8E  %.8G  %.8G\n", data.points[p].frequency * data.frequencyScale, magnitude[k][p],
             angle[k][p]);
    out += "*\n";
  }
  out += ".ENDS\n\n";
  return out;
}

void SetupSParameterUserPart(const TouchstoneData& data, const std::string& dataPath, const std::string& partsFolder,
                             const SymbolRecord& symbol, UserPart* part) {
  *part = UserPart();
  const std::string model = SParameterModelName(dataPath);
  part->path = SParameterPartPath(dataPath, partsFolder);
  part->partNumber = model;
  part->modelName = model;
  part->symbolName = symbol.name;
  part->spiceDevice = "X";
  part->linkKind = kUserPartNoLink;
  part->hasModelText = true;
  part->embedded = true;
  part->symbol = SymbolValue(symbol);
  // The part file keeps its model text with CR LF line ends.
  for (char c : SParameterSubcktText(data, model)) {
    // The generated text has bare LF ends, so each one gets exactly one CR.
    if (c == '\n') part->modelText += '\r';
    part->modelText += c;
  }
}

bool GetSParameterSymbol(SymbolRecord* symbol) {
  const int copied = CopySymbolFromLibrary(SuiteBoxSymbolLibrary(), kSParamSymbolName, symbol);
  if (copied == 0) ErrorBox(0, "Cannot find s parameter part symbol %s", kSParamSymbolName);
  // Only a result of 1 counts as success. Any other nonzero result fails without a message from
  // here.
  return copied == 1;
}

void ImportSParameterFile(void* owner, const UserPartEditor& editor) {
  FileDialogRequest request;
  request.title = "Open S Parameter Data File";
  request.filters = {{"S parameter data files (*.s2p)", "*.s2p"}};
  request.fileMustExist = true;
  FileDialogResult chosen = ShowOpenFileDialog(owner, request);
  if (chosen.outcome == FileDialogResult::kFailed) {
    ErrorBox(0, "Open error:\nGetOpenFileName error 0x%lx", chosen.errorCode);
    return;
  }
  if (chosen.outcome != FileDialogResult::kChosen || chosen.path.empty()) return;

  TouchstoneData data = ReadTouchstoneImportFile(chosen.path);
  // A file that yields no points ends the command before a part or symbol is set up, with no
  // message from here.
  if (data.points.empty()) return;
  SymbolValue symbol;
  if (!GetSParameterSymbol(symbol.get())) return;
  UserPart part;
  SetupSParameterUserPart(data, chosen.path, Session().gPartsFolder, *symbol.get(), &part);
  // The editor has told the user when the file could not be written; a
  // cancel ends the command without a message.
  if (editor(owner, &part, symbol.get()) != 1) return;
  InfoBox("S-parameters file successfully imported as user part:\n%s", part.path.c_str());
}

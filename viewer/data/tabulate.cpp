/*
 * Collects the values a listing prints for a name into vectors of the data store.
 * ParseTabulateDirective queues name pairs in the shared gTabulate state; RunTabulateStatements
 * later takes the queue and passes the pairs on to TabulateVariable. That picks the open listing
 * or reopens the data file, gets the X vector first, since the Y vector must refer to it, and lets
 * TabulateFromListing scan the text from its start. The last X vector stays in gTabulate between
 * calls, so names sharing it need one scan for X.
 */
#include "viewer/data/tabulate.h"

#include <cstring>
#include <memory>

#include <strings.h>

#include "common/regular_file.h"
#include "common/spice_number.h"
#include "viewer/data/data_store.h"
#include "viewer/data/output_listing.h"
#include "viewer/data/status_message.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

// A longer line arrives in pieces of at most 255 characters, and a name is matched against its
// value within one piece.
constexpr std::size_t kTabulateLineChars = 256;

std::string Cut(const std::string& s) { return s.size() > kTabulateNameChars ? s.substr(0, kTabulateNameChars) : s; }

// A number at the start of the word (C locale), as a "%G" scan reads it.
bool WordNumber(const std::string& word, double* value) {
  int used = 0;
  *value = qv::StringToDoubleC(word.c_str(), &used);
  return used > 0;
}

}  // namespace

// Word 0, the directive itself, is skipped. An X= word holds for the names after it: "#TABULATE a
// X=b c d" queues a against the run number, then c and d against b.
void ParseTabulateDirective(const char* line) {
  std::vector<std::string> words = SplitFields(line ? line : "", " \t");
  std::string xName;
  auto& list = Data().gTabulate.statements;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i].rfind("X=", 0) == 0) {
      // A bare "X=" gives an empty name, which puts the following names back on the run number.
      xName = Cut(words[i].substr(2));
      continue;
    }
    TabulateStatement s{Cut(words[i]), xName};
    bool listed = false;
    // Both names must match in exact case to count as a duplicate; the same name with another X
    // name is queued again.
    for (const TabulateStatement& t : list) listed = listed || (t.name == s.name && t.xName == s.xName);
    if (!listed) list.push_back(s);
  }
}

void RunTabulateStatements() {
  // The queue is emptied before the work starts, so it is empty on every way out.
  auto list = std::move(Data().gTabulate.statements);
  Data().gTabulate.statements.clear();
  if (list.empty()) return;
  ShowStatusMessage("Tabulating variables ...");
  for (const TabulateStatement& s : list) TabulateVariable(s.name, s.xName);
  ReleaseStatusMessage();
}

// This also forgets the cached X name and vector, so the next request with an X name scans the
// listing anew.
void ClearTabulateStatements() { Data().gTabulate = TabulateState{}; }

int TabulateVariable(const std::string& name, const std::string& xName) {
  if (name.empty()) return 0;
  // A script's #TABULATE runs after the listing was closed: the data file is
  // read again.
  std::FILE* listing = CurrentListingStream();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> reopened(nullptr, std::fclose);
  if (!listing && !Data().gDataFileName.empty()) {
    reopened.reset(qv::OpenRegularStream(Data().gDataFileName, "r"));
    listing = reopened.get();
    if (!listing) {
      ErrorBox(0, "Script #TABULATE cannot open file %s", Data().gDataFileName.c_str());
      return 0;
    }
  }
  TabulateState& t = Data().gTabulate;
  // A failed scan is remembered too: the null vector stays for this X name, and the names using it
  // get a run number vector instead.
  if (!xName.empty() && xName != t.lastXName) {
    t.lastXName = xName;
    t.lastXVector = TabulateFromListing(listing, nullptr, xName, true);
  }
  DataVector* x = xName.empty() ? nullptr : t.lastXVector;
  DataVector* v = TabulateFromListing(listing, x, name, false);
  return v ? v->points : 0;
}

DataVector* TabulateFromListing(std::FILE* listing, DataVector* xVector, const std::string& name, bool skipRepeats) {
  if (!listing || name.empty() || Data().gDataClassCount <= kListingDataClass) return nullptr;
  std::rewind(listing);
  std::vector<double> values;
  std::string line;
  while (ReadTextLine(listing, &line, kTabulateLineChars) >= 0) {
    if (line.find("**RunInfo: ") != std::string::npos) continue;
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    line.erase(0, start);
    if (line[0] == '.' || line[0] == '#') continue;
    std::vector<std::string> words = SplitFields(line, " =,\t");
    // The first match decides for the line. "vout = 1.5 iout = 2" splits into vout, 1.5, iout, 2,
    // so a search for iout matches at i = 2 and takes 2.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
      if (strcasecmp(words[i].c_str(), name.c_str()) != 0) continue;
      double value = 0.0;
      if (!WordNumber(words[i + 1], &value)) break;
      // Without "=" only NAME value as the whole line counts.
      if (line.find('=') == std::string::npos && i + 2 < words.size()) break;
      // For an X vector consecutive equal values collapse: 1, 1, 2, 1 is kept as 1, 2, 1.
      if (!(skipRepeats && !values.empty() && values.back() == value)) values.push_back(value);
      break;
    }
  }
  if (values.empty()) return nullptr;
  const int n = static_cast<int>(values.size());
  if (!xVector) {
    std::vector<double> runs(values.size());
    // Three values get the run numbers 0, 1, 2 in a Monte Carlo listing and 1, 2, 3 in others.
    const int first = Data().gListingMonteCarlo ? 0 : 1;
    for (int i = 0; i < n; ++i) runs[i] = first + i;
    xVector = AddDataVector(runs.data(), n, "RUN#", kListingDataClass, 0, 0, 0, nullptr, -1, -1);
    if (!xVector) return nullptr;
  }
  return AddDataVector(values.data(), n, name.c_str(), kListingDataClass, 0, 0, 0, xVector, -1, -1);
}

}  // namespace qv::viewer

/*
 * Keeps a table of named numbers in the viewer's shared data, filled from directive lines or from
 * a printed listing block and searched by name. Only the entries below gUserParameterCount are
 * live, so both ways of filling check the count against the limit before they store. Lookups
 * ignore case and return the earliest match.
 */
#include "viewer/data/user_parameters.h"

#include <cctype>
#include <vector>

#include "common/spice_number.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

constexpr int kListingLineSize = 512;

// The cast matters: isalpha is undefined for a negative char, which a non-ASCII byte can be.
bool BeginsWithLetter(const std::string& s) {
  return !s.empty() && std::isalpha(static_cast<unsigned char>(s[0]));
}

// A SPICE number with scale suffixes; the whole field need not be used
// ("10PF" reads 1e-11).
bool ReadNumber(const std::string& field, double* value) {
  std::vector<char> text(field.begin(), field.end());
  text.push_back('\0');
  return ParseSpiceNumber(text.data(), value, true) > 0;
}

}  // namespace

void ClearUserParameters() { Data().gUserParameterCount = 0; }

int AddUserParameter(const char* name, double value) {
  if (Data().gUserParameterCount >= kMaxUserParameters) return -1;
  std::string n = name ? name : "";
  // Cut before the comparison, so two names that share their first 31 characters count as the
  // same.
  if (n.size() > kUserParameterNameChars) n.resize(kUserParameterNameChars);
  for (int i = 0; i < Data().gUserParameterCount; ++i) {
    if (Data().gUserParameters[i].name == n) return 0;
  }
  Data().gUserParameters[Data().gUserParameterCount++] = {n, value};
  return 1;
}

int FindUserParameter(const char* name, double* value) {
  if (!name) return 0;
  for (int i = 0; i < Data().gUserParameterCount; ++i) {
    if (EqualsNoCase(Data().gUserParameters[i].name, name)) {
      if (value) *value = Data().gUserParameters[i].value;
      return 1;
    }
  }
  return 0;
}

int ParseParamDirective(const char* line) {
  std::string text = line ? line : "";
  // Six is the length of "#PARAM"; a line without the word is read from its start.
  std::size_t start = StartsWithNoCase(text, "#PARAM") ? 6 : 0;
  std::vector<std::string> fields = SplitFields(std::string_view(text).substr(start), " =\t");
  int added = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!BeginsWithLetter(fields[i])) continue;
    if (Data().gUserParameterCount >= kMaxUserParameters) {
      InfoBox("Number of user parameters exceed - rest ignored");
      break;
    }
    if (i + 1 >= fields.size()) break;
    double value = 0;
    // Later #PARAM lines of the same name add entries of their own;
    // lookups find the first.
    if (ReadNumber(fields[i + 1], &value)) {
      std::string name = fields[i];
      if (name.size() > kUserParameterNameChars) name.resize(kUserParameterNameChars);
      Data().gUserParameters[Data().gUserParameterCount++] = {name, value};
      ++added;
    }
    // Steps over the value even when it could not be read, so that text is not taken for the next
    // name: in "A=B C=3" B is passed over and C still gets 3.
    ++i;
  }
  return added;
}

int ReadUserParameterBlock(std::FILE* listing, std::string* firstLine) {
  // With a full table nothing is read from the listing and firstLine is left as it was.
  if (Data().gUserParameterCount >= kMaxUserParameters) return 0;
  std::string line;
  int n = ReadTextLine(listing, &line, kListingLineSize);
  *firstLine = line;
  if (n < 0) return -1;
  if (line.find("NAME ") == std::string::npos || line.find(" VALUE") == std::string::npos) return n;
  n = ReadTextLine(listing, &line, kListingLineSize);  // the rule under the header
  *firstLine = line;
  if (n < 0) return -1;
  for (;;) {
    n = ReadTextLine(listing, &line, kListingLineSize);
    *firstLine = line;
    if (n < 0) return -1;
    std::vector<std::string> fields = SplitFields(line, " =\t");
    double value = 0;
    // The first line that is not a name and a number ends the table and goes back to the caller
    // through firstLine.
    if (fields.size() < 2 || !BeginsWithLetter(fields[0]) || !ReadNumber(fields[1], &value)) return n;
    // A duplicate gives 0, which does not stop the loop: the earlier value stays and reading goes
    // on.
    if (AddUserParameter(fields[0].c_str(), value) < 0 || Data().gUserParameterCount >= kMaxUserParameters) return n;
  }
}

}  // namespace qv::viewer

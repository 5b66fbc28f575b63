/*
 * Supplies the fixed filter lists of the Open dialogs and turns such a list into wildcard text.
 * The lists are built on first use and returned by reference, so callers share one copy for the
 * process.
 */
#include "texteditor/file_filters.h"

namespace qv::texteditor {

namespace {

// Changes ASCII letters only, whatever the locale; digits, '*' and '.' pass through.
std::string CaseVariant(const std::string& pattern, bool upper) {
  std::string out = pattern;
  for (char& c : out) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

const std::vector<FileFilter>& OpenFileFilters() {
  static const std::vector<FileFilter> filters = {
      {"SPICE circuit files (*.cir)", {"*.cir"}},
      {"All SPICE netlist files (*.cdl,*.cir,*.ckt,*.sp)", {"*.cdl", "*.cir", "*.ckt", "*.sp"}},
      {"Miscellaneous command files (*.mis)", {"*.mis"}},
      {"Model files (*.mod)", {"*.mod"}},
      {"Library files (*.lib)", {"*.lib"}},
      {"Text files (*.txt)", {"*.txt"}},
      {"All files (*.*)", {"*"}},
  };
  return filters;
}

const std::vector<FileFilter>& ModelFileFilters() {
  static const std::vector<FileFilter> filters = {
      {"Model library files (*.lib)", {"*.lib"}},
      {"SPICE model files (*.txt,*.mod,*.sp,*.sub,*.inc)", {"*.txt", "*.mod", "*.sp", "*.sub", "*.inc"}},
      {"All files (*.*)", {"*"}},
  };
  return filters;
}

// A filter "Text files (*.txt)" with the pattern "*.txt" becomes "Text files (*.txt)|*.txt;*.TXT",
// and the next filter follows after another '|'.
std::string DialogWildcard(const std::vector<FileFilter>& filters) {
  std::string text;
  for (const FileFilter& filter : filters) {
    std::vector<std::string> variants;
    for (const std::string& pattern : filter.patterns) {
      for (const std::string& variant : {CaseVariant(pattern, false), CaseVariant(pattern, true)}) {
        // A pattern without letters is the same in both cases: "*" would otherwise be listed as
        // "*;*".
        bool known = false;
        for (const std::string& v : variants) known = known || v == variant;
        if (!known) variants.push_back(variant);
      }
    }
    if (!text.empty()) text += '|';
    text += filter.label + '|';
    for (std::size_t i = 0; i < variants.size(); ++i) text += (i ? ";" : "") + variants[i];
  }
  return text;
}

}  // namespace qv::texteditor

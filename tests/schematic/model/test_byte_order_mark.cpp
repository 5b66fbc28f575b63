// Library and model files that begin with a UTF-8 byte order mark (Windows
// editors write one) read as the same files without it: a first line that
// is a symbol header, a ".LIB" section, a ".MODEL" statement or a
// ".SUBCKT" is found.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/text_lines.h"
#include "schematic/model/library_sections.h"
#include "schematic/model/model_text_extraction.h"
#include "schematic/model/subckt_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_text.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

class ByteOrderMarkTest : public SchematicFixture {
 protected:
  qvtest::TempFolder folder_;
};

// What a reader makes of the file at a path, as text to compare.
using FileReader = std::function<std::string(const std::string& path)>;

// Opens the file in binary mode, so that the mark and the line ends reach the reader as written. A
// file that does not open gives a text that no case expects, and so shows up as a failed
// comparison.
std::string WithFile(const std::string& path, const std::function<std::string(std::FILE*)>& read) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "cannot open";
  std::string got = read(file);
  std::fclose(file);
  return got;
}

// Each case boils its reader's result down to a short text, so that readers with quite different
// results share one loop and one comparison.
TEST_F(ByteOrderMarkTest, EveryLibraryReaderSkipsTheMark) {
  const struct {
    const char* reader;
    const char* text;
    const char* expected;
    FileReader read;
  } cases[] = {
      {"symbol file", "[RES  ;Resistor]\nV[1k]\nR[-32,-8,32,8]\nNP[2]\nP[2,-32,0,-16]\nP[4,32,0,16]\n.END\n",
       "RES 2 pins",
       [](const std::string& path) {
         // The reader fills a record that the caller supplies. The name and pin count are copied
         // into the string before SymbolFree, because the record is gone after it.
         SymbolRecord* symbol = SymbolNew();
         std::string got = ReadSymbolFile(path.c_str(), symbol) == 1
                               ? std::string(symbol->name) + " " + std::to_string(symbol->pinCount) + " pins"
                               : "not read";
         SymbolFree(symbol);
         return got;
       }},
      {"symbol header search", "[RES  ;Resistor]\nV[1k]\n.END\n", "line 1",
       [](const std::string& path) {
         // The search is given "res" for a header spelled RES, so it must ignore case; lines are
         // counted from 1.
         return WithFile(path, [](std::FILE* f) { return "line " + std::to_string(FindSymbolLine("res", f)); });
       }},
      {"library sections", ".LIB TT\n.MODEL N1 NMOS\n.ENDL\n.LIB FF\n.ENDL\n", "2 TT",
       [](const std::string& path) {
         // The scan returns the number of sections and leaves their names in the cache. Losing the
         // first line would show up here, since that line opens TT, the section expected first.
         const int n = ScanHspiceLibrarySections(path.c_str());
         const auto& sections = HspiceSectionCache().sections;
         return std::to_string(n) + " " + (sections.empty() ? std::string() : sections[0].name);
       }},
      {"model text", ".MODEL D1 D(IS=1N)\n", ".MODEL D1 D(IS=1N)\r\n",
       [](const std::string& path) {
         // The input ends its line with a bare newline, but the expected text ends with a carriage
         // return and newline, which the extraction puts in.
         return WithFile(path,
                         [](std::FILE* f) { return ExtractModelText(f, ModelTextKind::kModelStatement, "").text; });
       }},
      {"subcircuit library", ".SUBCKT AMP 1 2\nR1 1 2 1K\n.ENDS AMP\n", "line 1",
       [](const std::string& path) { return "line " + std::to_string(FindSubcktInLibrary(path.c_str(), "AMP")); }},
      {"model file lines", ".MODEL Q1 NPN\n", ".MODEL Q1 NPN",
       [](const std::string& path) {
         std::vector<std::string> lines;
         // The test for an empty list comes before lines[0], which must not be touched when there
         // is no line.
         return qv::ReadTextLines(path, lines) && !lines.empty() ? lines[0] : std::string("not read");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reader);
    // The plain file goes first: if it passes and the marked one fails, the mark alone is the
    // cause.
    EXPECT_EQ(c.read(folder_.Write("plain.lib", c.text)), c.expected);
    EXPECT_EQ(c.read(folder_.Write("marked.lib", std::string(qv::kUtf8ByteOrderMark) + c.text)), c.expected);
  }
}

}  // namespace

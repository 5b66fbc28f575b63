// The symbol library text format: entries read, written and read back.
#include "schematic/model/symbol_text.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"
#include "tests/schematic/drawing/library_fixture.h"

namespace {

// The entry readers take no file argument; they read from the session's symbol file at its current
// position. ReadEntry therefore sets that pointer, stops right after the wanted header line and
// then calls the reader. It returns the reader's own 1 or 0, or -1 when the file or the name is
// not found.
class SymbolTextTest : public LibraryFixture {
 protected:
  // Reads the entry named name from the file at path as the library code
  // does: the file placed after the header line, then the reader.
  int ReadEntry(const std::string& path, const char* name, SymbolRecord* symbol, bool userPart = false) {
    // Binary mode lets carriage returns through on every platform. Text mode on Windows would
    // remove them before the reader saw them, and the CR LF test would prove nothing.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return -1;
    Session().gSymbolFile = file;
    int result = -1;
    char line[256];
    while (ReadTextLine(file, line, sizeof line) >= 0) {
      if (line[0] != '[') continue;
      char entryName[32];
      char description[64];
      ParseSymbolIndexName(line, entryName, description);
      // This comparison heeds case, so the tests must give the name exactly as the header spells
      // it.
      if (std::strcmp(entryName, name) != 0) continue;
      result = userPart ? ReadUserPartSymbolText(symbol, entryName, description)
                        : ReadSymbolText(symbol, entryName, description);
      break;
    }
    std::fclose(file);
    // The file is closed, so the session must not keep a pointer to it.
    Session().gSymbolFile = nullptr;
    return result;
  }

  SymbolRecord* Read(const std::string& text, const char* name, bool userPart = false) {
    std::string path = WriteFile("one.sym", text);
    SymbolRecord* s = SymbolNew();
    // The symbol is handed to the fixture before the read, so it is released even when the read
    // fails.
    symbols_.push_back(s);
    // An EXPECT is needed here, since gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one. Entries that are meant to fail go through ReadEntry
    // instead.
    EXPECT_EQ(ReadEntry(path, name, s, userPart), 1) << Shown();
    return s;
  }
};

// Comparing commands as text covers the letter and all the numbers at once and gives readable
// failures.
std::string Formatted(const DrawCommand& c) {
  char text[256];
  FormatDrawCommand(text, &c);
  return text;
}

TEST_F(SymbolTextTest, ReadsEveryFieldOfAnEntry) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  SymbolRecord* s = SymbolNew();
  symbols_.push_back(s);
  ASSERT_EQ(ReadEntry(path, "NPN", s), 1);
  EXPECT_STREQ(s->name, "NPN");
  EXPECT_STREQ(s->description, "Bipolar transistor");
  EXPECT_STREQ(s->value, "2N2222");
  EXPECT_STREQ(s->refPrefix, "Q");
  EXPECT_EQ(s->kind, kSymbolPart);
  EXPECT_EQ(s->region.x1, -16);
  EXPECT_EQ(s->region.y2, 32);
  ASSERT_EQ(s->commandCount, 3);
  EXPECT_EQ(Formatted(s->commands[0]), "C(8,0,16)");
  ASSERT_EQ(s->pinCount, 3);
  EXPECT_EQ(s->pins[0].number, 1);
  EXPECT_STREQ(s->pins[0].name, "C");
  EXPECT_EQ(s->pins[1].number, -1);
  EXPECT_STREQ(s->pins[1].name, "B");
  // The pin line is P[3,16,32,16]: pin, x, y and then the inner end, which is this last 16.
  EXPECT_EQ(s->pins[2].innerEnd, 16);
  ASSERT_NE(s->netlistTemplate, nullptr);
  EXPECT_STREQ(s->netlistTemplate, "Q%r %1 %2 %3 %v");
  // The last entry ends at its blank line, without ".END".
  SymbolRecord* cap = SymbolNew();
  symbols_.push_back(cap);
  // ReadEntry opens the file afresh each time, so where the NPN read stopped does not matter.
  ASSERT_EQ(ReadEntry(path, "CAP", cap), 1);
  EXPECT_EQ(cap->pinCount, 2);
  EXPECT_STREQ(cap->refPrefix, "C");
  EXPECT_TRUE(messages_->Shown().empty()) << Shown();
}

TEST_F(SymbolTextTest, MultiEntryLibraryRoundTrip) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  const char* names[] = {"RES", "NPN", "CAP"};
  std::vector<SymbolRecord*> first;
  for (const char* name : names) {
    SymbolRecord* s = SymbolNew();
    symbols_.push_back(s);
    ASSERT_EQ(ReadEntry(path, name, s), 1) << name;
    first.push_back(s);
  }
  std::string written;
  // Each formatted entry begins with a blank line and ends with .END, so the texts can simply be
  // joined into a library.
  for (SymbolRecord* s : first) written += FormatSymbolText(s, "", 0);
  std::string copy = WriteFile("copy.sym", written);
  std::string rewritten;
  for (std::size_t i = 0; i < first.size(); ++i) {
    SymbolRecord* s = SymbolNew();
    symbols_.push_back(s);
    ASSERT_EQ(ReadEntry(copy, names[i], s), 1) << names[i];
    EXPECT_EQ(SymbolEqual(first[i], s), 1) << names[i];
    EXPECT_STREQ(first[i]->description, s->description);
    // The loop below indexes both symbols with one count, so a difference has to stop the test
    // here.
    ASSERT_EQ(first[i]->commandCount, s->commandCount);
    for (int c = 0; c < s->commandCount; ++c) EXPECT_EQ(Formatted(first[i]->commands[c]), Formatted(s->commands[c]));
    for (int p = 0; p < s->pinCount; ++p) {
      EXPECT_EQ(first[i]->pins[p].number, s->pins[p].number);
      EXPECT_STREQ(first[i]->pins[p].name, s->pins[p].name);
    }
    rewritten += FormatSymbolText(s, "", 0);
  }
  // Written twice, the text is the same: the format is stable.
  EXPECT_EQ(rewritten, written);
  // The search text ends after the version, so the rest of that line is not tested. The star line
  // lies inside the entry and the reader passes over it, as the copies comparing equal shows.
  EXPECT_NE(written.find("\n[NPN  ;Bipolar transistor]\n* Quorvane Schematic Editor 8.78c "), std::string::npos)
      << written;
  // Pin 3 needs only four fields. Pin 2 keeps its -1 because the name behind it needs the fifth
  // place filled.
  EXPECT_NE(written.find("P[1,16,-32,-16,1,C]\nP[2,-16,0,0,-1,B]\nP[3,16,32,16]\nNT[Q%r %1 %2 %3 %v]\n.END\n"),
            std::string::npos)
      << written;
}

TEST_F(SymbolTextTest, CrLfLibraryReadsLikeLf) {
  std::string crlf;
  for (const char* p = kThreeSymbolLibrary; *p; ++p) {
    // A carriage return goes in front of each line feed, so the two texts differ in their line
    // ends only.
    if (*p == '\n') crlf += '\r';
    crlf += *p;
  }
  SymbolRecord* a = Read(kThreeSymbolLibrary, "NPN");
  SymbolRecord* b = Read(crlf, "NPN");
  EXPECT_EQ(SymbolEqual(a, b), 1);
  EXPECT_STREQ(b->pins[1].name, "B");
}

TEST_F(SymbolTextTest, EntryRules) {
  // A blank line ends the entry: the D block after it is not compiled.
  SymbolRecord* s = Read("[A]\nR[0,0,8,8]\nD[\nM(0,0)\n\nV(8,8)\n]\n", "A");
  // M(0,0) stands before the blank line, but its block was never closed, so it is not compiled
  // either. The read still succeeds.
  EXPECT_EQ(s->commandCount, 0);
  // The offset of an XYO line holds for its own entry only.
  s = Read("[B]\nXYO[8,8]\nR[0,0,8,8]\nD[\nM(0,0);V(10,0)\n]\n.END\n[C]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n", "B");
  ASSERT_EQ(s->commandCount, 2);
  // The offset is added to both coordinates: 10 + 8 = 18 and 0 + 8 = 8.
  EXPECT_EQ(Formatted(s->commands[1]), "V(18,8)");
  s = Read("[B]\nXYO[8,8]\nR[0,0,8,8]\nD[\nM(0,0);V(10,0)\n]\n.END\n[C]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n", "C");
  // B was read just before with its offset of 8,8. M(0,0) unchanged shows that nothing was carried
  // over through the shared drawing context.
  EXPECT_EQ(Formatted(s->commands[0]), "M(0,0)");
  EXPECT_EQ(View().gDrawOffset.x, 0);
  // A second D block compiles the first block's commands again with its own.
  s = Read("[D]\nR[0,0,8,8]\nD[\nM(0,0)\n]\nVIEW[R]\nD[\nV(8,0)\n]\n.END\n", "D");
  // The first block gives the symbol its one command. The second gives the view two: M(0,0) again
  // and its own V(8,0).
  EXPECT_EQ(s->commandCount, 1);
  EXPECT_EQ(s->viewKind, 1);
  EXPECT_EQ(s->viewCommandCount, 2);
  // Value up to its first comma; model library in upper case, .INC unless .LIB.
  s = Read("[E]\nV[1k,2k]\nML[models.lib]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n.END\n", "E");
  EXPECT_STREQ(s->value, "1k");
  EXPECT_STREQ(s->modelLibrary, "MODELS.LIB");
  EXPECT_EQ(s->modelLinkKind, 0);
  s = Read("[F]\nML[parts.inc]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n.END\n", "F");
  EXPECT_EQ(s->modelLinkKind, 1);
  // Pins beyond the NP count and before it are ignored; a long name is cut.
  s = Read("[G]\nP[2,0,0,8]\nNP[1]\nR[0,0,8,8]\nD[\nM(0,0)\n]\nP[2,-8,0,0,3,LONGNAME10]\nP[4,8,0,0]\n.END\n", "G");
  // Pins fill the places in the order they arrive. The line before NP[1] is dropped, P[2,-8,...]
  // takes place 0 although it says 2, and P[4,...] finds no place left. Names keep seven
  // characters.
  ASSERT_EQ(s->pinCount, 1);
  EXPECT_EQ(s->pins[0].x, -8);
  EXPECT_STREQ(s->pins[0].name, "LONGNAM");
  EXPECT_TRUE(messages_->Shown().empty()) << Shown();
}

TEST_F(SymbolTextTest, FailuresAndWarnings) {
  std::string path = WriteFile("bad.sym", "[NOREGION]\nD[\nM(0,0)\n]\n.END\n");
  SymbolRecord* s = SymbolNew();
  symbols_.push_back(s);
  EXPECT_EQ(ReadEntry(path, "NOREGION", s), 0);
  EXPECT_EQ(messages_->LastText(), "Error: symbol NOREGION region not specified");
  // The region is required: without it the read returns 0 and the draw block leaves no commands
  // behind.
  EXPECT_EQ(s->commandCount, 0);

  messages_->Clear();
  s = Read("[U1]\nR[0,0,8,8]\nD[\nM(0,0)\n]\nNP[1]\nP[2,0,4,16]\n.END\n", "U1");
  // An odd coordinate only warns. The read succeeds, and the 4 is stored as written, not moved to
  // the grid. The message counts pins by place, so the line P[2,...] is reported as pin 1.
  EXPECT_EQ(messages_->LastText(), "Symbol U1 pin 1 Y coord. not on grid");
  EXPECT_EQ(s->pins[0].y, 4);

  // The draw-command buffer holds less than 8000 characters.
  std::string fill;
  // 7990 characters: 39 lines of 204 (with their ";") and one of 34.
  for (int i = 0; i < 39; ++i) fill.append(203, 'x').append(1, '\n');
  fill += std::string(33, 'x') + "\n";
  // 7990 + 9 = 7999 characters is the longest text that fits; the next one reaches 8000 and is
  // refused.
  std::string ok = "[BIG]\nR[0,0,8,8]\nD[\n" + fill + "M(12,345)\n]\n.END\n";  // 9 more
  std::string over = "[BIG]\nR[0,0,8,8]\nD[\n" + fill + "M(12,3456)\n]\n.END\n";  // 10 more
  messages_->Clear();
  s = Read(ok, "BIG");
  // The filler of x characters is no draw command and is passed over in silence, so only the final
  // M counts.
  EXPECT_EQ(s->commandCount, 1);
  EXPECT_TRUE(messages_->Shown().empty()) << Shown();
  path = WriteFile("over.sym", over);
  s = SymbolNew();
  symbols_.push_back(s);
  EXPECT_EQ(ReadEntry(path, "BIG", s), 0);
  EXPECT_EQ(messages_->LastText(), "Error loading symbol BIG: draw commands exceed buffer limit");
}

TEST_F(SymbolTextTest, KindsAndPrefixesByName) {
  // The normal reader derives the kind from the name, ignoring case; the user part reader makes a
  // plain part of the same names. The prefix is the first letter with its case kept, as "pinl"
  // gives "p", and is empty for a label pin.
  struct Case {
    const char* name;
    bool userPart;
    int kind;
    const char* prefix;
  } cases[] = {
      {"pinl", false, kSymbolPort, "p"},      {"Gnd", false, kSymbolGround, "G"},
      {"POWER+", false, kSymbolPower, "P"},   {"LABELL", false, kSymbolLabelPin, ""},
      {"LABELL", true, kSymbolPart, "L"},     {"PINC", true, kSymbolPart, "P"},
      {"PINC", false, kSymbolPort, "P"},      {"QX", false, kSymbolPart, "Q"},
  };
  for (const Case& c : cases) {
    // The entry has no prefix line, so what is checked below can only come from the name.
    std::string text = std::string("[") + c.name + "]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n.END\n";
    SymbolRecord* s = Read(text, c.name, c.userPart);
    EXPECT_EQ(s->kind, c.kind) << c.name << " " << c.userPart;
    EXPECT_STREQ(s->refPrefix, c.prefix) << c.name << " " << c.userPart;
  }
}

TEST_F(SymbolTextTest, RotateFlagZeroComesBackAsOne) {
  SymbolRecord* s = Read("[A]\nR[0,0,8,8]\nD[\nM(0,0)\n]\nROT[0]\n.END\n", "A");
  EXPECT_EQ(s->rotateFlag, 0);
  std::string text = FormatSymbolText(s, "", 1);
  // The writer leaves the ROT line out for 0, and the reader takes 1 when the line is missing, so
  // a zero does not survive being written and read.
  EXPECT_EQ(text.find("ROT["), std::string::npos);
  SymbolRecord* back = Read(text, "A");
  EXPECT_EQ(back->rotateFlag, 1);
}

TEST_F(SymbolTextTest, HeaderAndPinLineForms) {
  char name[32];
  char description[64];
  struct Case {
    const char* header;
    const char* name;
    const char* description;
  } cases[] = {
      {"[R  ;Resistor]", "R", "Resistor"},
      {"[QNPN;  leading blanks kept]", "QNPN", "  leading blanks kept"},
      {"[PLAIN]", "PLAIN", ""},
      {"[A234567890123456789012345678901234567890]", "A234567890123456789012345678901", ""},
      {"junk [X ;d]", "X", "d"},
  };
  for (const Case& c : cases) {
    // Blanks before the semicolon are dropped, those after it are kept, and text ahead of the
    // bracket is skipped. The long name is cut to 31 characters, which fills the 32-byte buffer
    // with its terminator.
    ParseSymbolIndexName(c.header, name, description);
    EXPECT_STREQ(name, c.name) << c.header;
    EXPECT_STREQ(description, c.description) << c.header;
  }
  char line[64];
  PinRecord pin{2, -8, 0, 0, -1, 0, "IN", {0, 0}};
  FormatPinLine(line, &pin);
  EXPECT_STREQ(line, "P[2,-8,0,0,-1,IN]");
  pin.number = 3;
  FormatPinLine(line, &pin);
  EXPECT_STREQ(line, "P[2,-8,0,0,3,IN]");
  // Without a name the line ends after the number; no empty field is written.
  pin.name[0] = '\0';
  FormatPinLine(line, &pin);
  EXPECT_STREQ(line, "P[2,-8,0,0,3]");
}

TEST_F(SymbolTextTest, FindsHeaderLinesIgnoringCase) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(FindSymbolLine("npn", file), 16);
  // RES lies above NPN and is still found, so each search starts again from the top of the file. A
  // result of 0 means not found.
  EXPECT_EQ(FindSymbolLine("RES", file), 4);
  EXPECT_EQ(FindSymbolLine("NONE", file), 0);
  char name[32];
  char description[64];
  // The failed search left the file at its end, so this call has to go back to the start as well.
  EXPECT_EQ(ReadFirstSymbolHeader(file, name, description), 1);
  EXPECT_STREQ(name, "RES");
  std::fclose(file);
  SymbolRecord* s = SymbolNew();
  symbols_.push_back(s);
  // This one opens the file by its path and takes the first entry, whatever its name.
  EXPECT_EQ(ReadSymbolFile(path.c_str(), s), 1);
  EXPECT_STREQ(s->name, "RES");
}

}  // namespace

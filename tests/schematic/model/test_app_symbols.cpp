// The application symbols, the default library, and the suite's own
// libraries in resources/symbols.
#include "schematic/model/app_symbols.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "common/find_file.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_folders.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "tests/schematic/drawing/library_fixture.h"

namespace {

class AppSymbolsTest : public LibraryFixture {
 protected:
  // The suite's folder replaced by the test's, with copies of the real
  // libraries that a test may change.
  void UseCopies() {
    // Each copy goes to the test's folder under the same name, and copy_file throws when the
    // target is already there, so a test can call this once only. Any edit to a library has to
    // follow the call, or there is no copy to edit.
    for (const char* name : {"app.sym", "default.sym", "Digital.sym"})
      std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/resources/symbols/" + name, PathOf(name));
    // Lookups turn to the copies only from here on; a library opened earlier still came from the
    // previous folder.
    std::snprintf(Session().gSuiteSymbolsFolder, sizeof Session().gSuiteSymbolsFolder, "%s", folder_.c_str());
  }
};

// What one library must offer. The set is a minimum: a library may hold further symbols, and these
// go through the same checks, but a missing required name fails the test.
struct LibraryContents {
  const char* file;
  std::set<std::string> required;
};

const LibraryContents kSuiteLibraries[] = {
    {"app.sym",
     {"0", "PINL", "PINR", "V+", "V-", "VAMM", "VAMMH", "LABELL", "LABELR", "LABELT", "LABELB", "LABELL2", "LABELR2",
      "LABELT2", "LABELB2"}},
    {"default.sym",
     {"R", "RV", "C", "CV", "L", "LV", "D", "QNPN", "QPNP", "MNMOS", "MPMOS", "JNJF", "JPJF", "V", "VSIN", "VPULSE",
      "I", "E", "F", "G", "H", "EB", "GB", "X", "K", "S", "W", "T", "OPAMP", "OPAMP5", "GND"}},
    {"Digital.sym",
     {"UCLOCK", "UDATA", "UDFF", "UDLATCH", "UJKFF", "UPULSE", "URSFF", "USRFF", "USRLATCH", "UDIVN"}},
};

// Walks each library through its index, loads every entry and compares the record with what the
// index says of it. The messages are checked once at the end, so a warning from any of the
// libraries fails the test.
TEST_F(AppSymbolsTest, EverySuiteSymbolLoadsAndValidates) {
  EXPECT_EQ(SuiteSymbolsFolder(), std::string(QV_SOURCE_DIR) + "/resources/symbols");
  for (const LibraryContents& library : kSuiteLibraries) {
    std::string path = SymbolsFolderFile(library.file);
    // The library left open by the previous round is closed before the path changes, so that each
    // round starts from a closed library and OpenSymbolLibrary has to open the new one.
    CloseSymbolLibrary();
    SetSymbolLibraryPath(path.c_str(), library.file);
    Session().gSymbolLibrary.sortFlag = 0;
    ASSERT_EQ(OpenSymbolLibrary(), 1) << path << Shown();
    std::set<std::string> names;
    for (int i = 0; i < Session().gSymbolLibrary.count; ++i) {
      const SymbolIndexEntry& e = Session().gSymbolIndex[i];
      SCOPED_TRACE(std::string(library.file) + " " + e.name);
      // The set is made anew for each library, so a name may occur once in each of two libraries
      // but not twice in one. insert gives false in second for a name already there.
      EXPECT_TRUE(names.insert(e.name).second) << "twice";
      EXPECT_LE(std::strlen(e.description), 61u);
      // The symbol is chosen by its position in the index here, with no name; the tests below pass
      // -1 and a name instead.
      SymbolRecord* s = LoadSymbolAtIndex(i, nullptr, -1);
      ASSERT_NE(s, nullptr) << Shown();
      EXPECT_EQ(SymbolValidate(s), 0) << Shown();
      EXPECT_NE(s->description[0], '\0');
      // The index carries its own pin count, which has to agree with the pins read from the
      // symbol's text.
      EXPECT_EQ(s->pinCount, e.pinCount);
      for (int p = 0; p < s->pinCount; ++p) {
        const PinRecord& pin = s->pins[p];
        EXPECT_TRUE(pin.side >= 1 && pin.side <= 8) << "pin " << p + 1;
        // Connection points lie inside the region.
        EXPECT_TRUE(pin.x >= s->region.x1 && pin.x <= s->region.x2 && pin.y >= s->region.y1 &&
                    pin.y <= s->region.y2)
            << "pin " << p + 1;
      }
      // Only parts with pins must have a reference prefix; grounds, ports, labels and parts
      // without pins may leave it empty.
      if (s->kind == kSymbolPart && s->pinCount > 0) {
        EXPECT_NE(s->refPrefix[0], '\0');
      }
    }
    for (const std::string& name : library.required) EXPECT_TRUE(names.count(name)) << library.file << " lacks " << name;
    // The suite's folder belongs to the installation: its indexes live in
    // memory.
    EXPECT_FALSE(std::filesystem::exists(qv::ReplaceExtension(path, ".IDX"))) << path;
  }
  // No grid warning, no other message.
  EXPECT_TRUE(messages_->Shown().empty()) << Shown();
}

TEST_F(AppSymbolsTest, ApplicationSymbolsByNumber) {
  LoadApplicationSymbols();
  EXPECT_STREQ(Session().gSymbolLibrary.name, "app.sym");
  // Entry i is the kind expected of application symbol i, so the order here must follow the
  // numbering of kAppSymbolNames. The fifteen entries are one ground, two ports, two power
  // symbols, two parts and eight label pins.
  const int kinds[kAppSymbolCount] = {kSymbolGround, kSymbolPort, kSymbolPort, kSymbolPower, kSymbolPower,
                                      kSymbolPart,   kSymbolPart, kSymbolLabelPin, kSymbolLabelPin, kSymbolLabelPin,
                                      kSymbolLabelPin, kSymbolLabelPin, kSymbolLabelPin, kSymbolLabelPin,
                                      kSymbolLabelPin};
  for (int i = 0; i < kAppSymbolCount; ++i) {
    SymbolRecord* s = GetAppSymbol(i);
    ASSERT_NE(s, nullptr) << kAppSymbolNames[i];
    EXPECT_STREQ(s->name, kAppSymbolNames[i]);
    EXPECT_EQ(s->kind, kinds[i]) << kAppSymbolNames[i];
    EXPECT_NE(s, Session().gAppSymbols[i]);  // the table's record
    EXPECT_EQ(Session().gAppSymbolUsed[i], 1);
    // A second request gives the same record and not a further copy. That is why the count of
    // symbols in use below equals kAppSymbolCount although each symbol was asked for twice.
    EXPECT_EQ(GetAppSymbol(i), s);
  }
  EXPECT_EQ(Doc().gSymbolsInUse.count, kAppSymbolCount);
  // The application symbols are records of their own: closing app.sym
  // leaves them.
  CloseSymbolLibrary();
  EXPECT_STREQ(Session().gAppSymbols[kAppAmmeter]->name, "VAMM");
  // The valid numbers run from 0 to 14, so 15 is the first one past the end and -1 the last one
  // before the start.
  EXPECT_EQ(GetAppSymbol(15), nullptr);
  EXPECT_EQ(messages_->LastText(), "Invalid application symbol index specified");
  EXPECT_EQ(GetAppSymbol(-1), nullptr);
  // Initializing the symbol table also clears the used marks, which the loop above had found set
  // to 1.
  SymbolTableInit(0);
  EXPECT_EQ(Session().gAppSymbolUsed[0], 0);
}

TEST_F(AppSymbolsTest, AnAppLibraryWithoutAnAmmeter) {
  UseCopies();
  std::string text = ReadFile(PathOf("app.sym"));
  std::size_t at = text.find("[VAMMH");
  // The search for the end starts at the VAMMH header, so it finds that symbol's own .END and not
  // an earlier one. Adding 5, the length of ".END" and its newline, puts the cut at the start of
  // the next symbol.
  std::size_t end = text.find(".END\n", at) + 5;
  WriteFile("app.sym", text.substr(0, at) + text.substr(end));
  LoadApplicationSymbols();
  EXPECT_EQ(GetAppSymbol(kAppAmmeterHorizontal), nullptr);
  EXPECT_EQ(messages_->LastText(), "Application symbol VAMMH not loaded");
  // One missing symbol costs only its own number; the symbols before and after it still load.
  for (int i = 0; i < kAppSymbolCount; ++i) {
    if (i == kAppAmmeterHorizontal) continue;
    EXPECT_NE(GetAppSymbol(i), nullptr) << kAppSymbolNames[i];
  }
}

TEST_F(AppSymbolsTest, TheDefaultLibraryIsKeptOpen) {
  UseCopies();
  ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
  EXPECT_EQ(Session().gSymbolLibrary.state, kLibraryDefault);
  // The address of the index serves as evidence: if a later open gives the same pointer, the index
  // was kept and not built again.
  SymbolIndexEntry* index = Session().gSymbolIndex;
  EXPECT_EQ(OpenDefaultSymbolLibrary(), 1);
  EXPECT_EQ(Session().gSymbolIndex, index);
  SymbolRecord* r = LoadSymbolAtIndex(-1, "R", -1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sourceLibraryPath, nullptr);  // default symbols name no library
  // Another library comes and goes; the default comes back from memory,
  // without its index file, with its cached symbols.
  ASSERT_EQ(OpenSymbolLibraryInFolder("Digital.sym"), 1);
  std::filesystem::remove(PathOf("default.IDX"));
  ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
  EXPECT_EQ(Session().gSymbolIndex, index);
  EXPECT_FALSE(std::filesystem::exists(PathOf("default.IDX")));
  // The same pointer as r shows that the symbol came from the cache and was not loaded a second
  // time.
  EXPECT_EQ(LoadSymbolAtIndex(-1, "R", -1), r);
  // A default.sym changed since is read again.
  CloseSymbolLibrary();
  // The appended symbol makes the file differ from the one held in memory; finding ZNEW below
  // proves that the kept index was given up.
  WriteFile("default.sym", ReadFile(PathOf("default.sym")) + "\n[ZNEW  ;New]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n.END\n");
  ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
  EXPECT_GE(FindSymbolInIndex("ZNEW"), 0);
  EXPECT_TRUE(messages_->Shown().empty()) << Shown();
}

TEST_F(AppSymbolsTest, AMissingDefaultLibrary) {
  // The test's folder holds no default.sym until UseCopies puts one there, so the first open has
  // nothing to find.
  std::snprintf(Session().gSuiteSymbolsFolder, sizeof Session().gSuiteSymbolsFolder, "%s", folder_.c_str());
  EXPECT_EQ(OpenDefaultSymbolLibrary(), 0);
  EXPECT_EQ(Session().gSymbolLibrary.state, kLibraryClosed);
  // The user's own copy wins over the suite's.
  UseCopies();
  std::filesystem::create_directories(Session().gUserSymbolsFolder);
  // The name is in upper case on purpose: on a file system that tells case apart, it is found only
  // if the lookup accepts either spelling.
  std::string mine = std::string(Session().gUserSymbolsFolder) + "/DEFAULT.SYM";
  std::filesystem::copy_file(PathOf("default.sym"), mine);
  ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
  EXPECT_STREQ(Session().gSymbolLibrary.fullPath, mine.c_str());
}

}  // namespace

// The Select Symbol dialog's rules over libraries of the test's own: the
// libraries and their symbols are listed, Find with and without "Exact
// match", Find Next going on in the next library, and the chosen symbol
// handed back with its library kept for the next use, as Insert Part's
// "Part Symbol" button takes it.
#include "schematic/shell/select_symbol_model.h"

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/shell/insert_part_model.h"
#include "tests/schematic/drawing/library_fixture.h"

namespace {

std::string Entry(const char* name, const char* description, const char* value = nullptr) {
  std::string text = std::string("[") + name + (description ? std::string("  ;") + description : "") + "]\n";
  if (value) text += std::string("V[") + value + "]\n";
  return text + "R[-16,-8,16,8]\nD[\nM(-16,0);V(16,0)\n]\nNP[2]\nP[2,-16,0,-8]\nP[4,16,0,8]\n.END\n\n";
}

std::function<int(SelectSymbolModel&)> gScript;
int RunScript(void*, const char*, SelectSymbolModel& model) { return gScript ? gScript(model) : 0; }

class SelectSymbolModelTest : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    ::mkdir(PathOf("user").c_str(), 0755);
    ::mkdir(PathOf("suite").c_str(), 0755);
    std::snprintf(Session().gSuiteSymbolsFolder, sizeof Session().gSuiteSymbolsFolder, "%s", PathOf("suite").c_str());
    WriteFile("user/amps.sym",
              Entry("OPA", "OP AMP, GENERAL") + Entry("AMPX", "AMPLIFIER") + Entry("BUF", "Buffer", "AMPBUF"));
    WriteFile("user/more.sym", Entry("GAIN", "Gain AMP block"));
    WriteFile("suite/Base.sym", Entry("R1", "Resistor"));
    SetSelectSymbolRunner(RunScript);
  }
  void TearDown() override {
    gScript = nullptr;
    SetSelectSymbolRunner(nullptr);
    // The library kept for the next use is freed with the others.
    if (RestoreSymbolLibraryState()) CloseSymbolLibrary();
    LibraryFixture::TearDown();
  }
  int Row(const SelectSymbolModel& m, const std::string& library) {
    for (int i = 0; i < static_cast<int>(m.Libraries().size()); ++i)
      if (m.Libraries()[i] == library) return i;
    return -1;
  }
};

TEST_F(SelectSymbolModelTest, LibrariesAndSymbolsAreListedAndTheChoiceIsHandedBack) {
  SymbolValue chosen;
  gScript = [&](SelectSymbolModel& m) {
    EXPECT_EQ(m.Libraries(), (std::vector<std::string>{"amps.sym", "Base.sym", "more.sym"}));
    EXPECT_EQ(m.LibraryRow(), -1);
    m.SelectLibrary(Row(m, "amps.sym"));
    EXPECT_EQ(m.SymbolsLabel(), "Symbols in library (3):");
    // In the index's order (by name), each by its value, else its name.
    EXPECT_EQ(m.SymbolRows(),
              (std::vector<std::string>{"AMPX  ;AMPLIFIER", "AMPBUF  ;Buffer", "OPA  ;OP AMP, GENERAL"}));
    m.EditFindText("ampb");
    EXPECT_EQ(m.SymbolRow(), 1);
    EXPECT_EQ(m.Chosen(), nullptr);  // selecting by the find text reads nothing
    m.SelectSymbol(1);
    EXPECT_EQ(m.Name(), "BUF");
    EXPECT_EQ(m.Description(), "Buffer");
    EXPECT_NE(View().gSymbolPreview.part.symbol, nullptr);
    return 1;
  };
  ASSERT_EQ(SelectSymbolDialog(nullptr, "Select New Symbol", chosen.get()), 1);
  EXPECT_STREQ(chosen->name, "BUF");
  EXPECT_STREQ(chosen->value, "AMPBUF");

  // The next use opens on that library.
  gScript = [&](SelectSymbolModel& m) {
    EXPECT_EQ(m.LibraryRow(), Row(m, "amps.sym"));
    EXPECT_EQ(m.SymbolRows().size(), 3u);
    return 0;
  };
  EXPECT_EQ(SelectSymbolDialog(nullptr, "Select New Symbol", chosen.get()), 0);
  EXPECT_TRUE(messages_->Shown().empty()) << Shown();
}

TEST_F(SelectSymbolModelTest, FindMatchesWordsWithExactMatchAndFindNextGoesOnInTheNextLibrary) {
  SelectSymbolModel m;
  m.Open();
  m.SelectLibrary(Row(m, "amps.sym"));
  // Without "Exact match" every symbol holding the text, in name, value or
  // description.
  m.Find("amp", false);
  EXPECT_EQ(m.Name(), "AMPX");
  m.Find("amp", true);
  EXPECT_EQ(m.Name(), "BUF");
  m.Find("amp", true);
  EXPECT_EQ(m.Name(), "OPA");
  // Past the last match of one library the next library of the list is
  // searched from its first symbol.
  m.Find("amp", true);
  EXPECT_EQ(m.LibraryRow(), Row(m, "more.sym"));
  EXPECT_EQ(m.Name(), "GAIN");
  EXPECT_EQ(m.SymbolRow(), 0);
  m.Find("amp", true);
  EXPECT_EQ(messages_->LastText(), "AMP not found");

  // With it, AMP is found as a word of "OP AMP, GENERAL" and "Gain AMP
  // block", not inside AMPLIFIER, and names must equal it.
  m.SelectLibrary(Row(m, "amps.sym"));
  m.exactMatch = true;
  m.Find("amp", false);
  EXPECT_EQ(m.Name(), "OPA");
  m.Find("amp", true);
  EXPECT_EQ(m.Name(), "GAIN");
  m.namesOnly = true;
  m.Find("ampbuf", false);
  EXPECT_EQ(m.LibraryRow(), Row(m, "amps.sym"));
  EXPECT_EQ(m.Name(), "BUF");
  m.Finish(false, nullptr);
}

TEST_F(SelectSymbolModelTest, InsertPartTakesTheLibrarySymbolWithItsLibraryAsSource) {
  Session().gSuiteSymbolsFolder[0] = '\0';  // the suite's own, for the common part symbols
  gScript = [&](SelectSymbolModel& m) {
    m.SelectLibrary(Row(m, "amps.sym"));
    m.SelectSymbol(2);
    return 1;
  };
  InsertPartModel insert(EditorInsertPartSources());
  insert.Open();
  insert.ChoosePartSymbol(nullptr);
  EXPECT_EQ(insert.State(), kChoiceLibrary);
  EXPECT_EQ(insert.Choice().name, "OPA");  // no value: the name
  EXPECT_EQ(insert.Choice().symbolName, "OPA");
  EXPECT_EQ(insert.Choice().info, "OP AMP, GENERAL");
  EXPECT_EQ(insert.Choice().source, "[Symbols]\\amps.sym");
  ASSERT_TRUE(insert.Accept());
  EXPECT_NE(SymbolTableFindByKey(insert.Choice().key, "OPA"), nullptr);
  EXPECT_TRUE(messages_->Shown().empty()) << Shown();
}

}  // namespace

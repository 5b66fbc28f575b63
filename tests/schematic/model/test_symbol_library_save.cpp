// Saving symbols into library files: append, replace in place, the model
// library statement, and the Save Symbol dialog's logic.
#include "schematic/model/symbol_library_save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "schematic/drawing/symbol_save_dialog.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_index.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_text.h"
#include "schematic/model/text_utils.h"
#include "tests/schematic/drawing/library_fixture.h"

namespace {

class LibrarySaveTest : public LibraryFixture {
 protected:
  void TearDown() override {
    SetFileDialogRunner(nullptr);
    SetSymbolSaveDialogRunner(nullptr);
    LibraryFixture::TearDown();
  }

  SymbolRecord* Npn(const char* description = "New transistor") {
    SymbolRecord* s = MakeSymbol("NPN", kSymbolPart, "C(8,0,16);M(0,-12);V(0,12);M(0,-5);V(16,-16)",
                                 {-16, -32, 24, 32});
    std::snprintf(s->description, sizeof s->description, "%s", description);
    std::snprintf(s->value, sizeof s->value, "BC547");
    return s;
  }

  // The text of the library with the entry from header line to the end of
  // its entry cut out (as the reader delimits it).
  static std::string Without(const std::string& text, const std::string& header, const std::string& end) {
    std::size_t a = text.find(header);
    std::size_t b = text.find(end, a);
    return text.substr(0, a) + text.substr(b + end.size());
  }
};

TEST_F(LibrarySaveTest, ReplacingTheMiddleEntryLeavesTheOthersByteIdentical) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  EXPECT_EQ(SaveSymbolToLibrary(path.c_str(), Npn(), ""), 1);
  EXPECT_EQ(messages_->Shown().front().text, "Symbol is already in file. Do you want to replace it?");
  EXPECT_EQ(messages_->LastText(), "Symbol NPN saved to file:\n" + path);
  std::string after = ReadFile(path);
  std::string before = kThreeSymbolLibrary;
  // Everything but the NPN entry is byte for byte what it was.
  EXPECT_EQ(Without(after, "[NPN  ;New transistor]", ".END\n"), Without(before, "[NPN  ;Bipolar transistor]", ".END\n"));
  EXPECT_NE(after.find("[NPN  ;New transistor]\n* Quorvane Schematic Editor"), std::string::npos) << after;
  // Nothing else is left in the folder: the temporary file was renamed.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  // And the entry reads back as the new symbol.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  int line = FindSymbolLine("NPN", file);
  std::fclose(file);
  EXPECT_EQ(line, 16);
}

TEST_F(LibrarySaveTest, ReplacingAnEntryWithoutEndStopsAtTheNextHeader) {
  // The old entry has neither ".END" nor a blank line before the next one.
  std::string text =
      "[A]\nR[0,0,8,8]\nD[\nM(0,0)\n]\nNP[0]\n[B]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n.END\n\n[C]\nR[0,0,8,8]\nD[\nV(1,1)\n]\n";
  std::string path = WriteFile("chain.sym", text);
  SymbolRecord* a = MakeSymbol("A", kSymbolPart, "M(0,0);V(8,8)", {0, 0, 8, 8});
  EXPECT_EQ(ReplaceSymbolInLibrary(path.c_str(), a, "", 1), 1);
  std::string after = ReadFile(path);
  EXPECT_NE(after.find(".END\n[B]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n.END\n\n[C]\n"), std::string::npos) << after;
  EXPECT_EQ(after.find("NP[0]\n[B]"), std::string::npos);
  // A line that is not a header is refused and the file stays.
  messages_->Clear();
  EXPECT_EQ(ReplaceSymbolInLibrary(path.c_str(), a, "", 2), 0);
  EXPECT_EQ(messages_->LastText(), "Error replacing symbol A in file:\n" + path);
  EXPECT_EQ(ReadFile(path), after);
}

TEST_F(LibrarySaveTest, WindowsLineEndsAreKept) {
  std::string crlf;
  for (const char* p = kThreeSymbolLibrary; *p; ++p) {
    if (*p == '\n') crlf += '\r';
    crlf += *p;
  }
  std::string path = WriteFile("crlf.sym", crlf);
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  ASSERT_EQ(SaveSymbolToLibrary(path.c_str(), Npn(), ""), 1);
  std::string after = ReadFile(path);
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] == '\n') {
      ASSERT_TRUE(i > 0 && after[i - 1] == '\r') << "bare line feed at " << i;
    }
  }
}

TEST_F(LibrarySaveTest, AppendAndTheQuestionsAnswers) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  // No: a second entry of the same name is appended.
  messages_->QueueAnswer(qv::BoxAnswer::No);
  EXPECT_EQ(SaveSymbolToLibrary(path.c_str(), Npn(), ""), 1);
  std::string after = ReadFile(path);
  EXPECT_EQ(after.substr(0, std::strlen(kThreeSymbolLibrary)), kThreeSymbolLibrary);
  EXPECT_NE(after.find("\n[NPN  ;New transistor]", std::strlen(kThreeSymbolLibrary) - 1), std::string::npos);
  // Cancel: nothing happens.
  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  EXPECT_EQ(SaveSymbolToLibrary(path.c_str(), Npn(), ""), 0);
  EXPECT_EQ(ReadFile(path), after);
  // A new file is created; a file without a last line end gets one first.
  std::string fresh = PathOf("fresh.sym");
  EXPECT_EQ(SaveSymbolToLibrary(fresh.c_str(), Npn(), "Given"), 1);
  EXPECT_EQ(ReadFile(fresh).substr(0, 16), "\n[NPN  ;Given]\n*");
  std::string cut = WriteFile("cut.sym", "[A]\nR[0,0,8,8]\nD[\nM(0,0)\n]");
  EXPECT_EQ(SaveSymbolToLibrary(cut.c_str(), Npn(), ""), 1);
  EXPECT_EQ(ReadFile(cut).substr(0, 26), "[A]\nR[0,0,8,8]\nD[\nM(0,0)\n]");
  EXPECT_EQ(ReadFile(cut).substr(26, 8), "\n\n[NPN  ");
  messages_->Clear();
  EXPECT_EQ(SaveSymbolToLibrary("", Npn(), ""), 0);
  EXPECT_EQ(messages_->LastText(), "Invalid symbol library filename ");
}

TEST_F(LibrarySaveTest, AFailedWriteLeavesTheLibrary) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  // The library's folder can take no new file: the temporary file cannot
  // be made (a folder where the library's name should be is the same test
  // for root, who may write anywhere).
  std::string blocked = PathOf("blocked.sym");
  std::filesystem::create_directory(blocked);
  EXPECT_EQ(SaveSymbolToLibrary(blocked.c_str(), Npn(), ""), 0);
  EXPECT_EQ(messages_->LastText(), "Cannot open symbol save file:\n" + blocked);
  if (::geteuid() != 0) {
    ::chmod(folder_.c_str(), 0555);
    messages_->QueueAnswer(qv::BoxAnswer::Yes);
    EXPECT_EQ(SaveSymbolToLibrary(path.c_str(), Npn(), ""), 0);
    ::chmod(folder_.c_str(), 0755);
    EXPECT_EQ(messages_->LastText(), "Error replacing symbol NPN in file:\n" + path);
    EXPECT_EQ(ReadFile(path), kThreeSymbolLibrary);
  }
}

TEST_F(LibrarySaveTest, SavingIntoTheCurrentLibraryReopensIt) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  SetSymbolLibraryPath(path.c_str(), nullptr);
  ASSERT_EQ(OpenSymbolLibrary(), 1);
  ASSERT_NE(LoadSymbolAtIndex(-1, "CAP", -1), nullptr);
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  EXPECT_EQ(SaveSymbolToLibrary(path.c_str(), Npn(), ""), 2);
  EXPECT_EQ(Session().gSymbolLibrary.state, kLibraryOpen);
  // The reopened index has the new positions: every entry reads.
  for (const char* name : {"RES", "NPN", "CAP"}) EXPECT_NE(LoadSymbolAtIndex(-1, name, -1), nullptr) << name;
  EXPECT_STREQ(Session().gSymbolIndex[FindSymbolInIndex("NPN")].cached->value, "BC547");
}

TEST_F(LibrarySaveTest, ModelLibraryStatements) {
  char out[256];
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  EXPECT_EQ(GetLibraryStatement(path.c_str(), out, sizeof out), 1);
  EXPECT_STREQ(out, "models.lib");
  EXPECT_EQ(GetModelStatement(path.c_str(), out, sizeof out), 1);
  std::string inc = WriteFile("inc.sym", "* x\n.INC \"my parts.inc\"\n[A]\n");
  EXPECT_EQ(GetModelStatement(inc.c_str(), out, sizeof out), 2);
  EXPECT_STREQ(out, "my parts.inc");
  EXPECT_EQ(GetLibraryStatement(inc.c_str(), out, sizeof out), 0);
  std::string bare = WriteFile("bare.sym", ".LIB\n[A]\n");
  EXPECT_EQ(GetLibraryStatement(bare.c_str(), out, sizeof out), 0);
  EXPECT_STREQ(out, "");

  // The same library in other case changes nothing.
  EXPECT_EQ(AppendLibraryStatement(path.c_str(), "MODELS.LIB"), 1);
  EXPECT_EQ(ReadFile(path), kThreeSymbolLibrary);
  // Another library replaces it: exactly one statement afterwards.
  EXPECT_EQ(AppendLibraryStatement(path.c_str(), "other.lib"), 1);
  std::string after = ReadFile(path);
  EXPECT_EQ(after.find("models.lib"), std::string::npos);
  EXPECT_TRUE(after.ends_with("4,24,0,4]\n\n\n.LIB \"other.lib\"\n\n")) << after;
  EXPECT_EQ(RemoveLibraryStatements(path.c_str()), 1);
  EXPECT_EQ(ReadFile(path).find(".LIB"), std::string::npos);
  EXPECT_EQ(RemoveLibraryStatements(path.c_str()), 0);
  EXPECT_EQ(AppendLibraryStatement(path.c_str(), ""), 0);
}

TEST_F(LibrarySaveTest, TheIndexBesideAChangedLibraryIsRebuiltAtOnce) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  SetSymbolLibraryPath(path.c_str(), nullptr);
  ASSERT_EQ(OpenSymbolLibrary(), 1);
  CloseSymbolLibrary();
  std::string index = PathOf("three.IDX");
  ASSERT_TRUE(std::filesystem::exists(index));
  // Saved within the same second as the index was written: the index must
  // not keep the old positions.
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  SymbolRecord* big = Npn("A much longer description than before");
  ASSERT_EQ(SaveSymbolToLibrary(path.c_str(), big, ""), 1);
  std::string bytes = ReadFile(index);
  IndexImageContents contents;
  ASSERT_TRUE(ReadIndexImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), &contents, false));
  LibraryFileFacts now;
  TakeLibraryFileFacts(path.c_str(), &now);
  EXPECT_EQ(contents.facts.size, now.size);
  SetSymbolLibraryPath(path.c_str(), nullptr);
  ASSERT_EQ(OpenSymbolLibrary(), 1);
  SymbolRecord* cap = LoadSymbolAtIndex(-1, "CAP", -1);
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->pinCount, 2);
}

TEST_F(LibrarySaveTest, SaveSymbolDialog) {
  std::vector<FileDialogRequest> requests;
  std::string library = PathOf("chosen.sym");
  std::string model = WriteFile("parts.lib", "* models\n");
  SetFileDialogRunner([&](void*, const FileDialogRequest& r) {
    requests.push_back(r);
    if (r.title == "Symbol Library Files") return FileDialogResult{FileDialogResult::kChosen, library, 0};
    return FileDialogResult{FileDialogResult::kChosen, model, 0};
  });
  SymbolSaveDialogState seen;
  SetSymbolSaveDialogRunner([&](void* owner, SymbolSaveDialogState* state) {
    seen = *state;
    SymbolSaveBrowseLibrary(owner, state);
    SymbolSaveBrowseModel(owner, state);
    return 1;
  });
  SymbolRecord* opamp = MakeSymbol("XOPAMP", kSymbolPart, "P(3,-16,-24,-16,24,24,0)", {-32, -24, 40, 24});
  // A first save proposes the name without its leading X.
  EXPECT_EQ(SaveSymbolDialog(nullptr, opamp, ""), 1);
  EXPECT_EQ(seen.libraryPath, "OPAMP.SYM");
  EXPECT_FALSE(seen.linkChecked);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].filters.size(), 1u);
  EXPECT_EQ(requests[0].filters[0].label, "Symbol library files(*.sym)");
  EXPECT_EQ(requests[1].title, "Model Library Files");
  EXPECT_EQ(requests[1].filters.size(), 3u);
  std::string text = ReadFile(library);
  EXPECT_NE(text.find("[XOPAMP]"), std::string::npos);
  EXPECT_NE(text.find(".LIB \"" + model + "\""), std::string::npos) << text;
  // The texts stay for the next use, the box follows the kept model library.
  SetSymbolSaveDialogRunner([&](void*, SymbolSaveDialogState* state) {
    seen = *state;
    return 0;
  });
  EXPECT_EQ(SaveSymbolDialog(nullptr, opamp, ""), 0);
  EXPECT_EQ(seen.libraryPath, library);
  EXPECT_EQ(seen.modelLibrary, model);
  EXPECT_TRUE(seen.linkChecked);
  // Browsing a library takes its own model library into the dialog.
  SymbolSaveDialogState state;
  SymbolSaveBrowseLibrary(nullptr, &state);
  EXPECT_EQ(state.modelLibrary, model);
  EXPECT_TRUE(state.linkChecked);
  // A dialog that cannot be shown says so.
  SetSymbolSaveDialogRunner([](void*, SymbolSaveDialogState*) { return -1; });
  messages_->Clear();
  EXPECT_EQ(SaveSymbolDialog(nullptr, opamp, ""), 0);
  EXPECT_EQ(messages_->LastText(), "Unable to display dialog");
}

}  // namespace

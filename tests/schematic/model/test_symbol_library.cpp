// Symbol libraries and their index files: opening, the .IDX image, when it
// is rebuilt, finding and loading symbols, and the library commands.
#include "schematic/model/symbol_library.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/byte_codec.h"
#include "common/program_start.h"
#include "schematic/drawing/symbol_file_commands.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_index.h"
#include "schematic/model/symbol_table.h"
#include "tests/schematic/drawing/library_fixture.h"

namespace {

// Each test writes library files into its own folder and opens them through the session, which
// leaves an .IDX file beside the library. The tests then look at the session's library and index,
// at the bytes or inode of the .IDX file, and at the messages shown.
class SymbolLibraryTest : public LibraryFixture {
 protected:
  void TearDown() override {
    // The runners capture local variables of a test by reference, so none may stay installed after
    // it.
    SetFileDialogRunner(nullptr);
    LibraryFixture::TearDown();
  }

  // Closes whatever is open first, so that the opening goes back to the files. A sortFlag of 1
  // orders the index by name, 0 keeps the order of the file.
  int Open(const std::string& path, int sortFlag = 1) {
    CloseSymbolLibrary();
    SetSymbolLibraryPath(path.c_str(), nullptr);
    Session().gSymbolLibrary.sortFlag = sortFlag;
    return OpenSymbolLibrary();
  }

  // Tells whether the index file was replaced: a rebuild leaves a file with another inode, mere
  // reading keeps it. A file that is not there gives 0.
  static ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }

  // Moves the file's modification time by seconds, as an edit later on
  // would.
  static void Touch(const std::string& path, int seconds) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Two writes in one test can fall into the same second. Moving the time by whole seconds makes
    // the change visible whatever the speed of the test.
    struct timeval times[2] = {{st.st_atime, 0}, {st.st_mtime + seconds, 0}};
    ::utimes(path.c_str(), times);
  }

  std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::string text = ReadFile(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
  }

  // Names in index order, each followed by a space, as in "CAP NPN RES ".
  std::string Entries() {
    std::string names;
    for (int i = 0; i < Session().gSymbolLibrary.count; ++i) names += std::string(Session().gSymbolIndex[i].name) + " ";
    return names;
  }
};

TEST_F(SymbolLibraryTest, IndexImageLayout) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  ASSERT_EQ(Open(path), 1);
  std::vector<std::uint8_t> bytes = Bytes(PathOf("three.IDX"));
  const std::size_t L = std::strlen("models.lib");
  // The parts are 280 bytes of facts about the library, the version, the length of the model
  // statement, the statement with its terminator, the entry count and the entries. With
  // "models.lib" L is 10, so the file has 819 bytes.
  ASSERT_EQ(bytes.size(), 280 + 4 + 4 + (L + 1) + 4 + 3 * 172);
  qv::ByteReader in(bytes);
  EXPECT_EQ(in.FixedTextAt(20, 260), "three.sym");
  EXPECT_EQ(static_cast<std::size_t>(in.I32At(16)), std::strlen(kThreeSymbolLibrary));
  EXPECT_EQ(in.I32At(280), 878);
  EXPECT_EQ(static_cast<std::size_t>(in.I32At(284)), L);
  EXPECT_EQ(in.FixedTextAt(288, L + 1), "models.lib");
  // The statement starts at 288 and takes L + 1 bytes, which puts the count at 299 and the first
  // entry at 303.
  std::size_t countAt = 289 + L;
  EXPECT_EQ(in.I32At(countAt), 3);
  // Sorted by name: CAP, NPN, RES.
  std::size_t first = countAt + 4;
  EXPECT_EQ(in.FixedTextAt(first, 32), "CAP");
  EXPECT_EQ(in.FixedTextAt(first + 172, 32), "NPN");
  EXPECT_EQ(in.FixedTextAt(first + 172 + 32, 64), "2N2222");
  EXPECT_EQ(in.FixedTextAt(first + 172 + 96, 64), "Bipolar transistor");
  // An entry is a name of 32 bytes, value and description of 64 each, a position of 8 and a pin
  // count of 4, together 172. The numbers therefore start 160 bytes into the entry.
  in.Seek(first + 172 + 160);
  std::int64_t position = in.I64();
  EXPECT_EQ(in.I32(), 3);  // pins
  std::string text = kThreeSymbolLibrary;
  // The position is that of the byte after the symbol's header line, counted from the start of the
  // library. Loading starts with the symbol's contents and takes the name from the index.
  EXPECT_EQ(static_cast<std::size_t>(position), text.find("[NPN") + std::strlen("[NPN  ;Bipolar transistor]\n"));
  // The image reads back as it was written.
  IndexImageContents contents;
  ASSERT_TRUE(ReadIndexImage(bytes, &contents, false));
  EXPECT_EQ(contents.modelStatement, "models.lib");
  ASSERT_EQ(contents.entries.size(), 3u);
  EXPECT_EQ(contents.entries[1].position, position);
  // Writing the parts that were read gives the same bytes, so no field is lost or changed on the
  // way.
  EXPECT_EQ(IndexImage(contents.facts, contents.version, "models.lib", contents.entries.data(), 3), bytes);
  EXPECT_STREQ(Session().gSymbolLibrary.modelStatement, "models.lib");
}

TEST_F(SymbolLibraryTest, IndexIsBuiltFoundStaleAndRebuiltOnce) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  std::string index = PathOf("three.IDX");
  ASSERT_EQ(Open(path), 1);
  ino_t built = Inode(index);
  // Without this check a missing index would pass the comparison below, as 0 equals 0.
  ASSERT_NE(built, 0u);
  // Opened again unchanged, the index file is read, not written.
  ASSERT_EQ(Open(path), 1);
  EXPECT_EQ(Inode(index), built);
  // The library changes: the next opening rebuilds the index, silently.
  WriteFile("three.sym", std::string(kThreeSymbolLibrary) + "[ADDED]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n.END\n");
  // The library is now longer and also newer than the facts kept in the index.
  Touch(path, 5);
  ASSERT_EQ(Open(path), 1);
  ino_t rebuilt = Inode(index);
  EXPECT_NE(rebuilt, built);
  EXPECT_EQ(Session().gSymbolLibrary.count, 4);
  // An index of -1 means that the symbol is looked up by its name.
  EXPECT_NE(LoadSymbolAtIndex(-1, "ADDED", -1), nullptr);
  // ... once: the rebuilt index fits.
  ASSERT_EQ(Open(path), 1);
  EXPECT_EQ(Inode(index), rebuilt);
  EXPECT_TRUE(messages_->Shown().empty()) << Shown();
}

TEST_F(SymbolLibraryTest, IndexVersions) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  std::string index = PathOf("three.IDX");
  ASSERT_EQ(Open(path), 1);
  // Changes only the version in an otherwise fitting index, so that nothing else can cause a
  // rebuild. The inode returned is that of the patched file.
  auto withVersion = [&](int version) {
    std::vector<std::uint8_t> bytes = Bytes(index);
    qv::ByteWriter w;
    w.Bytes(bytes.data(), bytes.size());
    w.I32At(280, version);
    std::string data(w.bytes().begin(), w.bytes().end());
    std::filesystem::remove(index);
    WriteFile("three.IDX", data);
    return Inode(index);
  };
  ino_t old = withVersion(714);
  ASSERT_EQ(Open(path), 1);
  // An older version is rebuilt although the library has not changed, and the new file carries 878
  // again.
  EXPECT_NE(Inode(index), old);
  EXPECT_EQ(qv::ByteReader(Bytes(index)).I32At(280), 878);
  old = withVersion(1000);
  ASSERT_EQ(Open(path), 1);
  // A version above the current one is accepted and the file is left as it is.
  EXPECT_EQ(Inode(index), old);
  EXPECT_EQ(Session().gSymbolLibrary.count, 3);
}

TEST_F(SymbolLibraryTest, DamagedIndexAsksToReindex) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  std::string index = PathOf("three.IDX");
  ASSERT_EQ(Open(path), 1);
  std::vector<std::uint8_t> bytes = Bytes(index);
  // The cut takes 100 bytes of the last 172-byte entry. The facts and the version at the front
  // still fit, so the damage shows only when the entries are read.
  std::filesystem::resize_file(index, bytes.size() - 100);
  // The question comes up while the library opens, so the answer has to be queued beforehand.
  messages_->QueueAnswer(qv::BoxAnswer::No);
  // Declining still counts as opened, but with an empty index: a result of 1 does not mean that
  // there are symbols to find.
  EXPECT_EQ(Open(path), 1);
  EXPECT_EQ(messages_->LastText(), "Error reading symbol library index file.\nDo you want to reindex library?");
  EXPECT_EQ(Session().gSymbolLibrary.count, 0);
  EXPECT_EQ(FindSymbolInIndex("RES"), -1);
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  // The damaged file was left in place by the first answer, so the question comes again. This time
  // the index is rebuilt.
  EXPECT_EQ(Open(path), 1);
  EXPECT_EQ(Session().gSymbolLibrary.count, 3);
  // The same index again, but for the library's last access: it was read
  // since, maybe in a later second.
  std::vector<std::uint8_t> rebuilt = Bytes(index);
  ASSERT_EQ(rebuilt.size(), bytes.size());
  constexpr std::size_t kAccessTimeAt = 8;
  // The four bytes taken over are the low part of the access time, the one fact that reading the
  // library may change. All the rest must match byte for byte.
  std::copy_n(bytes.begin() + kAccessTimeAt, 4, rebuilt.begin() + kAccessTimeAt);
  EXPECT_EQ(rebuilt, bytes);
}

TEST_F(SymbolLibraryTest, AnIndexThatCannotBeWrittenLivesInMemory) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  // Where the index file should go there is a folder: it cannot be written.
  std::filesystem::create_directory(PathOf("three.IDX"));
  // The index built in memory is enough to open the library and load symbols; failing to save it
  // only brings a message.
  EXPECT_EQ(Open(path), 1);
  EXPECT_EQ(Session().gSymbolLibrary.count, 3);
  EXPECT_NE(LoadSymbolAtIndex(-1, "NPN", -1), nullptr);
  EXPECT_EQ(messages_->LastText(), "Cannot create symbol library index file:\n" + PathOf("three.IDX") + "\n\nIs a directory.");
  // Each opening builds it once more, and opens.
  EXPECT_EQ(Open(path), 1);
  EXPECT_EQ(Session().gSymbolLibrary.count, 3);
  // Root may write in spite of the folder's mode, so this part would prove nothing there. Mode
  // 0555 still allows reading the library but not creating an index beside it.
  if (::geteuid() != 0) {
    // A folder the user cannot write (the suite's own libraries): no word.
    std::filesystem::remove(PathOf("three.IDX"));
    ::chmod(folder_.c_str(), 0555);
    messages_->Clear();
    EXPECT_EQ(Open(path), 1);
    ::chmod(folder_.c_str(), 0755);
    EXPECT_EQ(Session().gSymbolLibrary.count, 3);
    EXPECT_TRUE(messages_->Shown().empty()) << Shown();
  }
}

TEST_F(SymbolLibraryTest, IndexEntries) {
  std::string text;
  // The keyword counts in either case. The first statement is kept and the second one is reported.
  text += ".LIB \"first.lib\"\n.lib \"second.lib\"\n";
  // The value is kept whole with its comma, and a pin count of 300 is limited to 256. The -5 of
  // the next symbol becomes 0.
  text += "[r  ;lower]\nV[1k,2k]\nNP[300]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n.END\n";
  text += "[NEG]\nNP[-5]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n.END\n";
  text += "[A]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n.END\n";
  std::string path = WriteFile("entries.sym", text);
  ASSERT_EQ(Open(path, 0), 1);
  EXPECT_EQ(Entries(), "r NEG A ");  // file order
  EXPECT_STREQ(Session().gSymbolIndex[0].value, "1k,2k");
  EXPECT_EQ(Session().gSymbolIndex[0].pinCount, 256);
  EXPECT_EQ(Session().gSymbolIndex[1].pinCount, 0);
  EXPECT_STREQ(Session().gSymbolLibrary.modelStatement, "first.lib");
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->LastText(), "Extra model library statement found ignored for symbol library:\nentries.sym");
  // The lookup ignores case: "R" finds the entry stored as "r".
  EXPECT_EQ(FindSymbolInIndex("R"), 0);
  // The index on disk is in file order and still fits the library. Removing it forces a new one to
  // be built with the other sort flag.
  std::filesystem::remove(PathOf("entries.IDX"));
  ASSERT_EQ(Open(path, 1), 1);
  EXPECT_EQ(Entries(), "A NEG r ");  // byte order of the names
}

TEST_F(SymbolLibraryTest, AtMostTwoThousandEntries) {
  std::string text;
  for (int i = 0; i < 2001; ++i) text += "[S" + std::to_string(i) + "]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n.END\n";
  std::string path = WriteFile("big.sym", text);
  // In file order the number in a name is also its place in the index. Sorted by name, S10 would
  // come before S2 and the checks below would not hold.
  ASSERT_EQ(Open(path, 0), 1);
  EXPECT_EQ(Session().gSymbolLibrary.count, 2000);
  EXPECT_EQ(FindSymbolInIndex("S1999"), 1999);
  // The names run from S0 to S2000, one more than the index takes. The last is dropped and cannot
  // be found.
  EXPECT_EQ(FindSymbolInIndex("S2000"), -1);
}

TEST_F(SymbolLibraryTest, LibrariesThatDoNotOpen) {
  EXPECT_EQ(Open(PathOf("missing.sym")), 0);
  EXPECT_EQ(messages_->LastText(), "Cannot open symbol library file: \n" + PathOf("missing.sym"));
  EXPECT_EQ(Session().gSymbolLibrary.state, kLibraryClosed);
  messages_->Clear();
  std::string empty = WriteFile("empty.sym", "* nothing here\n");
  EXPECT_EQ(Open(empty), 0);
  // Unlike the missing file, this one leaves the state open although the call returned 0. Code
  // that needs symbols must go by the result and not by the state.
  EXPECT_EQ(Session().gSymbolLibrary.state, kLibraryOpen);
  ASSERT_EQ(messages_->Shown().size(), 2u);
  EXPECT_EQ(messages_->Shown()[0].text, "No symbols found in library file:\nempty.sym");
}

TEST_F(SymbolLibraryTest, LoadingThroughTheIndex) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  ASSERT_EQ(Open(path), 1);
  SymbolRecord* npn = LoadSymbolAtIndex(-1, "npn", -1);
  ASSERT_NE(npn, nullptr);
  EXPECT_STREQ(npn->name, "NPN");
  // With a valid index the name may be empty. The same pointer comes back because the index keeps
  // the symbol it has loaded.
  EXPECT_EQ(LoadSymbolAtIndex(FindSymbolInIndex("NPN"), "", -1), npn);  // cached
  EXPECT_STREQ(npn->sourceLibraryPath, path.c_str());
  EXPECT_STREQ(npn->modelLibrary, "models.lib");
  SymbolRecord copy;
  SymbolInit(&copy);
  // The copy belongs to the caller, who prepares it with SymbolInit and releases it with
  // SymbolClear; the cached symbol is not touched.
  EXPECT_EQ(CopySymbolAtIndex(FindSymbolInIndex("NPN"), "NPN", &copy), 1);
  EXPECT_EQ(SymbolEqual(&copy, npn), 1);
  SymbolClear(&copy);
  // GetSymbol enters a copy into the symbols-in-use table and finds it there
  // next time.
  SymbolRecord* inUse = GetSymbol("RES", 1);
  ASSERT_NE(inUse, nullptr);
  // The symbol in use is a separate record from the one cached in the index.
  EXPECT_NE(inUse, Session().gSymbolIndex[FindSymbolInIndex("RES")].cached);
  EXPECT_EQ(SymbolTableIndexOf(inUse), 0);
  EXPECT_EQ(GetSymbol("res", 1), inUse);
  EXPECT_EQ(GetSymbol("NONE", 1), nullptr);
  EXPECT_EQ(messages_->LastText(), "NONE symbol not in symbol library:\n" + path);
  // A symbols-folder name stands in the symbol's source path.
  std::filesystem::create_directories(Session().gUserSymbolsFolder);
  std::filesystem::copy_file(path, std::string(Session().gUserSymbolsFolder) + "/mine.sym");
  ASSERT_EQ(OpenSymbolLibraryInFolder("mine.sym"), 1);
  EXPECT_STREQ(Session().gSymbolLibrary.name, "[Symbols]\\mine.sym");
  EXPECT_STREQ(LoadSymbolAtIndex(-1, "CAP", -1)->sourceLibraryPath, "[Symbols]\\mine.sym");
}

TEST_F(SymbolLibraryTest, StashAndRestore) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  ASSERT_EQ(Open(path), 1);
  SymbolIndexEntry* index = Session().gSymbolIndex;
  DetachSymbolLibrary();
  // Detaching moves the index into the stash without freeing it. The session looks closed
  // meanwhile, and restoring brings back the very same array.
  EXPECT_EQ(Session().gSymbolIndex, nullptr);
  EXPECT_EQ(Session().gSymbolLibrary.state, kLibraryClosed);
  EXPECT_EQ(RestoreSymbolLibraryState(), 1);
  EXPECT_EQ(Session().gSymbolIndex, index);
  EXPECT_EQ(Session().gSymbolLibrary.count, 3);
  // Closing the library forgets the stash that holds its index.
  CloseSymbolLibrary();
  // The restored library and the stash shared one index. Had the stash survived the closing, this
  // call would bring back entries that are already freed.
  EXPECT_EQ(RestoreSymbolLibraryState(), 0);
}

// Another library opened for a moment, as the imports and the default
// subcircuit symbol do, and the user's back afterwards: the same index with
// its loaded symbols, read again only when the file changed meanwhile (the
// index read over is freed then, never dropped), and the default library
// when nothing was stashed.
TEST_F(SymbolLibraryTest, BackToTheStashedLibraryKeepsItsIndexUnlessTheFileChanged) {
  const std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  const std::string other = WriteFile("other.sym", kThreeSymbolLibrary);
  // Leaves no library open but the stash intact: closing the other library frees only that
  // library's index.
  auto visitOther = [&] {
    DetachSymbolLibrary();
    SetSymbolLibraryPath(other.c_str(), nullptr);
    ASSERT_EQ(OpenSymbolLibrary(), 1);
    CloseSymbolLibrary();
  };
  ASSERT_EQ(Open(path), 1);
  SymbolIndexEntry* index = Session().gSymbolIndex;
  const SymbolRecord* loaded = LoadSymbolAtIndex(-1, "RES", -1);
  ASSERT_NE(loaded, nullptr);
  visitOther();
  ASSERT_EQ(ReturnToStashedSymbolLibrary(), 1);
  EXPECT_STREQ(Session().gSymbolLibrary.fullPath, path.c_str());
  EXPECT_EQ(Session().gSymbolIndex, index);
  // The same symbol pointer shows that the index came back with its loaded symbols and was not
  // read again.
  EXPECT_EQ(LoadSymbolAtIndex(-1, "RES", -1), loaded);

  visitOther();
  const std::string text = kThreeSymbolLibrary;
  // Cuts the text just before the NPN entry, so that RES is the only symbol left.
  WriteFile("three.sym", text.substr(0, text.find("\n[NPN") + 1));
  Touch(path, 10);
  ASSERT_EQ(ReturnToStashedSymbolLibrary(), 1);
  EXPECT_STREQ(Session().gSymbolLibrary.fullPath, path.c_str());
  EXPECT_EQ(Entries(), "RES ");

  // Closing also forgets the stash, so there is nothing to go back to and the default library is
  // opened instead.
  CloseSymbolLibrary();
  EXPECT_EQ(ReturnToStashedSymbolLibrary(), 1);
  EXPECT_EQ(Session().gSymbolLibrary.state, kLibraryDefault);
}

TEST_F(SymbolLibraryTest, SelectSymbolLibraryDialog) {
  std::string good = WriteFile("three.sym", kThreeSymbolLibrary);
  std::string other = WriteFile("other.sym", "[ONE]\nR[0,0,8,8]\nD[\nM(0,0)\n]\n.END\n");
  std::vector<FileDialogRequest> requests;
  std::string answer;
  SetFileDialogRunner([&](void*, const FileDialogRequest& r) {
    requests.push_back(r);
    // A result without a choice stands for a cancelled dialog; this is the first case below.
    if (answer.empty()) return FileDialogResult{};
    return FileDialogResult{FileDialogResult::kChosen, answer, 0};
  });
  ASSERT_EQ(Open(good), 1);
  EXPECT_EQ(SelectSymbolLibraryDialog(nullptr), 0);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].title, "Select Symbol Library");
  // The dialog starts at the library that is open now.
  EXPECT_EQ(requests[0].initialPath, good);
  EXPECT_EQ(requests[0].filters.size(), 2u);
  EXPECT_TRUE(requests[0].fileMustExist);
  answer = other;
  EXPECT_EQ(SelectSymbolLibraryDialog(nullptr), 1);
  EXPECT_STREQ(Session().gSymbolLibrary.fullPath, other.c_str());
  EXPECT_STREQ(Session().gLastChosenLibrary, other.c_str());
  // A library that does not open brings the previous one back.
  answer = WriteFile("broken.sym", "no entries at all\n");
  // The result is 1 because a library is open afterwards, not because the chosen one was. The
  // emptied gLastChosenLibrary tells the two cases apart.
  EXPECT_EQ(SelectSymbolLibraryDialog(nullptr), 1);
  EXPECT_STREQ(Session().gSymbolLibrary.fullPath, other.c_str());
  EXPECT_EQ(Session().gSymbolLibrary.count, 1);
  EXPECT_STREQ(Session().gLastChosenLibrary, "");
  // A dialog failure is reported.
  SetFileDialogRunner([](void*, const FileDialogRequest&) {
    // The code comes back in the message in hexadecimal, and the call returns 0 as it does after a
    // cancel.
    return FileDialogResult{FileDialogResult::kFailed, "", 0x3002};
  });
  messages_->Clear();
  EXPECT_EQ(SelectSymbolLibraryDialog(nullptr), 0);
  EXPECT_EQ(messages_->LastText(), "GetOpenFileName error 0x3002");
}

TEST_F(SymbolLibraryTest, TextIndexAndOutsidePrograms) {
  std::string path = WriteFile("three.sym", kThreeSymbolLibrary);
  SetFileDialogRunner(
      [&](void*, const FileDialogRequest&) { return FileDialogResult{FileDialogResult::kChosen, path, 0}; });
  qv::ScopedRecordingStarter starter;
  ShowSymbolIndexFile(nullptr);
  // The extension is added to the full name, which gives three.sym.TXT and leaves the library's
  // own file alone.
  std::string written = path + ".TXT";
  // The numbers are places in the sorted index, counted from 0. An entry without a description,
  // like CAP, ends after its name without padding.
  EXPECT_EQ(ReadFile(written),
            "INDEX FOR SYMBOL LIBRARY FILE: three.sym\n\n"
            "   0 CAP\n"
            "   1 NPN                                        ;Bipolar transistor\n"
            "   2 RES                                        ;Resistor\n"
            "\nNUMBER OF SYMBOLS IN LIBRARY=3\n\n");
  ASSERT_EQ(starter->Calls().size(), 1u);
  EXPECT_EQ(starter->Calls()[0].program, "falbrune");
  EXPECT_EQ(starter->Calls()[0].argv.back(), written);
  // Open in the text editor: the file goes as an argument of its own, and
  // the current library is closed so that the next use reads it again.
  starter->Clear();
  // The name contains spaces and a semicolon. The last argument equals the whole path only if
  // nothing splits the command line on its way to the editor.
  std::string spaced = WriteFile("my lib; rm -rf.sym", kThreeSymbolLibrary);
  ASSERT_EQ(Open(spaced), 1);
  SetFileDialogRunner(
      [&](void*, const FileDialogRequest&) { return FileDialogResult{FileDialogResult::kChosen, spaced, 0}; });
  EXPECT_EQ(OpenSymbolFileInEditor(nullptr), 1);
  ASSERT_EQ(starter->Calls().size(), 1u);
  EXPECT_EQ(starter->Calls()[0].program, "pelrot32");
  EXPECT_EQ(starter->Calls()[0].argv.back(), spaced);
  EXPECT_EQ(Session().gSymbolLibrary.state, kLibraryClosed);
  // A program that does not start is reported with the Windows code.
  starter->SetAnswer(false, 2);
  messages_->Clear();
  EXPECT_EQ(OpenSymbolFileInEditor(nullptr), 0);
  // Finding the text at position 0 makes this a comparison of the beginning only; whatever follows
  // the error code is left open.
  EXPECT_EQ(messages_->LastText().rfind("Command: Pelrot32d.exe \"" + spaced + "\" failed.\nError code 2", 0), 0u)
      << messages_->LastText();
}

}  // namespace

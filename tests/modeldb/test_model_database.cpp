/*
 * Reads databases built from the sample source, going from the main index to a library's index and
 * on to single model records, with the index of all models beside them. Everything read is kept in
 * the global gModelDatabase, and ReadModelAt works on the library opened last, so each test opens
 * its library first. ClearModelDatabaseState drops what is held and makes the next call go to the
 * files again. The damage tests patch bytes at fixed offsets and expect a code and an empty result
 * in place of half-read data.
 */
#include "modeldb/model_database.h"

#include <gtest/gtest.h>

#include "common/byte_codec.h"
#include "modeldb/model_database_builder.h"
#include "modeldb/model_database_set.h"
#include "modeldb/model_scramble.h"
#include "modeldb/model_source.h"
#include "tests/common/temp_folder.h"
#include "tests/modeldb/model_db_fixture.h"

namespace {

using qvtest::ModelDbTest;

// Writes the value low byte first, as the files store it: -3 becomes FD FF FF FF. The cast to
// unsigned makes the shifts work on the plain bit pattern of a negative value. There is no range
// check, so four bytes must exist from offset on.
void PutI32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t v) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// A built database lies in a generation folder that CURRENT names; the
// delivered one in its folder itself. A reader takes every file of the set
// from the generation it resolved first, even when a rebuild switches
// CURRENT while it reads, until its state is cleared.
TEST_F(ModelDbTest, ReadersTakeTheWholeSetOfOneBuild) {
  EXPECT_EQ(DatabaseSetFolder(Folder()), Folder());
  qvtest::TempFolder built;
  const std::string folder = built.path() + "/";
  std::string error;
  ASSERT_TRUE(BuildModelDatabase(qvtest::SampleManifestPath(), folder, &error)) << error;
  ClearModelDatabaseState();
  ASSERT_EQ(ReadMainIndex(folder), 1);
  EXPECT_EQ(gModelDatabase.folder, folder + "SET00001/");
  // A rebuild scrambled with another text: its libraries no longer match
  // the indexes of the first build.
  SetModelScrambleText("Another0Another1Another2Another3Another4An");
  ASSERT_TRUE(BuildModelDatabase(qvtest::SampleManifestPath(), folder, &error)) << error;
  // The scramble text is a global setting, so it is put back as soon as the second build is done.
  SetModelScrambleText(kDefaultModelScrambleText);
  // Asked afresh, the folder resolves to the second build, while the state read before stays with
  // SET00001, as the path of the opened library shows below.
  EXPECT_EQ(ModelDatabaseSetFolder(folder), folder + "SET00002/");
  const int diodes = FindLibraryByFileName("DIODES");
  ASSERT_GE(diodes, 0);
  ASSERT_EQ(OpenDatabaseLibrary(diodes), 1);
  EXPECT_EQ(gModelDatabase.mdbPath, folder + "SET00001/DIODES.MDB");
  EXPECT_GT(ReadAllModelsIndex(folder), 0);
  ASSERT_EQ(ReadModelAt(0), 0);
  EXPECT_FALSE(gModelDatabase.record.modelName.empty());
  ClearModelDatabaseState();
  // The cleared state has forgotten its generation, so this read follows CURRENT to the second
  // build.
  ASSERT_EQ(ReadMainIndex(folder), 1);
  EXPECT_EQ(gModelDatabase.folder, folder + "SET00002/");
}

TEST_F(ModelDbTest, EveryModelReadsBackAsWritten) {
  ModelSourceBuild source;
  std::string error;
  // The source is parsed again to serve as the expected values. Libraries and models are then
  // compared by position, so the order must survive the round trip too.
  ASSERT_TRUE(ReadModelSource(qvtest::SampleManifestPath(), &source, &error)) << error;
  ASSERT_EQ(ReadMainIndex(Folder()), 1);
  // An ASSERT, because the loop uses one index for both vectors and would run past the shorter
  // one.
  ASSERT_EQ(gModelDatabase.libraries.size(), source.database.libraries.size());
  EXPECT_EQ(gModelDatabase.versionText, "TEST-1.0");
  int models = 0;
  for (std::size_t l = 0; l < source.database.libraries.size(); ++l) {
    const BuildLibrary& library = source.database.libraries[l];
    const MainIndexEntry& entry = gModelDatabase.libraries[l];
    EXPECT_EQ(entry.description, library.entry.description);
    EXPECT_EQ(entry.libraryName, library.entry.libraryName);
    EXPECT_EQ(entry.level, library.entry.level);
    // An entry without a library name is a heading: opening it gives 2, and there are no models to
    // compare.
    if (library.entry.libraryName.empty()) {
      EXPECT_EQ(OpenDatabaseLibrary(static_cast<int>(l)), 2);
      continue;
    }
    ASSERT_EQ(OpenDatabaseLibrary(static_cast<int>(l)), 1) << library.entry.libraryName;
    ASSERT_EQ(gModelDatabase.models.size(), library.models.size());
    for (std::size_t m = 0; m < library.models.size(); ++m) {
      const BuildModel& want = library.models[m];
      const ModelIndexEntry& got = gModelDatabase.models[m];
      SCOPED_TRACE(want.entry.modelName);
      EXPECT_EQ(got.modelName, want.entry.modelName);
      EXPECT_EQ(got.symbolName, want.entry.symbolName);
      EXPECT_EQ(got.description, want.entry.description);
      EXPECT_EQ(got.className, want.entry.className);
      EXPECT_EQ(got.subclassName, want.entry.subclassName);
      EXPECT_EQ(got.modelId, want.entry.modelId);
      EXPECT_EQ(got.protectedFlag, want.entry.protectedFlag);
      EXPECT_EQ(got.pinNameFlag, want.entry.pinNameFlag);
      // Success is 0 here but 1 for OpenDatabaseLibrary; positive values from ReadModelAt are
      // error codes.
      ASSERT_EQ(ReadModelAt(static_cast<int>(m)), 0);
      // A reference to the one shared record, which the next ReadModelAt fills anew, so it holds
      // for this round of the loop only.
      const ModelRecord& r = gModelDatabase.record;
      EXPECT_EQ(r.modelName, want.record.modelName);
      EXPECT_EQ(r.kind, want.record.kind);
      EXPECT_EQ(r.comments, want.record.comments);
      EXPECT_EQ(r.syntax, want.record.syntax);
      EXPECT_EQ(r.examples, want.record.examples);
      EXPECT_EQ(r.modelKeyword, want.record.modelKeyword);
      ASSERT_EQ(r.parameters.size(), want.record.parameters.size());
      for (std::size_t p = 0; p < r.parameters.size(); ++p) {
        EXPECT_EQ(r.parameters[p].name, want.record.parameters[p].name);
        EXPECT_EQ(r.parameters[p].value, want.record.parameters[p].value);
      }
      EXPECT_EQ(r.pinNames, want.record.pinNames);
      EXPECT_EQ(r.lines, want.record.lines);
      ++models;
    }
  }
  // Guards against a loop that passes because it compared nothing, for instance if every library
  // were taken for a heading.
  EXPECT_EQ(models, 11);
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(ModelDbTest, IndexEntriesTakeTheirPartNumberRules) {
  ASSERT_GE(OpenLibrary("DIODES"), 0);
  EXPECT_EQ(gModelDatabase.models[ModelPosition("D4P")].partNumber, "PN-4148");
  // No part number: the model name; not listed: NOLIST.
  EXPECT_EQ(gModelDatabase.models[ModelPosition("D5P")].partNumber, "D5P");
  EXPECT_EQ(gModelDatabase.models[ModelPosition("DHIDDEN")].partNumber, "NOLIST");
  ASSERT_EQ(ReadModelAt(ModelPosition("D4P")), 0);
  EXPECT_EQ(gModelDatabase.record.comments, (std::vector<std::string>{"First comment line.", "Second comment line."}));
  // The counts are indexed by model id. Id 1 is the letter D, and all five models of DIODES have
  // it, the unlisted DHIDDEN included; id 2, the letter Q, has none here.
  EXPECT_EQ(gModelDatabase.modelIdCounts[1], 5);
  EXPECT_EQ(gModelDatabase.modelIdCounts[2], 0);
}

TEST_F(ModelDbTest, LibrariesAreFoundByNameOrPathIgnoringCase) {
  ASSERT_EQ(EnsureMainIndex(Folder()), 1);
  const int diodes = FindLibraryByFileName("DIODES");
  ASSERT_GE(diodes, 0);
  // Folder and extension are cut off before the comparison, with either kind of slash.
  for (const char* name : {"diodes", "diodes.mdb", "C:\\lib\\DIODES.MDX", "/models/Diodes.MDB"})
    EXPECT_EQ(FindLibraryByFileName(name), diodes) << name;
  // The whole name has to agree; the beginning of one is not enough.
  EXPECT_EQ(FindLibraryByFileName("DIODE"), -1);
  EXPECT_EQ(FindLibraryByFileName(""), -1);
}

TEST_F(ModelDbTest, FindingByLetterAndName) {
  ASSERT_GE(OpenLibrary("TRANS"), 0);
  int position = -1;
  EXPECT_EQ(FindIndexedModel('Q', "qsmall", &position), 1);
  EXPECT_EQ(position, ModelPosition("QSMALL"));
  // A letter outside the table goes by the name alone.
  EXPECT_EQ(FindIndexedModel('Z', "QSMALL", &position), 1);
  EXPECT_EQ(FindIndexedModel(0, "QLINK2", &position), 1);
  // A letter whose model id this library has none of finds nothing.
  EXPECT_EQ(FindIndexedModel('D', "QSMALL", &position), 0);
  int library = -1;
  // The search leaves the library it found open, so the position can be used with ReadModelAt at
  // once.
  ASSERT_EQ(FindIndexedModelInAllLibraries('X', "UAMP", &library, &position), 1);
  EXPECT_EQ(gModelDatabase.currentLibrary, library);
  EXPECT_EQ(gModelDatabase.libraries[library].libraryName, "MACROS");
  EXPECT_EQ(FindIndexedModelInAllLibraries(0, "NOSUCH", &library, &position), 0);
}

TEST_F(ModelDbTest, ElementLetters) {
  // The place in the string is the model id: X is 0, D is 1, T is 13. The blanks at 6 and 9 are
  // ids without an element letter.
  const std::string letters = "XDQJMR SO UKCT";
  for (int id = 0; id < 14; ++id) {
    EXPECT_EQ(ModelElementLetter(id), letters[id]);
    if (letters[id] != ' ') {
      EXPECT_EQ(ElementLetterToModelId(static_cast<char>(std::tolower(letters[id]))), id);
    }
  }
  EXPECT_EQ(ModelElementLetter(-1), ' ');
  EXPECT_EQ(ModelElementLetter(14), ' ');
  EXPECT_EQ(ElementLetterToModelId('Z'), -1);
  // A blank must not be looked up like a letter, or it would come back as id 6.
  EXPECT_EQ(ElementLetterToModelId(' '), -1);
}

TEST_F(ModelDbTest, ModelCountOutsideOneTo2500IsRefused) {
  std::vector<std::uint8_t> index = ReadBytes("DIODES.MDX");
  for (int count : {0, 2501, -3}) {
    std::vector<std::uint8_t> bytes = index;
    // The model count lies at byte 396 of a library index. The values stand just outside the range
    // on both sides, with a negative one added.
    PutI32(bytes, 396, count);
    WriteBytes("DIODES.MDX", bytes);
    // Makes OpenLibrary read the patched file instead of relying on what is in memory.
    ClearModelDatabaseState();
    EXPECT_EQ(OpenLibrary("DIODES"), -1) << count;
    EXPECT_EQ(gModelDatabase.currentLibrary, -1);
    EXPECT_TRUE(gModelDatabase.models.empty());
  }
}

TEST_F(ModelDbTest, LibraryOf2500ModelsLoads) {
  // Builds a database in memory with a single library at the upper limit; 2501 is refused in the
  // test above.
  BuildDatabase db;
  BuildLibrary library;
  library.entry.libraryName = "BIG";
  library.entry.level = 1;
  for (int i = 0; i < 2500; ++i) {
    BuildModel m;
    m.entry.listed = 1;
    m.entry.modelId = 1;
    m.entry.modelName = "D" + std::to_string(i);
    m.entry.symbolName = "D";
    m.record.kind = 1;
    m.record.modelName = m.entry.modelName;
    m.record.modelKeyword = "D";
    m.record.parameters = {{"IS", 1e-14f}};
    library.models.push_back(m);
  }
  db.libraries.push_back(library);
  std::string error;
  ASSERT_TRUE(WriteModelDatabase(db, Folder(), &error)) << error;
  ASSERT_GE(OpenLibrary("BIG"), 0);
  EXPECT_EQ(gModelDatabase.models.size(), 2500u);
  // Positions count from 0, so 2499 is the last model and shows that the index was read to its
  // end.
  ASSERT_EQ(ReadModelAt(2499), 0);
  EXPECT_EQ(gModelDatabase.record.modelName, "D2499");
}

TEST_F(ModelDbTest, MissingDatabaseBesideAValidIndex) {
  std::remove((Folder() + "DIODES.MDB").c_str());
  // The index opens without its database file. The loss shows only when a record is read, as -1
  // and without a message box.
  ASSERT_GE(OpenLibrary("DIODES"), 0);
  EXPECT_EQ(ReadModelAt(0), -1);
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(ModelDbTest, IndexAndDatabaseThatDoNotBelongTogether) {
  // Another library's database, and then a database of another version.
  const std::vector<std::uint8_t> original = ReadBytes("DIODES.MDB");
  // TRANS.MDB is intact in itself, so it can only be refused by comparing it with the index of
  // DIODES.
  WriteBytes("DIODES.MDB", ReadBytes("TRANS.MDB"));
  EXPECT_EQ(OpenLibrary("DIODES"), -1);
  EXPECT_EQ(gModelDatabase.currentLibrary, -1);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].caption, "Error Quorvane Model Database");
  // rfind with position 0 can match only at the start, so this checks how the message begins and
  // leaves the rest open.
  EXPECT_EQ(messages_->LastText().rfind("Index and database files don't match for library:\n", 0), 0u);
  std::vector<std::uint8_t> other = original;
  // The format version is at byte 64. Starting from the original bytes leaves the version as the
  // only difference.
  PutI32(other, 64, 141);
  WriteBytes("DIODES.MDB", other);
  EXPECT_EQ(OpenLibrary("DIODES"), -1);
  EXPECT_EQ(messages_->Shown().size(), 2u);
}

TEST_F(ModelDbTest, UnsupportedFormatVersions) {
  std::vector<std::uint8_t> main = ReadBytes("QUINTABE.MXM");
  PutI32(main, 64, 139);
  WriteBytes("QUINTABE.MXM", main);
  EXPECT_EQ(ReadMainIndex(Folder()), -1);
  EXPECT_TRUE(gModelDatabase.libraries.empty());
  EXPECT_EQ(messages_->LastText(),
            "Main index file not supported format version=139\n\nContact Morvek Development support");

  // The index of all models has its version at the same offset and is checked on its own, whatever
  // the main index says.
  std::vector<std::uint8_t> all = ReadBytes("QUINTABE.MXA");
  PutI32(all, 64, 141);
  WriteBytes("QUINTABE.MXA", all);
  EXPECT_EQ(ReadAllModelsIndex(Folder()), -1);
}

TEST_F(ModelDbTest, ShortMainIndexAndMissingFiles) {
  EXPECT_EQ(ReadMainIndex(Folder() + "nowhere/"), 0);
  std::vector<std::uint8_t> main = ReadBytes("QUINTABE.MXM");
  // The header takes 72 bytes and each entry 200, so 372 bytes hold one whole entry and half of
  // the second. The whole one must not be kept either.
  main.resize(72 + 200 + 100);  // the second entry is cut
  WriteBytes("QUINTABE.MXM", main);
  EXPECT_EQ(ReadMainIndex(Folder()), 0);
  EXPECT_TRUE(gModelDatabase.libraries.empty());
  // Shorter than the header itself.
  main.resize(70);
  WriteBytes("QUINTABE.MXM", main);
  EXPECT_EQ(ReadMainIndex(Folder()), 0);
}

TEST_F(ModelDbTest, MainIndexWithoutVersionTextReads) {
  std::vector<std::uint8_t> main = ReadBytes("QUINTABE.MXM");
  // The version text is the last 16 bytes of the file. An index without it is still valid and just
  // has no version.
  main.resize(main.size() - 16);
  WriteBytes("QUINTABE.MXM", main);
  ASSERT_EQ(ReadMainIndex(Folder()), 1);
  // Starts out filled, so the check below can tell an emptied string from one left alone.
  std::string text = "x";
  EXPECT_EQ(GetLibraryVersionText(&text), 0);
  EXPECT_EQ(text, "");
}

TEST_F(ModelDbTest, DamagedRecordsGiveTheirCodes) {
  ASSERT_GE(OpenLibrary("DIODES"), 0);
  // The offsets in the table count from the start of the record, so its place in the file is taken
  // from the index first.
  const std::int64_t at = gModelDatabase.models[0].recordPosition;
  const std::vector<std::uint8_t> original = ReadBytes("DIODES.MDB");
  struct Case {
    std::size_t offset;
    std::uint8_t value;
    int code;
  } cases[] = {
      {0, 'X', 302},                      // marker
      {16 + 8, 0, 350},                   // kind below 0
      {16 + 248, 200, 314},               // comment line count above 128
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = original;
    // The kind is a 32-bit value and has to become -1 as a whole, so this case ignores its table
    // value and writes four bytes. The others need just one byte.
    if (c.code == 350) {
      PutI32(bytes, static_cast<std::size_t>(at) + c.offset, -1);
    } else {
      bytes[static_cast<std::size_t>(at) + c.offset] = c.value;
    }
    WriteBytes("DIODES.MDB", bytes);
    // The library is not opened again between the cases, so this passes only if each call reads
    // the record from the file.
    EXPECT_EQ(ReadModelAt(0), c.code) << c.code;
    // A failed read must leave no parameters behind, whether from the damaged record or from an
    // earlier one.
    EXPECT_TRUE(gModelDatabase.record.parameters.empty());
  }
  // A record cut short by the end of the file: -1.
  std::vector<std::uint8_t> cut(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(at) + 100);
  // The comment count alone lies 264 bytes into the record, so 100 bytes cannot hold it.
  WriteBytes("DIODES.MDB", cut);
  EXPECT_EQ(ReadModelAt(0), -1);
}

TEST_F(ModelDbTest, AllModelsIndexIsReadOnce) {
  const int count = ReadAllModelsIndex(Folder());
  // Every listed model with a symbol: not DHIDDEN (unlisted) nor DSTAR ("*").
  EXPECT_EQ(count, 9);
  EXPECT_EQ(gModelDatabase.allModels.symbolLibraryName, "TESTDB.SYM");
  // DIODES gives three entries, as DHIDDEN and DSTAR are left out, and QLINK2 is the third of
  // TRANS: 3 + 2 = 5.
  const ModelNameEntry& link2 = gModelDatabase.allModels.entries[5];
  EXPECT_EQ(link2.modelName, "QLINK2");
  EXPECT_EQ(link2.linkForm, 2);
  // Reading this index does not load the main index along with it.
  EXPECT_EQ(gModelDatabase.libraries.size(), 0u);
  // With the file gone, the same count can only come from memory. After CloseModelDatabase nothing
  // is held any more and the result is 0.
  std::remove((Folder() + "QUINTABE.MXA").c_str());
  EXPECT_EQ(ReadAllModelsIndex(Folder()), count);
  CloseModelDatabase();
  EXPECT_EQ(ReadAllModelsIndex(Folder()), 0);
}

TEST_F(ModelDbTest, ProtectedRecordInBannerModeHasNoText) {
  ASSERT_GE(OpenLibrary("TRANS"), 0);
  const int secret = ModelPosition("QSECRET");
  ASSERT_EQ(ReadModelAt(secret), 0);
  EXPECT_EQ(gModelDatabase.record.parameters.size(), 2u);
  // The mode acts while a record is read, so the record has to be read again to lose its
  // parameters. Its name stays.
  SetProtectedBannerMode(1);
  ASSERT_EQ(ReadModelAt(secret), 0);
  EXPECT_TRUE(gModelDatabase.record.parameters.empty());
  EXPECT_EQ(gModelDatabase.record.modelName, "QSECRET");
  // The banner mode outlives a reset of the state.
  ClearModelDatabaseState();
  EXPECT_TRUE(gModelDatabase.bannerMode);
}

TEST_F(ModelDbTest, CommentMarkers) {
  // Only the very first character counts. The marker is replaced by a blank and not removed, so
  // the text keeps its length and columns.
  std::string a = "*text", b = "$text", c = " *text";
  EXPECT_EQ(BlankCommentMarker(&a), 1);
  EXPECT_EQ(a, " text");
  EXPECT_EQ(BlankCommentMarker(&b), 1);
  EXPECT_EQ(BlankCommentMarker(&c), 0);
  EXPECT_EQ(c, " *text");
}

TEST_F(ModelDbTest, ScrambleLengthOutsideItsFieldIsAReadError) {
  std::vector<std::uint8_t> index = ReadBytes("DIODES.MDX");
  // The first model entry starts at 404 + 56 = 460. The length patched below is 292 bytes into it,
  // at byte 752 of the file.
  const std::size_t first = 404 + 4 * 14;
  // One value below and one above what the field allows; used unchecked, either would make the
  // reader leave the field.
  for (std::int32_t length : {-1, 64}) {
    std::vector<std::uint8_t> bytes = index;
    PutI32(bytes, first + 292, length);
    WriteBytes("DIODES.MDX", bytes);
    ClearModelDatabaseState();
    EXPECT_EQ(OpenLibrary("DIODES"), -1) << length;
  }
}

}  // namespace

/*
 * Checks the store that keeps simulation vectors by data class, from adding and naming them to
 * reading their values back. A vector's record sits in its class's list and carries a position in
 * that class's scratch file, while the values themselves stay in memory as long as they fit the
 * megabyte budget. The tests work on shared state reached through Data(), so they set the budget
 * or the data folder before the call that depends on it. Limits and failed writes show as a return
 * value together with a message box. The later cases look at the files themselves and at the byte
 * image of a vector record.
 */
#include "viewer/data/data_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/byte_codec.h"
#include "tests/common/full_disk.h"
#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;
namespace fs = std::filesystem;

class DataStoreTest : public qvtest::ViewerStoreTest {
 protected:
  // Adds three real points and leaves the run number to the store, so adding one name twice gives
  // run 1 and then run 2. The tests pass quantity 0 for X vectors such as TIME. The result is null
  // when the class is full, so a test that dereferences it at once relies on there being room.
  DataVector* Add(const char* name, int kind, int quantity = 1, DataVector* x = nullptr, int cls = 0) {
    const double values[3] = {1, 2, 3};
    return AddDataVector(values, 3, name, cls, kind, quantity, 0, x, -1, -1);
  }
};

TEST_F(DataStoreTest, RunsOfOneNameAndRunSuffixes) {
  DataVector* time = Add("TIME", kAnalysisTransient, 0);
  DataVector* r1 = Add("V(OUT)", kAnalysisTransient, 1, time);
  DataVector* r2 = Add("v(out)", kAnalysisTransient, 1, time);
  DataVector* r3 = Add("V(OUT)", kAnalysisTransient, 1, time);
  // Names are matched without regard to case, so v(out) counts as the second run of V(OUT).
  EXPECT_EQ(r1->run, 1);
  EXPECT_EQ(r2->run, 2);
  EXPECT_EQ(r3->run, 3);
  EXPECT_EQ(Data().gDataClasses[0].highestRun[kAnalysisTransient], 3);
  // Another kind or quantity kind counts its own runs.
  EXPECT_EQ(Add("V(OUT)", kAnalysisAc, 1, time)->run, 1);
  EXPECT_EQ(Add("V(OUT)", kAnalysisTransient, 2, time)->run, 1);

  // The suffix picks the run, and the name before it is still matched without regard to case: @2
  // finds the vector added as v(out).
  EXPECT_EQ(FindDataVector("V(OUT)@2", 0, kAnalysisTransient, -1, -1, 0), r2);
  EXPECT_EQ(FindDataVector("V(OUT)", 0, kAnalysisTransient, -1, -1, 0), r1);
  // 10001 and -1 are not taken as run numbers, and the search falls back to run 1. The 4 in @4
  // below is acceptable but no such run exists, so that search finds nothing instead of falling
  // back.
  EXPECT_EQ(FindDataVector("V(OUT)@10001", 0, kAnalysisTransient, -1, -1, 0), r1);
  EXPECT_EQ(FindDataVector("V(OUT)@-1", 0, kAnalysisTransient, -1, -1, 0), r1);
  // The last argument asks for a run when the name has no suffix; with 0 the same name gave run 1
  // above.
  EXPECT_EQ(FindDataVector("V(OUT)", 0, kAnalysisTransient, -1, -1, 3), r3);
  EXPECT_EQ(FindDataVector("V(OUT)@4", 0, kAnalysisTransient, -1, -1, 0), nullptr);
  EXPECT_EQ(FindRunCopy(r1, 2), r2);
  // A walk over the copies starts with null and then passes the copy returned last. Null after run
  // 3 ends it.
  EXPECT_EQ(FindNextRunCopy(r1, nullptr), r1);
  EXPECT_EQ(FindNextRunCopy(r1, r1), r2);
  EXPECT_EQ(FindNextRunCopy(r1, r3), nullptr);

  std::string name;
  // The split is made at the last @, so an earlier one stays in the name.
  EXPECT_EQ(SplitRunSuffix("A@B@7", &name), 7);
  EXPECT_EQ(name, "A@B");
  EXPECT_EQ(SplitRunSuffix("X", &name), 0);
  EXPECT_EQ(name, "X");
  // What follows this @ is not a number, so the @ belongs to the name and nothing is cut off.
  EXPECT_EQ(SplitRunSuffix("V(ZOUT@V(C2))", &name), 0);
  EXPECT_EQ(name, "V(ZOUT@V(C2))");
}

TEST_F(DataStoreTest, SearchesByKindQuantityAndComplexFlag) {
  DataVector* noise = Add("ONOISE", kAnalysisNoise, 1);
  DataVector* disto = Add("HD2", kAnalysisDistortion, 1);
  DataVector* other = Add("X1", kAnalysisOther, 1);
  // An AC search also accepts noise, distortion and other vectors. A transient search accepts the
  // other kind too, but not noise, as the null for ONOISE below shows.
  EXPECT_EQ(FindDataVector("onoise", 0, kAnalysisAc, -1, -1, 0), noise);
  EXPECT_EQ(FindDataVector("HD2", 0, kAnalysisAc, -1, -1, 0), disto);
  EXPECT_EQ(FindDataVector("X1", 0, kAnalysisAc, -1, -1, 0), other);
  EXPECT_EQ(FindDataVector("X1", 0, kAnalysisTransient, -1, -1, 0), other);
  EXPECT_EQ(FindDataVector("ONOISE", 0, kAnalysisTransient, -1, -1, 0), nullptr);
  // A kind, quantity or complex flag of -1 matches everything. Here quantity 1 and complex flag 0
  // are checked and fit; the next two searches each change one of them to a value the vector does
  // not have.
  EXPECT_EQ(FindDataVector("ONOISE", 0, -1, 1, 0, 0), noise);
  EXPECT_EQ(FindDataVector("ONOISE", 0, -1, 2, -1, 0), nullptr);
  EXPECT_EQ(FindDataVector("ONOISE", 0, -1, -1, 1, 0), nullptr);
  EXPECT_EQ(FindDataVector("ONOISE", 7, -1, -1, -1, 0), nullptr);
}

TEST_F(DataStoreTest, LongNamesAreCutAndKindTablesKept) {
  std::string longName(70, 'N');
  DataVector* v = Add(longName.c_str(), kAnalysisTransient);
  // 63 characters plus the terminating zero fill the 64 bytes that the vector record reserves for
  // a name.
  EXPECT_EQ(std::strlen(v->name), 63u);
  EXPECT_EQ(Data().gDataClasses[0].kindCounts[kAnalysisTransient], 1);
  EXPECT_EQ(Data().gDataClasses[0].kindsPresent, 1);
  EXPECT_EQ(Data().gDataClasses[0].longestVector[kAnalysisTransient], 3);
  EXPECT_EQ(Data().gTotalVectorCount, 1);
  EXPECT_EQ(AnalysisKindAvailability(kAnalysisTransient), 1);
  // AC now exists in class 1 but not in class 0, and the answer is 2 where a kind held by class 0
  // gave 1. A kind that no class holds gives 0.
  Add("T", kAnalysisAc, 0, nullptr, 1);
  EXPECT_EQ(AnalysisKindAvailability(kAnalysisAc), 2);
  EXPECT_EQ(AnalysisKindAvailability(kAnalysisNoise), 0);
}

TEST_F(DataStoreTest, ClassCountLimitAndBadIndexes) {
  // A count above the limit is reported, yet the store ends up with 9 classes, so the valid
  // indexes are 0 to 8 and 9 is the first bad one.
  EXPECT_EQ(SetDataClassCount(12), 1);
  EXPECT_EQ(Data().gDataClassCount, 9);
  EXPECT_EQ(boxes().LastText(), "Too many data classes specified: 12");
  EXPECT_EQ(OpenDataClassScratch(9, 0), 0);
  EXPECT_EQ(boxes().LastText(), "Invalid data class index");
  // The values pointer is null here, so the class index has to be rejected before any value is
  // read.
  EXPECT_EQ(AddDataVector(nullptr, 1, "X", 9, 0, 0, 0, nullptr, -1, -1), nullptr);
  EXPECT_EQ(boxes().LastText(), "Invalid data class index 9");
  // The second argument limits how many vectors the class takes: A and B fit, and C is refused
  // with null and a message.
  ASSERT_EQ(OpenDataClassScratch(0, 2), 1);
  Add("A", 0);
  Add("B", 0);
  EXPECT_EQ(Add("C", 0), nullptr);
  EXPECT_EQ(boxes().LastText(), "Number of data vectors exceed limit of 2");
  SetDataClassCount(0);
  EXPECT_EQ(Data().gDataClassCount, 0);
}

TEST_F(DataStoreTest, RunInfoNames) {
  // The result is a one-based index into the class's table of names. A name already there is found
  // again without regard to case, so the third call returns 1 and adds nothing.
  EXPECT_EQ(SelectRunInfoName("Step R=1k", 0), 1);
  EXPECT_EQ(SelectRunInfoName("Step R=2k", 0), 2);
  EXPECT_EQ(SelectRunInfoName("STEP r=1K", 0), 1);
  DataVector* time = Add("TIME", kAnalysisTransient, 0);
  DataVector* v = Add("V(1)", kAnalysisTransient, 1, time);
  // The selected name applies to the vectors added from here on. TIME and V(1) above were added
  // under index 1, and their second copies get index 2.
  SelectRunInfoName("Step R=2k", 0);
  Add("TIME", kAnalysisTransient, 0);
  DataVector* v2 = Add("V(1)", kAnalysisTransient, 1, time);
  EXPECT_STREQ(GetVectorRunInfoName(v), "Step R=1k");
  EXPECT_STREQ(GetVectorRunInfoName(v2), "Step R=2k");
  // The answer is a run number, not a table index: the vectors added under this name are run 2. An
  // unknown name gives 0.
  EXPECT_EQ(FindRunOfRunInfoName(0, kAnalysisTransient, "step r=2k"), 2);
  EXPECT_EQ(FindRunOfRunInfoName(0, kAnalysisTransient, "none"), 0);
  // An empty name turns the selection off, so later vectors carry index 0 and have no run info
  // name.
  EXPECT_EQ(SelectRunInfoName("", 0), 0);
  EXPECT_EQ(Add("V(2)", kAnalysisTransient)->runInfoIndex, 0);
  EXPECT_EQ(GetVectorRunInfoName(Add("V(3)", kAnalysisTransient)), nullptr);
  // The table grows past its first 128 entries.
  for (int i = 3; i <= 200; ++i) EXPECT_EQ(SelectRunInfoName(("run " + std::to_string(i)).c_str(), 0), i);
  // 200 names do not fit 128 entries, and one doubling gives 256. The lookup after this shows that
  // the older entries survived the move.
  EXPECT_EQ(Data().gDataClasses[0].runInfoCapacity, 256);
  EXPECT_EQ(SelectRunInfoName("RUN 150", 0), 150);
}

TEST_F(DataStoreTest, DeletingVectorsAndKinds) {
  DataVector* only = Add("ONLY", kAnalysisTransient);
  // Zero does not tell whether the vector is gone. This call leaves the vector in place, while the
  // same result for FREQ below comes with the vector removed and the AC count back at 0.
  EXPECT_EQ(DeleteDataVector(only), 0);  // the class's only vector stays
  EXPECT_EQ(Data().gDataClasses[0].vectorCount, 1);
  DataVector* ac = Add("FREQ", kAnalysisAc, 0);
  EXPECT_EQ(DeleteDataVector(ac), 0);  // the only AC vector: the kind goes
  EXPECT_EQ(Data().gDataClasses[0].vectorCount, 1);
  EXPECT_EQ(Data().gDataClasses[0].kindCounts[kAnalysisAc], 0);
  EXPECT_EQ(Data().gDataClasses[0].kindsPresent, 1);

  DataVector* time = Add("TIME", kAnalysisTransient, 0);
  DataVector* y = Add("V(1)", kAnalysisTransient, 1, time);
  DataVector* tail = Add("V(2)", kAnalysisTransient, 1, time);
  EXPECT_EQ(DeleteDataVector(tail), 1);
  // Deleting the tail has to move the class's last pointer back to V(1), or the next vector would
  // be linked behind a deleted one.
  EXPECT_EQ(Data().gDataClasses[0].last, y);
  EXPECT_EQ(Data().gTotalVectorCount, 3);
  // Removing an X vector leaves no dangling X pointer behind.
  EXPECT_EQ(DeleteDataVector(time), 1);
  EXPECT_EQ(y->xVector, nullptr);
  // ONLY and V(1) are the two left. Clearing a kind may empty the class, which deleting single
  // vectors does not do.
  EXPECT_EQ(ClearDataClassKind(0, kAnalysisTransient), 2);
  EXPECT_EQ(Data().gDataClasses[0].first, nullptr);
  EXPECT_EQ(Data().gDataClasses[0].kindsPresent, 0);
}

TEST_F(DataStoreTest, ValuesLiveInTheScratchFile) {
  // No memory for values: every one goes to the file.
  Data().gScratchMemoryMegabytes = 0;
  std::vector<double> big(1000000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<double>(i) * 0.5 - 7;
  DataVector* x = AddDataVector(big.data(), 1000000, "TIME", 0, kAnalysisTransient, 0, 0, nullptr, -1, -1);
  const double pairs[6] = {1, -1, 2, -2, 3, -3};
  // With the complex flag set, the count is in points and the values come as real and imaginary
  // pairs: 3 points take 6 doubles.
  DataVector* c = AddDataVector(pairs, 3, "V(OUT)", 0, kAnalysisAc, 1, 1, nullptr, -1, -1);
  ASSERT_NE(x, nullptr);
  ASSERT_NE(c, nullptr);
  std::vector<double> back;
  EXPECT_EQ(ReadDataVector(x, &back), 1000000);
  EXPECT_EQ(back, big);
  double re[3], im[3];
  EXPECT_EQ(ReadComplexDataVector(c, re, im), 3);
  EXPECT_EQ(re[2], 3);
  EXPECT_EQ(im[1], -2);
  // The return value counts points, but a complex vector fills two doubles for each, so back holds
  // 6 values for a result of 3.
  EXPECT_EQ(ReadDataVector(c, &back), 3);
  EXPECT_EQ(back, std::vector<double>(pairs, pairs + 6));

  // Clearing a class keeps its file; new values are appended after the old.
  const auto before = static_cast<std::int64_t>(ScratchBytes(0));
  EXPECT_EQ(ClearDataClass(0), 1);
  DataVector* again = AddDataVector(pairs, 6, "A", 0, 0, 0, 0, nullptr, -1, -1);
  // The new vector starts exactly at the file size measured before the clear, so the space of the
  // cleared vectors is not used again.
  EXPECT_EQ(again->scratchPosition, before);
  EXPECT_EQ(ReadDataVector(again, &back), 6);
}

// Values that find no room on the scratch file's full disk are refused with
// a message that names the scratch file and says why.
TEST_F(DataStoreTest, AFullScratchDiskIsReportedWithItsReason) {
  qvtest::SmallDisk disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk takes the superuser";
  Data().gScratchMemoryMegabytes = 0;
  Data().gDataFolder = disk.path() + "/";
  ASSERT_EQ(OpenDataClassScratch(2, 0), 1);
  const std::string scratch = Data().gDataClasses[2].scratchFileName;
  // The store can fall back to another folder when the data folder takes no files. This makes sure
  // the scratch file really sits on the small disk, since otherwise the write below would not
  // fail.
  ASSERT_EQ(fs::path(scratch).parent_path(), fs::path(disk.path()));
  // The disk is filled only after the scratch file is open, so that opening succeeds and the 800
  // 000 bytes of values are what finds no room.
  disk.Fill();
  const std::vector<double> values(100000, 1.5);
  EXPECT_EQ(AddDataVector(values.data(), 100000, "TIME", 2, kAnalysisTransient, 0, 0, nullptr, -1, -1), nullptr);
  EXPECT_EQ(boxes().LastText(),
            "Cannot save waveform data to temporary file:\n" + scratch + "\n\nNo space left on device.");
  // The disk object is destroyed at the end of this body, before the fixture's teardown, so the
  // store is reset while the disk its scratch file lives on still exists.
  ResetDataStore();
}

// Values stay in memory while all of them fit the budget; the ones after
// that go to the scratch file, and both read back as they were written.
TEST_F(DataStoreTest, ValuesBeyondTheMemoryBudgetGoToTheScratchFile) {
  Data().gScratchMemoryMegabytes = 1;
  auto written = [&] { return ScratchBytes(0); };
  auto ramp = [](std::size_t n, double offset) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = offset + static_cast<double>(i) * 0.25;
    return v;
  };
  // 480 000 bytes each: two of them fit 1 MB, a third does not.
  const std::vector<double> a = ramp(60000, 1), pairs = ramp(60000, -3), c = ramp(60000, 7);
  DataVector* va = AddDataVector(a.data(), 60000, "A", 0, kAnalysisTransient, 1, 0, nullptr, -1, -1);
  // 30 000 complex points are 60 000 doubles, so B takes the same 480 000 bytes as A. Together
  // they use 960 000 bytes, and C would bring the total to 1 440 000.
  DataVector* vb = AddDataVector(pairs.data(), 30000, "B", 0, kAnalysisAc, 1, 1, nullptr, -1, -1);
  ASSERT_TRUE(va && vb);
  EXPECT_EQ(written(), 0u);
  DataVector* vc = AddDataVector(c.data(), 60000, "C", 0, kAnalysisTransient, 1, 0, nullptr, -1, -1);
  ASSERT_NE(vc, nullptr);
  // The file ends right behind C's values. Its start is taken from the record rather than assumed
  // to be 0, because A and B were added before it.
  EXPECT_EQ(written(), static_cast<std::uintmax_t>(vc->scratchPosition) + 480000);

  std::vector<double> back;
  EXPECT_EQ(ReadDataVector(va, &back), 60000);
  EXPECT_EQ(back, a);
  EXPECT_EQ(ReadDataVector(vb, &back), 30000);
  EXPECT_EQ(back, pairs);
  EXPECT_EQ(ReadDataVector(vc, &back), 60000);
  EXPECT_EQ(back, c);
  std::vector<double> re(30000), im(30000);
  EXPECT_EQ(ReadComplexDataVector(vb, re.data(), im.data()), 30000);
  EXPECT_EQ(re[29999], pairs[59998]);
  EXPECT_EQ(im[29999], pairs[59999]);

  // A reservation written piece by piece is held in memory as well.
  const std::int64_t at = ReserveScratch(0, 4);
  const double first[2] = {5, 6}, second[2] = {7, 8};
  ASSERT_TRUE(WriteScratchAt(0, at + 16, second, 2));
  ASSERT_TRUE(WriteScratchAt(0, at, first, 2));
  // The values are already in place, so this only registers a vector over the reserved range.
  DataVector* vd = AddStoredDataVector(at, 4, "D", 0, kAnalysisTransient, 1, 0, nullptr);
  ASSERT_NE(vd, nullptr);
  EXPECT_EQ(ReadDataVector(vd, &back), 4);
  EXPECT_EQ(back, (std::vector<double>{5, 6, 7, 8}));

  // Taking a vector out gives its memory back to the next one.
  const std::uintmax_t before = written();
  ASSERT_EQ(DeleteDataVector(va), 1);
  // Without A, memory holds B's 480 000 bytes and D's 32, so E fits again with 960 032 in all and
  // the file does not grow.
  DataVector* ve = AddDataVector(c.data(), 60000, "E", 0, kAnalysisTransient, 1, 0, nullptr, -1, -1);
  ASSERT_NE(ve, nullptr);
  EXPECT_EQ(written(), before);
  EXPECT_EQ(ReadDataVector(ve, &back), 60000);
  EXPECT_EQ(back, c);
  EXPECT_EQ(ReadDataVector(vc, &back), 60000);
  EXPECT_EQ(back, c);
}

// The files live on their descriptors: none is in the data's folder while
// the viewer uses them, so none is left there however it ends.
TEST_F(DataStoreTest, ScratchAndWorkFilesArePrivateAndRemoved) {
  std::string scratch = Data().gDataClasses[0].scratchFileName;
  EXPECT_EQ(fs::path(scratch).parent_path(), fs::path(dir()));
  EXPECT_EQ(fs::path(scratch).filename().string().rfind("ORW", 0), 0u);
  // The file is examined through its descriptor because its name is no longer in the folder. A
  // link count of 0 says just that, and mode 0600 limits access to the owner.
  struct stat st {};
  ASSERT_EQ(::fstat(Data().gDataClasses[0].scratchFd, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_nlink, 0u);
  std::FILE* work = CreateTempDataFile(0);
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(TempDataFileStream(0), work);
  EXPECT_EQ(std::fputs("row", work) >= 0, true);
  EXPECT_EQ(std::fflush(work), 0);
  // A stream open for both writing and reading needs a flush or a reposition between the two, so
  // the text is flushed and the position set back before it is read.
  ASSERT_EQ(std::fseek(work, 0, SEEK_SET), 0);
  char row[4] = {};
  EXPECT_EQ(std::fread(row, 1, 3, work), 3u);
  EXPECT_STREQ(row, "row");
  EXPECT_FALSE(fs::exists(Data().gTempSlots[0].name));
  for (const auto& e : fs::directory_iterator(dir())) EXPECT_NE(e.path().filename().string().rfind("ORW", 0), 0u) << e.path();
  // The first call frees the slot and returns 1; the second finds it empty and returns 0.
  EXPECT_EQ(DeleteTempDataFile(0), 1);
  EXPECT_EQ(DeleteTempDataFile(0), 0);

  // A data folder that takes no files: the scratch file goes elsewhere.
  Data().gDataFolder = dir() + "/no/such/folder/";
  ASSERT_EQ(OpenDataClassScratch(2, 0), 1);
  EXPECT_NE(fs::path(Data().gDataClasses[2].scratchFileName).parent_path(), fs::path(dir() + "/no/such/folder"));
  std::string moved = Data().gDataClasses[2].scratchFileName;
  ResetDataStore();
  EXPECT_FALSE(fs::exists(scratch));
  EXPECT_FALSE(fs::exists(moved));
  EXPECT_EQ(Data().gDataClassCount, 0);
}

// A viewer that ends without its exit handlers (killed, or its display
// gone) leaves no scratch or work file in the data's folder.
TEST_F(DataStoreTest, AViewerEndingWithoutItsExitHandlersLeavesNoFiles) {
  // The child plays the viewer that dies. _exit skips exit handlers and destructors, so whatever
  // the parent finds in the folder afterwards is what a killed process would leave.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The result travels in the exit status, since a failed expectation in the child would not
    // reach the parent's test report. The temporary vector lives until the end of the whole
    // expression, so its data pointer is valid during the call.
    const bool made = OpenDataClassScratch(1, 0) == 1 && CreateTempDataFile(1) != nullptr &&
                      AddDataVector(std::vector<double>(100, 1.0).data(), 100, "A", 1, 0, 0, 0, nullptr, -1, -1);
    ::_exit(made ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const auto& e : fs::directory_iterator(dir())) EXPECT_NE(e.path().filename().string().rfind("ORW", 0), 0u) << e.path();
}

// A viewer of an older build that was killed left its scratch and work
// files there; the next one that makes a file in that folder removes them,
// but never one that a viewer still running holds.
TEST_F(DataStoreTest, ScratchFilesAKilledViewerLeftGoWhenTheNextMakesItsOwn) {
  const auto write = [&](const std::string& name) {
    std::FILE* f = std::fopen(TempPath(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("values", f);
    std::fclose(f);
  };
  // Two name patterns count as leftovers: ORW with six characters and .TMP, and ORW$DATA# with a
  // padded number and .TMP.
  const std::vector<std::string> stale = {"ORWk1LL3d.TMP", "ORW$DATA#   3.TMP"};
  // ORWbusy00.TMP fits the pattern and is kept only because of its lock. The others miss it: five
  // characters instead of six, another extension, or no ORW in front.
  const std::vector<std::string> kept = {"ORWbusy00.TMP", "ORWshort.TMP", "ORWk1LL3d.txt", "notes.TMP"};
  for (const std::string& name : stale) write(name);
  for (const std::string& name : kept) write(name);
  const int holder = ::open(TempPath("ORWbusy00.TMP").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  // A flock lock belongs to the open file description, so it also blocks a second open of the file
  // within this process. That lets the test itself stand in for the other running viewer.
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  std::FILE* work = CreateTempDataFile(0);
  ASSERT_NE(work, nullptr);

  ASSERT_EQ(OpenDataClassScratch(2, 0), 1);  // a new scratch file in the same folder
  ::close(holder);
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(TempPath(name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(TempPath(name))) << name;
  // The cleanup must not harm the store's own scratch files, so each class that has one must still
  // report a size; -1 stands for failure.
  for (int c = 0; c < Data().gDataClassCount; ++c)
    if (!Data().gDataClasses[c].scratchFileName.empty()) {
      EXPECT_NE(ScratchBytes(c), static_cast<std::uintmax_t>(-1)) << c;
    }
  EXPECT_EQ(DeleteTempDataFile(0), 1);
}

TEST_F(DataStoreTest, VectorRecordImage) {
  DataVector v;
  std::strcpy(v.name, "VDB(OUT)");
  v.dataClass = 2;
  v.complexFlag = 1;
  v.analysisKind = kAnalysisAc;
  v.run = 4;
  v.quantityKind = 6;
  v.runInfoIndex = 3;
  v.points = 1001;
  v.sourcePositionLow = 0x12345678;
  v.sourcePositionHigh = 1;
  v.scratchPosition = -5;
  v.xVector = &v;
  qv::ByteWriter out;
  WriteDataVectorRecord(out, v);
  const std::vector<std::uint8_t>& bytes = out.bytes();
  ASSERT_EQ(bytes.size(), kDataVectorRecordSize);
  qv::ByteReader r(bytes);
  EXPECT_EQ(r.FixedTextAt(0, 64), "VDB(OUT)");
  EXPECT_EQ(r.I32At(64), 0);
  EXPECT_EQ(r.I32At(68), 2);
  EXPECT_EQ(r.I32At(72), 1);
  EXPECT_EQ(r.I32At(76), 3);
  EXPECT_EQ(r.I32At(80), 4);
  EXPECT_EQ(r.I32At(84), 6);
  EXPECT_EQ(r.I32At(88), 3);
  EXPECT_EQ(r.I32At(92), 1001);
  EXPECT_EQ(r.I32At(96), 0x12345678);
  EXPECT_EQ(r.I32At(100), 1);
  // The 64-bit position is stored as two 32-bit words, low word first, so -5 becomes -5 followed
  // by -1 for the sign. The source position above follows the same order.
  EXPECT_EQ(r.I32At(104), -5);
  EXPECT_EQ(r.I32At(108), -1);
  EXPECT_EQ(r.I32At(112), 0);
  // The vector points to itself, but the record shows only a nonzero word here. Reading it back
  // leaves xVector null, because an address from a file means nothing in another process.
  EXPECT_NE(r.I32At(116), 0);
  EXPECT_EQ(r.I32At(120), 0);

  DataVector back;
  qv::ByteReader in(bytes);
  ASSERT_TRUE(ReadDataVectorRecord(in, &back));
  EXPECT_STREQ(back.name, "VDB(OUT)");
  EXPECT_EQ(back.run, 4);
  EXPECT_EQ(back.points, 1001);
  EXPECT_EQ(back.scratchPosition, -5);
  EXPECT_EQ(back.xVector, nullptr);
  // 100 bytes are fewer than one record, so the read is refused.
  qv::ByteReader shortIn(bytes.data(), 100);
  EXPECT_FALSE(ReadDataVectorRecord(shortIn, &back));
}

}  // namespace

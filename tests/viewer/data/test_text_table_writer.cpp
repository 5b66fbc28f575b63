/*
 * Checks the text and CSV table writers by saving small traces to temporary files, then comparing
 * the files character for character or reading them back through the data store. Each test builds
 * ExportTrace values, saves them and looks at the returned count, the file text and often the last
 * message box. For text tables the count is that of the traces written; for CSV it is that of the
 * columns, the shared X column included. A refused or failed save returns 0, and the tests also
 * look at what is left of a file that was there before.
 */
#include "viewer/data/text_table_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_lines.h"
#include "tests/common/full_disk.h"
#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/data_store.h"
#include "viewer/data/text_table_file.h"

namespace {

using namespace qv::viewer;

// The status of the read is dropped, so callers notice a failed read only through the text they
// compare.
std::string FileText(const std::string& path) {
  std::string text;
  qv::ReadFileText(path, text);
  return text;
}

class TextWriterTest : public qvtest::ViewerStoreTest {
 protected:
  // Makes a trace that carries its own values, moved in from xs and ys. The members xSource,
  // ySource and points keep their defaults; the store test below sets them itself.
  static ExportTrace Trace(const std::string& x, const std::string& y, std::vector<double> xs, std::vector<double> ys,
                           const DataVector* xVector = nullptr) {
    ExportTrace t;
    t.xName = x;
    t.yName = y;
    t.x = std::move(xs);
    t.y = std::move(ys);
    t.xVector = xVector;
    return t;
  }
  // The layout with headers starts with the first two texts, title and X label. The fourth is
  // worded so that it would stand out in the exact comparisons if a writer put it in the file.
  DataFileTexts texts_{"RC filter", "TIME", "", "not written after an empty label"};
};

TEST_F(TextWriterTest, TextLayoutsOfTheThreeModes) {
  std::vector<ExportTrace> traces = {Trace("TIME", "V(OUT)", {0, 0.5, 2500}, {0, 1.25, -3e-6})};
  const std::string path = TempPath("out.txt");

  // The 1 before the traces starts the file afresh, so the three modes can share one path without
  // seeing each other's output.
  EXPECT_EQ(SaveTextDataFile(path, texts_, kTextWithHeaders, 1, traces), 1);
  // Numbers such as 0.5 and 1.25 stay short, while 2500 and -3e-6 go to exponent form with twelve
  // decimals. Blanks at the line ends count too: the row of zeros ends right after its last digit,
  // the other rows are padded.
  EXPECT_EQ(FileText(path),
            "RC filter\nTIME\n"
            "\nTIME                  V(OUT)              \n"
            "0                    0\n"
            "0.5                   1.25                \n"
            "2.500000000000E+03    -3.000000000000E-06 \n"
            "\n");

  EXPECT_EQ(SaveTextDataFile(path, texts_, kTextDataOnly, 1, traces), 1);
  EXPECT_EQ(FileText(path),
            "0                    0\n"
            "0.5                   1.25                \n"
            "2.500000000000E+03    -3.000000000000E-06 \n"
            "\n");

  EXPECT_EQ(SaveTextDataFile(path, texts_, kTextSpiceInclude, 1, traces), 1);
  // In a SPICE deck a line starting with * is a comment and one starting with + continues the line
  // before. Title and column names therefore become comments and each data row a continuation, so
  // the file can be included in a netlist.
  EXPECT_EQ(FileText(path),
            "* RC filter\n"
            "\n* TIME                  V(OUT)              \n"
            "+ 0                    0\n"
            "+ 0.5                   1.25                \n"
            "+ 2.500000000000E+03    -3.000000000000E-06 \n"
            "\n\n");
}

TEST_F(TextWriterTest, AppendingAndReplacing) {
  std::vector<ExportTrace> traces = {Trace("T", "A", {1}, {2})};
  const std::string path = TempPath("twice.txt");
  EXPECT_EQ(SaveTextDataFile(path, texts_, kTextDataOnly, 1, traces), 1);
  // With 0 in place of 1 the save adds to the file, which then holds the same table twice.
  EXPECT_EQ(SaveTextDataFile(path, texts_, kTextDataOnly, 0, traces), 1);
  const std::string once = "1                     2                   \n\n";
  EXPECT_EQ(FileText(path), once + once);
  // The Save As command replaces a file the user agreed to overwrite.
  EXPECT_EQ(SaveTracesAsText(path, kTextDataOnly, texts_, traces), 1);
  EXPECT_EQ(FileText(path), once);

  // An empty path and an empty list of traces both count as nothing written.
  EXPECT_EQ(SaveTextDataFile("", texts_, kTextDataOnly, 1, traces), 0);
  EXPECT_EQ(SaveTextDataFile(path, texts_, kTextDataOnly, 1, {}), 0);
  // The parent folder does not exist, so opening fails. The message gives the path, a blank line
  // and the system's reason.
  EXPECT_EQ(SaveTextDataFile(TempPath("no/such/folder.txt"), texts_, 0, 1, traces), 0);
  EXPECT_EQ(boxes().LastText(), "Cannot open save as file " + TempPath("no/such/folder.txt") + "\n\nNo such file or directory.");
  // A device is no file to replace: refused before anything is written.
  EXPECT_EQ(SaveCsvDataFile("/dev/full", traces), 0);
  EXPECT_EQ(boxes().LastText(), "Cannot open save as CSV file /dev/full\n\nIt is not a regular file.");
  // A full disk is reported, not taken for a written file.
  const std::string full = TempPath("full.txt");
  // Set only after the saves that must succeed. The limit of 8 is below the size of either table:
  // even the short CSV one takes 9 characters, four for "T,A" and its line end, four for "1,2" and
  // its line end, and one for the closing blank line.
  const qvtest::FileSizeLimit limit(8);
  EXPECT_EQ(SaveTextDataFile(full, texts_, kTextDataOnly, 1, traces), 0);
  EXPECT_EQ(boxes().LastText(), "Cannot write save as file " + full + "\n\nFile too large.");
  EXPECT_EQ(SaveCsvDataFile(full, traces), 0);
  EXPECT_EQ(boxes().LastText(), "Cannot write save as CSV file " + full + "\n\nFile too large.");
}

TEST_F(TextWriterTest, WrittenTablesReadBack) {
  // Values are compared for equality after the trip through text, so 0.123456789012 has no more
  // digits than the writer keeps.
  std::vector<ExportTrace> traces = {Trace("TIME", "V(OUT)", {0, 1e-3, 2e-3}, {0, 0.123456789012, 7}),
                                     Trace("TIME", "V(IN)", {0, 1e-3}, {1, 1})};
  const std::string path = TempPath("back.txt");
  ASSERT_EQ(SaveTextDataFile(path, texts_, kTextWithHeaders, 1, traces), 2);
  const DataRead read = ReadTextDataFile(path, true);
  // Two tables of two columns each make four vectors, since every table brings its own X column.
  EXPECT_EQ(read.code, 4) << BoxTexts();
  ASSERT_TRUE(read.texts);
  EXPECT_EQ(read.texts->title, "RC filter");
  EXPECT_EQ(read.texts->xLabel, "TIME");
  std::vector<double> v;
  ReadDataVector(FindDataVector("V(OUT)", kListingDataClass, -1, -1, -1, 0), &v);
  EXPECT_EQ(v, (std::vector<double>{0, 0.123456789012, 7}));
  // Both X columns are called TIME; the second is found as TIME@2. Its two values, against three
  // in the first table, show that it is the right one.
  ReadDataVector(FindDataVector("TIME@2", kListingDataClass, -1, -1, -1, 0), &v);
  EXPECT_EQ(v, (std::vector<double>{0, 1e-3}));
}

TEST_F(TextWriterTest, CsvLayoutUsesTheShortestTrace) {
  std::vector<double> x10, x8, y10, y8;
  for (int i = 0; i < 10; ++i) {
    x10.push_back(i * 1e-3);
    y10.push_back(i * 0.5);
  }
  // Copies the first eight X values exactly, so the traces agree over the rows they share and
  // differ only in length.
  x8.assign(x10.begin(), x10.begin() + 8);
  for (int i = 0; i < 8; ++i) y8.push_back(2000.0 * i);
  const std::string path = TempPath("out.csv");
  EXPECT_EQ(SaveCsvDataFile(path, {Trace("TIME", "V(A)", x10, y10), Trace("TIME", "V(B)", x8, y8)}), 3);
  // Eight rows are written, for i from 0 to 7, and the last two points of V(A) are left out. In
  // the last row 7 * 0.5 gives 3.5 and 7 * 2000 gives 14000, which is written in exponent form.
  EXPECT_EQ(FileText(path),
            "TIME,V(A),V(B)\n"
            "0,0,0\n"
            "0.001,0.5,2.000000000000E+03\n"
            "0.002,1,4.000000000000E+03\n"
            "0.003,1.5,6.000000000000E+03\n"
            "0.004,2,8.000000000000E+03\n"
            "0.005,2.5,1.000000000000E+04\n"
            "0.006,3,1.200000000000E+04\n"
            "0.007,3.5,1.400000000000E+04\n\n");
}

TEST_F(TextWriterTest, CsvRefusesTracesOverOtherXValues) {
  const std::string path = TempPath("mixed.csv");
  std::FILE* f = std::fopen(path.c_str(), "w");
  // Puts known text in the file first: a writer that opened the file before comparing the X values
  // would lose it, and the check after the refusal would fail.
  std::fputs("kept\n", f);
  std::fclose(f);
  // The traces have equal lengths and equal end points; only the middle X differs, 1 against 1.5.
  std::vector<ExportTrace> traces = {Trace("TIME", "V(A)", {0, 1, 2}, {5, 6, 7}),
                                     Trace("TIME", "V(B)", {0, 1.5, 2}, {8, 9, 10})};
  EXPECT_EQ(SaveCsvDataFile(path, traces), 0);
  EXPECT_NE(boxes().LastText().find("V(B) has other X values than V(A)"), std::string::npos) << BoxTexts();
  EXPECT_EQ(FileText(path), "kept\n");
  // Runs of one sweep share their X values even as separate vectors.
  traces[1].x = {0, 1, 2};
  // The common entry passes the CSV column count through, and none of texts_ reaches the file.
  EXPECT_EQ(SaveTracesAsText(path, kTextCsv, texts_, traces), 3);
  EXPECT_EQ(FileText(path), "TIME,V(A),V(B)\n0,5,8\n1,6,9\n2,7,10\n\n");
}

// Traces that name their vectors in the store are read a block at a time:
// over more rows than a block the tables are those of the same values held
// by the traces, and X values that differ only in a later block still
// refuse a CSV table.
TEST_F(TextWriterTest, TracesOfStoreVectorsWriteAsTheirValues) {
  constexpr int kRows = 40000;
  std::vector<double> t(kRows), v(kRows);
  for (int i = 0; i < kRows; ++i) {
    t[i] = i * 1e-6;
    v[i] = (i % 11) * 0.25;
  }
  // Adds a vector to the store with x as its X vector; nullptr is passed for the vectors that
  // serve as X themselves.
  auto add = [](const char* name, const std::vector<double>& values, DataVector* x) {
    return AddDataVector(values.data(), static_cast<int>(values.size()), name, kSimulationDataClass, kAnalysisTransient, 0, 0, x, -1,
                         -1);
  };
  DataVector* time = add("TIME", t, nullptr);
  DataVector* out = add("V(OUT)", v, time);
  std::vector<double> other = t;
  // Must be added before the change below: it stands for a separate vector with the same X values
  // as time, which a CSV table accepts.
  DataVector* time2 = add("TIME", other, nullptr);
  // The change is a thousandth of the X step of 1e-6 and touches one row far into the data, so
  // comparing only the first rows or using a loose tolerance would miss it.
  other[30000] += 1e-9;
  DataVector* shifted = add("TIME", other, nullptr);
  // Makes a trace without values of its own: the two source vectors name the data, and points
  // tells how many rows there are, as the empty x and y cannot.
  auto stored = [](const char* name, DataVector* x, DataVector* y, std::size_t points) {
    ExportTrace e = Trace("TIME", name, {}, {}, x);
    e.xSource = x;
    e.ySource = y;
    e.points = points;
    return e;
  };
  const std::string held = TempPath("held.txt");
  const std::string read = TempPath("read.txt");
  for (int mode : {kTextWithHeaders, kTextSpiceInclude}) {
    ASSERT_EQ(SaveTextDataFile(held, texts_, mode, 1, {Trace("TIME", "V(OUT)", t, v)}), 1);
    ASSERT_EQ(SaveTextDataFile(read, texts_, mode, 1, {stored("V(OUT)", time, out, kRows)}), 1);
    EXPECT_EQ(FileText(read), FileText(held)) << mode;
  }
  ASSERT_EQ(SaveCsvDataFile(held, {Trace("TIME", "V(OUT)", t, v), Trace("TIME", "V(B)", t, v)}), 3);
  ASSERT_EQ(SaveCsvDataFile(read, {stored("V(OUT)", time, out, kRows), stored("V(B)", time2, out, kRows)}), 3);
  EXPECT_EQ(FileText(read), FileText(held));
  EXPECT_EQ(SaveCsvDataFile(read, {stored("V(OUT)", time, out, kRows), stored("V(B)", shifted, out, kRows)}), 0);
  EXPECT_NE(boxes().LastText().find("V(B) has other X values than V(OUT)"), std::string::npos) << BoxTexts();
  // The refused save left the table of the save before it in place.
  EXPECT_EQ(FileText(read), FileText(held));
}

}  // namespace

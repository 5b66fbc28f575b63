/*
 * Checks the reading of ngspice raw file headers and the copying of raw files with changed
 * columns. The tests build small files in memory, write them to the temporary folder and read them
 * back with ReadRawHeader, which must find each plot by getting past the values of the one before.
 * The copy tests run CopyRawFile through CopyAndRead, then compare both the new header and the
 * stored doubles, because dropping or adding a column must change the two alike.
 */
#include "engine/qvxspice/raw_header.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Returns the path of a file the caller must remove. The process number in the name keeps parallel
// test processes apart, and binary mode keeps the bytes as given.
std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const fs::path p = fs::temp_directory_path() / ("qvxraw-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream(p, std::ios::binary) << bytes;
  return p.string();
}

// Declares two variables whatever the plot name. The extra "grid=3" after the type checks that
// attributes do not end up in a variable's name.
std::string BinaryPlot(const char* plotName, int points, bool complex) {
  std::string h = std::string("Title: rc\nDate: today\nPlotname: ") + plotName + "\nFlags: " +
                  (complex ? "complex" : "real") + "\nNo. Variables: 2\nNo. Points: " + std::to_string(points) +
                  "\nVariables:\n\t0\tfrequency\tfrequency grid=3\n\t1\tv(out)\tvoltage\nBinary:\n";
  // A value takes 8 bytes, or 16 when complex, so 3 complex points of 2 variables need 3 * 2 * 16
  // = 96 bytes. The header's counts and this size must agree, since a reader finds the next plot
  // from them.
  h.append(static_cast<std::size_t>(points) * 2 * (complex ? 16 : 8), '\0');
  return h;
}

TEST(RawHeader, BinaryPlotsAreSkippedByTheirSize) {
  const std::string path = WriteTemp("two.raw", BinaryPlot("AC Analysis", 3, true) + BinaryPlot("Noise", 2, false));
  qv::RawFileHeader h;
  std::string error;
  ASSERT_TRUE(qv::ReadRawHeader(path, h, error)) << error;
  EXPECT_TRUE(h.binary);
  // The second plot is found only if exactly 96 bytes are skipped after the first header. Taking
  // the complex values for real ones would skip 48 and land among the zeros.
  ASSERT_EQ(h.plots.size(), 2u);
  EXPECT_EQ(h.plots[0].plotName, "AC Analysis");
  EXPECT_TRUE(h.plots[0].complex);
  EXPECT_EQ(h.plots[0].points, 3);
  EXPECT_EQ(h.plots[0].variables, (std::vector<std::string>{"frequency", "v(out)"}));
  EXPECT_EQ(h.plots[1].plotName, "Noise");
  fs::remove(path);
}

TEST(RawHeader, AsciiValuesRunToTheNextTitle) {
  // The first plot has CRLF line ends and a blank line after its value, the second plain LF. Text
  // values have no fixed size, so the reader must look for the next title instead of computing its
  // place.
  const std::string text =
      "Title: t\r\nPlotname: Operating Point\r\nFlags: real\r\nNo. Variables: 1\r\nNo. Points: 1\r\n"
      "Variables:\r\n\t0\tv(out)\tvoltage\r\nValues:\r\n 0\t0.5\r\n\r\n"
      "Title: t\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 2\nNo. Points: 1\n"
      "Variables:\n\t0\ttime\ttime\n\t1\tv(out)\tvoltage\nValues:\n 0\t0\n\t0.5\n";
  const std::string path = WriteTemp("ascii.raw", text);
  qv::RawFileHeader h;
  std::string error;
  ASSERT_TRUE(qv::ReadRawHeader(path, h, error)) << error;
  EXPECT_FALSE(h.binary);
  ASSERT_EQ(h.plots.size(), 2u);
  EXPECT_EQ(h.plots[1].variables, (std::vector<std::string>{"time", "v(out)"}));
  fs::remove(path);
}

TEST(RawHeader, DamagedFilesAreRefused) {
  // Ten real points of two variables make 160 bytes of values, so the first case below has 159.
  // The third case still declares two variables but goes straight from "Variables:" to "Binary:".
  const std::string full = BinaryPlot("Transient Analysis", 10, false);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"short.raw", full.substr(0, full.size() - 1)},                            // values cut short
      {"nohead.raw", full.substr(0, full.find("\nVariables:") + 1)},            // header without values
      {"novars.raw", full.substr(0, full.find("\t0")) + "Binary:\n"},             // variables missing
      {"empty.raw", ""},
  };
  for (const auto& c : cases) {
    const std::string path = WriteTemp(c.name, c.bytes);
    qv::RawFileHeader h;
    std::string error;
    EXPECT_FALSE(qv::ReadRawHeader(path, h, error)) << c.name;
    // A refusal has to come with a text, or the user would learn nothing about the cause.
    EXPECT_FALSE(error.empty()) << c.name;
    fs::remove(path);
  }
  qv::RawFileHeader h;
  std::string error;
  EXPECT_FALSE(qv::ReadRawHeader("/nonexistent/x.raw", h, error));
}

}  // namespace

namespace {

// A plot of doubles, one record per point.
std::string ValuesPlot(bool complex, const std::vector<std::string>& names, const std::vector<std::vector<double>>& points) {
  // A complex plot takes two doubles per name in each point, real part first. The header counts
  // names, not doubles, so the caller must size the records to match.
  std::string h = std::string("Title: t\nDate: today\nPlotname: ") + (complex ? "AC Analysis" : "Transient Analysis") +
                  "\nFlags: " + (complex ? "complex" : "real") + "\nNo. Variables: " + std::to_string(names.size()) +
                  "\nNo. Points: " + std::to_string(points.size()) + "\nVariables:\n";
  for (std::size_t i = 0; i < names.size(); ++i)
    h += "\t" + std::to_string(i) + "\t" + names[i] + (i == 0 ? "\ttime\n" : "\tcurrent\n");
  h += "Binary:\n";
  for (const std::vector<double>& point : points) h.append(reinterpret_cast<const char*>(point.data()), point.size() * 8);
  return h;
}

// The copy of the raw file at in made with options: its header and its
// bytes, the copy removed again. An empty header's plots say the copy failed.
struct RawCopy {
  qv::RawFileHeader header;
  std::string bytes;
  // Adds the 8 characters of the marker itself. The first marker is the one found, so the result
  // is the start of the first plot's values.
  std::size_t ValuesStart() const { return bytes.find("Binary:\n") + 8; }
};

RawCopy CopyAndRead(const std::string& in, const qv::RawCopyOptions& options, const std::string& name) {
  RawCopy copy;
  const fs::path out = fs::temp_directory_path() / ("qvxraw-" + std::to_string(::getpid()) + "-" + name);
  FILE* f = std::fopen(out.c_str(), "wb");
  // A fatal ASSERT cannot be used in a function that returns a value, so the check is an EXPECT
  // followed by a return of the empty copy.
  EXPECT_NE(f, nullptr);
  if (!f) return copy;
  std::string error;
  const bool copied = qv::CopyRawFile(in, fileno(f), options, nullptr, error);
  // The file is closed before it is opened again by its path to be read.
  std::fclose(f);
  EXPECT_TRUE(copied) << error;
  if (copied) {
    EXPECT_TRUE(qv::ReadRawHeader(out.string(), copy.header, error)) << error;
    std::ifstream read(out, std::ios::binary);
    copy.bytes.assign(std::istreambuf_iterator<char>(read), std::istreambuf_iterator<char>());
  }
  fs::remove(out);
  return copy;
}

}  // namespace

// A field-effect transistor sensed on all terminals but its last gets that
// one's current as minus the others' sum, real and complex plots alike; a
// part with a terminal missing, or whose last one the plot has, gets none.
TEST(RawHeader, CopyDerivesTheLastTerminalCurrentOfAFieldEffectTransistor) {
  // m1 has senses 1 to 3 and x1.j1 has 1 and 2, so each lacks only its last terminal. m2 has just
  // the first, and j2 has all three. The third sense of m1 stands after those of x1.j1, so the
  // senses of a part must be gathered by name, not by position.
  const std::vector<std::string> names{"time", "i(vm1_qvsense1)", "i(vm1_qvsense2)", "i(v.x1.vj1_qvsense1)",
                                       "i(v.x1.vj1_qvsense2)", "i(vm1_qvsense3)", "i(vm2_qvsense1)",
                                       "i(vj2_qvsense1)", "i(vj2_qvsense2)", "i(vj2_qvsense3)"};
  for (const bool complex : {false, true}) {
    SCOPED_TRACE(complex ? "complex" : "real");
    const std::size_t width = complex ? 2 : 1;
    std::vector<std::vector<double>> points;
    for (int p = 0; p < 3; ++p) {
      std::vector<double> record;
      // The square gives the doubles of a record uneven gaps, so a sum taken over the wrong
      // columns does not match by chance.
      for (std::size_t v = 0; v < names.size() * width; ++v) record.push_back(0.1 * p + 1e-3 * static_cast<double>(v * v) - 0.02);
      points.push_back(record);
    }
    const std::string in = WriteTemp("fet-in.raw", ValuesPlot(complex, names, points));
    qv::RawCopyOptions options;
    options.senses = true;
    options.derivesLastTerminals = true;
    const RawCopy copy = CopyAndRead(in, options, "fet-out.raw");
    fs::remove(in);
    const qv::RawFileHeader& h = copy.header;
    ASSERT_EQ(h.plots.size(), 1u);
    // Existing columns keep their places under their new names, and the derived ones, ib(m1) and
    // is(x1.j1), are added at the end. This is why the checks below use columns 10 and 11.
    EXPECT_EQ(h.plots[0].variables,
              (std::vector<std::string>{"time", "id(m1)", "ig(m1)", "id(x1.j1)", "ig(x1.j1)", "is(m1)", "id(m2)",
                                        "id(j2)", "ig(j2)", "is(j2)", "ib(m1)", "is(x1.j1)"}));
    const std::string& bytes = copy.bytes;
    const std::size_t start = copy.ValuesStart();
    const std::size_t record = h.plots[0].variables.size() * width;
    // Twelve columns make 96 bytes per real point and 192 per complex one. The exact size shows
    // that each record was widened and nothing follows the last.
    ASSERT_EQ(bytes.size(), start + 3 * record * 8);
    for (std::size_t p = 0; p < 3; ++p) {
      // In the complex plot, point 1, column 10, imaginary part lies (1 * 24 + 10 * 2 + 1) * 8 =
      // 360 bytes after the start. The bytes are copied out because the header's length leaves the
      // values at any alignment.
      auto at = [&](std::size_t column, std::size_t part) {
        double x = 0;
        std::memcpy(&x, bytes.data() + start + (p * record + column * width + part) * 8, 8);
        return x;
      };
      for (std::size_t part = 0; part < width; ++part) {
        const std::vector<double>& source = points[p];
        auto in = [&](std::size_t column) { return source[column * width + part]; };
        EXPECT_EQ(at(1, part), in(1));
        // At the first real point the three currents are -0.019, -0.016 and 0.005, so the bulk
        // current is about 0.03. The comparison is exact, so the order of the additions matters:
        // it follows the columns.
        EXPECT_EQ(at(10, part), -(in(1) + in(2) + in(5)));
        EXPECT_EQ(at(11, part), -(in(3) + in(4)));
      }
    }
  }
}

// ngspice writes an operating point without a scale, its nodes in its own
// order: a sense node may come first and must leave the copy as it does
// elsewhere.
TEST(RawHeader, ASenseNodeFirstInAnOperatingPointLeavesTheCopy) {
  // The sense node stands where other plots have their scale, so code that keeps the first column
  // without looking at its name would fail here.
  const std::string in = WriteTemp(
      "op-in.raw",
      "Title: t\nDate: today\nPlotname: Operating Point\nFlags: real\nNo. Variables: 3\nNo. Points: 1\n"
      "Variables:\n\t0\tv(qv_q1_sense1)\tvoltage\n\t1\tv(out)\tvoltage\n\t2\tv(in)\tvoltage\nBinary:\n" +
          std::string(reinterpret_cast<const char*>(std::vector<double>{1.5, 2.5, 3.5}.data()), 24));
  qv::RawCopyOptions options;
  options.senses = true;
  const RawCopy copy = CopyAndRead(in, options, "op-out.raw");
  fs::remove(in);
  ASSERT_EQ(copy.header.plots.size(), 1u);
  EXPECT_EQ(copy.header.plots[0].variables, (std::vector<std::string>{"v(out)", "v(in)"}));
  const std::string& bytes = copy.bytes;
  const std::size_t start = copy.ValuesStart();
  // Two of the three doubles remain, 16 bytes. The values checked below show that the first was
  // taken out, and not the last cut off.
  ASSERT_EQ(bytes.size(), start + 16);
  double values[2] = {};
  std::memcpy(values, bytes.data() + start, 16);
  EXPECT_EQ(values[0], 2.5);
  EXPECT_EQ(values[1], 3.5);
}

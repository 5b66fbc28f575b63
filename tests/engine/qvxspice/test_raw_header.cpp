#include "engine/qvxspice/raw_header.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const fs::path p = fs::temp_directory_path() / ("qvxraw-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream(p, std::ios::binary) << bytes;
  return p.string();
}

std::string BinaryPlot(const char* plotName, int points, bool complex) {
  std::string h = std::string("Title: rc\nDate: today\nPlotname: ") + plotName + "\nFlags: " +
                  (complex ? "complex" : "real") + "\nNo. Variables: 2\nNo. Points: " + std::to_string(points) +
                  "\nVariables:\n\t0\tfrequency\tfrequency grid=3\n\t1\tv(out)\tvoltage\nBinary:\n";
  h.append(static_cast<std::size_t>(points) * 2 * (complex ? 16 : 8), '\0');
  return h;
}

TEST(RawHeader, BinaryPlotsAreSkippedByTheirSize) {
  const std::string path = WriteTemp("two.raw", BinaryPlot("AC Analysis", 3, true) + BinaryPlot("Noise", 2, false));
  qv::RawFileHeader h;
  std::string error;
  ASSERT_TRUE(qv::ReadRawHeader(path, h, error)) << error;
  EXPECT_TRUE(h.binary);
  ASSERT_EQ(h.plots.size(), 2u);
  EXPECT_EQ(h.plots[0].plotName, "AC Analysis");
  EXPECT_TRUE(h.plots[0].complex);
  EXPECT_EQ(h.plots[0].points, 3);
  EXPECT_EQ(h.plots[0].variables, (std::vector<std::string>{"frequency", "v(out)"}));
  EXPECT_EQ(h.plots[1].plotName, "Noise");
  fs::remove(path);
}

TEST(RawHeader, AsciiValuesRunToTheNextTitle) {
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
    EXPECT_FALSE(error.empty()) << c.name;
    fs::remove(path);
  }
  qv::RawFileHeader h;
  std::string error;
  EXPECT_FALSE(qv::ReadRawHeader("/nonexistent/x.raw", h, error));
}

}  // namespace

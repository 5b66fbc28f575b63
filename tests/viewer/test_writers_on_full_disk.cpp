// Every file the viewer writes, on a full disk: the old file stays whole
// (a listing a #WRITEDATA block is added to as much as a file replaced), no
// temporary file is left, and the message says that writing failed, names
// the file and says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/common/full_disk.h"
#include "tests/viewer/plot/format_fixture.h"
#include "viewer/data/text_table_writer.h"
#include "viewer/data/wave_file_writer.h"
#include "viewer/plot/plot_format_files.h"
#include "viewer/plot/trace_history.h"
#include "viewer/shell/plot_pictures.h"

namespace qv::viewer {
namespace {

using testing::FormatTest;

constexpr const char* kOldText = "the old file\n";

TEST_F(FormatTest, EveryWriterKeepsTheOldFileWholeOnAFullDisk) {
  AddTransient();
  ShowArrangedPlots();
  ExportTrace trace;
  trace.xName = "TIME";
  trace.yName = "V(OUT)";
  trace.x = Ramp(50, 1e-4);
  trace.y = Ramp(50, 0.02);
  const std::vector<ExportTrace> traces = {trace};
  const DataFileTexts texts{"RC filter", "TIME", "", ""};
  // A disk of its own that fills up, as a real one does.
  qvtest::SmallDisk disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk takes the superuser";
  const auto path = [&](const std::string& name) { return disk / name; };

  struct Writer {
    const char* name;
    std::string file;
    std::function<void()> write;
    std::string message;
  };
  const std::vector<Writer> writers = {
      {"text data file", path("out.txt"), [&] { SaveTextDataFile(path("out.txt"), texts, kTextDataOnly, 1, traces); },
       "Cannot write save as file " + path("out.txt")},
      // #WRITEDATA without FILE= adds its block to the listing.
      {"block added to the listing", path("amp.out"),
       [&] { SaveTextDataFile(path("amp.out"), texts, kTextDataOnly, 0, traces); },
       "Cannot write save as file " + path("amp.out")},
      {"CSV file", path("out.csv"), [&] { SaveCsvDataFile(path("out.csv"), traces); },
       "Cannot write save as CSV file " + path("out.csv")},
      {"wave file", path("out.wav"), [&] { WriteWaveBytes(path("out.wav"), std::vector<std::uint8_t>(400, 127), 8000); },
       "Cannot write output wavefile:\n" + path("out.wav")},
      {"plot format file", path("amp.F01"), [&] { SaveFormatFile(path("amp.F01"), "arranged"); },
       "Error writing plot format file:\n" + path("amp.F01")},
      {"trace history file", path("amp.W00"),
       [&] { WriteTraceHistoryFile(path("amp.W00"), "first run", "#1", 1, 3, 0); },
       "Error writing trace history data file:\n" + path("amp.W00")},
      {"metafile picture", path("plots.wmf"), [&] { ExportPlotPicture(PlotPicture::kWmf, false, path("plots.wmf")); },
       "Error writing WFM file:\n" + path("plots.wmf")},
  };
  const auto read = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    std::ofstream(w.file, std::ios::binary) << kOldText;
    disk.Fill();
    boxes_->Clear();
    w.write();
    EXPECT_EQ(read(w.file), kOldText);
    EXPECT_TRUE(qvtest::HiddenFiles(disk.path()).empty());
    EXPECT_EQ(LastBox(), w.message + "\n\nNo space left on device.");
    // With room on the disk the same writer replaces the file.
    std::remove((disk / "filler").c_str());
    w.write();
    EXPECT_NE(read(w.file), kOldText);
  }
}

}  // namespace
}  // namespace qv::viewer

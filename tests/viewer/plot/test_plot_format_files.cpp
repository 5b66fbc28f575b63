// Plot format files: an arrangement saved, the viewer closed and the file
// recalled gives the same plots; the recall options choose what comes
// back; older layouts read; damaged files are refused at the step that
// fails, never by reading past the file or the fixed tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/byte_codec.h"
#include "tests/viewer/plot/format_fixture.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/viewer_memory.h"
#include "viewer/plot/plot_labels.h"
#include "viewer/plot/plot_record_images.h"
#include "viewer/plot/plot_render.h"

namespace qv::viewer {
namespace {

using testing::FormatTest;

TEST_F(FormatTest, SavedArrangementComesBackAfterTheViewerIsClosed) {
  AddTransient();
  ShowArrangedPlots();
  const std::string before = PlotStateText();
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(3), "two plots"), 1);

  // A new start on the same data: autoplot would show other plots.
  Reopen();
  ASSERT_EQ(Load({"V(OUT)"}, 0), 1);
  ASSERT_EQ(PlotSetup(), 1);
  ASSERT_NE(PlotStateText(), before);

  AllRecallOptions();
  ASSERT_EQ(ReadFormatFile(FormatSlotPath(3), kRecallOntoAnalysis), 1) << LastBox();
  ASSERT_EQ(PlotSetup(), 1);
  EXPECT_EQ(PlotStateText(), before);
  std::string description;
  EXPECT_EQ(ReadFormatDescription(3, &description), 1);
  EXPECT_EQ(description, "two plots");
}

TEST_F(FormatTest, RecallOntoTheSameTracesRestylesThemInPlace) {
  AddTransient();
  ShowArrangedPlots();
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(0), "Last session"), 1);
  std::vector<TraceRecord*> traces(Plots().gTraces, Plots().gTraces + Plots().gTraceCount);
  Plots().gTraces[1]->colourCode = 16;
  CopyField(Plots().gTraces[1]->label, "changed");

  ResetRecallOptions();
  ASSERT_EQ(ReadFormatFile(FormatSlotPath(0), kRecallOntoAnalysis), 1);
  EXPECT_EQ(std::vector<TraceRecord*>(Plots().gTraces, Plots().gTraces + Plots().gTraceCount), traces);
  EXPECT_STREQ(Plots().gTraces[1]->label, "Output stage");
  EXPECT_EQ(Plots().gTraces[1]->colourCode, 20);
}

// Each recall option takes its own part of the file and nothing else.
TEST_F(FormatTest, RecallOptionsChooseWhatIsTaken) {
  AddTransient();
  ShowArrangedPlots();
  AddLabelFromFile("settled", 1, 7500, -2500);
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(1), "all"), 1);

  struct Case {
    RecallOption option;
    const char* name;
    bool (*taken)();
  };
  const Case cases[] = {
      {kRecallTitle, "title", [] { return Plots().gGraphInfo.captions[0] == "Amplifier step response"; }},
      {kRecallSubtitle, "subtitle", [] { return Plots().gGraphInfo.captions[1] == "second try"; }},
      {kRecallComment, "comment", [] { return Plots().gGraphInfo.captions[2] == "comment line"; }},
      {kRecallAxisCaptions, "captions",
       [] { return std::strcmp(Plots().gGraphInfo.bottomAxis.caption.text, "Time after the step") == 0; }},
      {kRecallAxisLimits, "limits", [] { return Plots().gPlots[0].leftAxis.limitsSet == 1; }},
      {kRecallAxisScales, "scales", [] { return Plots().gPlots[1].leftAxis.logFlag == 1; }},
      {kRecallAxisUnits, "units", [] { return std::strcmp(Plots().gPlots[1].leftAxis.unitName, "mA") == 0; }},
      {kRecallPlotOptions, "options", [] { return Plots().gGraphInfo.plotDirection == 1; }},
      {kRecallTraceOptions, "trace options", [] { return Plots().gTraces[1]->marker == 3; }},
      {kRecallTraceLabels, "trace labels", [] { return std::strcmp(Plots().gTraces[1]->label, "Output stage") == 0; }},
      {kRecallUserLabels, "user labels",
       [] {
         const std::vector<LabelRecord>& l = Plots().gGraphInfo.userLabels;
         return l.size() == 1 && l[0].text == "settled" && l[0].relative == 1 && l[0].x == 7500 && l[0].y == -2500;
       }},
  };
  for (const Case& c : cases) {
    for (bool on : {false, true}) {
      Reopen();
      ASSERT_EQ(Load({"V(IN)", "V(OUT)"}, 0), 2);
      ASSERT_EQ(Load({"I(R1)"}, 1), 1);
      ASSERT_EQ(PlotSetup(), 1);
      ResetRecallOptions();
      for (int i = 0; i < kRecallOptionsUsed; ++i) Session().gRecallOptions.words[i] = 0;
      Session().gRecallOptions.words[c.option] = on ? 1 : 0;
      ASSERT_EQ(ReadFormatFile(FormatSlotPath(1), kRecallOntoAnalysis), 1) << c.name;
      EXPECT_EQ(c.taken(), on) << c.name << (on ? " on" : " off");
    }
  }
}

TEST_F(FormatTest, TracesOptionLoadsTheStoredTracesAndTheRestStillApplies) {
  AddTransient();
  ShowArrangedPlots();
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(2), "traces"), 1);

  // No traces of the file shown: with "Traces" off nothing is loaded.
  Reopen();
  ResetRecallOptions();
  Session().gRecallOptions.words[kRecallTraces] = 0;
  ASSERT_EQ(ReadFormatFile(FormatSlotPath(2), kRecallOntoAnalysis), 1);
  EXPECT_EQ(Plots().gTraceCount, 0);
  EXPECT_STREQ(Plots().gPlots[0].leftAxis.caption.text, "Volts at the amplifier");

  // A newer run without I(R1): what is there comes, the box names the rest.
  Reopen();
  ClearDataClass(kSimulationDataClass);
  std::vector<double> t = Ramp(11, 1e-4);
  DataVector* time = AddReal("TIME", t);
  AddReal("V(IN)", std::vector<double>(11, 2.0), time);
  ResetRecallOptions();
  ASSERT_EQ(ReadFormatFile(FormatSlotPath(2), kRecallOntoAnalysis), 1);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(IN)"}));
  EXPECT_EQ(Plots().gTraces[0]->xVector, time);
}

TEST_F(FormatTest, AnalysisOfAnotherKindIsRefusedOnRecallAndTakenAtStartUp) {
  AddTransient();
  ShowArrangedPlots();
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(4), "tran"), 1);

  Reopen();
  Data().gCurrentAnalysis = kAnalysisAc;
  ResetRecallOptions();
  EXPECT_EQ(ReadFormatFile(FormatSlotPath(4), kRecallOntoAnalysis), 0);
  EXPECT_EQ(LastBox(), "Saved format does not match selected analysis");
  EXPECT_EQ(Plots().gTraceCount, 0);

  ASSERT_EQ(ReadFormatFile(FormatSlotPath(4), kRecallAtStartUp), 1);
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisTransient);
  EXPECT_EQ(Plots().gTraceCount, 3);

  // With no analysis chosen yet any kind is taken, and none becomes current
  // unless traces are loaded.
  Reopen();
  Data().gCurrentAnalysis = -1;
  ResetRecallOptions();
  Session().gRecallOptions.words[kRecallTraces] = 0;
  EXPECT_EQ(ReadFormatFile(FormatSlotPath(4), kRecallOntoAnalysis), 1);
  EXPECT_EQ(Data().gCurrentAnalysis, -1);
}

// What the writer stores the reader takes back, however long: texts the
// evaluator and the trace dialogs make have no length limit of 256.
TEST_F(FormatTest, LongTextsReadBack) {
  AddTransient();
  ShowArrangedPlots();
  const std::string longText(1000, 'q');
  Plots().gTraces[0]->text1 = DuplicateString(longText.c_str());
  Plots().gTraces[0]->yVector->expressionText = DuplicateString(("V(IN)=" + std::string(400, '1')).c_str());
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(5), std::string(300, 'd')), 1);
  MemFree(Plots().gTraces[0]->text1);
  Plots().gTraces[0]->text1 = nullptr;

  ResetRecallOptions();
  ASSERT_EQ(ReadFormatFile(FormatSlotPath(5), kRecallOntoAnalysis), 1) << LastBox();
  ASSERT_NE(Plots().gTraces[0]->text1, nullptr);
  EXPECT_EQ(Plots().gTraces[0]->text1, longText);
  std::string description;
  ASSERT_EQ(ReadFormatDescription(5, &description), 1);
  EXPECT_EQ(description, std::string(255, 'd'));
}

// A file of versions 650 to 679: the graph-info block is 16 bytes shorter
// ahead of its X axes, the plot-screen words 60 bytes, no cursor block.
TEST_F(FormatTest, OlderLayoutOfVersion660Reads) {
  AddTransient();
  ShowArrangedPlots();
  const std::string before = PlotStateText();
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(6), "new"), 1);
  std::vector<std::uint8_t> bytes = Bytes(FormatSlotPath(6));
  const std::size_t graph = Find(bytes, "GRAPH INFO") + 16;
  ASSERT_LT(graph, bytes.size());
  bytes.erase(bytes.begin() + static_cast<long>(graph + 72), bytes.begin() + static_cast<long>(graph + 88));
  bytes.resize(bytes.size() - kCursorBlockImageSize - (kPlotScreenImageSize - kPlotScreenImageSize60));
  ByteWriter version;
  version.I32(660);
  std::copy(version.bytes().begin(), version.bytes().end(), bytes.begin() + 64);
  const std::string old = WriteBytes("old.F07", bytes);

  Reopen();
  AllRecallOptions();
  ASSERT_EQ(ReadFormatFile(old, kRecallOntoAnalysis), 1) << LastBox();
  ASSERT_EQ(PlotSetup(), 1);
  EXPECT_EQ(PlotStateText(), before);

  // Its reader names the version in its error box.
  bytes.resize(graph + 100);
  ResetRecallOptions();
  EXPECT_EQ(ReadFormatFile(WriteBytes("short.F08", bytes), kRecallOntoAnalysis), 0);
  EXPECT_EQ(LastBox(), "Error number 51 reading format file version 660");
}

TEST_F(FormatTest, EveryCutOfAGoodFileIsRefused) {
  AddTransient();
  ShowArrangedPlots();
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(9), "cut"), 1);
  const std::vector<std::uint8_t> bytes = Bytes(FormatSlotPath(9));
  for (std::size_t n = 0; n < bytes.size() - kCursorBlockImageSize; n += 29) {
    const std::string path =
        WriteBytes("cut.F10", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
    boxes_->Clear();
    ResetRecallOptions();
    EXPECT_EQ(ReadFormatFile(path, kRecallOntoAnalysis), 0) << n;
    EXPECT_NE(LastBox().find("Error number"), std::string::npos) << n << ": " << LastBox();
  }
  // The traces were the same all along: recalls onto them keep them.
  EXPECT_EQ(Plots().gTraceCount, 3);
}

// Counts and indexes the file gives are checked before they size a table
// or index one; the step that found them is named.
TEST_F(FormatTest, OutOfRangeCountsAreRefused) {
  AddTransient();
  ShowArrangedPlots();
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(11), "counts"), 1);
  const std::vector<std::uint8_t> good = Bytes(FormatSlotPath(11));
  const std::size_t graph = Find(good, "GRAPH INFO") + 16;
  struct Case {
    const char* name;
    std::size_t offset;
    std::int32_t value;
    const char* box;
  };
  const Case cases[] = {
      {"data class", 452, 40, "Error number 5 reading format file"},
      {"analysis kind", 456, 1000, "Error number 5 reading format file"},
      {"trace count", 460, 0x7fffffff, "Error number 6 reading format file"},
      {"negative trace count", 460, -4, "Error number 6 reading format file"},
      {"plot count", graph + graph_image::kPlotCount, 9, "Error number 52 reading format file"},
      {"user labels", graph + graph_image::kUserLabelCount, 1 << 30, "Error number 52 reading format file"},
      {"trace labels", graph + graph_image::kTraceLabelCount, -1, "Error number 52 reading format file"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    ByteWriter value;
    value.I32(c.value);
    std::copy(value.bytes().begin(), value.bytes().end(), bytes.begin() + static_cast<long>(c.offset));
    ResetRecallOptions();
    EXPECT_EQ(ReadFormatFile(WriteBytes("bad.F12", bytes), kRecallOntoAnalysis), 0) << c.name;
    EXPECT_EQ(LastBox(), c.box) << c.name;
  }
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 2);
}

// Axis values no axis can have (NaN or infinite limits and unit factors, set
// limits with a step far too small for their range) refuse the file at the
// step that read them; limits that are not set are scaled anew and not held
// to that rule.
TEST_F(FormatTest, AxisValuesNoAxisCanHaveAreRefused) {
  AddTransient();
  ShowArrangedPlots();
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(13), "axes"), 1);
  const std::vector<std::uint8_t> good = Bytes(FormatSlotPath(13));
  const std::size_t bottom = Find(good, "GRAPH INFO") + 16 + graph_image::kBottomAxis;
  const std::size_t left = Find(good, "PLOTS INFO") + 16 + plot_image::kLeftAxis;
  const double nan = std::nan(""), inf = HUGE_VAL;
  struct Case {
    const char* name;
    std::size_t axis;
    std::int32_t limitsSet;
    std::size_t field;
    double value;
    const char* box;  // empty: read
  };
  const Case cases[] = {
      {"NaN low", bottom, 1, axis_image::kLow, nan, "Error number 52 reading format file"},
      {"NaN data minimum", bottom, 0, axis_image::kDataMin, nan, "Error number 52 reading format file"},
      {"tiny step", bottom, 1, axis_image::kStep, 1e-300, "Error number 52 reading format file"},
      {"infinite high", left, 1, axis_image::kHigh, inf, "Error number 72 reading format file"},
      {"high below low", left, 1, axis_image::kHigh, -1e9, "Error number 72 reading format file"},
      {"NaN unit factor", left, 0, axis_image::kUnitFactor, nan, "Error number 72 reading format file"},
      {"tiny step, limits not set", left, 0, axis_image::kStep, 1e-300, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    ByteWriter patch(16);
    patch.I32At(0, c.limitsSet);
    patch.F64At(8, c.value);
    std::copy_n(patch.bytes().begin(), 4, bytes.begin() + static_cast<long>(c.axis + axis_image::kLimitsSet));
    std::copy_n(patch.bytes().begin() + 8, 8, bytes.begin() + static_cast<long>(c.axis + c.field));
    ResetRecallOptions();
    boxes_->Clear();
    const int read = ReadFormatFile(WriteBytes("axes.F14", bytes), kRecallOntoAnalysis);
    EXPECT_EQ(read, c.box[0] ? 0 : 1) << c.name;
    EXPECT_EQ(LastBox(), c.box) << c.name;
  }
}

// Limits that are not set are scaled anew from the data range the file
// holds; ranges at the ends of the double range (1.7e308 flat, a span of a
// few subnormals) give a finite scale with a count of divisions.
TEST_F(FormatTest, UnsetLimitsAtTheEndsOfTheDoubleRangeScaleToFiniteAxes) {
  AddTransient();
  ShowArrangedPlots();
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(15), "ends"), 1);
  const std::vector<std::uint8_t> good = Bytes(FormatSlotPath(15));
  const std::size_t bottom = Find(good, "GRAPH INFO") + 16 + graph_image::kBottomAxis;
  const std::size_t left = Find(good, "PLOTS INFO") + 16 + plot_image::kLeftAxis;
  std::vector<std::uint8_t> bytes = good;
  auto put = [&](std::size_t axis, double low, double high) {
    ByteWriter patch(20);
    patch.I32At(0, 0);
    patch.F64At(4, low);
    patch.F64At(12, high);
    std::copy_n(patch.bytes().begin(), 4, bytes.begin() + static_cast<long>(axis + axis_image::kLimitsSet));
    std::copy_n(patch.bytes().begin() + 4, 16, bytes.begin() + static_cast<long>(axis + axis_image::kDataMin));
  };
  // The top axis and the right axes carry no trace: their ranges are the
  // file's.
  put(Find(good, "GRAPH INFO") + 16 + graph_image::kTopAxis, 1.7e308, 1.7e308);
  put(Find(good, "PLOTS INFO") + 16 + plot_image::kRightAxis, 0, 2e-323);
  put(bottom, 1.7e308, 1.7e308);
  put(left, 0, 2e-323);
  AllRecallOptions();
  ASSERT_EQ(ReadFormatFile(WriteBytes("ends.F16", bytes), kRecallOntoAnalysis), 1) << LastBox();
  ASSERT_EQ(PlotSetup(), 1);
  for (const AxisRecord* a : {&Plots().gGraphInfo.topAxis, &Plots().gPlots[0].rightAxis}) {
    EXPECT_TRUE(std::isfinite(a->low) && std::isfinite(a->high) && std::isfinite(a->step));
    EXPECT_LT(a->low, a->high);
    EXPECT_GT(a->step, 0);
    EXPECT_GE(a->divisions, 1);
  }
}

TEST_F(FormatTest, ForeignFilesAndMissingFilesAreReported) {
  ResetRecallOptions();
  EXPECT_EQ(ReadFormatFile(folder_ / "none.F01", kRecallOntoAnalysis), 0);
  EXPECT_EQ(LastBox(), "Cannot open plot format file:\n" + (folder_ / "none.F01"));
  EXPECT_EQ(ReadFormatFile(folder_.Write("text.F01", "*Orlent not a format file at all"), kRecallOntoAnalysis), 0);
  ASSERT_GE(boxes_->Shown().size(), 2u);
  EXPECT_EQ(boxes_->Shown()[boxes_->Shown().size() - 2].text,
            "Saved format file is not compatible with this software version");
  EXPECT_EQ(LastBox(), "Error number 1 reading format file");
}

TEST_F(FormatTest, SlotsNameTheirFilesAndLastSessionNeedsPlots) {
  EXPECT_EQ(FormatSlotPath(7), folder_ / "amp.F07");
  for (int slot : {0, -1, 100, 250}) EXPECT_EQ(FormatSlotPath(slot), folder_ / "amp.F00") << slot;

  EXPECT_EQ(SaveLastSessionFormat(), 0);  // no plots shown
  std::string text;
  EXPECT_EQ(ReadFormatDescription(0, &text), 0);
  AddTransient();
  ShowArrangedPlots();
  EXPECT_EQ(SaveLastSessionFormat(), 1);
  EXPECT_EQ(ReadFormatDescription(0, &text), 1);
  EXPECT_EQ(text, "Last session");
  EXPECT_EQ(DeleteFormatFile(0), 1);
  EXPECT_EQ(ReadFormatDescription(0, &text), 0);
}

TEST_F(FormatTest, RecordImagesHoldTheirFieldsAtTheStoredOffsets) {
  AddTransient();
  ShowArrangedPlots();
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(13), "offsets"), 1);
  const std::vector<std::uint8_t> bytes = Bytes(FormatSlotPath(13));
  ByteReader in(bytes);
  const std::size_t graph = Find(bytes, "GRAPH INFO") + 16;
  const std::size_t plots = Find(bytes, "PLOTS INFO") + 16;
  // The file ends with the plot records, the plot-screen words and the
  // cursor block.
  EXPECT_EQ(bytes.size(), plots + 2 * kPlotImageSize + kPlotScreenImageSize + kCursorBlockImageSize);
  EXPECT_EQ(graph + kGraphInfoImageSize + 16, plots);
  EXPECT_EQ(in.FixedTextAt(0, 64), "*Orlenta 8.78  Win32");
  EXPECT_EQ(in.I32At(64), kFormatVersion);
  EXPECT_EQ(in.FixedTextAt(68, 256), "offsets");
  EXPECT_EQ(in.I32At(460), 3);
  const std::size_t trace0 = Find(bytes, "SELWFMS") + 16;

  struct Field {
    const char* name;
    std::size_t at;
    std::int32_t value;
  };
  const Field ints[] = {
      {"plot count", graph + 32, 2},
      {"grid mode", graph + 44, 1},
      {"plot direction", graph + 56, 1},
      {"run info", graph + 64, 0},
      {"bottom axis kind", graph + 88, kAxisBottom},
      {"top axis kind", graph + 384, kAxisTop},
      {"left axis kind", plots + 48, kAxisLeft},
      {"right axis kind", plots + 344, kAxisRight},
      {"left axis limits set", plots + 48 + 12, 1},
      {"left axis divisions", plots + 48 + 72, 8},
      {"second left axis log", plots + kPlotImageSize + 48 + 4, 1},
      {"second left axis unit mode", plots + kPlotImageSize + 48 + 80, kUnitUser},
      {"trace state", trace0 + 84, 0},
      {"trace plot", trace0 + 88, 0},
      {"trace label list count", graph + 3828, 0},
      {"user label list count", graph + 3840, 0},
  };
  for (const Field& f : ints) EXPECT_EQ(in.I32At(f.at), f.value) << f.name;
  EXPECT_DOUBLE_EQ(in.F64At(plots + 48 + 48), -0.5);
  EXPECT_DOUBLE_EQ(in.F64At(plots + 48 + 56), 1.5);
  EXPECT_EQ(in.FixedTextAt(plots + kPlotImageSize + 48 + 104, 16), "mA");
  EXPECT_EQ(in.FixedTextAt(plots + 48 + 120, 64), "Volts at the amplifier");
  EXPECT_EQ(in.FixedTextAt(graph + 904, 256), "Amplifier step response");
  EXPECT_EQ(in.FixedTextAt(graph + 1268, 256), "second try");
  EXPECT_EQ(in.FixedTextAt(graph + 1632, 256), "comment line");
  EXPECT_EQ(in.FixedTextAt(graph + 88 + 120, 64), "Time after the step");
  EXPECT_EQ(in.FixedTextAt(trace0 + 12, 64), "V(IN)");
  // The Y reference follows the trace record: the vector's name first.
  EXPECT_EQ(in.FixedTextAt(trace0 + kTraceImageSize, 64), "V(IN)");
  EXPECT_EQ(in.I32At(trace0 + kTraceImageSize + 76), kAnalysisTransient);
  // The X vector slot is set, so an X reference follows the Y one.
  EXPECT_NE(in.I32At(trace0 + 4), 0);
}

}  // namespace
}  // namespace qv::viewer

namespace qv::viewer {
namespace {

// A file of a version below 650 as its writer laid it out: 120-byte vector
// records with counted names, 164-byte trace records, a 4692-byte
// graph-info block with 292-byte axes and its captions as counted strings,
// 628-byte plot records each followed by its Y captions.
class OldFormatFile {
 public:
  OldFormatFile() {
    out_.FixedText("*Orlenta 6.20", 64);
    out_.I32(620);
    out_.FixedText("from long ago", 256);
    out_.Zeros(128);
    out_.I32(kSimulationDataClass);
    out_.I32(kAnalysisTransient);
  }
  void Traces(int count) {
    out_.I32(count);
    out_.I32(1);  // the X variable
    Vector("TIME");
    out_.I32(0);
    out_.FixedText("SELWFMS", 16);
  }
  void Trace(const char* y, const char* label, int plot, int marker) {
    ByteWriter record(kTraceImageSize164);
    record.I32At(4, 1);  // an X vector
    record.FixedTextAt(12, label, 64);
    record.I32At(88, plot);
    record.I32At(96, 1);
    record.I32At(100, 18);
    record.I32At(104, marker);
    out_.Bytes(record.bytes().data(), record.bytes().size());
    Vector(y);
    Vector("TIME");
    WriteCountedString32(out_, "");
    WriteCountedString32(out_, "");
  }
  void Graph(int plots, const char* title, const char* xCaption) {
    out_.FixedText("GRAPH INFO", 16);
    ByteWriter graph(kGraphInfoImageSize4692);
    graph.I32At(32, plots);
    graph.I32At(44, 1);  // grid mode
    OldAxis(graph, 72, 1e-3, 4e-3);
    out_.Bytes(graph.bytes().data(), graph.bytes().size());
    for (const char* text : {title, "", "", "", "", "", xCaption, ""}) WriteCountedString32(out_, text);
    out_.FixedText("PLOTS INFO", 16);
  }
  void Plot(double low, double high, const char* caption) {
    ByteWriter plot(kPlotImageSize628);
    OldAxis(plot, 44, low, high);
    out_.Bytes(plot.bytes().data(), plot.bytes().size());
    WriteCountedString32(out_, caption);
    WriteCountedString32(out_, "");
  }
  std::vector<std::uint8_t> Finish() {
    out_.Zeros(kPlotScreenImageSize);
    return out_.Take();
  }

 private:
  void Vector(const char* name) {
    ByteWriter record(120);
    record.I32At(68, kSimulationDataClass);
    record.I32At(76, kAnalysisTransient);
    record.I32At(80, 1);
    out_.Bytes(record.bytes().data(), record.bytes().size());
    WriteCountedString32(out_, name);
    WriteCountedString32(out_, "");
  }
  static void OldAxis(ByteWriter& w, std::size_t at, double low, double high) {
    w.I32At(at + 12, 1);
    w.F64At(at + 48, low);
    w.F64At(at + 56, high);
    w.F64At(at + 64, (high - low) / 4);
    w.I32At(at + 72, 4);
    w.I32At(at + 80, kUnitUser);
    w.F64At(at + 84, 1e-3);
    w.FixedTextAt(at + 92, "m", 8);
    w.FixedTextAt(at + 100, "Vx", 16);
  }
  ByteWriter out_;
};

TEST_F(FormatTest, LayoutBelowVersion650Reads) {
  AddTransient();
  OldFormatFile file;
  file.Traces(2);
  file.Trace("V(IN)", "input", 0, 0);
  file.Trace("I(R1)", "current", 1, 5);
  file.Graph(2, "Old title", "Old time");
  file.Plot(-1.0, 2.0, "Old volts");
  file.Plot(0.0, 1e-3, "Old amps");
  const std::string path = WriteBytes("old.F20", file.Finish());

  AllRecallOptions();
  ASSERT_EQ(ReadFormatFile(path, kRecallOntoAnalysis), 1) << LastBox();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"input", "current"}));
  EXPECT_EQ(Plots().gTraces[1]->plotIndex, 1);
  EXPECT_EQ(Plots().gTraces[1]->marker, 5);
  EXPECT_EQ(Plots().gTraces[1]->colourCode, 18);
  EXPECT_STREQ(Plots().gTraces[0]->xVector->name, "TIME");
  const GraphInfo& g = Plots().gGraphInfo;
  EXPECT_EQ(g.plotCount, 2);
  EXPECT_EQ(g.gridMode, 1);
  EXPECT_EQ(g.captions[0], "Old title");
  EXPECT_STREQ(g.bottomAxis.caption.text, "Old time");
  EXPECT_DOUBLE_EQ(g.bottomAxis.high, 4e-3);
  const AxisRecord& y = Plots().gPlots[0].leftAxis;
  EXPECT_STREQ(y.caption.text, "Old volts");
  EXPECT_EQ(y.limitsSet, 1);
  EXPECT_DOUBLE_EQ(y.low, -1.0);
  EXPECT_DOUBLE_EQ(y.high, 2.0);
  EXPECT_EQ(y.divisions, 4);
  EXPECT_EQ(y.unitMode, kUnitUser);
  EXPECT_DOUBLE_EQ(y.unitFactor, 1e-3);
  EXPECT_STREQ(y.unitName, "Vx");
  EXPECT_STREQ(Plots().gPlots[1].leftAxis.caption.text, "Old amps");

  // Its reader refuses an analysis of another kind in both modes.
  Reopen();
  Data().gCurrentAnalysis = kAnalysisAc;
  EXPECT_EQ(ReadFormatFile(path, kRecallAtStartUp), 0);
  EXPECT_EQ(LastBox(), "Saved format does not match selected analysis");
}

}  // namespace
}  // namespace qv::viewer

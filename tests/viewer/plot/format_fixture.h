// A transient with two plots whose look was changed by hand (trace styles
// and labels, axis limits, units and captions, page texts, display
// options), the folder its format and history files go to, and a text of
// everything a recall is meant to bring back.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/byte_codec.h"
#include "tests/common/temp_folder.h"
#include "tests/viewer/plot/plot_fixture.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/plot_format_files.h"

namespace qv::viewer::testing {

class FormatTest : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    NameDataFile();
  }

  // The data file the format and history files sit beside.
  void NameDataFile() {
    Data().gDataFileName = folder_ / "amp.out";
    Data().gFormatBase = folder_ / "amp.F";
    Data().gHistoryBase = folder_ / "amp.W";
  }

  // TIME, V(IN), V(OUT) and I(R1) of a 5 ms transient; scale 1 gives the
  // first run, other scales a later run of the same circuit.
  void AddTransient(double scale = 1.0) {
    Data().gCurrentAnalysis = kAnalysisTransient;
    std::vector<double> t = Ramp(101, 5e-5), in(101), out(101), current(101);
    for (int i = 0; i < 101; ++i) {
      in[i] = scale;
      out[i] = scale * (1.0 - std::exp(-t[i] / 1e-3));
      current[i] = 1e-3 * scale * std::exp(-t[i] / 1e-3);
    }
    DataVector* time = AddReal("TIME", t);
    AddReal("V(IN)", in, time);
    AddReal("V(OUT)", out, time);
    AddReal("I(R1)", current, time);
  }

  // The traces as autoplot would show them, then restyled by hand.
  void ShowArrangedPlots() {
    ASSERT_EQ(Load({"V(IN)", "V(OUT)"}, 0), 2);
    ASSERT_EQ(Load({"I(R1)"}, 1), 1);
    for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
    ASSERT_EQ(PlotSetup(), 1);
    TraceRecord& out = *Plots().gTraces[1];
    std::snprintf(out.label, sizeof out.label, "%s", "Output stage");
    out.colourCode = 20;
    out.marker = 3;
    out.lineType = 4;
    out.widthCode = 2;
    Plots().gTraces[2]->plotIndex = 1;
    AxisRecord& y = Plots().gPlots[0].leftAxis;
    y.limitsSet = 1;
    y.low = -0.5;
    y.high = 1.5;
    y.step = 0.25;
    y.divisions = 8;
    CopyField(y.caption.text, "Volts at the amplifier");
    AxisRecord& yi = Plots().gPlots[1].leftAxis;
    yi.logFlag = 1;
    yi.unitMode = kUnitUser;
    CopyField(yi.unitName, "mA");
    AxisRecord& x = Plots().gGraphInfo.bottomAxis;
    CopyField(x.caption.text, "Time after the step");
    GraphInfo& g = Plots().gGraphInfo;
    g.captions[0] = "Amplifier step response";
    g.captions[1] = "second try";
    g.captions[2] = "comment line";
    g.plotAreaMode = 1;
    g.gridMode = 1;
    g.plotDirection = 1;  // up: X only rises here, so every line is drawn
    g.runInfo = 0;
    ASSERT_EQ(PlotSetup(), 1);
  }

  // Closes the viewer and starts it again on the same data file: fresh
  // state with the data classes open and the same vectors loaded.
  void Reopen(double scale = 1.0) {
    reopened_.reset();
    reopened_ = std::make_unique<ScopedViewerState>();
    SetDataClassCount(kViewerDataClasses);
    for (int c : {1, 0, 2, 3}) ASSERT_EQ(OpenDataClassScratch(c, 0), 1);
    ASSERT_EQ(InitPlotDefaults(), 1);
    NameDataFile();
    AddTransient(scale);
  }

  static void AllRecallOptions() {
    ResetRecallOptions();
    for (int i = 0; i < kRecallOptionsUsed; ++i) Session().gRecallOptions.words[i] = 1;
  }

  // Everything a recall with all options brings back, as text.
  static std::string PlotStateText() {
    std::ostringstream s;
    const GraphInfo& g = Plots().gGraphInfo;
    s << "plots " << g.plotCount << " area " << g.plotAreaMode << " grid " << g.gridMode << " mode " << g.plotMode
      << " dir " << g.plotDirection << " info " << g.traceInfo << g.runInfo << " labels " << g.labelTraceMode
      << "\ncaptions [" << g.captions[0] << "][" << g.captions[1] << "][" << g.captions[2] << "]\n";
    auto axis = [&s](const char* name, const AxisRecord& a) {
      s << name << " log " << a.logFlag << " set " << a.limitsSet << " " << a.low << ".." << a.high << " step "
        << a.step << " div " << a.divisions << " unit " << a.unitMode << " " << a.unitFactor << " [" << a.unitScale
        << "][" << a.unitName << "] caption [" << a.caption.text << "]\n";
    };
    axis("bottom", g.bottomAxis);
    axis("top", g.topAxis);
    for (int p = 0; p < g.plotCount; ++p) {
      s << "plot " << p << " kind " << Plots().gPlots[p].kind << "\n";
      axis(" left", Plots().gPlots[p].leftAxis);
      axis(" right", Plots().gPlots[p].rightAxis);
    }
    for (int i = 0; i < Plots().gTraceCount; ++i) {
      const TraceRecord& t = *Plots().gTraces[i];
      s << "trace [" << t.label << "] y " << (t.yVector ? t.yVector->name : "-") << " x "
        << (t.xVector ? t.xVector->name : "-") << " plot " << t.plotIndex << " state " << t.state << " line "
        << t.lineType << " colour " << t.colourCode << " marker " << t.marker << " width " << t.widthCode << "\n";
    }
    return s.str();
  }

  static std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    ReadWholeFile(path, &bytes);
    return bytes;
  }
  std::string WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    return folder_.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  static std::size_t Find(const std::vector<std::uint8_t>& bytes, const std::string& text) {
    const auto it = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    return static_cast<std::size_t>(it - bytes.begin());
  }
  std::string LastBox() { return boxes_->LastText(); }

  qvtest::TempFolder folder_;
  std::unique_ptr<ScopedViewerState> reopened_;
};

}  // namespace qv::viewer::testing

// The texts of a plot page: label positions relative to the plot area, the
// headings and the comment, the legend column and rows, names written on
// curves, and user labels added, moved, edited and deleted through the
// label dialogs.
#include "viewer/plot/plot_labels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "plot_fixture.h"
#include "viewer/plot/label_editing.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;

TEST(LabelPositions, RelativeUnitsSpanThePlotAreaAndTheMarginsBesideIt) {
  ScopedViewerState state;
  GraphInfo& g = Plots().gGraphInfo;
  g.areaLeft = 8000;
  g.areaTop = 2000;
  g.areaWidth = 12000;
  g.areaHeight = 10000;
  const struct {
    int u, v, x, y;
  } cases[] = {
      {0, 0, 8000, 2000},          // the plot area's top-left corner
      {-10000, -10000, 0, 0},      // the page's top-left corner
      {10000, 10000, 20000, 12000},  // the plot area's bottom-right corner
      {5000, -5000, 14000, 1000},  // half way across, half way up the margin
      {-2500, 2500, 6000, 4500},
  };
  for (const auto& c : cases) {
    const PagePoint p = RelativeToPage(c.u, c.v);
    EXPECT_EQ(p.x, c.x) << c.u;
    EXPECT_EQ(p.y, c.y) << c.v;
    int u = 0, v = 0;
    PageToRelative(c.x, c.y, &u, &v);
    EXPECT_EQ(u, c.u);
    EXPECT_EQ(v, c.v);
  }
  // Beyond the page edge a position stays on the page; the largest a file
  // can hold stops at the coordinate limit.
  EXPECT_EQ(RelativeToPage(-20000, 0).x, 0);
  EXPECT_EQ(RelativeToPage(INT32_MAX, INT32_MAX).x, kCoordinateLimit);
}

// Answers the label dialogs from a script.
class ScriptedLabelDialogs : public LabelDialogUi {
 public:
  int EditLabelText(std::string* text) override {
    offered.push_back(*text);
    if (texts.empty()) return 0;
    *text = texts.front();
    texts.erase(texts.begin());
    return 1;
  }
  int EditLabels(LabelsEditFields* fields) override {
    shown = *fields;
    if (!edit) return 0;
    edit(fields);
    return 1;
  }
  std::vector<std::string> texts;
  std::vector<std::string> offered;
  LabelsEditFields shown;
  std::function<void(LabelsEditFields*)> edit;
};

class LabelTest : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    previous_ = SetLabelDialogUi(&dialogs_);
  }
  void TearDown() override {
    SetLabelDialogUi(previous_);
    PlotTest::TearDown();
  }
  // Traces of the names, each a ramp that ends at the value, on one plot.
  void Plot(const std::vector<std::pair<std::string, double>>& traces, int plots = 1) {
    Data().gCurrentAnalysis = kAnalysisTransient;
    DataVector* time = AddReal("TIME", Ramp(11, 1e-3));
    std::vector<std::string> names;
    for (const auto& [name, end] : traces) {
      std::vector<double> values = Ramp(11, end / 10);
      AddReal(name, values, time);
      names.push_back(name);
    }
    for (std::size_t i = 0; i < names.size(); ++i)
      ASSERT_EQ(Load({names[i]}, static_cast<int>(i) % plots), 1);
    for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
    ASSERT_EQ(PlotSetup(), 1);
  }
  void Render(int kind) {
    rec_.ClearCalls();
    RenderPlots(rec_, {0, 0, 1216, 912}, kind);
  }
  // The texts drawn, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const std::string& t : rec_.CallsOf("Text")) out.push_back(t.substr(t.find('"') + 1, t.rfind('"') - t.find('"') - 1));
    return out;
  }
  // Where a text was drawn (x, y) and its alignment; empty when it was not.
  std::string Where(const std::string& text) const {
    for (const std::string& t : rec_.CallsOf("Text"))
      if (t.find("\"" + text + "\"") != std::string::npos) return t.substr(5, t.find('"') - 6);
    return "";
  }
  static std::pair<int, int> Point(const std::string& where) {
    std::istringstream in(where);
    int x = 0, y = 0;
    in >> x >> y;
    return {x, y};
  }

  RecordingTarget rec_{DeviceInfo{DeviceKind::Bitmap, 1216, 912, 96, 96, false}};
  ScriptedLabelDialogs dialogs_;
  LabelDialogUi* previous_ = nullptr;
};

TEST_F(LabelTest, HeadingsBesideThePlotsAndTheCommentOnlyOffTheScreen) {
  Plot({{"V(OUT)", 1}});
  GraphInfo& g = Plots().gGraphInfo;
  g.captions[0] = "Title";
  g.captions[1] = "Subtitle";
  g.captions[2] = "Comment";
  g.headings[0] = "ngspice-39";
  g.headings[2] = "27 deg C";
  Render(kDeviceScreen);
  EXPECT_NE(Where("Title"), "");
  EXPECT_EQ(Where("Comment"), "");
  // Headings stack down the left edge, empty ones take no line.
  const auto version = Point(Where("ngspice-39"));
  const auto temperature = Point(Where("27 deg C"));
  EXPECT_EQ(version.first, temperature.first);
  EXPECT_GT(temperature.second, version.second);
  EXPECT_LT(temperature.second - version.second, 2 * (temperature.second - Point(Where("Subtitle")).second));
  // A picture carries the comment at its bottom edge.
  Render(kDeviceBitmapExport);
  const auto comment = Point(Where("Comment"));
  EXPECT_EQ(comment.second, 912);
  // Without the run information the headings go.
  g.runInfo = 0;
  Render(kDeviceBitmapExport);
  EXPECT_EQ(Where("ngspice-39"), "");
}

TEST_F(LabelTest, LegendColumnEndsWithMoreAndRowsWithDots) {
  std::vector<std::pair<std::string, double>> traces;
  for (int i = 1; i <= 40; ++i) traces.push_back({"V(NODE" + std::to_string(i) + ")", i});
  Plot(traces);
  Plots().gGraphInfo.labelTraceMode = 0;
  Render(kDeviceScreen);
  const std::vector<std::string> texts = Texts();
  ASSERT_NE(std::find(texts.begin(), texts.end(), "-- more --"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "V(NODE1)"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "V(NODE40)"), texts.end());
  // The column runs down the page's left edge.
  const auto first = Point(Where("V(NODE1)"));
  const auto second = Point(Where("V(NODE2)"));
  EXPECT_EQ(first.first, second.first);
  EXPECT_LT(first.first, Plots().gGraphInfo.areaLeft * Plots().gRender.scaleX);

  // Wide plots: one row under the plots on the screen, cut with "  ...".
  Plots().gGraphInfo.plotAreaMode = 1;
  Session().gViewerSettings.plotAreaMode = 1;
  Render(kDeviceScreen);
  const auto row1 = Point(Where("V(NODE1)"));
  const auto row2 = Point(Where("V(NODE2)"));
  EXPECT_EQ(row1.second, row2.second);
  EXPECT_GT(row2.first, row1.first);
  EXPECT_GT(row1.second, (Plots().gGraphInfo.areaTop + Plots().gGraphInfo.areaHeight) * Plots().gRender.scaleY);
  const std::vector<std::string> rowTexts = Texts();
  EXPECT_NE(std::find(rowTexts.begin(), rowTexts.end(), "  ..."), rowTexts.end());
}

TEST_F(LabelTest, CurveLabelsOfCurvesEndingTogetherDoNotCoverEachOther) {
  Plot({{"V(A)", 1}, {"V(B)", 1}, {"V(C)", 0.5}});
  Plots().gGraphInfo.traceInfo = 0;
  Render(kDeviceBitmapExport);
  ASSERT_EQ(Plots().gGraphInfo.traceLabels.size(), 0u) << "released after the render";
  const auto a = Point(Where("V(A)"));
  const auto b = Point(Where("V(B)"));
  const auto c = Point(Where("V(C)"));
  ASSERT_NE(Where("V(A)"), "");
  ASSERT_NE(Where("V(B)"), "");
  // The first sits at the common end; the second moved back along its curve.
  EXPECT_TRUE(std::abs(a.first - b.first) > 20 || std::abs(a.second - b.second) > 12) << a.first << "," << a.second
                                                                                         << " " << b.first << ","
                                                                                         << b.second;
  EXPECT_GT(a.first, c.first - 1000);
  // Names are not written on a curve while the mode is off.
  Plots().gGraphInfo.labelTraceMode = 0;
  Render(kDeviceBitmapExport);
  EXPECT_EQ(Where("V(A)"), "");
}

TEST_F(LabelTest, UserLabelsAreAddedMovedEditedAndDeleted) {
  Plot({{"V(OUT)", 1}});
  Render(kDeviceScreen);
  // Before any label was hit, a drag from the idle mode waits for 32 units.
  EXPECT_EQ(LabelDragThreshold(), 32);
  // Add at a point of the plot: the dialog offers the last text (none yet).
  dialogs_.texts = {"peak"};
  ASSERT_TRUE(AddLabelAtPoint(600, 400));
  ASSERT_EQ(Plots().gGraphInfo.userLabels.size(), 1u);
  EXPECT_EQ(Plots().gGraphInfo.userLabels[0].text, "peak");
  EXPECT_EQ(Plots().gGraphInfo.userLabels[0].relative, 1);
  Render(kDeviceScreen);
  const auto at = Point(Where("peak"));
  EXPECT_NEAR(at.first, 600, 1);
  EXPECT_NEAR(at.second, 400, 1);
  // View > Transparent Labeling unchecked: labels are written on their
  // background.
  auto opaque = [this] {
    for (const std::string& c : rec_.Calls())
      if (c.rfind("TextColour", 0) == 0 && c.find(" opaque") != std::string::npos) return true;
    return false;
  };
  EXPECT_FALSE(opaque());
  ToggleOpaqueLabels();
  Render(kDeviceScreen);
  EXPECT_TRUE(opaque());
  ToggleOpaqueLabels();
  // A label with no text draws nothing.
  AddLabelFromFile("", 1, 100, 100);
  const std::size_t texts = Texts().size();
  Render(kDeviceScreen);
  EXPECT_EQ(Texts().size(), texts);
  DeleteUserLabel(1);

  // The text is found under the mouse, not beside it; the threshold follows
  // its height.
  EXPECT_EQ(LabelHitTest(605, 398), 0);
  EXPECT_EQ(LabelHitTest(590, 398), -1);
  EXPECT_EQ(LabelHitTest(605, 420), -1);
  EXPECT_LT(LabelDragThreshold(), 32);

  // Dragged by its text: it lands where the rectangle's left-bottom corner is.
  ASSERT_TRUE(StartLabelDrag(605, 398));
  MoveLabelDrag(700, 300);
  EXPECT_EQ(LabelDragRect().left, 700);
  EXPECT_EQ(LabelDragRect().bottom, 300);
  ASSERT_TRUE(EndLabelDrag(800, 500));
  Render(kDeviceScreen);
  const auto moved = Point(Where("peak"));
  EXPECT_NEAR(moved.first, 800, 1);
  EXPECT_NEAR(moved.second, 500, 1);

  // Edited: the dialog shows its text; Cancel keeps it.
  dialogs_.texts = {"resonance"};
  ASSERT_TRUE(EditLabelAtPoint(805, 498));
  EXPECT_EQ(dialogs_.offered.back(), "peak");
  EXPECT_EQ(Plots().gGraphInfo.userLabels[0].text, "resonance");
  EXPECT_FALSE(EditLabelAtPoint(805, 498));
  EXPECT_EQ(Plots().gGraphInfo.userLabels[0].text, "resonance");
  // The next new label starts from the text last entered.
  EXPECT_FALSE(AddLabelAtPoint(100, 100));
  EXPECT_EQ(dialogs_.offered.back(), "resonance");
  // A long text is cut to what the dialog edits.
  dialogs_.texts = {std::string(300, 'x')};
  ASSERT_TRUE(AddLabelAtPoint(100, 700));
  EXPECT_EQ(Plots().gGraphInfo.userLabels.back().text.size(), kMaxLabelText);

  // Deleted: a click beside it deletes nothing.
  Render(kDeviceScreen);
  EXPECT_FALSE(DeleteLabelAtPoint(10, 10));
  ASSERT_TRUE(DeleteLabelAtPoint(805, 498));
  ASSERT_EQ(Plots().gGraphInfo.userLabels.size(), 1u);
  EXPECT_EQ(Plots().gGraphInfo.userLabels[0].text.size(), kMaxLabelText);
  // New plots start without them.
  ClearAllPlots();
  EXPECT_TRUE(Plots().gGraphInfo.userLabels.empty());
}

TEST_F(LabelTest, TitlesAndCaptionsEditThePageTexts) {
  Plot({{"V(OUT)", 1}, {"I(R1)", 1}}, 2);
  Plots().gGraphInfo.captions[0] = "Old title";
  Plots().gGraphInfo.currentPlot = 1;
  dialogs_.edit = [](LabelsEditFields* f) {
    f->title = "New title";
    f->comment = std::string(300, 'c');
    f->xCaption = "Time";
    f->yCaptions[0] = "Output";
    f->yCaptions[1] = std::string(80, 'y');
  };
  ShowLabelsEditDialog();
  EXPECT_EQ(dialogs_.shown.title, "Old title");
  EXPECT_EQ(dialogs_.shown.plotCount, 2);
  EXPECT_EQ(dialogs_.shown.currentPlot, 1);
  const GraphInfo& g = Plots().gGraphInfo;
  EXPECT_EQ(g.captions[0], "New title");
  EXPECT_EQ(g.captions[2].size(), kMaxLabelText);
  EXPECT_STREQ(g.bottomAxis.caption.text, "Time");
  EXPECT_STREQ(Plots().gPlots[0].leftAxis.caption.text, "Output");
  EXPECT_EQ(std::string(Plots().gPlots[1].leftAxis.caption.text), std::string(kMaxAxisCaption, 'y'));
  // Cancel changes nothing.
  dialogs_.edit = nullptr;
  ShowLabelsEditDialog();
  EXPECT_EQ(g.captions[0], "New title");
}

}  // namespace
}  // namespace qv::viewer

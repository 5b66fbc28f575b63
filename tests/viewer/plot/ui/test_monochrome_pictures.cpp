// The monochrome display modes draw the whole page in black on white: the
// traces, and with them their legend entries and the names on the curves,
// which kept the trace colours (yellow on white could not be read).
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstdlib>
#include <string>

#include "../plot_fixture.h"
#include "tests/support/gui_test_support.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/ui/wx_plot_view.h"

namespace qv::viewer {
namespace {

class MonochromePictureTest : public testing::PlotTest {};

TEST_F(MonochromePictureTest, LegendAndCurveLabelsHaveNoColouredPixels) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  DataVector* time = AddReal("TIME", Ramp(50, 1e-3));
  const char* names[] = {"V(IN)", "V(OUT)", "V(MID)", "I(R1)", "V(FB)"};
  for (int i = 0; i < 5; ++i) AddReal(names[i], Ramp(50, 0.1 * (i + 1), i), time);
  ASSERT_EQ(Load({"V(IN)", "V(OUT)", "V(MID)", "I(R1)", "V(FB)"}), 5);
  for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
  ASSERT_EQ(PlotSetup(), 1);
  for (int mode : {2, 4}) {
    Session().gViewerSettings.displayMode = mode;
    Plots().gGraphInfo.displayMode = mode;
    Plots().gGraphInfo.labelTraceMode = 1;
    wxBitmap bitmap;
    ASSERT_TRUE(RenderPlotsToBitmap(&bitmap, 1000, 700, kDeviceScreen));
    qvtest::SaveBitmap(bitmap, "mirvo32_monochrome_mode" + std::to_string(mode));
    const wxImage image = bitmap.ConvertToImage();
    int coloured = 0, dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
      for (int x = 0; x < image.GetWidth(); ++x) {
        const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
        if (std::abs(r - g) > 24 || std::abs(g - b) > 24 || std::abs(r - b) > 24) ++coloured;
        if (r < 128) ++dark;
      }
    }
    EXPECT_EQ(coloured, 0) << "display mode " << mode;
    EXPECT_GT(dark, 1000) << "display mode " << mode;  // the page was drawn
  }
}

}  // namespace
}  // namespace qv::viewer

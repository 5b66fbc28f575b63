#include "viewer/plot/plot_labels.h"

#include <algorithm>
#include <string>

#include "viewer/data/data_store.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {
namespace {

struct LegendLayout {
  int plot = -1;
  int x = 0;  // page position of the next entry
  int y = 0;
  bool ended = false;  // the row is full: "  ..." was drawn
};
LegendLayout gLegend;

// The text cut, with "...", to at most width page units (whole when it fits).
std::string CutToWidth(const std::string& text, int width) {
  if (TextExtent(text).width <= width) return text;
  std::string cut = text;
  while (!cut.empty() && TextExtent(cut + "...").width > width) cut.pop_back();
  return cut.empty() ? std::string() : cut + "...";
}

}  // namespace

void InitCaptionItems() {
  for (std::string& c : Plots().gGraphInfo.captions) c.clear();
  for (int& c : Plots().gGraphInfo.captionColours) c = Plots().gGraphInfo.roleColours[kRoleText];
  for (std::string& h : Plots().gGraphInfo.headings) h.clear();
}

void DrawHeadingsAndCaptions() {
  const GraphInfo& g = Plots().gGraphInfo;
  SetTextColourCode(g.roleColours[kRoleText]);
  SetTextAlignment(1, 1);
  int y = g.areaTop - 2 * CharHeightPage();
  for (int i = 0; i < 2; ++i) {
    if (g.captions[i].empty()) continue;
    DrawTextAt(g.areaLeft + g.areaWidth / 2, y, g.captions[i]);
    y += CharHeightPage();
  }
  SetTextAlignment(0, 1);
}

void LayoutTraceLegend() { ClearLegendLayout(); }

void ClearLegendLayout() { gLegend = LegendLayout{}; }

void DrawTraceLegendEntry(const TraceRecord& trace, const TraceStyle& style) {
  if (!Plots().gGraphInfo.traceInfo) return;
  const int plot = std::clamp(Plots().gGraphInfo.currentPlot, 0, kMaxPlots - 1);
  const PlotRecord& p = Plots().gPlots[plot];
  const int ch = CharHeightPage();
  const int cw = CharWidthPage();
  // The square plot area keeps the legend beside the plots, one entry a
  // line; the wide one puts it in a row above each plot.
  const bool beside = Plots().gGraphInfo.plotAreaMode == 0;
  if (gLegend.plot != plot) {
    gLegend.plot = plot;
    gLegend.x = beside ? p.right + 2 * cw : p.left;
    gLegend.y = beside ? p.top + ch : p.top - ch / 3;
    gLegend.ended = false;
  }
  if (gLegend.ended) return;
  const int x = gLegend.x;
  const int y = gLegend.y;
  // Entries end before the page's right edge, where the window cuts text.
  const int limit = kPageWidth - cw;
  std::string label = trace.label;
  if (x + 4 * cw + TextExtent(label).width > limit) {
    if (!beside && x > p.left) {
      // A full row says that more traces follow, as the legend rows do.
      SetTextColourCode(Plots().gGraphInfo.roleColours[kRoleText]);
      SetTextAlignment(0, 1);
      DrawTextAt(x, y, CutToWidth("  ...", limit - x));
      gLegend.ended = true;
      return;
    }
    label = CutToWidth(label, limit - x - 4 * cw);
  }
  const int colour = PaletteIndexOfColourCode(style.colourCode);
  if (style.lineType != 0) {
    SetPen(0, PenWidth(style.widthCode), colour);
    MoveToPage(x, y - ch / 3);
    LineToPage(x + 3 * cw, y - ch / 3);
  }
  if (style.marker >= 1 && style.marker <= 7) {
    DevicePoint d = PageToDevice(x + 3 * cw / 2, y - ch / 3);
    DrawMarker(d.x, d.y, colour, style.marker);
  }
  SetTextColourCode(colour);
  SetTextAlignment(0, 1);
  DrawTextAt(x + 4 * cw, y, label);
  if (beside)
    gLegend.y += ch * 6 / 5;
  else
    gLegend.x += 4 * cw + TextExtent(label).width + 2 * cw;
}

void DrawCurveLabel(const TraceRecord& trace, const TraceStyle& style) {
  (void)trace;
  (void)style;
}

void ResetDigitalLabelCounter() {}

void DrawUserLabels() {}

void ReleaseTraceLabels() {}

}  // namespace qv::viewer

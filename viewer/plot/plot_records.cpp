/*
 * Fills the shared plot state with start values and takes it back to them between plots. The Init
 * functions rebuild records from nothing, while the Reset functions clear scaling, captions and
 * style counters but leave kind and placement alone. Settings flow one way: ResetGraphInfo copies
 * them into the graph-info block, and ResetPlotRecord takes the grid mode from that block, so the
 * block has to be filled first. NextTraceStyle advances counters kept in the current plot, which
 * the resets start over.
 */
#include "viewer/plot/plot_records.h"

#include <algorithm>
#include <cstring>

#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_labels.h"
#include "viewer/plot/plot_layout.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/viewer_config_values.h"

namespace qv::viewer {

// A text of 10 characters in an 8-byte field keeps its first 7. Bytes after the NUL keep their old
// contents, so read the field as a string and do not compare it whole.
void CopyField(char* field, std::size_t size, const std::string& text) {
  if (size == 0) return;
  std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// Placement comes from the plot area and the caption colour from the text role, so both must be in
// the graph-info block before this runs. The kind is left at kAxisNone for the caller to set.
void InitAxisRecord(AxisRecord* axis) {
  *axis = AxisRecord{};
  axis->kind = kAxisNone;
  axis->x = Plots().gGraphInfo.areaLeft;
  axis->y = Plots().gGraphInfo.areaTop;
  axis->length = Plots().gGraphInfo.areaWidth;
  axis->unitFactor = 1.0;
  axis->caption.shown = 1;
  axis->caption.colour = Plots().gGraphInfo.roleColours[kRoleText];
  axis->caption.font = Session().gViewerSettings.font;
}

// Kind, position, length and the caption's colour and font stay. Clearing byUser lets the titling
// commands write the caption again.
void ResetAxisRecord(AxisRecord* axis) {
  axis->logFlag = 0;
  axis->gridFlag = 1;
  axis->limitsSet = 0;
  axis->rangeSet = 0;
  axis->unitMode = kUnitAuto;
  axis->unitFactor = 1.0;
  axis->unitScale[0] = '\0';
  axis->unitName[0] = '\0';
  axis->caption.text[0] = '\0';
  axis->caption.byUser = false;
}

void InitPlotRecord(int plot) {
  if (plot < 0 || plot >= kMaxPlots) return;
  PlotRecord& p = Plots().gPlots[plot];
  p = PlotRecord{};
  p.kind = kPlotNormal;
  p.gridMode = 2;
  p.nextLineStyle = 0;
  p.nextColourCode = 0;
  p.symbolsShown = 1;
  p.traceCount = 0;
  p.left = Plots().gGraphInfo.areaLeft;
  p.top = Plots().gGraphInfo.areaTop;
  p.right = Plots().gGraphInfo.areaLeft + Plots().gGraphInfo.areaWidth;
  p.bottom = Plots().gGraphInfo.areaTop + Plots().gGraphInfo.areaHeight;
  InitAxisRecord(&p.leftAxis);
  p.leftAxis.kind = kAxisLeft;
  InitAxisRecord(&p.rightAxis);
  p.rightAxis.kind = kAxisRight;
}

void ResetPlotRecord(int plot) {
  if (plot < 0 || plot >= kMaxPlots) return;
  PlotRecord& p = Plots().gPlots[plot];
  p.gridMode = Plots().gGraphInfo.gridMode;
  p.nextLineStyle = 0;
  // Code 16 is the first colour NextTraceStyle hands out; a freshly initialised record holds 0,
  // which that function also turns into 16.
  p.nextColourCode = 16;
  p.symbolsShown = 1;
  p.traceCount = 0;
  ResetAxisRecord(&p.leftAxis);
  ResetAxisRecord(&p.rightAxis);
}

// The horizontal extent comes from the page's shared bottom axis and the vertical one from the
// plot's own left axis, so both must be placed beforehand.
void PlotRectFromAxes(int plot) {
  if (plot < 0 || plot >= kMaxPlots) return;
  PlotRecord& p = Plots().gPlots[plot];
  p.gridMode = Plots().gGraphInfo.gridMode;
  PlaceAxisCaption(&p.leftAxis);
  PlaceAxisCaption(&p.rightAxis);
  p.left = Plots().gGraphInfo.bottomAxis.x;
  p.right = p.left + Plots().gGraphInfo.bottomAxis.length;
  p.top = p.leftAxis.y;
  p.bottom = p.top + p.leftAxis.length;
}

void InitFormatDefaults() {
  ViewerSettings& s = Session().gViewerSettings;
  s.gridMode = 2;
  s.plotAreaMode = 0;
  s.plotMode = 0;
  s.plotDirection = 0;
  s.traceInfo = 1;
  s.runInfo = 1;
  s.unitScaleLabelMode = 0;
}

int InitPlotDefaults() {
  Session().gViewerSettings = ViewerSettings{};
  InitFormatDefaults();
  ViewerSettings& s = Session().gViewerSettings;
  s.labelTraceMode = 1;
  s.markerSize = 11;
  s.displayMode = 0;
  s.printerFontRatio = 75;
  static const int kPrintColours[12] = {9, 12, 10, 11, 13, 1, 4, 2, 3, 5, 6, 0};
  std::copy(std::begin(kPrintColours), std::end(kPrintColours), s.printTraceColours);

  GraphInfo& g = Plots().gGraphInfo;
  g = GraphInfo{};
  g.pageWidth = kPageWidth;
  g.pageHeight = kPageHeight;
  g.displayMode = 0;
  g.chartKind = 0;
  g.plotAreaMode = 0;
  g.option = 1;
  g.tickSuffixMode = 0;
  g.tickSuffix[0] = '\0';
  g.currentPlot = 0;
  g.plotCount = 0;
  // The roles are set before the axes below, because InitAxisRecord copies the text role into each
  // caption.
  const int roles[kRoleColours] = {0, 2, 8, 15, 15, 3};
  std::copy(std::begin(roles), std::end(roles), g.roleColours);
  for (int i = 0; i < kColourCodes; ++i) g.colourMap[i] = i < 16 ? i : 15;
  InitCaptionItems();
  InitAxisRecord(&g.bottomAxis);
  g.bottomAxis.kind = kAxisBottom;
  InitAxisRecord(&g.topAxis);
  g.topAxis.kind = kAxisTop;
  for (int i = 0; i < kMaxPlots; ++i) {
    InitPlotRecord(i);
    Plots().gPlotInUse[i] = false;
  }
  InitDefaultFont();
  return 1;
}

void ResetGraphInfo() {
  const ViewerSettings& s = Session().gViewerSettings;
  GraphInfo& g = Plots().gGraphInfo;
  g.displayMode = s.displayMode;
  g.plotAreaMode = s.plotAreaMode;
  g.gridMode = s.gridMode;
  g.labelTraceMode = s.labelTraceMode;
  g.plotMode = s.plotMode;
  g.plotDirection = s.plotDirection;
  g.traceInfo = s.traceInfo;
  g.runInfo = s.runInfo;
  ResetAxisRecord(&g.bottomAxis);
  ResetAxisRecord(&g.topAxis);
  for (int i = 0; i < kMaxPlots; ++i) {
    ResetPlotRecord(i);
    Plots().gPlotInUse[i] = false;
  }
  InitDefaultFont();
  for (CursorMark& c : g.cursors) {
    c.shown = 0;
    c.plot = -1;
  }
  g.readoutShown = 0;
}

void InitTraceStyle(TraceStyle* style) {
  *style = TraceStyle{};
  style->lineType = 1;
  style->widthCode = 1;
  style->colourCode = 16;
  style->marker = 0;
  style->markerSize = Session().gViewerSettings.markerSize;
}

// An ordinary plot cycles line types 1 to 9 and colour codes 16 to 27 on separate counters: after
// a reset the tenth trace gets type 1 with colour 25, the thirteenth type 4 with colour 16. A
// digital plot keeps type 1 and alternates 16 and 17.
void NextTraceStyle(TraceStyle* style) {
  int plot = std::clamp(Plots().gGraphInfo.currentPlot, 0, kMaxPlots - 1);
  PlotRecord& p = Plots().gPlots[plot];
  if (p.kind == kPlotDigital) {
    style->lineType = 1;
    style->colourCode = p.nextColourCode == 17 ? 17 : 16;
    p.nextColourCode = style->colourCode == 16 ? 17 : 16;
  } else {
    style->lineType = p.nextLineStyle <= 0 ? 1 : p.nextLineStyle;
    p.nextLineStyle = style->lineType >= 9 ? 1 : style->lineType + 1;
    style->colourCode = (p.nextColourCode > 27 || p.nextColourCode < 16) ? 16 : p.nextColourCode;
    p.nextColourCode = style->colourCode + 1;
  }
  style->widthCode = 1;
  style->marker = 0;
}

}  // namespace qv::viewer

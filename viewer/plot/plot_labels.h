// Captions, headings, trace legends and the labels written on curves.
//
// Plots call these while they are rendered; the legend here is a single
// row of trace names above each plot, in the colours of the traces.
#pragma once

#include <string>

namespace qv::viewer {

struct TraceRecord;
struct TraceStyle;

void InitCaptionItems();
// Title, subtitle and comment above the plot area.
void DrawHeadingsAndCaptions();
// Starts a render's legend layout.
void LayoutTraceLegend();
void ClearLegendLayout();
// One trace's legend entry in the plot being drawn.
void DrawTraceLegendEntry(const TraceRecord& trace, const TraceStyle& style);
// The trace's name written on its curve (digital plots: beside the level).
void DrawCurveLabel(const TraceRecord& trace, const TraceStyle& style);
void ResetDigitalLabelCounter();
void DrawUserLabels();
void ReleaseTraceLabels();

}  // namespace qv::viewer

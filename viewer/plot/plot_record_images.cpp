/*
 * Converts the viewer's graph, axis, plot, trace and cursor records to byte images with fixed
 * offsets, and reads fonts, axes and traces back. The caller passes the offset of a record's
 * image, and each function adds the field offsets to it. Larger records are built from smaller
 * ones: graph and plot images contain axis images, and those contain font images. Pointers are not
 * stored as addresses but as small tokens or as flags that say whether something was there. Images
 * of earlier versions are handled by a table of offsets and by a switch in the axis reader.
 */
#include "viewer/plot/plot_record_images.h"

namespace qv::viewer {
namespace {

// The nested parts of the images, at their offsets inside their record.
constexpr std::size_t kFontValues = 7;     // then 60 reserved bytes
constexpr std::size_t kCaptionText = 256;  // CaptionItem: text, then x, y, alignments, colour, font
constexpr std::size_t kItemColour = 272;
constexpr std::size_t kItemFont = 276;
// The eight words fill bytes 32 to 63, so the vertical alignment at 56 is the seventh word, the
// colour at 60 the eighth, and the font follows at 64.
constexpr std::size_t kHeadingText = 32;  // HeadingLabel: text, then eight words, font
constexpr std::size_t kHeadingVAlign = 56;
constexpr std::size_t kHeadingColour = 60;
constexpr std::size_t kHeadingFont = 64;
constexpr std::size_t kReadoutTextBytes = 248;
// Ten words and three doubles take 40 + 24 = 64 bytes. Three pointers of four bytes and four bytes
// of padding bring the record to 80.
constexpr std::size_t kCursorNamePointers = 64;  // cursor record: ten words, three doubles, three pointers
constexpr std::size_t kCursorBlockWords = 160;   // after the two cursor records

// These checks chain the parts of each image together: where one part ends the next must begin,
// and the last must end at the image's size. A changed size or offset that leaves a gap or an
// overlap stops the build instead of shifting the fields behind it.
static_assert(graph_image::kBottomAxis + 2 * kAxisImageSize == graph_image::kRoles);
static_assert(graph_image::kRoles + kRoleColours * 4 == graph_image::kColourMap);
static_assert(graph_image::kColourMap + kColourCodes * 4 == graph_image::kFont);
static_assert(graph_image::kFont + kFontImageSize == graph_image::kCaptions);
static_assert(graph_image::kCaptions + 3 * kCaptionImageSize == graph_image::kHeadings);
static_assert(graph_image::kHeadings + kHeadingLabels * kHeadingImageSize == graph_image::kTraceLabelList);
static_assert(graph_image::kTraceLabelList + 12 == graph_image::kUserLabelList);
static_assert(graph_image::kUserLabelList + 24 == graph_image::kCursorMarks);
static_assert(graph_image::kCursorMarks + 3 * kCursorMarkImageSize == graph_image::kReadoutTexts);
static_assert(graph_image::kReadoutTexts + kReadoutTextBytes == kGraphInfoImageSize);
static_assert(plot_image::kLeftAxis + 2 * kAxisImageSize == kPlotImageSize);
static_assert(axis_image::kCaptionFont + kFontImageSize == kAxisImageSize);
static_assert(kItemFont + kFontImageSize == kCaptionImageSize);
static_assert(kHeadingFont + kFontImageSize == kHeadingImageSize);
static_assert(label_image::kFont + kFontImageSize == label_image::kNext);
static_assert(label_image::kNext + 4 == kLabelImageSize);
static_assert(trace_image::kArrays + 3 * 4 == kTraceImageSize);
static_assert(kCursorNamePointers + 3 * 4 + 4 == kCursorRecordImageSize);
static_assert(kCursorBlockWords == 2 * kCursorRecordImageSize);
static_assert(kCursorBlockWords + (1 + kReadoutSwitches + 5) * 4 == kCursorBlockImageSize);
static_assert(17 * 4 == kPlotScreenImageSize);

}  // namespace

// Gives the offsets that differ between versions. From 680 on the defaults of GraphInfoLayout
// apply; 650 to 679 use the second layout, and anything below 650 the oldest one.
GraphInfoLayout GraphInfoLayoutOf(int version) {
  GraphInfoLayout layout;
  if (version >= 680) return layout;
  if (version >= 650) {
    // Sixteen bytes fewer ahead of the X axes.
    layout.size = kGraphInfoImageSize4952;
    layout.bottomAxis = 72;
    layout.topAxis = 368;
    // Parts behind the X axes keep their order and spacing, so the same sixteen bytes come off
    // each of their current offsets.
    layout.captions = graph_image::kCaptions - 16;
    layout.traceLabelCount = graph_image::kTraceLabelCount - 16;
    layout.userLabelCount = graph_image::kUserLabelCount - 16;
    return layout;
  }
  layout.size = kGraphInfoImageSize4692;
  // The axis record has a different size here, so the top axis cannot use the offset of the later
  // layouts. The oldAxes flag goes with the oldLayout argument of GetAxisImage.
  layout.bottomAxis = 72;
  layout.topAxis = 72 + kAxisImageSize292;
  layout.captions = 0;
  layout.traceLabelCount = 3564;
  layout.userLabelCount = 3576;
  layout.oldAxes = true;
  return layout;
}

// Numbers objects in the order they are first met: the first gets 1, the next 2, and null is 0. An
// object met again keeps its number because emplace does not replace an entry. Traces that share a
// vector therefore show the same token, provided they are written with the same PointerTokens
// object.
std::uint32_t PointerTokens::Of(const void* object) {
  if (!object) return 0;
  auto [it, added] = tokens_.emplace(object, static_cast<std::uint32_t>(tokens_.size() + 1));
  return it->second;
}

// Writes seven consecutive words and leaves the reserved bytes behind them untouched. The order of
// the values is the format, and GetFontImage has to read them in the same order.
void PutFontImage(ByteWriter& out, std::size_t at, const FontRecord& f) {
  const std::int32_t values[kFontValues] = {f.customFont,     f.textSize,        f.reserved,        f.charWidthPage,
                                            f.charHeightPage, f.charWidthDevice, f.charHeightDevice};
  for (std::size_t i = 0; i < kFontValues; ++i) out.I32At(at + 4 * i, values[i]);
}

FontRecord GetFontImage(const ByteReader& in, std::size_t at) {
  FontRecord f;
  f.customFont = in.I32At(at);
  f.textSize = in.I32At(at + 4);
  f.reserved = in.I32At(at + 8);
  f.charWidthPage = in.I32At(at + 12);
  f.charHeightPage = in.I32At(at + 16);
  f.charWidthDevice = in.I32At(at + 20);
  f.charHeightDevice = in.I32At(at + 24);
  return f;
}

// Writes the current axis layout only; there is no counterpart here for the old one. Texts take
// the full size of their arrays, so those array sizes are part of the format.
void PutAxisImage(ByteWriter& out, std::size_t at, const AxisRecord& a) {
  using namespace axis_image;
  out.I32At(at + kKind, a.kind);
  out.I32At(at + kLogFlag, a.logFlag);
  out.I32At(at + kGridFlag, a.gridFlag);
  out.I32At(at + kLimitsSet, a.limitsSet);
  out.I32At(at + kRangeSet, a.rangeSet);
  out.I32At(at + kX, a.x);
  out.I32At(at + kY, a.y);
  out.I32At(at + kLength, a.length);
  out.F64At(at + kDataMin, a.dataMin);
  out.F64At(at + kDataMax, a.dataMax);
  out.F64At(at + kLow, a.low);
  out.F64At(at + kHigh, a.high);
  out.F64At(at + kStep, a.step);
  out.I32At(at + kDivisions, a.divisions);
  out.I32At(at + kLogStart, a.logStart);
  out.I32At(at + kUnitMode, a.unitMode);
  out.F64At(at + kUnitFactor, a.unitFactor);
  out.FixedTextAt(at + kUnitScale, a.unitScale, sizeof a.unitScale);
  out.FixedTextAt(at + kUnitName, a.unitName, sizeof a.unitName);
  out.FixedTextAt(at + kCaption, a.caption.text, sizeof a.caption.text);
  out.I32At(at + kCaptionX, a.caption.x);
  out.I32At(at + kCaptionY, a.caption.y);
  out.I32At(at + kCaptionShown, a.caption.shown);
  out.I32At(at + kCaptionColour, a.caption.colour);
  PutFontImage(out, at + kCaptionFont, a.caption.font);
}

// Reads either axis layout. The fields up to the unit mode have the same offsets in both; the unit
// factor and the two unit texts lie four bytes earlier in the old one.
AxisRecord GetAxisImage(const ByteReader& in, std::size_t at, bool oldLayout) {
  using namespace axis_image;
  AxisRecord a;
  a.kind = in.I32At(at + kKind);
  a.logFlag = in.I32At(at + kLogFlag);
  a.gridFlag = in.I32At(at + kGridFlag);
  a.limitsSet = in.I32At(at + kLimitsSet);
  a.rangeSet = in.I32At(at + kRangeSet);
  a.x = in.I32At(at + kX);
  a.y = in.I32At(at + kY);
  a.length = in.I32At(at + kLength);
  a.dataMin = in.F64At(at + kDataMin);
  a.dataMax = in.F64At(at + kDataMax);
  a.low = in.F64At(at + kLow);
  a.high = in.F64At(at + kHigh);
  a.step = in.F64At(at + kStep);
  a.divisions = in.I32At(at + kDivisions);
  a.logStart = in.I32At(at + kLogStart);
  a.unitMode = in.I32At(at + kUnitMode);
  // The older record packs its unit double straight behind the unit mode
  // and keeps no caption.
  const std::size_t shift = oldLayout ? 4 : 0;
  a.unitFactor = in.F64At(at + kUnitFactor - shift);
  CopyField(a.unitScale, in.FixedTextAt(at + kUnitScale - shift, sizeof a.unitScale));
  CopyField(a.unitName, in.FixedTextAt(at + kUnitName - shift, sizeof a.unitName));
  // The caption and its font keep the defaults of a new AxisRecord, since reading on would take
  // bytes that belong to whatever follows the old record.
  if (oldLayout) return a;
  CopyField(a.caption.text, in.FixedTextAt(at + kCaption, sizeof a.caption.text));
  a.caption.x = in.I32At(at + kCaptionX);
  a.caption.y = in.I32At(at + kCaptionY);
  a.caption.shown = in.I32At(at + kCaptionShown);
  a.caption.colour = in.I32At(at + kCaptionColour);
  a.caption.font = GetFontImage(in, at + kCaptionFont);
  return a;
}

// Writes ten words and then both Y axes through PutAxisImage, so a change to the axis image also
// changes the size of every plot image.
void PutPlotImage(ByteWriter& out, std::size_t at, const PlotRecord& p) {
  using namespace plot_image;
  out.I32At(at + kKind, p.kind);
  out.I32At(at + kGridMode, p.gridMode);
  out.I32At(at + kNextLineStyle, p.nextLineStyle);
  out.I32At(at + kNextColourCode, p.nextColourCode);
  out.I32At(at + kSymbolsShown, p.symbolsShown);
  out.I32At(at + kTraceCount, p.traceCount);
  out.I32At(at + kLeft, p.left);
  out.I32At(at + kTop, p.top);
  out.I32At(at + kRight, p.right);
  out.I32At(at + kBottom, p.bottom);
  PutAxisImage(out, at + kLeftAxis, p.leftAxis);
  PutAxisImage(out, at + kRightAxis, p.rightAxis);
}

// Writes the graph record in its current layout. The two label counts come from the caller, and of
// the label lists only these counts are written; the labels themselves are not part of this image.
void PutGraphInfoImage(ByteWriter& out, std::size_t at, const GraphInfo& g, std::int32_t traceLabelCount,
                       std::int32_t userLabelCount) {
  using namespace graph_image;
  const std::int32_t head[] = {g.displayMode,  g.pageWidth,  g.pageHeight,     g.areaLeft,      g.areaTop,
                               g.areaWidth,    g.areaHeight, g.currentPlot,    g.plotCount,     g.chartKind,
                               g.plotAreaMode, g.gridMode,   g.labelTraceMode, g.plotMode,      g.plotDirection,
                               g.traceInfo,    g.runInfo,    g.option,         g.tickSuffixMode};
  // The nineteen words take 76 bytes and must end where the tick suffix starts. A field added to
  // or dropped from the array without moving that offset fails here.
  static_assert(sizeof head == kTickSuffix);
  for (std::size_t i = 0; i < std::size(head); ++i) out.I32At(at + 4 * i, head[i]);
  out.FixedTextAt(at + kTickSuffix, g.tickSuffix, sizeof g.tickSuffix);
  PutAxisImage(out, at + kBottomAxis, g.bottomAxis);
  PutAxisImage(out, at + kTopAxis, g.topAxis);
  for (int i = 0; i < kRoleColours; ++i) out.I32At(at + kRoles + 4 * i, g.roleColours[i]);
  for (int i = 0; i < kColourCodes; ++i) out.I32At(at + kColourMap + 4 * i, g.colourMap[i]);
  PutFontImage(out, at + kFont, g.font);
  // Captions have no font of their own in GraphInfo, so each item repeats the graph's font.
  // Position and the first alignment word are not written.
  for (int i = 0; i < 3; ++i) {
    const std::size_t item = at + kCaptions + i * kCaptionImageSize;
    out.FixedTextAt(item, g.captions[i], kCaptionText);
    // The second alignment word, at 256 + 12 = 268, just ahead of the colour at 272.
    out.I32At(item + kCaptionText + 12, 1);  // baseline
    out.I32At(item + kItemColour, g.captionColours[i]);
    PutFontImage(out, item + kItemFont, g.font);
  }
  for (int i = 0; i < kHeadingLabels; ++i) {
    const std::size_t item = at + kHeadings + i * kHeadingImageSize;
    out.FixedTextAt(item, g.headings[i], kHeadingText);
    out.I32At(item + kHeadingVAlign, 1);
    out.I32At(item + kHeadingColour, g.headingColours[i]);
    PutFontImage(out, item + kHeadingFont, g.font);
  }
  out.I32At(at + kTraceLabelCount, traceLabelCount);
  out.I32At(at + kUserLabelCount, userLabelCount);
  for (int i = 0; i < 2; ++i) {
    const CursorMark& c = g.cursors[i];
    const std::size_t mark = at + kCursorMarks + i * kCursorMarkImageSize;
    const std::int32_t words[] = {c.shown, c.shape, c.colour, c.one, c.pageX, c.pageY, c.plot};
    for (std::size_t w = 0; w < std::size(words); ++w) out.I32At(mark + 4 * w, words[w]);
    // Seven words end at byte 28; the doubles start at 32, which keeps them on an eight-byte
    // boundary within the mark.
    out.F64At(mark + 32, c.worldX);
    out.F64At(mark + 40, c.worldY);
  }
  // The space reserved is three marks long but only two are cursors; the first word of the third
  // holds the readout flag.
  out.I32At(at + kCursorMarks + 2 * kCursorMarkImageSize, g.readoutShown);
}

// Vectors are written as tokens, so one PointerTokens object should serve all traces of an image.
// The two texts are reduced to 1 or 0, and the three array slots at the end are not written.
void PutTraceImage(ByteWriter& out, std::size_t at, const TraceRecord& t, PointerTokens& tokens) {
  using namespace trace_image;
  out.I32At(at + kY, static_cast<std::int32_t>(tokens.Of(t.yVector)));
  out.I32At(at + kX, static_cast<std::int32_t>(tokens.Of(t.xVector)));
  out.I32At(at + kThird, static_cast<std::int32_t>(tokens.Of(t.thirdVector)));
  out.FixedTextAt(at + kLabel, t.label, sizeof t.label);
  out.I32At(at + kText1, t.text1 ? 1 : 0);
  out.I32At(at + kText2, t.text2 ? 1 : 0);
  out.I32At(at + kState, t.state);
  out.I32At(at + kPlotIndex, t.plotIndex);
  out.I32At(at + kLineType, t.lineType);
  out.I32At(at + kColourCode, t.colourCode);
  out.I32At(at + kMarker, t.marker);
  out.I32At(at + kWidthCode, t.widthCode);
  out.F64At(at + kDigitalOffset - 8, t.reservedDouble);
  out.F64At(at + kDigitalOffset, t.digitalOffset);
}

// Returns the X and third vector as slot numbers, because an image cannot hold a usable pointer;
// finding the vectors is left to the caller. The Y slot, the two text flags and the digital offset
// are not read.
StoredTrace GetTraceImage(const ByteReader& in, std::size_t at) {
  using namespace trace_image;
  StoredTrace t;
  t.xSlot = static_cast<std::uint32_t>(in.I32At(at + kX));
  t.thirdSlot = static_cast<std::uint32_t>(in.I32At(at + kThird));
  CopyField(t.label, in.FixedTextAt(at + kLabel, sizeof t.label));
  t.state = in.I32At(at + kState);
  t.plotIndex = in.I32At(at + kPlotIndex);
  t.reserved = in.I32At(at + kPlotIndex + 4);
  t.lineType = in.I32At(at + kLineType);
  t.colourCode = in.I32At(at + kColourCode);
  t.marker = in.I32At(at + kMarker);
  t.widthCode = in.I32At(at + kWidthCode);
  return t;
}

// Writes both cursor records and, from byte 160, the readout's words.
void PutCursorBlockImage(ByteWriter& out, std::size_t at, const CursorBlock& b) {
  for (int i = 0; i < 2; ++i) {
    const CursorRecord& c = b.cursors[i];
    const std::size_t rec = at + i * kCursorRecordImageSize;
    const std::int32_t words[] = {c.shown, c.shape, c.savedShape, c.mode, c.plot,
                                  c.trace, c.point, c.first,      c.last, c.step};
    for (std::size_t w = 0; w < std::size(words); ++w) out.I32At(rec + 4 * w, words[w]);
    out.F64At(rec + 40, c.x);
    out.F64At(rec + 48, c.y);
    out.F64At(rec + 56, c.third);
    // The names themselves are not stored: each pointer slot gets 1 when its name has text and 0
    // when it is empty.
    out.I32At(rec + kCursorNamePointers, c.xName.empty() ? 0 : 1);
    out.I32At(rec + kCursorNamePointers + 4, c.label.empty() ? 0 : 1);
    out.I32At(rec + kCursorNamePointers + 8, c.thirdName.empty() ? 0 : 1);
  }
  std::size_t word = at + kCursorBlockWords;
  out.I32At(word, b.active);
  // The offset is advanced before each write, so after the loop it still points at the last
  // switch. The next step therefore lands on the reserved word, and the two after it on the line
  // values; the block's last two words stay unwritten.
  for (int i = 0; i < kReadoutSwitches; ++i) out.I32At(word += 4, b.switches[i]);
  word += 4;  // reserved
  out.I32At(word += 4, b.longestLine);
  out.I32At(word += 4, b.lineCount);
}

// The window handle is written as 0, since a handle means nothing outside the session that made
// it. Positions in the array are the format, so the zeros in between must stay to keep the later
// flags at their offsets.
void PutPlotScreenImage(ByteWriter& out, std::size_t at, const PlotScreenState& s) {
  // Window handle, ready flag, two reserved words, the chart and view flags,
  // the mouse mode, two reserved words, the cancel flag.
  const std::int32_t words[17] = {0,
                                  s.plotScreenReady,
                                  0,
                                  0,
                                  s.smithShown,
                                  s.polarShown,
                                  s.angularFrequencyUnits,
                                  s.fftShown,
                                  s.eyeShown,
                                  s.monteCarloFormat,
                                  s.histogramShown,
                                  s.gaussianShown,
                                  s.yieldShown,
                                  s.mouseMode,
                                  0,
                                  0,
                                  s.plottingCancelled};
  for (std::size_t i = 0; i < 17; ++i) out.I32At(at + 4 * i, words[i]);
}

}  // namespace qv::viewer

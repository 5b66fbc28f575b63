// The 32-bit record images that plot format files and trace history files
// store: the plot records, axes, fonts, captions, headings, labels, traces,
// cursors and the plot-screen words, each at its fixed offsets with 4-byte
// pointer slots, little-endian.
//
// Images are written and read field by field (common/byte_codec.h). A
// pointer slot holds a token that only tells whether two records name the
// same object (PointerTokens), or 1/0 for an owned text; readers never turn
// one back into a pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "common/byte_codec.h"
#include "viewer/plot/cursors.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

inline constexpr std::size_t kFontImageSize = 88;
inline constexpr std::size_t kAxisImageSize = 296;
inline constexpr std::size_t kPlotImageSize = 640;
inline constexpr std::size_t kCaptionImageSize = 364;
inline constexpr std::size_t kHeadingImageSize = 152;
inline constexpr std::size_t kCursorMarkImageSize = 288;
inline constexpr std::size_t kGraphInfoImageSize = 4968;
inline constexpr std::size_t kTraceImageSize = 152;
inline constexpr std::size_t kLabelImageSize = 132;
inline constexpr std::size_t kCursorRecordImageSize = 80;
inline constexpr std::size_t kCursorBlockImageSize = 208;
inline constexpr std::size_t kPlotScreenImageSize = 68;

// The layouts of older files, read only.
inline constexpr std::size_t kAxisImageSize292 = 292;
inline constexpr std::size_t kPlotImageSize628 = 628;
inline constexpr std::size_t kGraphInfoImageSize4952 = 4952;
inline constexpr std::size_t kGraphInfoImageSize4692 = 4692;
inline constexpr std::size_t kTraceImageSize164 = 164;
inline constexpr std::size_t kPlotScreenImageSize60 = 60;

// Offsets inside an AxisRecord image.
namespace axis_image {
inline constexpr std::size_t kKind = 0, kLogFlag = 4, kGridFlag = 8, kLimitsSet = 12, kRangeSet = 16, kX = 20, kY = 24,
                             kLength = 28, kDataMin = 32, kDataMax = 40, kLow = 48, kHigh = 56, kStep = 64,
                             kDivisions = 72, kLogStart = 76, kUnitMode = 80, kUnitFactor = 88, kUnitScale = 96,
                             kUnitName = 104, kCaption = 120, kCaptionX = 184, kCaptionY = 188, kCaptionShown = 200,
                             kCaptionColour = 204, kCaptionFont = 208;
}  // namespace axis_image

// Offsets inside a PlotRecord image.
namespace plot_image {
inline constexpr std::size_t kKind = 0, kGridMode = 4, kNextLineStyle = 8, kNextColourCode = 12, kSymbolsShown = 20,
                             kTraceCount = 24, kLeft = 28, kTop = 32, kRight = 36, kBottom = 40, kLeftAxis = 48,
                             kRightAxis = 344;
}  // namespace plot_image

// Offsets inside a GraphInfo image.
namespace graph_image {
inline constexpr std::size_t kDisplayMode = 0, kPageWidth = 4, kPageHeight = 8, kAreaLeft = 12, kCurrentPlot = 28,
                             kPlotCount = 32, kChartKind = 36, kDisplayOptions = 40, kOption = 68, kTickSuffixMode = 72,
                             kTickSuffix = 76, kBottomAxis = 88, kTopAxis = 384, kRoles = 680, kColourMap = 704,
                             kFont = 816, kCaptions = 904, kHeadings = 1996, kTraceLabelList = 3820,
                             kTraceLabelCount = 3828, kUserLabelList = 3832, kUserLabelCount = 3840,
                             kCursorMarks = 3856, kReadoutTexts = 4720;
}  // namespace graph_image

// Offsets inside a TraceRecord image.
namespace trace_image {
inline constexpr std::size_t kY = 0, kX = 4, kThird = 8, kLabel = 12, kText1 = 76, kText2 = 80, kState = 84,
                             kPlotIndex = 88, kLineType = 96, kColourCode = 100, kMarker = 104, kWidthCode = 108,
                             kDigitalOffset = 120, kArrays = 140;
}  // namespace trace_image

// Offsets inside a LabelRecord image.
namespace label_image {
inline constexpr std::size_t kText = 0, kRelative = 8, kX = 12, kY = 16, kHAlign = 24, kVAlign = 28, kTextLength = 32,
                             kColour = 36, kFont = 40, kNext = 128;
}  // namespace label_image

// Where the fields a recall takes sit in the GraphInfo image of a file
// version, and the layout of its axis records.
struct GraphInfoLayout {
  std::size_t size = kGraphInfoImageSize;
  std::size_t bottomAxis = graph_image::kBottomAxis;
  std::size_t topAxis = graph_image::kTopAxis;
  std::size_t captions = graph_image::kCaptions;  // 0: the captions follow as counted strings
  std::size_t traceLabelCount = graph_image::kTraceLabelCount;
  std::size_t userLabelCount = graph_image::kUserLabelCount;
  bool oldAxes = false;  // 292-byte axis records without a caption
};
GraphInfoLayout GraphInfoLayoutOf(int version);

// Small distinct numbers for the objects pointer slots name, 0 for null:
// equal tokens mean the same object within one file.
class PointerTokens {
 public:
  std::uint32_t Of(const void* object);

 private:
  std::map<const void*, std::uint32_t> tokens_;
};

void PutFontImage(ByteWriter& out, std::size_t at, const FontRecord& font);
FontRecord GetFontImage(const ByteReader& in, std::size_t at);
void PutAxisImage(ByteWriter& out, std::size_t at, const AxisRecord& axis);
// Every field of a current axis image (the 292-byte older one with oldLayout).
AxisRecord GetAxisImage(const ByteReader& in, std::size_t at, bool oldLayout = false);
void PutPlotImage(ByteWriter& out, std::size_t at, const PlotRecord& plot);
void PutGraphInfoImage(ByteWriter& out, std::size_t at, const GraphInfo& info, std::int32_t traceLabelCount,
                       std::int32_t userLabelCount);
void PutTraceImage(ByteWriter& out, std::size_t at, const TraceRecord& trace, PointerTokens& tokens);
void PutCursorBlockImage(ByteWriter& out, std::size_t at, const CursorBlock& cursors);
void PutPlotScreenImage(ByteWriter& out, std::size_t at, const PlotScreenState& screen);

// The fields of a stored trace record that a recall or a history read
// takes.
struct StoredTrace {
  std::uint32_t xSlot = 0;
  std::uint32_t thirdSlot = 0;
  char label[kTraceLabelSize] = {};
  std::int32_t state = 0;
  std::int32_t plotIndex = 0;
  std::int32_t reserved = 0;
  std::int32_t lineType = 0;
  std::int32_t colourCode = 0;
  std::int32_t marker = 0;
  std::int32_t widthCode = 0;
};
StoredTrace GetTraceImage(const ByteReader& in, std::size_t at);

}  // namespace qv::viewer

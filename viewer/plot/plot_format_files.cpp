/*
 * Turns the session's plots, axes, traces and user labels into one block of bytes for a slot file,
 * and lays such a file back over the current plots. FormatFileBytes and FormatFileReader::Run walk
 * the same sequence of fields, so a change to the order or size of one must be matched in the
 * other, and older versions keep sizes of their own. Reading changes the shared Plots() and Data()
 * state step by step, with the session's recall options choosing what is taken, so the options
 * must be set beforehand. What was applied before a failed step stays applied.
 */
#include "viewer/plot/plot_format_files.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/atomic_file.h"
#include "common/byte_codec.h"
#include "common/regular_file.h"
#include "common/write_failure.h"
#include "viewer/data/data_store.h"
#include "viewer/data/status_message.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_memory.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/analysis_source.h"
#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/autoplot_plots.h"
#include "viewer/plot/plot_labels.h"
#include "viewer/plot/plot_record_images.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/plot_units.h"
#include "viewer/plot/stored_texts.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {
namespace {

constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kMarkerSize = 16;
constexpr std::size_t kOldVectorRecordSize = 120;
constexpr const char* kTracesMarker = "SELWFMS";
constexpr const char* kGraphMarker = "GRAPH INFO";
constexpr const char* kPlotsMarker = "PLOTS INFO";
constexpr int kOldCaptionStrings = 8;  // title, subtitle, comment, three unused, bottom and top X captions

// The defaults of the Recall dialog's check boxes: everything but the
// three page texts.
constexpr std::int32_t kRecallDefaults[kRecallOptionsUsed] = {1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1};

// A vector as a format file names it.
struct StoredVector {
  std::string name;
  std::string expression;
  std::int32_t dataClass = 0;
  std::int32_t complexFlag = 0;
  std::int32_t analysisKind = 0;
  std::int32_t run = 0;
  std::int32_t quantityKind = 0;
};

// One stored trace while a file is read, and the trace it is applied to.
struct TraceFormatEntry {
  StoredVector y, x, third;
  StoredTrace record;
  std::string text1, text2;
  // Points into the plot's own trace list and is not freed here. Null means no trace was found for
  // the entry, and its stored labels and options are then passed over.
  TraceRecord* trace = nullptr;
};

// The name travels inside the record, so just the expression follows as text. A vector without an
// expression still gets an empty text, because the reader takes one after every record.
void WriteVectorReference(ByteWriter& out, const DataVector& v) {
  WriteDataVectorRecord(out, v);
  WriteStoredText(out, v.expressionText ? v.expressionText : "");
}

void WriteMarker(ByteWriter& out, const char* marker) { out.FixedText(marker, kMarkerSize); }

std::vector<std::uint8_t> FormatFileBytes(const std::string& description) {
  ByteWriter out;
  out.FixedText(StoredFileHeader(), kHeaderSize);
  out.I32(kFormatVersion);
  out.FixedText(description, kFormatDescriptionSize);
  // These words keep their place in the layout, but a recall steps over them and goes by the
  // session's options at that time.
  for (std::int32_t word : Session().gRecallOptions.words) out.I32(word);
  out.I32(Data().gCurrentDataClass);
  out.I32(Data().gCurrentAnalysis);
  const int traceCount = Plots().gTraceCount;
  out.I32(traceCount);
  out.I32(Plots().gXVariable ? 1 : 0);
  if (Plots().gXVariable) WriteVectorReference(out, *Plots().gXVariable);
  // The reader takes this word as a second vector flag: nonzero would make it expect another
  // vector record here, which it reads and drops.
  out.I32(0);
  WriteMarker(out, kTracesMarker);
  PointerTokens tokens;
  for (int i = 0; i < traceCount; ++i) {
    const TraceRecord& t = *Plots().gTraces[i];
    // Each image is built in a writer of its own because its fields are put at offsets counted
    // from the image's start, not from the start of the file.
    ByteWriter record(kTraceImageSize);
    PutTraceImage(record, 0, t, tokens);
    out.Bytes(record.bytes().data(), record.bytes().size());
    // The reader takes a Y vector for every trace without asking, so a trace that has none writes
    // an empty one to keep the fields after it in step.
    if (t.yVector) {
      WriteVectorReference(out, *t.yVector);
    } else {
      WriteVectorReference(out, DataVector{});
    }
    // Nothing but the slot words in the trace image tells the reader whether these two vectors
    // follow, so the conditions here must agree with what PutTraceImage stores there.
    if (t.xVector) WriteVectorReference(out, *t.xVector);
    if (t.thirdVector) WriteVectorReference(out, *t.thirdVector);
    WriteStoredText(out, t.text1 ? t.text1 : "");
    WriteStoredText(out, t.text2 ? t.text2 : "");
  }
  WriteMarker(out, kGraphMarker);
  // Curve labels are made anew by every render: only the user labels are
  // kept.
  const std::vector<LabelRecord>& labels = Plots().gGraphInfo.userLabels;
  ByteWriter graph(kGraphInfoImageSize);
  // The label count given here must equal the number of records written by the loop below, since
  // the reader repeats its label step by the stored count.
  PutGraphInfoImage(graph, 0, Plots().gGraphInfo, 0, static_cast<std::int32_t>(labels.size()));
  out.Bytes(graph.bytes().data(), graph.bytes().size());
  for (const LabelRecord& l : labels) {
    ByteWriter record(kLabelImageSize);
    record.I32At(label_image::kRelative, l.relative);
    record.I32At(label_image::kX, l.x);
    record.I32At(label_image::kY, l.y);
    record.I32At(label_image::kHAlign, l.horizontal);
    record.I32At(label_image::kVAlign, l.vertical);
    record.I32At(label_image::kTextLength, static_cast<std::int32_t>(l.text.size()));
    record.I32At(label_image::kColour, l.colour);
    PutFontImage(record, label_image::kFont, l.font);
    out.Bytes(record.bytes().data(), record.bytes().size());
    WriteStoredText(out, l.text);
  }
  WriteMarker(out, kPlotsMarker);
  // The clamp keeps the loop inside the fixed gPlots table.
  const int plots = std::clamp(Plots().gGraphInfo.plotCount, 0, kMaxPlots);
  for (int p = 0; p < plots; ++p) {
    ByteWriter plot(kPlotImageSize);
    PutPlotImage(plot, 0, Plots().gPlots[p]);
    out.Bytes(plot.bytes().data(), plot.bytes().size());
  }
  ByteWriter screen(kPlotScreenImageSize);
  PutPlotScreenImage(screen, 0, Plots().gPlotScreen);
  out.Bytes(screen.bytes().data(), screen.bytes().size());
  ByteWriter cursors(kCursorBlockImageSize);
  PutCursorBlockImage(cursors, 0, Plots().gCursors);
  out.Bytes(cursors.bytes().data(), cursors.bytes().size());
  return out.Take();
}

// The most ticks stored limits may give: the axis dialog allows 100, and
// other writers a little more room.
constexpr double kMaxStoredTicks = 1000;

// Whether the option groups that a recall takes of a stored axis hold values
// an axis can have: a damaged file's NaN, infinite or degenerate limits and
// unit factors refuse the file instead of reaching the drawing.
bool UsableAxisGroups(const AxisRecord& stored) {
  // Only the groups switched on are judged, so a file with bad limits can still give its captions
  // or units when the limits are not recalled.
  const RecallOptions& o = Session().gRecallOptions;
  if (o.On(kRecallAxisLimits)) {
    for (double v : {stored.dataMin, stored.dataMax, stored.low, stored.high, stored.step})
      if (!std::isfinite(v)) return false;
    // Limits that are not set are checked for finite values only. Set limits of 0 to 10 with step
    // 0.5 give 20 ticks and pass; step 0.001 gives 10000 and is refused. The negated comparisons
    // also refuse a NaN, and a span that overflows to infinity fails the tick test.
    if (stored.limitsSet != 0) {
      if (!(stored.high > stored.low) || !(stored.step > 0)) return false;
      if (!((stored.high - stored.low) / stored.step <= kMaxStoredTicks)) return false;
    }
  }
  return !o.On(kRecallAxisUnits) || std::isfinite(stored.unitFactor);
}

// Takes the option groups of a stored axis.
void ApplyAxisGroups(AxisRecord* axis, const AxisRecord& stored, const std::string* caption) {
  const RecallOptions& o = Session().gRecallOptions;
  if (o.On(kRecallAxisCaptions) && caption) CopyField(axis->caption.text, *caption);
  // The limits go over as one group, because low, high, step and divisions describe a single scale
  // and a mixture of old and new values would not fit together.
  if (o.On(kRecallAxisLimits)) {
    axis->limitsSet = stored.limitsSet;
    axis->dataMin = stored.dataMin;
    axis->dataMax = stored.dataMax;
    axis->low = stored.low;
    axis->high = stored.high;
    axis->step = stored.step;
    axis->divisions = stored.divisions;
    axis->logStart = stored.logStart;
  }
  if (o.On(kRecallAxisScales)) axis->logFlag = stored.logFlag;
  if (o.On(kRecallAxisUnits)) {
    axis->unitMode = stored.unitMode;
    axis->unitFactor = stored.unitFactor;
    std::memcpy(axis->unitScale, stored.unitScale, sizeof axis->unitScale);
    std::memcpy(axis->unitName, stored.unitName, sizeof axis->unitName);
  }
}

// An empty text becomes null, which the writer turns back into an empty text. The caller owns the
// copy: a trace text is released with MemFree, a request's expression through
// FreePlotVariableRequest.
char* OwnedCopy(const std::string& text) { return text.empty() ? nullptr : DuplicateString(text.c_str()); }

// Reads one format file. Every step names its stage; the first short read
// or wrong marker ends the read with that stage in the error box.
class FormatFileReader {
 public:
  FormatFileReader(const std::vector<std::uint8_t>& bytes, int mode) : in_(bytes), mode_(mode) {}

  int Run();

 private:
  // The stage is set before the read, so that a failure here is reported under this step's number.
  // The other read helpers do the same.
  bool Int(int stage, std::int32_t* value) {
    stage_ = stage;
    *value = in_.I32();
    return in_.ok();
  }
  bool Text(int stage, std::string* text) {
    stage_ = stage;
    return ReadStoredText(in_, text);
  }
  bool Skip(int stage, std::size_t n) {
    stage_ = stage;
    in_.Skip(n);
    return in_.ok();
  }
  // Uses two stage numbers: readStage for a file that ends too early, and the next one for sixteen
  // bytes that hold another text. Marker(11, ...) thus reports 11 or 12.
  bool Marker(int readStage, const char* marker) {
    stage_ = readStage;
    std::string text = in_.FixedText(kMarkerSize);
    if (!in_.ok()) return false;
    stage_ = readStage + 1;
    return text == marker;
  }
  // Steps over a record of n bytes; at is where it starts in the file.
  bool Record(int stage, std::size_t n, std::size_t* at) {
    stage_ = stage;
    *at = in_.pos();
    in_.Skip(n);
    return in_.ok();
  }
  bool Vector(int stage, StoredVector* v);
  bool LabelNodes(int stage, std::int32_t count, bool keep);
  bool Traces(std::int32_t count);
  void ApplyTraces();
  bool Graph();
  bool PlotRecords();
  void Report();

  ByteReader in_;
  int mode_;
  int stage_ = 0;
  // Starts as the current version so that Report has a usable value when the version word itself
  // cannot be read.
  int version_ = kFormatVersion;
  std::int32_t dataClass_ = 0;
  std::int32_t analysisKind_ = 0;
  std::int32_t traceCount_ = 0;
  StoredVector x_;
  bool hasX_ = false;
  std::vector<TraceFormatEntry> entries_;
  // True when the file's traces match the plotted ones in number, order and Y name. Matching
  // traces are kept and restyled instead of being loaded again.
  bool sameTraces_ = true;
  GraphInfoLayout layout_;
  // Checked against kMaxPlots in Graph before PlotRecords uses it to index the plot table, so
  // Graph has to run first.
  std::int32_t plotCount_ = 0;
  // Held back until the plot records have been read as well; Run then copies them into the graph
  // info if the plot options are recalled.
  std::int32_t displayOptions_[7] = {};
};

bool FormatFileReader::Vector(int stage, StoredVector* v) {
  // Before version 650 the name is a stored text after a shorter record; from 650 on it lies at
  // the record's start. The five words from byte 68 to byte 84 are at the same place in both.
  const bool old = version_ < 650;
  std::size_t at = 0;
  // Failures inside a vector get numbers of their own: for Vector(17, ...), 117 means the record
  // and 118 one of its texts. The plain stage is put back at the end.
  if (!Record(stage + 100, old ? kOldVectorRecordSize : kDataVectorRecordSize, &at)) return false;
  v->dataClass = in_.I32At(at + 68);
  v->complexFlag = in_.I32At(at + 72);
  v->analysisKind = in_.I32At(at + 76);
  v->run = in_.I32At(at + 80);
  v->quantityKind = in_.I32At(at + 84);
  if (old) {
    if (!Text(stage + 101, &v->name)) return false;
    // Cuts a long name to the length a vector name can have, leaving room for the terminating
    // zero, so it compares and copies like a name from the newer layout.
    if (v->name.size() > kDataVectorNameSize - 1) v->name.resize(kDataVectorNameSize - 1);
  } else {
    v->name = in_.FixedTextAt(at, kDataVectorNameSize - 1);
  }
  if (!Text(stage + 101, &v->expression)) return false;
  stage_ = stage;
  return true;
}

bool FormatFileReader::LabelNodes(int stage, std::int32_t count, bool keep) {
  for (std::int32_t i = 0; i < count; ++i) {
    std::size_t at = 0;
    std::string text;
    if (!Record(stage + 200, kLabelImageSize, &at) || !Text(stage + 201, &text)) return false;
    // Labels that are not kept are still read in full, since their texts vary in length and the
    // next record starts where the text ends. Only position and text are taken; colour, font and
    // alignment come from the current defaults.
    if (keep)
      AddLabelFromFile(text, in_.I32At(at + label_image::kRelative), in_.I32At(at + label_image::kX),
                       in_.I32At(at + label_image::kY));
  }
  stage_ = stage;
  return true;
}

bool FormatFileReader::Traces(std::int32_t count) {
  stage_ = 13;
  // Run has already bounded the count by kMaxTraces and by the bytes left, so a damaged count
  // cannot ask for a huge table.
  entries_.resize(static_cast<std::size_t>(count));
  stage_ = 15;
  const std::size_t traceSize = version_ < 650 ? kTraceImageSize164 : kTraceImageSize;
  sameTraces_ = count == Plots().gTraceCount;
  for (std::int32_t i = 0; i < count; ++i) {
    TraceFormatEntry& e = entries_[static_cast<std::size_t>(i)];
    std::size_t at = 0;
    if (!Record(16, traceSize, &at)) return false;
    e.record = GetTraceImage(in_, at);
    if (!Vector(17, &e.y)) return false;
    if (e.record.xSlot && !Vector(18, &e.x)) return false;
    if (e.record.thirdSlot && !Vector(19, &e.third)) return false;
    if (!Text(20, &e.text1) || !Text(20, &e.text2)) return false;
    // Once one name differs, the flag stays false and the remaining names are not compared. Case
    // is ignored, so "V(Out)" matches "v(out)".
    if (sameTraces_ && i < Plots().gTraceCount) {
      const DataVector* y = Plots().gTraces[i]->yVector;
      sameTraces_ = y && strcasecmp(y->name, e.y.name.c_str()) == 0;
    }
  }
  return true;
}

void FormatFileReader::ApplyTraces() {
  const RecallOptions& o = Session().gRecallOptions;
  const int n = static_cast<int>(entries_.size());
  if (n == 0) return;
  // Two ways to find the traces: load the named variables anew when the plotted ones differ and
  // the option allows it, or pair entries with the present traces by position. In the second case
  // surplus entries stay without a trace.
  if (o.On(kRecallTraces) && !sameTraces_) {
    std::vector<PlotVariableRequest> requests(static_cast<std::size_t>(n));
    ClearAllPlots();
    ResetPlotState();
    Data().gCurrentAnalysis = analysisKind_;
    PlotVariableRequest& xr = Plots().gXVariableRequest;
    // The old request is released before it is initialised, since it may own an expression text
    // whose pointer would otherwise be lost.
    FreePlotVariableRequest(&xr);
    InitPlotVariableRequest(&xr);
    if (hasX_) {
      CopyField(xr.variableName, x_.name);
      xr.expression = OwnedCopy(x_.expression);
    }
    for (int i = 0; i < n; ++i) {
      PlotVariableRequest& r = requests[static_cast<std::size_t>(i)];
      InitPlotVariableRequest(&r);
      CopyField(r.variableName, entries_[static_cast<std::size_t>(i)].y.name);
      r.expression = OwnedCopy(entries_[static_cast<std::size_t>(i)].y.expression);
      r.run = entries_[static_cast<std::size_t>(i)].y.run;
    }
    int made = LoadPlotVariables(requests.data(), n, dataClass_);
    // A format saved from a simulation may be laid over a listing and the reverse. If the first
    // class did not supply every variable, the same requests are tried on the other one, provided
    // it exists and holds this kind of analysis.
    if (made < n && (dataClass_ == kSimulationDataClass || dataClass_ == kListingDataClass)) {
      const int other = dataClass_ == kSimulationDataClass ? kListingDataClass : kSimulationDataClass;
      if (other < Data().gDataClassCount && Data().gDataClasses[other].kindCounts[analysisKind_] > 0)
        made += LoadPlotVariables(requests.data(), n, other);
    }
    // The trace pointers are taken out of the requests before the requests are freed in the next
    // step.
    for (int i = 0; i < n; ++i)
      entries_[static_cast<std::size_t>(i)].trace = requests[static_cast<std::size_t>(i)].lastTrace;
    for (PlotVariableRequest& r : requests) FreePlotVariableRequest(&r);
    if (made == 0) {
      InfoBox("Saved format analysis/data not available");
    } else {
      MakePlotTitleLine();
      // The layout runs before the stored plot indices and axes are applied, so the recalled
      // values have the last word over it.
      LayoutPlots();
    }
  } else {
    for (int i = 0; i < n && i < Plots().gTraceCount; ++i)
      entries_[static_cast<std::size_t>(i)].trace = Plots().gTraces[i];
  }
  for (TraceFormatEntry& e : entries_) {
    if (!e.trace) continue;
    if (o.On(kRecallTraceLabels)) {
      CopyField(e.trace->label, e.record.label);
      // An empty stored text leaves the trace's present text as it is; it does not clear it.
      if (!e.text1.empty()) {
        MemFree(e.trace->text1);
        e.trace->text1 = OwnedCopy(e.text1);
      }
      if (!e.text2.empty()) {
        MemFree(e.trace->text2);
        e.trace->text2 = OwnedCopy(e.text2);
      }
    }
    if (o.On(kRecallTraceOptions)) {
      e.trace->state = e.record.state;
      e.trace->plotIndex = e.record.plotIndex;
      e.trace->reserved = e.record.reserved;
      e.trace->lineType = e.record.lineType;
      e.trace->colourCode = e.record.colourCode;
      e.trace->marker = e.record.marker;
      e.trace->widthCode = e.record.widthCode;
    }
  }
  entries_.clear();
}

bool FormatFileReader::Graph() {
  if (!Marker(50, kGraphMarker)) return false;
  std::size_t at = 0;
  // Stage 51 covers both a wrong marker just before and a block that is cut short here.
  if (!Record(51, layout_.size, &at)) return false;
  const ByteReader& graph = in_;
  stage_ = 52;
  std::string captions[kOldCaptionStrings];
  // A zero caption offset marks a layout whose captions follow the block as eight texts. They must
  // be read here, before the labels, even though only entries 0 to 2, 6 and 7 are used.
  if (!layout_.captions) {
    for (std::string& c : captions)
      if (!Text(52, &c)) return false;
  } else {
    for (int i = 0; i < 3; ++i) captions[i] = graph.FixedTextAt(at + layout_.captions + i * kCaptionImageSize, 256);
  }
  plotCount_ = graph.I32At(at + graph_image::kPlotCount);
  const std::int32_t traceLabels = graph.I32At(at + layout_.traceLabelCount);
  const std::int32_t userLabels = graph.I32At(at + layout_.userLabelCount);
  // Counts index the fixed plot table and size the label loops: a damaged
  // file's counts end the read here.
  const std::size_t smallestLabel = kLabelImageSize + 4;
  // Both counts are known to be nonnegative before they are cast and added. If the bytes left
  // could hold ten of the smallest labels, a total of eleven is refused.
  if (plotCount_ < 0 || plotCount_ > kMaxPlots || traceLabels < 0 || userLabels < 0 ||
      static_cast<std::size_t>(traceLabels) + static_cast<std::size_t>(userLabels) > in_.remaining() / smallestLabel)
    return false;
  for (int i = 0; i < 7; ++i) displayOptions_[i] = graph.I32At(at + graph_image::kDisplayOptions + 4 * i);

  const AxisRecord bottom = GetAxisImage(graph, at + layout_.bottomAxis, layout_.oldAxes);
  const AxisRecord top = GetAxisImage(graph, at + layout_.topAxis, layout_.oldAxes);
  // Both axes are judged before any caption or axis of this block is applied.
  if (!UsableAxisGroups(bottom) || !UsableAxisGroups(top)) return false;

  const RecallOptions& o = Session().gRecallOptions;
  GraphInfo& g = Plots().gGraphInfo;
  if (o.On(kRecallTitle)) g.captions[0] = captions[0];
  if (o.On(kRecallSubtitle)) g.captions[1] = captions[1];
  if (o.On(kRecallComment)) g.captions[2] = captions[2];
  const std::string bottomCaption = layout_.captions ? std::string(bottom.caption.text) : captions[6];
  const std::string topCaption = layout_.captions ? std::string(top.caption.text) : captions[7];
  ApplyAxisGroups(&g.bottomAxis, bottom, &bottomCaption);
  ApplyAxisGroups(&g.topAxis, top, &topCaption);

  // Trace labels are stepped over because rendering makes them again; user labels are appended to
  // the current list if their option is on.
  return LabelNodes(60, traceLabels, false) && LabelNodes(61, userLabels, o.On(kRecallUserLabels));
}

bool FormatFileReader::PlotRecords() {
  if (!Marker(70, kPlotsMarker)) return false;
  stage_ = 72;
  const bool old = version_ < 650;
  for (std::int32_t p = 0; p < plotCount_; ++p) {
    std::size_t at = 0;
    if (!Record(72, old ? kPlotImageSize628 : kPlotImageSize, &at)) return false;
    const ByteReader& plot = in_;
    // In the old record the two axes fill everything after byte 44: the left one starts at 44, the
    // right one at 44 + 292 = 336, and the record ends at 336 + 292 = 628.
    const std::size_t leftAt = old ? 44 : plot_image::kLeftAxis;
    const std::size_t rightAt = old ? 44 + kAxisImageSize292 : plot_image::kRightAxis;
    const AxisRecord left = GetAxisImage(plot, at + leftAt, old);
    const AxisRecord right = GetAxisImage(plot, at + rightAt, old);
    if (!UsableAxisGroups(left) || !UsableAxisGroups(right)) return false;
    std::string leftCaption = left.caption.text, rightCaption = right.caption.text;
    if (old && (!Text(72, &leftCaption) || !Text(72, &rightCaption))) return false;
    PlotRecord& target = Plots().gPlots[p];
    // Old records leave the plot's kind as it is. Newer ones replace it whatever the recall
    // options say.
    if (!old) target.kind = plot.I32At(at + plot_image::kKind);
    ApplyAxisGroups(&target.leftAxis, left, &leftCaption);
    ApplyAxisGroups(&target.rightAxis, right, &rightCaption);
  }
  // Set after the last record has been read, so a failure among the records leaves the former plot
  // count standing.
  Plots().gGraphInfo.plotCount = plotCount_;
  // Nothing is taken from the screen block; the step only proves that it is there. Just versions
  // 650 to 679 have the shorter one, those below 650 use the current size.
  return Skip(80, version_ >= 650 && version_ < 680 ? kPlotScreenImageSize60 : kPlotScreenImageSize);
}

void FormatFileReader::Report() {
  if (version_ >= 680)
    InfoBox("Error number %d reading format file", stage_);
  else
    InfoBox("Error number %d reading format file version %d", stage_, version_);
}

int FormatFileReader::Run() {
  stage_ = 1;
  const std::string header = in_.FixedText(kHeaderSize);
  if (!in_.ok() || header.compare(0, 8, "*Orlenta") != 0) {
    InfoBox("Saved format file is not compatible with this software version");
    InfoBox("Error number %d reading format file", 1);
    return 0;
  }
  std::int32_t version = 0;
  // The comma expression shows the error box and then yields 0, so each failing step can leave in
  // one statement.
  if (!Int(2, &version)) return Report(), 0;
  version_ = version;
  layout_ = GraphInfoLayoutOf(version_);
  // The description has no number of its own; a file that ends inside it is reported as error 0.
  stage_ = 0;
  in_.Skip(kFormatDescriptionSize);
  if (!in_.ok()) return Report(), 0;
  if (!Skip(4, kRecallOptionWords * 4)) return Report(), 0;
  if (!Int(5, &dataClass_) || !Int(5, &analysisKind_)) return Report(), 0;
  // The class and kind index the data store's tables.
  if (dataClass_ < 0 || dataClass_ >= Data().gDataClassCount || analysisKind_ < 0 ||
      analysisKind_ >= kAnalysisKindSlots)
    return Report(), 0;
  // A negative current analysis means there is none to disagree with. Otherwise a differing kind
  // is refused when recalling onto a chosen analysis or from a file older than 680, and else the
  // session switches to the file's analysis and class.
  if (Data().gCurrentAnalysis >= 0 && analysisKind_ != Data().gCurrentAnalysis) {
    if (mode_ == kRecallOntoAnalysis || version_ < 680) {
      InfoBox("Saved format does not match selected analysis");
      return 0;
    }
    Data().gCurrentAnalysis = analysisKind_;
    Data().gCurrentDataClass = dataClass_;
  }
  if (!Int(6, &traceCount_)) return Report(), 0;
  // The count sizes the entry table: no more traces than the file can hold.
  const std::size_t smallestTrace = kTraceImageSize + kOldVectorRecordSize + 12;
  // With room left for ten of the smallest traces, a count of eleven ends the read before the
  // table is made.
  if (traceCount_ < 0 || traceCount_ > kMaxTraces ||
      static_cast<std::size_t>(traceCount_) > in_.remaining() / smallestTrace)
    return Report(), 0;
  std::int32_t flag = 0;
  if (!Int(7, &flag)) return Report(), 0;
  hasX_ = flag != 0;
  if (hasX_ && !Vector(8, &x_)) return Report(), 0;
  if (!Int(9, &flag)) return Report(), 0;
  StoredVector discarded;
  if (flag && !Vector(10, &discarded)) return Report(), 0;
  if (!Marker(11, kTracesMarker)) return Report(), 0;
  if (traceCount_ > 0) {
    if (!Traces(traceCount_)) return Report(), 0;
    ApplyTraces();
  }
  if (!Graph() || !PlotRecords()) return Report(), 0;
  if (Session().gRecallOptions.On(kRecallPlotOptions)) {
    GraphInfo& g = Plots().gGraphInfo;
    g.plotAreaMode = displayOptions_[0];
    g.gridMode = displayOptions_[1];
    g.labelTraceMode = displayOptions_[2];
    g.plotMode = displayOptions_[3];
    g.plotDirection = displayOptions_[4];
    g.traceInfo = displayOptions_[5];
    g.runInfo = displayOptions_[6];
  }
  // The limits were replaced directly in the axis records, so the unit scales that go with them
  // are worked out again.
  if (Session().gRecallOptions.On(kRecallAxisLimits)) UpdateAxisUnitScales();
  return 1;
}

}  // namespace

std::string FormatSlotPath(int slot) {
  char number[8];
  // Two digits with a leading zero: slot 7 ends in "07", while 0, -1 and 100 all end in "00".
  std::snprintf(number, sizeof number, "%2.2d", slot >= 1 && slot <= 99 ? slot : 0);
  return Data().gFormatBase + number;
}

void ResetRecallOptions() {
  RecallOptions& o = Session().gRecallOptions;
  o = RecallOptions{};
  // Words beyond the used ones stay zero from the assignment above.
  for (int i = 0; i < kRecallOptionsUsed; ++i) o.words[i] = kRecallDefaults[i];
}

int SaveFormatFile(const std::string& path, const std::string& description) {
  qv::FileReplacement file(path);
  if (!file.open()) {
    ErrorBox(0, "%s", qv::WriteFailureMessage("Cannot open file to save format info", path, file.FailureText()).c_str());
    return 0;
  }
  const std::vector<std::uint8_t> bytes = FormatFileBytes(description);
  // Commit is reached only after a complete write, so a partial file is not committed.
  if (file.Write(bytes.data(), bytes.size()) && file.Commit()) return 1;
  ErrorBox(0, "%s", qv::WriteFailureMessage("Error writing plot format file", path, file.FailureText()).c_str());
  return 0;
}

int ReadFormatFile(const std::string& path, int mode) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) {
    ErrorBox(0, "Cannot open plot format file:\n%s", path.c_str());
    return 0;
  }
  FormatFileReader reader(bytes, mode);
  return reader.Run();
}

int ReadFormatDescription(int slot, std::string* text) {
  text->clear();
  std::FILE* f = qv::OpenRegularStream(FormatSlotPath(slot), "rb");
  if (!f) return 0;
  // Reads just the first 64 + 4 + 256 = 324 bytes, enough to list a slot without loading its
  // traces. The version word between header and description is not looked at.
  std::uint8_t head[kHeaderSize + 4 + kFormatDescriptionSize];
  const bool read = ReadFileBytes(f, head, sizeof head);
  std::fclose(f);
  if (!read) return 0;
  ByteReader in(head, sizeof head);
  if (in.FixedTextAt(0, 8) != "*Orlenta") return 0;
  *text = in.FixedTextAt(kHeaderSize + 4, kFormatDescriptionSize);
  return 1;
}

// A missing file gives 0 too. Numbers outside 1 to 99 lead to slot 00, so such a call removes the
// last session's format.
int DeleteFormatFile(int slot) { return std::remove(FormatSlotPath(slot).c_str()) == 0 ? 1 : 0; }

int RecallLastSessionFormat() {
  if (!Session().gAutoRecallFormat) return 0;
  // Without a last-session file the start-up goes on as without the
  // option, and asks for the analysis once, itself.
  const std::string path = FormatSlotPath(0);
  std::FILE* f = qv::OpenRegularStream(path, "rb");
  if (!f) return 0;
  std::fclose(f);
  if (SelectAnalysisSource(kSelectLoading) > 0) LoadAutoplotData();
  // The reader goes by the session's options, so the defaults must be in place before the file is
  // read.
  ResetRecallOptions();
  ShowStatusMessage("Recall plot format data...");
  const int read = ReadFormatFile(path, kRecallAtStartUp);
  ReleaseStatusMessage();
  if (read) PlotSetup();
  // The result is 1 even if the read failed, because the analysis has been asked for by now and
  // the caller should not ask again.
  return 1;
}

int SaveLastSessionFormat() {
  // A session without plots on show leaves the earlier last-session file untouched.
  if (!Plots().gPlotScreen.plotScreenReady || Plots().gGraphInfo.plotCount <= 0) return 0;
  return SaveFormatFile(FormatSlotPath(0), "Last session");
}

}  // namespace qv::viewer

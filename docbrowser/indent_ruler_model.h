// The indent ruler's markers and what dragging them does, in twips from
// the left margin: the first-line and left indents, the right indent (as a
// position, the printable width less the right indent) and up to 32 tab
// stops (0 marks a free tab marker). The window (ui/indent_ruler.cpp) draws
// them and turns mouse positions into twips.
#pragma once

#include <array>
#include <vector>

#include "docbrowser/measure_units.h"
#include "docbrowser/paragraph_fields.h"

namespace qv::docbrowser {

constexpr int kRulerTabMarkers = 32;
constexpr int kRulerBandHeight = 17;  // pixels: a tab dragged below is removed

enum class RulerMarker { kNone, kLeftBox, kLeftTriangle, kFirstLine, kRight, kTab };

struct RulerTick {
  int position;  // twips
  int length;    // pixels: 2 small, 5 medium, 0 a number
  int number;    // the large division's number
};

class IndentRulerModel {
 public:
  // The page's printable width (paper less both margins).
  void SetPrintableWidth(int twips) { width_ = twips; }
  int PrintableWidth() const { return width_; }
  void SetUnit(const MeasureUnit& unit) { unit_ = unit; }
  const MeasureUnit& Unit() const { return unit_; }

  // The markers take the selection's paragraph format.
  void FollowSelection(const ParagraphSelection& selection);
  int FirstLine() const { return first_; }
  int Left() const { return left_; }
  int Right() const { return right_; }
  const std::array<int, kRulerTabMarkers>& Tabs() const { return tabs_; }

  // A press at a position in twips: the marker under it (tolerance in
  // twips), tested left box, left triangle, first line, right, tabs; a press
  // on none takes the first free tab marker (none when all are used).
  RulerMarker Press(int twips, int tolerance, bool lowerHalf);
  // The dragged marker moves to the position snapped to the unit's minimum
  // move and held within its limits; outside is a tab dragged off the band.
  void Drag(int twips, bool outside);
  // The position the dragged marker stands at (for the drag line).
  int DragPosition() const;
  bool Dragging() const { return marker_ != RulerMarker::kNone; }
  // Ends the drag: the paragraph format to apply (start indent, right
  // indent, offset and tab stops).
  ParagraphSelection Release();

  // The scale's ticks and numbers up to the printable width.
  std::vector<RulerTick> Ticks() const;
  // Default tab positions after the last tab stop, every 720 twips.
  std::vector<int> DefaultTabs() const;

 private:
  int Snap(int twips) const;

  int width_ = 12240 - 2 * 1800;
  MeasureUnit unit_ = gMeasureUnitTable[0];
  int first_ = 0;
  int left_ = 0;
  int right_ = 12240 - 2 * 1800;
  std::array<int, kRulerTabMarkers> tabs_{};
  RulerMarker marker_ = RulerMarker::kNone;
  int tab_ = -1;
  bool removed_ = false;
};

}  // namespace qv::docbrowser

#include "schematic/model/label_assignment.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wire_geometry.h"
#include "schematic/model/wires.h"

namespace {

// Grid steps around a label scale with the symbols.
int StepX(SchematicDocument& doc) { return View().gGridStep.x * doc.gSymbolScale; }
int StepY(SchematicDocument& doc) { return View().gGridStep.y * doc.gSymbolScale; }

bool PinsOf(const PartRecord* part) { return part->pinNodes && part->symbol && part->symbol->pins; }

}  // namespace

namespace {

// Whether the wire is in reach of the label, with its distance.
bool WireReach(const NodeLabelRecord* label, const WireRecord* w, int gx, int gy, int* distance) {
  int e = w->orientation == kWireHorizontal ? 4 : 3;
  int left = w->x1 - (label->width + e * gx);
  int right = w->x2 + e * gx;
  if (!PointInBox(label->x, label->y, left, w->y1 - 4 * gy, right, w->y2 + 4 * gy)) return false;
  *distance = SegmentDistance(label->x, label->y, label->x + label->width, label->y, 0, w->x1, w->y1, w->x2, w->y2,
                              w->orientation == kWireVertical ? 1 : 0);
  return true;
}

// Keeps the nearest wire and the nearest unlabelled one; the earlier wire
// in the list wins a tie.
struct WireChoice {
  WireRecord* nearest = nullptr;
  WireRecord* nearestFree = nullptr;
  int best = 0;
  int bestFree = 0;

  void Offer(WireRecord* w, int d) {
    if (!nearest || d < best) {
      nearest = w;
      best = d;
    }
    if (!w->label && (!nearestFree || d < bestFree)) {
      nearestFree = w;
      bestFree = d;
    }
  }
  WireRecord* Result(const SchematicDocument& doc, int* outDistance) {
    if (doc.gPreferFreeTargets && nearestFree) {
      nearest = nearestFree;
      best = bestFree;
    }
    *outDistance = nearest ? best : -1;
    return nearest;
  }
};

bool PinInReach(const NodeLabelRecord* label, int x, int y, int gx, int gy) {
  return PointInBox(x, y, label->x - 3 * gx, label->y - 3 * gy, label->x + label->width + 3 * gx, label->y + 3 * gy);
}

int PinDistance(const NodeLabelRecord* label, int x, int y) {
  return PointToWireDistance(x, y, label->x, label->y, label->x + label->width, label->y, 0);
}

bool LabelledPart(SchematicDocument& doc, const PartRecord* part) {
  return part->owner == doc.gCurrentCircuit && part->symbol && part->symbol->kind == kSymbolPart && PinsOf(part);
}

// The wires and part pins of the current circuit sorted into square cells
// by position, so that a label only measures the targets near it: a big
// page has tens of thousands of each and every label would otherwise visit
// all of them. Candidates are visited in list order, so choices and ties
// come out exactly as in a walk of the whole lists.
class LabelTargetIndex {
 public:
  explicit LabelTargetIndex(SchematicDocument& doc) : doc_(doc) {
    gx_ = StepX(doc_);
    gy_ = StepY(doc_);
    std::int64_t step = std::max<std::int64_t>(std::llabs(gx_), std::llabs(gy_));
    // A power of two: a cell is found by a shift, not a division (four for
    // every wire and pin of the page). Which cells hold a target changes
    // nothing in what a label finds, only how many are searched.
    const auto cell = std::bit_ceil(static_cast<std::uint64_t>(std::max<std::int64_t>(64, 16 * step)));
    cellShift_ = std::countr_zero(cell);
    WantSearchedCells();
    std::int64_t padX = 4 * std::llabs(gx_);
    std::int64_t padY = 4 * std::llabs(gy_);
    WireRecord* w = doc_.gWireListHead;
    for (int i = 0; w && i < doc_.gWireCount && (allWires_ || !wantedWireCells_.empty()); ++i, w = w->next) {
      if (w->owner != doc_.gCurrentCircuit) continue;
      int index = static_cast<int>(wires_.size());
      if (Insert(wireCells_, wantedWireCells_, std::min(w->x1, w->x2) - padX, std::min(w->y1, w->y2) - padY,
                 std::max(w->x1, w->x2) + padX, std::max(w->y1, w->y2) + padY, index, &wideWires_) ||
          allWires_)
        wires_.push_back(w);
    }
    PartRecord* part = doc_.gPartListHead;
    for (int i = 0; part && i < doc_.gPartCount && (allPins_ || !wantedPinCells_.empty()); ++i, part = part->next) {
      if (!LabelledPart(doc_, part)) continue;
      for (int n = 0; n < part->symbol->pinCount; ++n) {
        PinGeometry g;
        if (!GetPinGeometry(doc_, part, n, &g)) continue;
        int index = static_cast<int>(pins_.size());
        if (Insert(pinCells_, wantedPinCells_, g.x, g.y, g.x, g.y, index, nullptr) || allPins_)
          pins_.push_back({part, n, g.x, g.y});
      }
    }
  }

  WireRecord* NearestWire(const NodeLabelRecord* label, int* outDistance) {
    const Box box = WireSearch(label);
    Collect(wireCells_, box, wideWires_, wires_.size());
    WireChoice choice;
    for (int index : found_) {
      int d;
      if (WireReach(label, wires_[index], gx_, gy_, &d)) choice.Offer(wires_[index], d);
    }
    return choice.Result(doc_, outDistance);
  }

  int NearestPin(const NodeLabelRecord* label, PartRecord** outPart, int* outDistance) {
    *outPart = nullptr;
    *outDistance = -1;
    Collect(pinCells_, PinSearch(label), {}, pins_.size());
    int pinFound = -1;
    int best = 0;
    for (int index : found_) {
      const PinPoint& p = pins_[index];
      if (doc_.gPreferFreeTargets && p.part->pinNodes[p.pin].label) continue;
      if (!PinInReach(label, p.x, p.y, gx_, gy_)) continue;
      int d = PinDistance(label, p.x, p.y);
      if (pinFound < 0 || d < best) {
        pinFound = p.pin;
        best = d;
        *outPart = p.part;
      }
    }
    if (pinFound >= 0) *outDistance = best;
    return pinFound;
  }

 private:
  struct PinPoint {
    PartRecord* part;
    int pin;
    int x;
    int y;
  };
  SchematicDocument& doc_;
  using Cells = std::unordered_map<std::uint64_t, std::vector<int>>;
  // Past this many cells a target or a search covers, a plain list is cheaper.
  static constexpr std::int64_t kMaxCells = 256;

  // The cell below v, for negative v too (the shift rounds down).
  std::int64_t CellOf(std::int64_t v) const { return v >> cellShift_; }
  static std::uint64_t Key(std::int64_t cx, std::int64_t cy) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) | static_cast<std::uint32_t>(cy);
  }

  struct Box {
    std::int64_t x1;
    std::int64_t y1;
    std::int64_t x2;
    std::int64_t y2;
  };
  // Sorted and without repeats once the labels were walked: every wire and
  // pin of a big page asks for its cells, and a search of a small sorted
  // array costs less than a hash's division. Most targets are in no wanted
  // cell at all: a filter of one bit a hashed key, small enough to stay in
  // the nearest cache, turns those away before the search.
  class CellKeys {
   public:
    void push_back(std::uint64_t key) { keys_.push_back(key); }
    bool empty() const { return keys_.empty(); }
    // Sorts the keys and fills the filter; Holds asks only after this.
    void Seal() {
      std::sort(keys_.begin(), keys_.end());
      keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
      filter_.assign(kFilterWords, 0);
      for (std::uint64_t key : keys_) filter_[Bit(key) / 64] |= std::uint64_t{1} << (Bit(key) % 64);
    }
    bool Holds(std::uint64_t key) const {
      if ((filter_[Bit(key) / 64] >> (Bit(key) % 64) & 1) == 0) return false;
      return std::binary_search(keys_.begin(), keys_.end(), key);
    }

   private:
    static constexpr std::size_t kFilterBits = std::size_t{1} << 15;
    static constexpr std::size_t kFilterWords = kFilterBits / 64;
    static std::size_t Bit(std::uint64_t key) {
      return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 49);  // the top 15 bits
    }
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint64_t> filter_;
  };

  // The box a label's wires are looked for in, and its pins.
  static Box WireSearch(const NodeLabelRecord* label) {
    std::int64_t x1 = std::min<std::int64_t>(label->x, static_cast<std::int64_t>(label->x) + label->width);
    std::int64_t x2 = std::max<std::int64_t>(label->x, static_cast<std::int64_t>(label->x) + label->width);
    return {x1, label->y, x2, label->y};
  }
  Box PinSearch(const NodeLabelRecord* label) const {
    const Box box = WireSearch(label);
    std::int64_t padX = 3 * std::llabs(gx_);
    std::int64_t padY = 3 * std::llabs(gy_);
    return {box.x1 - padX, box.y1 - padY, box.x2 + padX, box.y2 + padY};
  }

  // A page has far fewer labels than wires and pins: only the cells a label
  // searches are filled, and a target in none of them is left out. A label
  // searching too many cells is given every target of its kind.
  void WantSearchedCells() {
    const NodeLabelRecord* label = doc_.gLabelListHead;
    for (int i = 0; label && i < doc_.gLabelCount; ++i, label = label->next) {
      if (label->owner != doc_.gCurrentCircuit || label->disabled) continue;
      if (!WantCells(WireSearch(label), &wantedWireCells_)) allWires_ = true;
      if (!WantCells(PinSearch(label), &wantedPinCells_)) allPins_ = true;
    }
    wantedWireCells_.Seal();
    wantedPinCells_.Seal();
  }
  bool WantCells(const Box& box, CellKeys* wanted) const {
    std::int64_t cx1 = CellOf(box.x1), cx2 = CellOf(box.x2), cy1 = CellOf(box.y1), cy2 = CellOf(box.y2);
    if ((cx2 - cx1 + 1) * (cy2 - cy1 + 1) > kMaxCells) return false;
    for (std::int64_t cx = cx1; cx <= cx2; ++cx)
      for (std::int64_t cy = cy1; cy <= cy2; ++cy) wanted->push_back(Key(cx, cy));
    return true;
  }

  // Files the target under the wanted cells it covers; true when it went
  // into one (or into the wide list).
  bool Insert(Cells& cells, const CellKeys& wanted, std::int64_t x1, std::int64_t y1, std::int64_t x2,
              std::int64_t y2, int index, std::vector<int>* wide) {
    std::int64_t cx1 = CellOf(x1), cx2 = CellOf(x2), cy1 = CellOf(y1), cy2 = CellOf(y2);
    if (wide && (cx2 - cx1 + 1) * (cy2 - cy1 + 1) > kMaxCells) {
      wide->push_back(index);
      return true;
    }
    bool placed = false;
    for (std::int64_t cx = cx1; cx <= cx2; ++cx)
      for (std::int64_t cy = cy1; cy <= cy2; ++cy) {
        const std::uint64_t key = Key(cx, cy);
        if (!wanted.Holds(key)) continue;
        cells[key].push_back(index);
        placed = true;
      }
    return placed;
  }

  // Fills found_ with the indices of every target in the cells the box
  // touches plus the given always-tested ones, in list order, each once.
  void Collect(const Cells& cells, const Box& box, const std::vector<int>& always, std::size_t total) {
    found_.clear();
    std::int64_t cx1 = CellOf(box.x1), cx2 = CellOf(box.x2), cy1 = CellOf(box.y1), cy2 = CellOf(box.y2);
    if ((cx2 - cx1 + 1) * (cy2 - cy1 + 1) > kMaxCells) {
      for (std::size_t i = 0; i < total; ++i) found_.push_back(static_cast<int>(i));
      return;
    }
    found_ = always;
    for (std::int64_t cx = cx1; cx <= cx2; ++cx)
      for (std::int64_t cy = cy1; cy <= cy2; ++cy) {
        auto it = cells.find(Key(cx, cy));
        if (it != cells.end()) found_.insert(found_.end(), it->second.begin(), it->second.end());
      }
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
  }

  int gx_ = 0;
  int gy_ = 0;
  int cellShift_ = 6;
  std::vector<WireRecord*> wires_;
  std::vector<PinPoint> pins_;
  Cells wireCells_;
  Cells pinCells_;
  std::vector<int> wideWires_;
  CellKeys wantedWireCells_;
  CellKeys wantedPinCells_;
  bool allWires_ = false;  // some label searches every wire
  bool allPins_ = false;
  std::vector<int> found_;
};

}  // namespace

WireRecord* NearestWireForLabel(SchematicDocument& doc, const NodeLabelRecord* label, int* outDistance) {
  WireChoice choice;
  int gx = StepX(doc);
  int gy = StepY(doc);
  WireRecord* w = doc.gWireListHead;
  for (int i = 0; w && i < doc.gWireCount; ++i, w = w->next) {
    if (w->owner != doc.gCurrentCircuit) continue;
    int d;
    if (WireReach(label, w, gx, gy, &d)) choice.Offer(w, d);
  }
  return choice.Result(doc, outDistance);
}

int NearestPinForLabel(SchematicDocument& doc, const NodeLabelRecord* label, PartRecord** outPart, int* outDistance) {
  *outPart = nullptr;
  *outDistance = -1;
  int pinFound = -1;
  int best = 0;
  int gx = StepX(doc);
  int gy = StepY(doc);
  PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
    if (!LabelledPart(doc, part)) continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      if (doc.gPreferFreeTargets && part->pinNodes[n].label) continue;
      PinGeometry g;
      if (!GetPinGeometry(doc, part, n, &g)) continue;
      if (!PinInReach(label, g.x, g.y, gx, gy)) continue;
      int d = PinDistance(label, g.x, g.y);
      if (pinFound < 0 || d < best) {
        pinFound = n;
        best = d;
        *outPart = part;
      }
    }
  }
  if (pinFound >= 0) *outDistance = best;
  return pinFound;
}

int AssignLabelToWire(SchematicDocument& doc, NodeLabelRecord* label, WireRecord* wire) {
  if (!wire->label || wire->label == label) {
    wire->label = label;
    return 1;
  }
  if (doc.gMapFile) {
    std::fprintf(doc.gMapFile, "ERROR: conflicting label %s - assigned to wire %s\n\n", label->name, wire->label->name);
    ++doc.gBadLabelCount;
  } else if (!doc.gLabelBatch && doc.gWireLabelConflicts == 0) {
    WarningBox("Label %s already assigned to this wire", wire->label->name);
  }
  ++doc.gWireLabelConflicts;
  return 0;
}

int AssignLabelToPin(SchematicDocument& doc, NodeLabelRecord* label, PartRecord* part, int pin) {
  PinNodeEntry& entry = part->pinNodes[pin];
  if (!entry.label || entry.label == label) {
    entry.label = label;
    return 1;
  }
  int result = 0;
  if (doc.gMapFile) {
    std::fprintf(doc.gMapFile, "ERROR: conflicting label %s\n", label->name);
    std::fprintf(doc.gMapFile, "       assigned to part %s pin %d\n\n", part->reference, pin);
    ++doc.gBadLabelCount;
  } else if (!doc.gLabelBatch && doc.gPinLabelConflicts == 0) {
    if (AskQuestionBox(0, "Label %s already assigned to this pin.\nReplace label?", entry.label->name) == 1) {
      entry.label = label;
      result = 1;
    }
  }
  ++doc.gPinLabelConflicts;
  return result;
}

namespace {

int AssignToNearest(SchematicDocument& doc, NodeLabelRecord* label, WireRecord* wire, int wireDistance,
                    PartRecord* part, int pin, int pinDistance) {
  // A pin takes the label only when it is strictly nearer than the wire.
  if (pin >= 0 && (!wire || pinDistance < wireDistance)) return AssignLabelToPin(doc, label, part, pin);
  if (wire) return AssignLabelToWire(doc, label, wire);
  if (doc.gMapFile) std::fprintf(doc.gMapFile, "ERROR: label %s not assigned to any wire or pin\n", label->name);
  ++doc.gBadLabelCount;
  return 0;
}

}  // namespace

int AssignLabel(SchematicDocument& doc, NodeLabelRecord* label) {
  int wireDistance;
  int pinDistance;
  PartRecord* part;
  WireRecord* wire = NearestWireForLabel(doc, label, &wireDistance);
  int pin = NearestPinForLabel(doc, label, &part, &pinDistance);
  return AssignToNearest(doc, label, wire, wireDistance, part, pin, pinDistance);
}
int AssignLabel(NodeLabelRecord* label) { return AssignLabel(Doc(), label); }

void AssignAllLabels(SchematicDocument& doc, LabelSearch search) {
  WireRecord* w = doc.gWireListHead;
  for (int i = 0; w && i < doc.gWireCount; ++i, w = w->next)
    if (w->owner == doc.gCurrentCircuit) w->label = nullptr;
  PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
    if (part->owner != doc.gCurrentCircuit || !PinsOf(part)) continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) part->pinNodes[n].label = nullptr;
  }
  doc.gLabelBatch = 1;
  doc.gPreferFreeTargets = 1;
  doc.gWireLabelConflicts = 0;
  doc.gPinLabelConflicts = 0;
  int failed = 0;
  const NodeLabelRecord* firstFailed = nullptr;
  // Built after the targets were cleared; positions do not change while the
  // labels are assigned, only which targets are free.
  std::unique_ptr<LabelTargetIndex> index;
  if (search == LabelSearch::kNearby) index = std::make_unique<LabelTargetIndex>(doc);
  NodeLabelRecord* label = doc.gLabelListHead;
  for (int i = 0; label && i < doc.gLabelCount; ++i, label = label->next) {
    // A disabled label names nothing.
    if (label->owner != doc.gCurrentCircuit || label->disabled) continue;
    int assigned;
    if (index) {
      int wireDistance;
      int pinDistance;
      PartRecord* part;
      WireRecord* wire = index->NearestWire(label, &wireDistance);
      int pin = index->NearestPin(label, &part, &pinDistance);
      assigned = AssignToNearest(doc, label, wire, wireDistance, part, pin, pinDistance);
    } else {
      assigned = AssignLabel(doc, label);
    }
    if (!assigned) {
      if (!firstFailed) firstFailed = label;
      ++failed;
    }
  }
  if (failed == 0 && doc.gWireLabelConflicts == 0 && doc.gPinLabelConflicts == 0) {
    doc.gLabelsReported = 0;
  } else if (!doc.gLabelsReported) {
    doc.gLabelsReported = 1;
    if (failed == 1) InfoBox("Label %s is not assigned", firstFailed->name);
    if (failed > 1) InfoBox("Found %d labels not assigned", failed);
    if (doc.gWireLabelConflicts > 0)
      InfoBox("Found %d other labels with conflicting wire label assignments", doc.gWireLabelConflicts);
    if (doc.gPinLabelConflicts > 0)
      InfoBox("Found %d other labels with conflicting pin label assignments", doc.gPinLabelConflicts);
  }
  doc.gLabelBatch = 0;
  doc.gPreferFreeTargets = 0;
  // A label placed or moved from now on warns at its first conflict.
  doc.gWireLabelConflicts = 0;
  doc.gPinLabelConflicts = 0;
}
void AssignAllLabels(LabelSearch search) { AssignAllLabels(Doc(), search); }

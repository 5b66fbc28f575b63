/*
 * Turns symbol geometry (points, arcs, pin sides, text anchors and boxes) from the symbol's own
 * frame into the part's orientation. The Transform functions replay the part's operation list from
 * first to last, skipping codes they do not know. The order matters: rotate then mirror takes (10,
 * 0) to (0, -10), mirror then rotate takes it to (0, 10).
 */
#include "schematic/model/orientation.h"

#include "schematic/model/part_records.h"

namespace {

int ToggleAlignment(int a) { return a == 0 ? 2 : a == 2 ? 0 : a; }

// Bounds the count at every use, so the loops stay within the operation list whatever count the
// part holds.
int OpCount(const PartRecord* part) { return BoundedOrientCount(part->orientCount); }

}  // namespace

int BoundedOrientCount(std::int32_t count) {
  if (count < 0) return 0;
  return count > kMaxOrientOps ? kMaxOrientOps : count;
}

void TransformPoint(const PartRecord* part, std::int32_t* x, std::int32_t* y) {
  for (int i = 0; i < OpCount(part); ++i) {
    switch (part->orientOps[i]) {
      case kOrientRotate: {
        std::int32_t t = *x;
        *x = *y;
        *y = -t;
        break;
      }
      case kOrientMirror: *x = -*x; break;
      case kOrientFlip: *y = -*y; break;
      default: break;
    }
  }
}

// Angles are in degrees. An arc from 0 to 90 becomes 90 to 180 under a rotate or a mirror, and 270
// to 0 under a flip.
void TransformArc(const PartRecord* part, std::int32_t* startAngle, std::int32_t* endAngle) {
  std::int32_t a = *startAngle;
  std::int32_t b = *endAngle;
  for (int i = 0; i < OpCount(part); ++i) {
    switch (part->orientOps[i]) {
      case kOrientRotate:
        a += 90;
        b += 90;
        break;
      case kOrientMirror: {
        // Start and end change places so the arc keeps its sweep direction.
        std::int32_t t = MirrorAngle(b);
        b = MirrorAngle(a);
        a = t;
        break;
      }
      case kOrientFlip: {
        std::int32_t t = 360 - b;
        b = 360 - a;
        a = t;
        break;
      }
      default: continue;
    }
    // One subtraction is enough for angles that came in within 0..360, as a single step then gives
    // at most 450.
    if (a >= 360) a -= 360;
    if (b >= 360) b -= 360;
  }
  *startAngle = a;
  *endAngle = b;
}

// Reflects an angle about the vertical axis: 30 gives 150, 200 gives 340. 90 and 270 lie on the
// axis and stay, as does a value outside 0..360.
int MirrorAngle(int angle) {
  if ((angle >= 0 && angle < 90) || (angle > 90 && angle <= 180)) return 180 - angle;
  if ((angle > 180 && angle < 270) || (angle > 270 && angle <= 360)) return 540 - angle;
  return angle;
}

void TransformPinSide(const PartRecord* part, std::int32_t* side) {
  // The tables are indexed by side, with entry 0 as filler. Sides 1..4 and 5..8 form two separate
  // rings: a rotate takes 4 to 1 and 8 to 5, never from one ring to the other.
  static const std::int32_t kRotate[9] = {0, 2, 3, 4, 1, 6, 7, 8, 5};
  static const std::int32_t kMirror[9] = {0, 1, 4, 3, 2, 5, 8, 7, 6};
  static const std::int32_t kFlip[9] = {0, 3, 2, 1, 4, 7, 6, 5, 8};
  for (int i = 0; i < OpCount(part); ++i) {
    if (*side < 1 || *side > 8) return;
    switch (part->orientOps[i]) {
      case kOrientRotate: *side = kRotate[*side]; break;
      case kOrientMirror: *side = kMirror[*side]; break;
      case kOrientFlip: *side = kFlip[*side]; break;
      default: break;
    }
  }
}

void TransformTextAnchor(const PartRecord* part, std::int32_t* direction, std::int32_t* hAlign,
                         std::int32_t* vAlign) {
  const std::int32_t d0 = *direction;
  const std::int32_t h0 = *hAlign;
  const std::int32_t v0 = *vAlign;
  int r = 0;
  std::int32_t d = d0;
  std::int32_t h = h0;
  std::int32_t v = v0;
  for (int i = 0; i < OpCount(part); ++i) {
    switch (part->orientOps[i]) {
      case kOrientRotate:
        r = (r + 1) % 4;
        if (r == 1 || r == 3) {
          d = 1;
        } else if (r == 2) {
          d = 0;
          h = ToggleAlignment(h);
          v = ToggleAlignment(v);
        } else {
          d = d0;
          h = h0;
          v = v0;
        }
        break;
      case kOrientMirror:
        // Direction decides which alignment lies along the mirrored axis: the horizontal one for
        // direction 0, the vertical one for direction 1. A flip works the other way round.
        if (d == 0)
          h = ToggleAlignment(h);
        else if (d == 1)
          v = ToggleAlignment(v);
        break;
      case kOrientFlip:
        if (d == 1)
          h = ToggleAlignment(h);
        else if (d == 0)
          v = ToggleAlignment(v);
        break;
      default: break;
    }
  }
  *direction = d;
  *hAlign = h;
  *vAlign = v;
}

void ComputePartBox(PartRecord* part) {
  if (!part->symbol) return;
  part->box = part->symbol->region;
  ScalePointBySymbolScale(&part->box.x1, &part->box.y1);
  ScalePointBySymbolScale(&part->box.x2, &part->box.y2);
}

void TransformPartBox(PartRecord* part) {
  if (OpCount(part) == 0) return;
  // Starts again from the symbol's region, so a repeated call does not turn an already turned box.
  ComputePartBox(part);
  SchBox& b = part->box;
  for (int i = 0; i < OpCount(part); ++i) {
    switch (part->orientOps[i]) {
      // The corners are swapped as well as negated to keep x1 <= x2 and y1 <= y2: {0, 0, 10, 4}
      // becomes {0, -10, 4, 0}.
      case kOrientRotate: b = {b.y1, -b.x2, b.y2, -b.x1}; break;
      case kOrientMirror: b = {-b.x2, b.y1, -b.x1, b.y2}; break;
      case kOrientFlip: b = {b.x1, -b.y2, b.x2, -b.y1}; break;
      default: break;
    }
  }
}

void ResetOrientation(PartRecord* part) {
  part->orientCount = 0;
  for (std::int32_t& op : part->orientOps) op = 0;
  // Called directly because TransformPartBox returns at once when the count is 0 and would leave
  // the turned box in place.
  ComputePartBox(part);
}

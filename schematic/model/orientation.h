// A part's orientation: the list of rotate, mirror and flip operations the
// user applied, in the order applied. Every piece of symbol geometry goes
// through the same list before it is placed at the part position.
#pragma once

#include <cstdint>

struct PartRecord;

enum OrientationCode {
  kOrientRotate = 1,  // (x, y) -> (y, -x): a point right of the origin goes above it
  kOrientMirror = 5,  // (x, y) -> (-x, y)
  kOrientFlip = 6,    // (x, y) -> (x, -y)
};
constexpr int kMaxOrientOps = 8;

// A stored count of orientation operations held to 0..kMaxOrientOps.
int BoundedOrientCount(std::int32_t count);

void TransformPoint(const PartRecord* part, std::int32_t* x, std::int32_t* y);
void TransformArc(const PartRecord* part, std::int32_t* startAngle, std::int32_t* endAngle);
int MirrorAngle(int angle);
void TransformPinSide(const PartRecord* part, std::int32_t* side);
void TransformTextAnchor(const PartRecord* part, std::int32_t* direction, std::int32_t* hAlign,
                         std::int32_t* vAlign);
void ComputePartBox(PartRecord* part);
void TransformPartBox(PartRecord* part);
void ResetOrientation(PartRecord* part);

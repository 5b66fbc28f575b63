/*
 * Holds the one installed redrawer; a do-nothing default stands in, so the pointer is never null
 * and callers need no test.
 */
#include "schematic/model/object_redraw.h"

namespace {

ObjectRedrawer gSilentRedrawer;
ObjectRedrawer* gRedrawer = &gSilentRedrawer;

}  // namespace

ObjectRedrawer& CurrentObjectRedrawer() { return *gRedrawer; }

ObjectRedrawer* SetObjectRedrawer(ObjectRedrawer* redrawer) {
  ObjectRedrawer* previous = gRedrawer == &gSilentRedrawer ? nullptr : gRedrawer;
  gRedrawer = redrawer ? redrawer : &gSilentRedrawer;
  return previous;
}

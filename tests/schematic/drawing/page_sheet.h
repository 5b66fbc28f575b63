// A fixture page for the page drawing: an RC low-pass filter driven by a
// sine source, with grounds, node labels, a junction dot, a unity-gain
// buffer in a subcircuit block, a text and a text box, a graphic frame and a
// filled-in title block, on an A-size sheet with the ruler border. The
// symbols come from the suite's own libraries. The GUI test draws it into
// bitmaps for review; the recording test checks what the same drawing calls.
#pragma once

#include <string>

#include "tests/schematic/drawing/library_fixture.h"

struct PartRecord;
struct SubcktRecord;

namespace qv {
class DrawTarget;
}

class PageSheetFixture : public LibraryFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the page into the current lists.
  void BuildPage();
  // Paints the page into target as the drawing window does: output mapping
  // for a device of width x height, the zoom level, sheet frame, objects.
  void PaintPage(qv::DrawTarget* target, int width, int height, int mode, int zoomLevel);

  PartRecord* Place(const char* symbolName, const char* reference, const char* value, int x, int y);
  void Wire(int x1, int y1, int x2, int y2);

  SubcktRecord* top_ = nullptr;
  SubcktRecord* buffer_ = nullptr;
};

/*
 * Draws the frame of a page through View().gDrawDC: the sheet's fill and outline, an optional
 * ruler, and the title block. Layout is worked out in schematic units and converted to device
 * units before the lines are drawn, so it follows zoom and scroll. DrawSheetFrame needs its order:
 * the border fills the whole sheet and would cover anything drawn earlier, and the title block
 * fills its own box over the grid dots. The helpers share the target's position, brush and clip as
 * well as the current font and alignment, so each drawing step sets what it needs first.
 */
#include "schematic/drawing/sheet_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/title_block.h"

namespace {

// Font sizes of the frame (the base size is 18).
constexpr int kRulerFontSize = 22;  // 18 x 1.25
constexpr int kTitleFontSize = 24;
constexpr int kTitleSmallFontSize = 22;

// A field that fills its array to the last byte has no terminator. strnlen stops at the array's
// size, so such a text is still read within bounds.
std::string Field(const char* text, std::size_t width) { return std::string(text, strnlen(text, width)); }

// Draws device text that may not pass clipRight: the target's clip is
// narrowed for the call and given back afterwards.
void ClippedText(int x, int y, int clipRight, int top, int bottom, const std::string& text) {
  // A clip edge at or left of the starting point leaves no width to draw in.
  if (text.empty() || clipRight <= x) return;
  bool hadClip = View().gDrawDC->HasClip();
  qv::DeviceRect previous = View().gDrawDC->Clip();
  qv::DeviceRect box{x, top, clipRight, bottom};
  // An existing clip is narrowed, not replaced, so the text can't appear outside the region
  // already being painted. When the two don't overlap, the function returns before SetClip and
  // there is nothing to give back.
  if (hadClip) {
    box.left = std::max(box.left, previous.left);
    box.top = std::max(box.top, previous.top);
    box.right = std::min(box.right, previous.right);
    box.bottom = std::min(box.bottom, previous.bottom);
    if (box.left >= box.right || box.top >= box.bottom) return;
  }
  View().gDrawDC->SetClip(box);
  View().gDrawDC->MoveTo(x, y);
  DrawTextAtCurrent(text.c_str());
  if (hadClip)
    View().gDrawDC->SetClip(previous);
  else
    View().gDrawDC->ResetClip();
}

void DeviceLine(int x1, int y1, int x2, int y2) {
  View().gDrawDC->MoveTo(x1, y1);
  View().gDrawDC->LineTo(x2, y2);
}

// Sets the alignment before the position. With h 0 the text starts at x, with h 1 it is centred on
// x.
void TextAtDevice(int x, int y, int h, int v, const std::string& text) {
  if (text.empty()) return;
  SetTextAlignment(h, v);
  View().gDrawDC->MoveTo(x, y);
  DrawTextAtCurrent(text.c_str());
}

// ---- The ruler ----

void DrawRuler() {
  const DrawingState& s = View().gDrawState;
  const int mx = s.frameMarginX;
  const int my = s.frameMarginY;
  const int width = View().gSheetExtent.width;
  const int height = View().gSheetExtent.height;
  const int innerLeft = mx;
  const int innerTop = my;
  const int innerRight = width - mx;
  const int innerBottom = height - my;
  int l, t, r, b;
  SchematicToDevice(innerLeft, innerTop, &l, &t);
  SchematicToDevice(innerRight, innerBottom, &r, &b);
  // The null brush keeps the inner frame from painting over the sheet. DrawSheetBorder puts the
  // earlier brush back after the ruler is done.
  View().gDrawDC->SetBrush({qv::BrushStyle::Null, View().gDrawDC->Brush().colour});
  View().gDrawDC->DrawRectangle({l, t, r + 1, b + 1});

  const int viewLeft = View().gViewOrigin.x;
  const int viewTop = View().gViewOrigin.y;
  const int viewRight = s.viewRight;
  const int viewBottom = s.viewBottom;
  // Ticks and names are worked out only inside the view.
  const int loX = std::max(innerLeft, viewLeft);
  const int hiX = std::min(innerRight, viewRight);
  const int loY = std::max(innerTop, viewTop);
  const int hiY = std::min(innerBottom, viewBottom);

  SetFontSize(kRulerFontSize);
  SetTextColour(View().gDrawColours.frame);
  SetTextAlignment(1, 1);
  char name[16];
  // Zones are counted from the sheet's own 0, not from the inner frame, and n advances for zones
  // left of the view too, so a letter stays with its zone while scrolling. Zone 1 has its tick at
  // 160 and its name "B" at 160 + 80 = 240.
  for (int x = 0, n = 0; x <= hiX; x += kRulerZone, ++n) {
    if (x >= loX && x >= viewLeft) {
      if (viewTop < innerTop) {
        MoveToSchematic(x, innerTop - my);
        LineToSchematic(x, innerTop);
      }
      if (viewBottom > innerBottom) {
        MoveToSchematic(x, innerBottom);
        LineToSchematic(x, height);
      }
    }
    int cx = x + kRulerZone / 2;
    // The last zone is named even when the sheet cuts it short.
    if (cx > loX && cx >= viewLeft) {
      FormatGridColumn(n, name);
      // loY exceeds viewTop only when the view begins above the inner frame, so this asks whether
      // the top margin is in view. The tests against hiY, loX and hiX below work the same way for
      // the other margins.
      if (viewTop < loY) DrawTextAt(cx, innerTop - my / 2, name);
      if (viewBottom > hiY) DrawTextAt(cx, innerBottom + my / 2, name);
    }
  }
  // Rows are numbered from 1, so the zone from 0 to 160 is row 1.
  for (int y = 0, n = 1; y <= hiY; y += kRulerZone, ++n) {
    if (y >= loY && y >= viewTop) {
      if (viewLeft < innerLeft) {
        MoveToSchematic(innerLeft - mx, y);
        LineToSchematic(innerLeft, y);
      }
      if (viewRight > innerRight) {
        MoveToSchematic(innerRight, y);
        LineToSchematic(width, y);
      }
    }
    int cy = y + kRulerZone / 2;
    // A row is named only when its middle is in range. With hiY at 700, the zone starting at 640
    // has its middle at 720 and gets no number.
    if (cy > loY && cy <= hiY) {
      std::snprintf(name, sizeof name, "%d", n);
      if (viewLeft < loX) DrawTextAt(innerLeft - mx / 2, cy, name);
      if (viewRight > hiX) DrawTextAt(innerRight + mx / 2, cy, name);
    }
  }
  ResetFontMetrics();
}

// ---- The title block ----

struct BlockRows {
  int left, top, right, bottom;  // device
  int u, h;                      // column unit and row height, device
};

// Pictures that cannot measure text get each text in one call, placed by
// rule instead of by its size.
void DrawTitleTextsUnmeasured(const TitleBlock& t, const BlockRows& b, int y1, bool subtitle,
                              const std::vector<int>& rows, bool drawnBy, const std::string& file) {
  int L = b.left, R = b.right, B = b.bottom, u = b.u, h = b.h;
  std::string title = Field(t.title, sizeof t.title);
  bool wide = static_cast<int>(title.size()) * View().gFontState.charWidthSch > R;
  int cx = L + (R - L) / 2;
  if (wide)
    TextAtDevice(L + u, b.top + 2 * h - h / 2, 0, 0, title);
  else
    TextAtDevice(cx, b.top + 2 * h - h / 2, 1, 0, title);
  if (subtitle) TextAtDevice(cx, y1 - h / 2, 1, 1, Field(t.subtitle, sizeof t.subtitle));
  int v = subtitle ? 1 : 0;
  // rows holds the device y of the line beneath each row, so the texts are placed half a row
  // height above it.
  TextAtDevice(L + u, rows[0] - h / 2, 0, v, Field(t.page, sizeof t.page));
  TextAtDevice(L + 16 * u, rows[0] - h / 2, 0, v, Field(t.size, sizeof t.size));
  TextAtDevice(L + 28 * u, rows[0] - h / 2, 0, v, Field(t.number, sizeof t.number));
  std::string row2 = Field(t.revision, sizeof t.revision) + "  " + Field(t.revised, sizeof t.revised) + "    " +
                     Field(t.created, sizeof t.created);
  TextAtDevice(L + u, rows[1] - h / 2, 0, v, row2);
  // rows[2] exists only when drawnBy is true: DrawTitleBlock stores three lines in that case and
  // two otherwise.
  if (drawnBy) TextAtDevice(L + u, rows[2] - h / 2, 0, v, Field(t.drawnBy, sizeof t.drawnBy));
  if (file.empty()) return;
  // Without measuring, a long file text is cut after 90 characters and not at a blank. 120
  // characters become lines of 90 and 30, one row height and a third of one above the bottom edge.
  if (file.size() <= 90) {
    TextAtDevice(L + u, B - h / 2, 0, 0, file);
  } else {
    TextAtDevice(L + u, B - h, 0, 0, file.substr(0, 90));
    TextAtDevice(L + u, B - h / 3, 0, 0, file.substr(90));
  }
}

}  // namespace

// The letter repeats every 26 columns and the number counts the completed rounds: 30 gives 30 % 26
// = 4, "E", and 30 / 26 = 1, so "E1". Fractions are dropped and negative columns count as 0. The
// buffer out must hold 16 characters.
void FormatGridColumn(double column, char* out) {
  int n = static_cast<int>(column);
  if (n < 0) n = 0;
  char letter = static_cast<char>('A' + n % 26);
  if (n / 26 != 0)
    std::snprintf(out, 16, "%c%d", letter, n / 26);
  else
    std::snprintf(out, 16, "%c", letter);
}

// Works out the box in schematic units, anchored at its lower right corner and growing up and to
// the left with its contents.
TitleBlockBox TitleBlockGeometry(const TitleBlock& t, int sheetSize, int borderStyle) {
  TitleBlockBox box;
  std::string drawnBy = Field(t.drawnBy, sizeof t.drawnBy);
  std::size_t title = strnlen(t.title, sizeof t.title);
  std::size_t subtitle = strnlen(t.subtitle, sizeof t.subtitle);
  std::size_t file = strnlen(t.file, sizeof t.file);
  int n = 4;
  // The bare label "Drawn by:" counts as empty. DrawTitleBlock makes the same test to choose its
  // number of rows, so the two must change together or the rows no longer fit the box.
  if (drawnBy.empty() || drawnBy == "Drawn by:") --n;
  if (file == 0) --n;
  box.lines = n;
  // Two row heights for the title and 1.75 for each further row, the same steps DrawTitleBlock
  // uses. Four rows give (7 + 2) x 32 = 288, and a subtitle makes it 320.
  int height = static_cast<int>((1.75 * n + 2) * kTitleRowHeight);
  if (subtitle > 0) height += kTitleRowHeight;
  int width = 48 * kTitleColumnUnit;
  // The normal width is 48 x 12 = 576. Sheet sizes 2 to 6 and long texts get 58 x 12 = 696.
  if ((sheetSize >= 2 && sheetSize <= 6) || title > 45 || subtitle > 45 || file > 52) width = 58 * kTitleColumnUnit;
  box.right = View().gSheetExtent.width;
  box.bottom = View().gSheetExtent.height;
  // Border style 1 is the ruler, so the block moves in by the margins to sit in the corner of the
  // inner frame.
  if (borderStyle == 1) {
    box.right -= View().gDrawState.frameMarginX;
    box.bottom -= View().gDrawState.frameMarginY;
  }
  box.left = box.right - width;
  box.top = box.bottom - height;
  return box;
}

// Fills each line with as many words as fit. With width 10 and a measure that counts characters,
// "ab cde fghijk" gives "ab cde" and "fghijk", since joining all three would measure 13. Runs of
// blanks shrink to one, and a text that is empty or all blanks gives no lines.
std::vector<std::string> WrapWords(std::string_view text, int width,
                                   const std::function<int(std::string_view)>& measure) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    // Reached when only blanks were left. Going on would append an empty word, and with it a
    // trailing blank, to the last line.
    if (end == i) break;
    std::string_view word = text.substr(i, end - i);
    std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    // The first word of a line is accepted unmeasured. An overlong word therefore can't produce an
    // empty line before it.
    if (!line.empty() && measure(candidate) > width) {
      lines.push_back(line);
      line = std::string(word);
    } else {
      line = candidate;
    }
    i = end;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void DrawSheetBorder() {
  if (!View().gDrawDC) return;
  bool none = Doc().gBorderStyle == 0;
  // Without a border, the screen and bitmaps still need the sheet filled, while other outputs get
  // nothing. In a bitmap the outline then takes the background colour and disappears into the
  // fill.
  if (none && View().gOutputMode != kOutputScreen && View().gOutputMode != kOutputBitmap) return;
  int colour = none && View().gOutputMode == kOutputBitmap ? View().gDrawColours.background : View().gDrawColours.frame;
  SetPen(none ? 1 : 0, ScalePenWidth(1), colour);
  qv::BrushSpec saved = View().gDrawDC->Brush();
  // The sheet is the paper: filled with the background colour, while what
  // lies beyond it keeps the window's own colour. Its corner is the sheet's
  // own, so a scrolled view shows no edge where the sheet goes on.
  View().gDrawDC->SetBrush({qv::BrushStyle::Solid, GetDrawColour(View().gDrawColours.background)});
  int left, top, right, bottom;
  SchematicToDevice(View().gSheetExtent.x, View().gSheetExtent.y, &left, &top);
  SchematicToDevice(View().gSheetExtent.width, View().gSheetExtent.height, &right, &bottom);
  View().gDrawDC->DrawRectangle({left, top, right + 1, bottom + 1});
  if (Doc().gBorderStyle == 1) DrawRuler();
  View().gDrawDC->SetBrush(saved);
}

void DrawTitleBlock() {
  if (!View().gDrawDC || !Doc().gTitleBlockShown) return;
  const TitleBlock& t = Doc().gTitleBlock;
  TitleBlockBox box = TitleBlockGeometry(t, Doc().gSheetSize, Doc().gBorderStyle);
  // The block reaches to the lower right corner of its frame, so a view that ends before its left
  // or top edge shows none of it.
  if (View().gDrawState.viewRight < box.left || View().gDrawState.viewBottom < box.top) return;
  SetPen(0, ScalePenWidth(1), View().gDrawColours.frame);
  SetFontSize(kTitleFontSize);
  SetTextColour(View().gDrawColours.frame);
  BlockRows b;
  SchematicToDevice(box.left, box.top, &b.left, &b.top);
  SchematicToDevice(box.right, box.bottom, &b.right, &b.bottom);
  SchematicToDeviceDX(kTitleColumnUnit, &b.u);
  SchematicToDeviceDY(kTitleRowHeight, &b.h);
  int L = b.left, T = b.top, R = b.right, B = b.bottom, u = b.u, h = b.h;
  qv::BrushSpec saved = View().gDrawDC->Brush();
  View().gDrawDC->SetBrush({qv::BrushStyle::Solid, GetDrawColour(View().gDrawColours.background)});
  View().gDrawDC->DrawRectangle({L, T, R + 1, B + 1});
  View().gDrawDC->SetBrush(saved);

  bool subtitle = t.subtitle[0] != '\0';
  std::string drawnByText = Field(t.drawnBy, sizeof t.drawnBy);
  bool drawnBy = !drawnByText.empty() && drawnByText != "Drawn by:";
  std::string file = Field(t.file, sizeof t.file);

  // Bottom of the title area. With h = 32, T = 0 and no subtitle, y1 is 64 and the row lines
  // follow at 120, 176 and, with drawnBy, 232. The space under the last line is for the file text.
  int y1 = T + 2 * h + (subtitle ? h : 0);
  DeviceLine(L, y1, R, y1);
  std::vector<int> rows;
  int y = y1;
  int rowCount = drawnBy ? 3 : 2;
  for (int i = 0; i < rowCount; ++i) {
    y = static_cast<int>(y + 1.75 * h);
    DeviceLine(L, y, R, y);
    rows.push_back(y);
  }
  // This has to come before the code below, which relies on TextExtent to centre and wrap.
  if (View().gOutputMode == kOutputMetafile || !View().gDrawDC->CanMeasureText()) {
    DrawTitleTextsUnmeasured(t, b, y1, subtitle, rows, drawnBy, file);
    ResetFontMetrics();
    return;
  }

  // Title and subtitle: centred, or from the left in smaller type when the
  // title is wider than the block.
  std::string title = Field(t.title, sizeof t.title);
  int cx = L + (R - L) / 2;
  // A centred title passes the right edge when half its width is more than the distance from the
  // centre to R. It then starts one unit from the left edge instead.
  if (!title.empty() && cx + View().gDrawDC->TextExtent(title).width / 2 > R) {
    SetFontSize(kTitleSmallFontSize);
    TextAtDevice(L + u, T + 2 * h, 0, 0, title);
  } else {
    TextAtDevice(cx, T + 2 * h, 1, 0, title);
  }
  if (subtitle) TextAtDevice(L + u + (R - L - u) / 2, y1, 1, 0, Field(t.subtitle, sizeof t.subtitle));

  SetFontSize(kTitleFontSize);
  SetTextAlignment(0, 0);
  int rowTop = y1;
  // Page, size and number share one row in cells ending at 16u, 28u and the right edge. Clipping
  // each to its cell keeps a long text from running into its neighbour.
  ClippedText(L + u, rows[0], L + 16 * u, rowTop, rows[0], Field(t.page, sizeof t.page));
  ClippedText(L + 16 * u, rows[0], L + 28 * u, rowTop, rows[0], Field(t.size, sizeof t.size));
  ClippedText(L + 28 * u, rows[0], R, rowTop, rows[0], Field(t.number, sizeof t.number));
  std::string row2 = Field(t.revision, sizeof t.revision) + "  " + Field(t.revised, sizeof t.revised) + "    " +
                     Field(t.created, sizeof t.created);
  SetTextAlignment(0, 0);
  ClippedText(L + u, rows[1], R - u, rows[0], rows[1], row2);
  if (drawnBy) {
    SetTextAlignment(0, 0);
    ClippedText(L + u, rows[2], R - 21 * u, rows[1], rows[2], drawnByText);
  }
  if (!file.empty()) {
    SetFontSize(file.size() > 50 ? kTitleSmallFontSize : kTitleFontSize);
    // A long file text starts closer to the line above, to leave height for wrapped lines: 8
    // instead of 16 when h is 32.
    int top = rows.back() + (file.size() > 60 ? h / 4 : h / 2);
    int width = R - u - (L + u);
    // The font size must be set before this call, because the widths are measured in the current
    // font.
    std::vector<std::string> lines =
        WrapWords(file, width, [](std::string_view line) { return View().gDrawDC->TextExtent(line).width; });
    int lineHeight = View().gDrawDC->Metrics().height;
    for (const std::string& line : lines) {
      // Lines that would start at or below the bottom edge are left out; one that starts above it
      // is cut off there by the clip.
      if (top >= B) break;
      // Here top is the upper edge of the line, while the rows above pass their bottom line as y.
      SetTextAlignment(0, 2);
      ClippedText(L + u, top, R - u, top, B, line);
      top += lineHeight;
    }
  }
  ResetFontMetrics();
}

void DrawSheetFrame() {
  DrawSheetBorder();
  DrawGridDots();
  DrawTitleBlock();
}

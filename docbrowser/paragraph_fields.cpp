/*
 * Carries paragraph formats between the document, the selection and the Paragraph dialog. The
 * document stores a left indent plus a first-line indent relative to it, while the selection
 * stores the first line's position plus the offset of the other lines, so each crossing converts.
 * The mask says which members count: CombineSelection clears those that differ,
 * ParagraphFieldsFrom leaves their fields unset, and ParagraphChangeFrom turns filled fields back
 * into a mask for ApplySelection.
 */
#include "docbrowser/paragraph_fields.h"

namespace qv::docbrowser {

ParagraphSelection SelectionOfParagraph(const ParaFormat& p) {
  ParagraphSelection s;
  s.mask = kPfStartIndent | kPfRightIndent | kPfOffset | kPfAlignment | kPfTabStops;
  s.align = p.align;
  // leftIndent 720 with firstIndent -360 gives startIndent 360 and offset 360.
  s.startIndent = p.leftIndent + p.firstIndent;
  s.offset = -p.firstIndent;
  s.rightIndent = p.rightIndent;
  s.tabs = p.tabs;
  return s;
}

ParaFormat ApplySelection(const ParaFormat& p, const ParagraphSelection& change) {
  ParagraphSelection s = SelectionOfParagraph(p);
  if (change.mask & kPfAlignment) s.align = change.align;
  if (change.mask & kPfStartIndent) s.startIndent = change.startIndent;
  if (change.mask & kPfOffset) s.offset = change.offset;
  if (change.mask & kPfRightIndent) s.rightIndent = change.rightIndent;
  if (change.mask & kPfTabStops) s.tabs = change.tabs;
  ParaFormat out = p;
  out.align = s.align;
  // A changed start with an unchanged offset moves the whole paragraph: start 360 to 500 with
  // offset 360 gives leftIndent 860 and firstIndent still -360.
  out.leftIndent = s.startIndent + s.offset;
  out.firstIndent = -s.offset;
  out.rightIndent = s.rightIndent;
  out.tabs = s.tabs;
  return out;
}

ParagraphSelection CombineSelection(const std::vector<ParaFormat>& paragraphs) {
  if (paragraphs.empty()) return ParagraphSelection{};
  ParagraphSelection s = SelectionOfParagraph(paragraphs.front());
  for (std::size_t i = 1; i < paragraphs.size(); ++i) {
    ParagraphSelection o = SelectionOfParagraph(paragraphs[i]);
    // Comparing with the first paragraph is enough, since a bit once cleared is not set again.
    if (o.align != s.align) s.mask &= ~kPfAlignment;
    if (o.startIndent != s.startIndent) s.mask &= ~kPfStartIndent;
    if (o.offset != s.offset) s.mask &= ~kPfOffset;
    if (o.rightIndent != s.rightIndent) s.mask &= ~kPfRightIndent;
    if (o.tabs != s.tabs) s.mask &= ~kPfTabStops;
  }
  return s;
}

ParagraphFields ParagraphFieldsFrom(const ParagraphSelection& s) {
  ParagraphFields f;
  if (s.mask & kPfAlignment) {
    switch (s.align) {
      case ParaAlign::kLeft: f.alignEntry = 0; break;
      case ParaAlign::kRight: f.alignEntry = 1; break;
      case ParaAlign::kCenter: f.alignEntry = 2; break;
      // Justified has no entry; -1 makes ParagraphChangeFrom leave the alignment alone.
      case ParaAlign::kJustify: f.alignEntry = -1; break;
    }
  }
  if (s.mask & kPfOffset) f.firstLine = -s.offset;
  if ((s.mask & kPfStartIndent) && (s.mask & kPfOffset)) f.left = s.startIndent + s.offset;
  if (s.mask & kPfRightIndent) f.right = s.rightIndent;
  return f;
}

ParagraphSelection ParagraphChangeFrom(const ParagraphFields& f) {
  ParagraphSelection s;
  if (f.alignEntry >= 0 && f.alignEntry <= 2) {
    s.mask |= kPfAlignment;
    static constexpr ParaAlign kAligns[3] = {ParaAlign::kLeft, ParaAlign::kRight, ParaAlign::kCenter};
    s.align = kAligns[f.alignEntry];
  }
  if (f.right != kUnsetMeasurement) {
    s.mask |= kPfRightIndent;
    s.rightIndent = f.right;
  }
  // The start is a sum, so with either field unset it cannot be known and stays out of the change.
  if (f.left != kUnsetMeasurement && f.firstLine != kUnsetMeasurement) {
    s.mask |= kPfStartIndent;
    s.startIndent = f.left + f.firstLine;
  }
  if (f.firstLine != kUnsetMeasurement) {
    s.mask |= kPfOffset;
    s.offset = -f.firstLine;
  }
  return s;
}

}  // namespace qv::docbrowser

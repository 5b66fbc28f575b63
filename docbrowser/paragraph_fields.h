// The Paragraph dialog's fields and the selection's paragraph format they
// come from and go back to. The selection's format is held as the rich-edit
// control reports it: the first line's absolute indent (start), the other
// lines relative to it (offset), the right indent, and which of them are the
// same over every selected paragraph.
#pragma once

#include <cstdint>
#include <vector>

#include "docbrowser/measure_units.h"
#include "docbrowser/rich_document.h"

namespace qv::docbrowser {

enum ParaMask : std::uint32_t {
  kPfStartIndent = 0x1,
  kPfRightIndent = 0x2,
  kPfOffset = 0x4,
  kPfAlignment = 0x8,
  kPfTabStops = 0x10,
};

struct ParagraphSelection {
  std::uint32_t mask = 0;  // the uniform (or, going back, the changed) members
  ParaAlign align = ParaAlign::kLeft;
  int startIndent = 0;
  int rightIndent = 0;
  int offset = 0;
  std::vector<int> tabs;
};

// The format of one paragraph, every member uniform.
ParagraphSelection SelectionOfParagraph(const ParaFormat& p);
// A paragraph's format with the masked members of change applied.
ParaFormat ApplySelection(const ParaFormat& p, const ParagraphSelection& change);
// The selection over several paragraphs: members that differ leave the mask.
ParagraphSelection CombineSelection(const std::vector<ParaFormat>& paragraphs);

struct ParagraphFields {
  int alignEntry = -1;  // 0 left, 1 right, 2 centre, -1 none
  int firstLine = kUnsetMeasurement;
  int left = kUnsetMeasurement;
  int right = kUnsetMeasurement;
};

ParagraphFields ParagraphFieldsFrom(const ParagraphSelection& selection);
// The change the OK button makes.
ParagraphSelection ParagraphChangeFrom(const ParagraphFields& fields);

}  // namespace qv::docbrowser

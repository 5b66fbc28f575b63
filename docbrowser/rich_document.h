// A formatted document as the rich-text view shows it and RTF stores it:
// paragraphs with their format, each a row of runs of equally formatted
// text. Fonts and colours are held by value, so two documents compare
// equal when they look the same whatever tables their files used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::docbrowser {

struct RichColour {
  bool automatic = true;  // the reader's window-text colour
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const RichColour&) const = default;
};

struct CharFormat {
  std::string face;       // empty: the document's default face
  int halfPoints = 20;    // 10 points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  RichColour colour;
  bool operator==(const CharFormat&) const = default;
};

enum class ParaAlign { kLeft, kRight, kCenter, kJustify };

// Indents in twips as RTF writes them: left for every line, the first line
// relative to it, right from the right margin.
struct ParaFormat {
  ParaAlign align = ParaAlign::kLeft;
  int leftIndent = 0;
  int firstIndent = 0;
  int rightIndent = 0;
  std::vector<int> tabs;  // ascending positions in twips
  bool operator==(const ParaFormat&) const = default;
};

// Run text is UTF-8; '\t' is a tab and '\v' a line break inside the paragraph.
struct RichRun {
  CharFormat format;
  std::string text;
  bool operator==(const RichRun&) const = default;
};

struct RichParagraph {
  ParaFormat format;
  std::vector<RichRun> runs;
  bool operator==(const RichParagraph&) const = default;
};

struct RichDocument {
  std::vector<RichParagraph> paragraphs;
  bool operator==(const RichDocument&) const = default;

  // Joins neighbouring runs of the same format and drops empty runs.
  void Normalize();
  // The text with paragraphs separated by '\n'.
  std::string PlainText() const;
};

// One paragraph per line of text, every run in the given format.
RichDocument RichDocumentFromText(const std::string& text, const CharFormat& format);

}  // namespace qv::docbrowser

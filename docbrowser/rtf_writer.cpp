/*
 * Builds the RTF text in two passes over the document. The first collects the distinct faces and
 * colours in order of first use, which become the header's tables; the second writes each run with
 * the positions of its face and colour in those tables. Both passes test the same conditions, so
 * the second one's searches find their entry. AppendText escapes the text so that the output stays
 * 7-bit.
 */
#include "docbrowser/rtf_writer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "docbrowser/text_codepages.h"

namespace qv::docbrowser {
namespace {

void AppendNumber(std::string& out, const char* word, long value) {
  out += '\\';
  out += word;
  out += std::to_string(value);
}

// Each DecodeUtf8 call moves pos forward, so the loop also ends on malformed text, whose bad bytes
// arrive as U+FFFD.
void AppendText(std::string& out, const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = DecodeUtf8(text, pos);
    switch (cp) {
      case '\\': out += "\\\\"; continue;
      case '{': out += "\\{"; continue;
      case '}': out += "\\}"; continue;
      // The space ends the control word and is swallowed on reading; without it a following letter
      // would join the word.
      case '\t': out += "\\tab "; continue;
      case '\v': out += "\\line "; continue;
      case '\r':
      case '\n': continue;
      default: break;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    // Unicode with a code page 1252 fallback for readers without \u.
    auto unit = [&out](char32_t u, int fallback) {
      long v = static_cast<long>(u);
      if (v > 32767) v -= 65536;
      AppendNumber(out, "u", v);
      if (fallback >= 0x80) {
        static const char kHex[] = "0123456789abcdef";
        out += "\\'";
        out += kHex[fallback >> 4];
        out += kHex[fallback & 15];
      } else {
        out += '?';
      }
    };
    if (cp > 0xFFFF) {
      char32_t v = cp - 0x10000;
      unit(0xD800 + (v >> 10), '?');
      unit(0xDC00 + (v & 0x3FF), '?');
    } else {
      int b = UnicodeToCp1252(cp);
      unit(cp, b < 0 ? '?' : b);
    }
  }
}

}  // namespace

std::string WriteRtf(const RichDocument& document) {
  std::vector<std::string> fonts;
  std::vector<RichColour> colours;
  for (const RichParagraph& p : document.paragraphs) {
    for (const RichRun& r : p.runs) {
      if (!r.format.face.empty() && std::find(fonts.begin(), fonts.end(), r.format.face) == fonts.end()) {
        fonts.push_back(r.format.face);
      }
      if (!r.format.colour.automatic &&
          std::find(colours.begin(), colours.end(), r.format.colour) == colours.end()) {
        colours.push_back(r.format.colour);
      }
    }
  }
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\uc1";
  // Runs without a face of their own take the default font; a default one
  // past the table keeps them without a face when the file is read back.
  bool anyWithoutFace = false;
  for (const RichParagraph& p : document.paragraphs) {
    for (const RichRun& r : p.runs) anyWithoutFace |= r.format.face.empty();
  }
  AppendNumber(out, "deff", anyWithoutFace ? static_cast<long>(fonts.size()) : 0);
  out += "{\\fonttbl";
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    out += "{";
    AppendNumber(out, "f", static_cast<long>(i));
    out += "\\fnil ";
    // A font name cannot hold the entry's own terminator, nor tabs or breaks.
    std::string name = fonts[i];
    // Only this copy is altered; the runs below are matched against the unchanged face in fonts.
    std::replace(name.begin(), name.end(), ';', ' ');
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
               name.end());
    AppendText(out, name);
    out += ";}";
  }
  // The lone semicolon is entry 0, the automatic colour, so the collected colours count from 1 and
  // \cf adds one to the index.
  out += "}\n{\\colortbl ;";
  for (const RichColour& c : colours) {
    AppendNumber(out, "red", c.red);
    AppendNumber(out, "green", c.green);
    AppendNumber(out, "blue", c.blue);
    out += ';';
  }
  out += "}\n";
  for (std::size_t pi = 0; pi < document.paragraphs.size(); ++pi) {
    const RichParagraph& p = document.paragraphs[pi];
    // \pard clears the previous paragraph's settings, which is why zero indents can be left out
    // below.
    out += "\\pard";
    switch (p.format.align) {
      case ParaAlign::kLeft: out += "\\ql"; break;
      case ParaAlign::kRight: out += "\\qr"; break;
      case ParaAlign::kCenter: out += "\\qc"; break;
      case ParaAlign::kJustify: out += "\\qj"; break;
    }
    if (p.format.leftIndent) AppendNumber(out, "li", p.format.leftIndent);
    if (p.format.rightIndent) AppendNumber(out, "ri", p.format.rightIndent);
    if (p.format.firstIndent) AppendNumber(out, "fi", p.format.firstIndent);
    for (int t : p.format.tabs) AppendNumber(out, "tx", t);
    for (const RichRun& r : p.runs) {
      const CharFormat& f = r.format;
      // \plain likewise resets the character format, so bold, italic and underline are only ever
      // switched on, and a run without a face falls back to \deff.
      out += "\\plain";
      if (!f.face.empty()) {
        auto it = std::find(fonts.begin(), fonts.end(), f.face);
        AppendNumber(out, "f", static_cast<long>(it - fonts.begin()));
      }
      AppendNumber(out, "fs", f.halfPoints);
      if (f.bold) out += "\\b";
      if (f.italic) out += "\\i";
      if (f.underline) out += "\\ul";
      if (!f.colour.automatic) {
        auto it = std::find(colours.begin(), colours.end(), f.colour);
        AppendNumber(out, "cf", static_cast<long>(it - colours.begin()) + 1);
      }
      // Ends the last control word: without the space, a run starting with "12" after \fs24 would
      // read as \fs2412.
      out += ' ';
      AppendText(out, r.text);
    }
    // Paragraphs are separated, not ended, by the mark: the reader counts
    // the text after the last mark as a paragraph of its own.
    if (pi + 1 < document.paragraphs.size()) out += "\\par\n";
  }
  out += "}\n";
  return out;
}

}  // namespace qv::docbrowser

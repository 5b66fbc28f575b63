/*
 * Splits plain text into formatted paragraphs, joins them back into text, and tidies runs so that
 * equal-looking documents compare equal.
 */
#include "docbrowser/rich_document.h"

namespace qv::docbrowser {

void RichDocument::Normalize() {
  for (RichParagraph& p : paragraphs) {
    std::vector<RichRun> merged;
    for (RichRun& r : p.runs) {
      // Empty runs go first, so equal runs on either side of one are joined.
      if (r.text.empty()) continue;
      if (!merged.empty() && merged.back().format == r.format) {
        merged.back().text += r.text;
      } else {
        merged.push_back(std::move(r));
      }
    }
    p.runs = std::move(merged);
  }
}

std::string RichDocument::PlainText() const {
  std::string out;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i) out += '\n';
    for (const RichRun& r : paragraphs[i].runs) out += r.text;
  }
  return out;
}

RichDocument RichDocumentFromText(const std::string& text, const CharFormat& format) {
  RichDocument doc;
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // Takes CRLF line ends as well as bare LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    RichParagraph p;
    if (!line.empty()) p.runs.push_back({format, std::move(line)});
    doc.paragraphs.push_back(std::move(p));
    // The check follows the push, so "a\n" gives two paragraphs and an empty text one.
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return doc;
}

}  // namespace qv::docbrowser

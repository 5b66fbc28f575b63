// Reads the part of RTF that the rich-text view shows: fonts, colours,
// bold, italic, underline, sizes, alignment, indents, tab stops, paragraphs
// and line breaks, tabs, code-page and unicode escapes. Everything else
// (pictures, objects, style sheets, document information, headers and the
// like) is skipped without disturbing the text around it.
#pragma once

#include <string>
#include <string_view>

#include "docbrowser/rich_document.h"

namespace qv::docbrowser {

struct RtfReadResult {
  bool ok = false;
  std::string error;  // why the text is not RTF
  RichDocument document;
};

// Groups left open at the end are closed; a closing brace too many is
// ignored. The document is normalised and always holds at least one
// paragraph (the one after the last paragraph mark).
RtfReadResult ReadRtf(std::string_view rtf);

}  // namespace qv::docbrowser

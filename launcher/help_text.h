// The text of a help page, for the document browser where the desktop has
// no program that shows the page itself.
#pragma once

#include <string>
#include <string_view>

namespace qv::launcher {

// The readable text of an HTML page: the head, scripts and styles left out,
// tags dropped (paragraphs, headings, line breaks and table rows end lines,
// list items start with "- "), blanks run together outside <pre>, character
// references decoded to UTF-8.
std::string HtmlDocumentText(std::string_view html);

}  // namespace qv::launcher

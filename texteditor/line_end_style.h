// The line-end style of a document: found from the file when it is opened,
// kept for every line when it is saved (typed and pasted lines included), and
// shown in the status bar.
#pragma once

#include <string>
#include <string_view>

namespace qv::texteditor {

enum class LineEndStyle { kDos, kUnix, kMac };  // CR LF, LF, CR

// The style of the first line end of text; DOS for a text without any (and a
// new document).
LineEndStyle DetectLineEndStyle(std::string_view text);
std::string_view LineEndText(LineEndStyle style);
// "DOS", "UNIX" or "MAC".
const char* LineEndStyleName(LineEndStyle style);
// text with every line end (CR LF, LF or a lone CR) written in style.
std::string ApplyLineEndStyle(std::string_view text, LineEndStyle style);

}  // namespace qv::texteditor

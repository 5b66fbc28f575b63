// SPICE syntax colouring of the editor's lines.
//
// One line is coloured at a time from the state the line above handed on
// (the line cookie) and gives the state for the line below, so the editing
// control can colour any range once the lines above it are done. The result
// is a list of colour blocks: each block's colour runs from its position up
// to the next block's position (the last one to the end of the line).
#pragma once

#include <string_view>
#include <vector>

namespace qv::texteditor {

// Colour indices of the blocks (the editing control maps each to a style).
enum ColourIndex : int {
  kColourNormal = 2,      // the window text colour
  kColourDotCommand = 6,  // blue
  kColourComment = 8,     // green
  kColourString = 11,     // red
  kColourDirective = 12,  // "#" lines of the post-processor
  kColourKeyword = 13,    // navy
};

// Red, green and blue of a colour index; normal text has none of its own
// (the system's window text colour), hasColour false.
struct ColourRgb {
  bool hasColour = false;
  unsigned char red = 0, green = 0, blue = 0;
};
ColourRgb ColourOfIndex(int colourIndex);

// Bits of the line cookie.
enum LineCookie : unsigned {
  kCookieComment = 1,       // comment to the end of the line
  kCookieDirective = 2,     // "#" directive line
  kCookieBlockComment = 4,  // between "/*" and "*/", may span lines
  kCookieString = 8,        // opened by a double quote or "{"
  kCookieChar = 16,         // opened by "'" or "`"
  // "$" after a blank starts a comment. Set by the dot-command that switches
  // the rule on and handed down from line to line, so whether a "$" is a
  // comment follows from the text above it, whatever order lines are drawn in;
  // the first line of a document starts without it.
  kCookieDollarComments = 32,
};

struct ColourBlock {
  int position = 0;
  int colour = kColourNormal;
  bool operator==(const ColourBlock& o) const { return position == o.position && colour == o.colour; }
};

// Colours line number lineIndex of a document, its text without the line
// end, starting from the cookie the line above ended with (0 for line 0).
// Blocks go into *blocks when given (cleared first); positions never go
// backwards, several blocks may share a position (the last one counts).
// Returns the cookie at the end of the line.
unsigned ColorizeLine(unsigned cookie, int lineIndex, std::string_view line, std::vector<ColourBlock>* blocks);

// The colour of every character of a line from its blocks (normal before the
// first block): a convenience for callers that style character by character.
std::vector<int> ExpandColourBlocks(const std::vector<ColourBlock>& blocks, std::size_t length);

// Word tables, upper case, in their fixed order.
const std::vector<std::string_view>& DotCommandTable();
const std::vector<std::string_view>& SpiceKeywordTable();
// Position in the dot-command table of the entry that switches "$" comments on.
constexpr int kDollarCommentDotCommand = 10;  // ".ENDS"

// An entry matches when its first word.size() characters equal the word
// ignoring case and the entry ends there. The entry's position, or -1.
int IsWordInTable(const std::vector<std::string_view>& table, std::string_view word);
bool IsDotCommand(std::string_view word);
bool IsSpiceKeyword(std::string_view word);

}  // namespace qv::texteditor

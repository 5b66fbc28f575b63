/*
 * Colours SPICE text one line at a time. ColorizeLine takes the cookie, a set of state bits left
 * by the line before, fills a list of blocks that each give a start position and a colour, and
 * returns the cookie for the next line. Lines must therefore be processed in order, and a changed
 * cookie means the following line has to be coloured again. ExpandColourBlocks turns the blocks
 * into one colour for each character.
 */
#include "texteditor/spice_colouring.h"

#include <algorithm>

#include "common/ascii_text.h"

namespace qv::texteditor {

namespace {

// States a line may hand on when it ends in a backslash, and the block
// comment, which always runs on; the "$" rule, once on, holds for the rest
// of the document.
constexpr unsigned kKeptAtLineEnd = kCookieBlockComment | kCookieDollarComments;


// The dot belongs to a word, so ".TRAN" is looked up whole, and so is a number such as "1.5k".
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}


// The block list of one line: a block whose position would go back before
// the last one is dropped.
class BlockList {
 public:
  // A null list is allowed: Define then does nothing, and the line is scanned for its cookie
  // alone.
  explicit BlockList(std::vector<ColourBlock>* blocks) : blocks_(blocks) {
    if (blocks_) blocks_->clear();
  }
  void Define(int position, int colour) {
    if (!blocks_) return;
    // An equal position is accepted, and the later block wins because the earlier one is left with
    // no characters. This lets a word's colour replace the normal block that starts at the same
    // place.
    if (blocks_->empty() || blocks_->back().position <= position) blocks_->push_back({position, colour});
  }

 private:
  std::vector<ColourBlock>* blocks_;
};

// The order of the tests sets the priority when several bits are set: comment before string before
// directive.
int ColourOfCookie(unsigned cookie) {
  if (cookie & (kCookieComment | kCookieBlockComment)) return kColourComment;
  if (cookie & (kCookieString | kCookieChar)) return kColourString;
  if (cookie & kCookieDirective) return kColourDirective;
  return kColourNormal;
}

// A word ends: dot-commands and keywords get a block at the word's start,
// and the dot-command that switches on "$" comments sets its cookie bit.
void ClassifyWord(std::string_view word, int start, unsigned& cookie, BlockList& blocks) {
  const int dot = IsWordInTable(DotCommandTable(), word);
  if (dot >= 0) {
    // The bit counts from the next character on, so a "$" comment later on the same line is
    // already recognised.
    if (dot == kDollarCommentDotCommand) cookie |= kCookieDollarComments;
    blocks.Define(start, kColourDotCommand);
  } else if (IsSpiceKeyword(word)) {
    blocks.Define(start, kColourKeyword);
  }
}

}  // namespace

ColourRgb ColourOfIndex(int colourIndex) {
  switch (colourIndex) {
    case kColourDotCommand: return {true, 0, 0, 255};
    case kColourComment: return {true, 0, 128, 0};
    case kColourString: return {true, 255, 0, 0};
    case kColourDirective: return {true, 0, 128, 192};
    case kColourKeyword: return {true, 0, 0, 128};
    default: return {};
  }
}

// The position of an entry matters: kDollarCommentDotCommand is compared with the index found
// here, so adding or moving entries in front of that command means changing the constant too.
const std::vector<std::string_view>& DotCommandTable() {
  static const std::vector<std::string_view> table = {
      ".AC",      ".ALIASES",  ".ALTER",   ".DC",      ".DISTO",  ".DISTR",     ".DISTRIBUTION", ".END",
      ".ENDL",    ".ENDM",     ".ENDS",    ".EOM",     ".FOUR",   ".FRA",       ".FUNC",         ".GLOBAL",
      ".HSPICE",  ".IC",       ".INC",     ".INCLUDE", ".LIB",    ".LIBRARY",   ".LOADBIAS",     ".MACRO",
      ".MC",      ".MODEL",    ".NODEORDER", ".NODESET", ".NOISE", ".OP",       ".OPTION",       ".OPTIONS",
      ".PARAM",   ".PLOT",     ".PRINT",   ".PROBE",   ".PROTECT", ".PZ",       ".SAVE",         ".SAVEBIAS",
      ".SAVEOPB", ".SENS",     ".STAT",    ".STEP",    ".SUBCKT", ".TEMP",      ".TEXT",         ".TF",
      ".TRAN",    ".WATCH",    ".WC",      ".WCASE",   ".WIDTH",
  };
  return table;
}

const std::vector<std::string_view>& SpiceKeywordTable() {
  static const std::vector<std::string_view> table = {
      "ABSTOL",   "AC",       "ACCT",       "ACM",      "ADD",      "AGAUSS",   "AND",      "ARECT",
      "ATOD",     "BUF3",     "CAP",        "CAPSHUNT", "CHGTOL",   "CLOCK",    "COMP",     "COMPFUN",
      "COMPINV",  "CORE",     "COUNT",      "CUR=",     "CSW",      "DATA",     "DC",       "DEC",
      "DEFAD",    "DEFAS",    "DEFL",       "DEFNRD",   "DEFNRS",   "DEFW",     "DELAY",    "DFF",
      "DIGFREQ",  "DIGVGND",  "DIGVPWR",    "DIGZLEV",  "DIM2",     "DIM3",     "DISTO",    "DIVIDE",
      "DIVN",     "DLATCH",   "DTEMP",      "DTOA",     "EXP^XOR",  "FECAP",    "FILE",     "FILOUT",
      "FREQ",     "GASD",     "GASFET",     "GAUSS",    "GSHUNT",   "GSHUNTDC", "GMIN",     "HD2",
      "HD3",      "HPNP",     "HNPN",       "HSMOS",    "IC",       "IND",      "INV",      "IS",
      "ITL1",     "ITL2",     "ITL3",       "ITL4",     "ITL5",     "ITL6",     "ITL7",     "ITL8",
      "ITL9",     "ITL10",    "ITL11",      "ITL12",    "JKFF",     "LAPLACE",  "LIMITER",  "LIMPTS",
      "LIST",     "LOT",      "LPNP",       "LTRA",     "LVLTIM",   "MAXORD",   "METHOD",   "MU",
      "MULTIPLY", "MUX",      "NAND",       "NJF",      "NMF",      "NMOS",     "NOBYPASS", "NODE",
      "NOISE",    "NOMOD",    "NOPAGE",     "NOR",      "NOWATCH",  "NPN",      "NUMDGT",   "OPAMP",
      "OPTS",     "OR",       "OTA",        "PARAMS:",  "PARITY",   "PENC",     "PIVREL",   "PIVTOL",
      "PJF",      "PMF",      "PMOS",       "PNP",      "POLY",     "PSREG",    "PULSE",    "PWL",
      "QCOPCALC", "RAM",      "RECT",       "RELTOL",   "RES",      "RESISTOR", "ROM",      "RSFF",
      "SCALE",    "SCHMITT",  "SCHMITTINV", "SFFM",     "SIM2",     "SIN",      "SREG",     "SREGP",
      "SRFF",     "SRLATCH",  "SW",         "TABLE",    "TEMP",     "TNOM",     "TRAN",     "TRAN/ALL",
      "TRN",      "TRTOL",    "TRTOLTT",    "TRYTOCOMPACT", "U3GATE", "UALU",   "UCOUNT",   "UEFF",
      "UGATE",    "UGFF",     "UIC",        "UIO",      "UMUX",     "UPULSE",   "URAM",     "UROM",
      "URC",      "USEL",     "USREG",      "USTIM",    "VALUE",    "VNTOL",    "VOL=",     "VSWITCH",
      "WRAP",     "XNOR",     "XOR",
  };
  return table;
}

// Only the word is raised to upper case, so table entries must be written in upper case to be
// found. Lengths are compared first, which keeps ".END" from matching ".ENDS". The result is the
// index, or -1 for an empty or unknown word.
int IsWordInTable(const std::vector<std::string_view>& table, std::string_view word) {
  if (word.empty()) return -1;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string_view entry = table[i];
    if (entry.size() != word.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < word.size() && same; ++k) same = AsciiUpper(word[k]) == entry[k];
    if (same) return static_cast<int>(i);
  }
  return -1;
}

bool IsDotCommand(std::string_view word) { return IsWordInTable(DotCommandTable(), word) >= 0; }

bool IsSpiceKeyword(std::string_view word) { return IsWordInTable(SpiceKeywordTable(), word) >= 0; }

// One pass over the characters, with the cookie as the current state. The tests run from the
// innermost state outwards: open comments, strings and directives consume a character before the
// rules that start something new see it.
unsigned ColorizeLine(unsigned cookie, int lineIndex, std::string_view line, std::vector<ColourBlock>* out) {
  // Clears the caller's list at once, so the early returns below leave it empty and the line gets
  // the normal colour.
  BlockList blocks(out);
  // The title line of a netlist is plain text whatever it holds.
  if (lineIndex == 0) return cookie & ~static_cast<unsigned>(kCookieDollarComments);
  const int length = static_cast<int>(line.size());
  // An empty line has no backslash to carry a state on, so only the lasting bits survive. Leaving
  // here also guarantees that line.back() at the end has a character to read.
  if (length == 0) return cookie & kKeptAtLineEnd;

  // True only if no string, line comment or directive is carried in; otherwise the line continues
  // the previous one and the line-start rules do not apply.
  bool firstChar = (cookie & ~kKeptAtLineEnd) == 0;
  // Set at the start so that the first pass defines a block at position 0 in the colour of the
  // incoming cookie.
  bool redefineBlock = true;
  bool decIndex = false;
  int wordStart = -1;

  // The loop makes one extra pass with i equal to length, so that a block requested by the last
  // character is still defined before the break.
  for (int i = 0;; ++i) {
    if (redefineBlock) {
      // A request made at character i is served on the next pass. After a closing quote the new
      // block starts there, leaving the quote in the string's colour; after a word it must start
      // one earlier, at the character that ended the word.
      blocks.Define(decIndex ? i - 1 : i, ColourOfCookie(cookie));
      redefineBlock = false;
      decIndex = false;
    }
    if (i == length) break;
    const char c = line[i];
    const char before = i > 0 ? line[i - 1] : '\0';

    if (cookie & kCookieComment) {
      blocks.Define(i, kColourComment);
      break;
    }

    if (i == 0) {
      // A string or character constant carried over a backslash ends with
      // the next line's first character.
      if (cookie & kCookieString) {
        cookie &= ~static_cast<unsigned>(kCookieString);
        redefineBlock = true;
        continue;
      }
      if (cookie & kCookieChar) {
        cookie &= ~static_cast<unsigned>(kCookieChar);
        redefineBlock = true;
        continue;
      }
    } else {
      if (cookie & kCookieString) {
        // The cookie does not record which character opened the string, so either closing
        // character ends it unless a backslash stands in front.
        if ((c == '"' || c == '}') && before != '\\') {
          cookie &= ~static_cast<unsigned>(kCookieString);
          redefineBlock = true;
        }
        continue;
      }
      if (cookie & kCookieChar) {
        if (c == '\'' && before != '\\') {
          cookie &= ~static_cast<unsigned>(kCookieChar);
          redefineBlock = true;
        }
        continue;
      }
      if (cookie & kCookieBlockComment) {
        if (c == '/' && before == '*') {
          cookie &= ~static_cast<unsigned>(kCookieBlockComment);
          redefineBlock = true;
        }
        continue;
      }
      if (c == ';') {
        blocks.Define(i, kColourComment);
        cookie |= kCookieComment;
        break;
      }
      if (c == '$' && IsBlank(before) && (cookie & kCookieDollarComments)) {
        // The block starts at the blank before the "$". In "R1 1 0 5 $ load" the "$" is at 9 and
        // the comment colour begins at 8, replacing the normal block defined there after the word
        // "5".
        blocks.Define(i - 1, kColourComment);
        cookie |= kCookieComment;
        break;
      }
      if (cookie & kCookieDirective) {
        if (c == '*' && before == '/') {
          blocks.Define(i - 1, kColourComment);
          cookie |= kCookieBlockComment;
        }
        // Inside a directive nothing but comments is recognised; quotes, keywords and dot-commands
        // keep the directive's colour.
        continue;
      }
    }

    // Character rules.
    if (c == '"' || c == '{') {
      blocks.Define(i, kColourString);
      cookie |= kCookieString;
      continue;
    }
    if (c == '\'' || c == '`') {
      blocks.Define(i, kColourString);
      cookie |= kCookieChar;
      continue;
    }
    if (i > 0 && c == '*' && before == '/') {
      // The comment is known only at the '*', so the block goes back one character to include the
      // '/'.
      blocks.Define(i - 1, kColourComment);
      cookie |= kCookieBlockComment;
      continue;
    }
    // Only blanks have been seen so far on this line. Here '*' and '$' start a comment, '$' even
    // without the cookie bit it needs elsewhere; further on, '*' may be a multiplication.
    if (firstChar) {
      if (c == '#' && !(cookie & kCookieBlockComment)) {
        blocks.Define(i, kColourDirective);
        cookie |= kCookieDirective;
        continue;
      }
      if (c == '*') {
        blocks.Define(i, kColourComment);
        cookie |= kCookieComment;
        if (i + 1 < length && line[i + 1] == '/') cookie &= ~static_cast<unsigned>(kCookieBlockComment);
        continue;
      }
      if (c == ';' || c == '$') {
        blocks.Define(i, kColourComment);
        cookie |= kCookieComment;
        continue;
      }
      if (!IsBlank(c)) firstChar = false;
    }

    if (IsWordChar(c)) {
      if (wordStart < 0) wordStart = i;
    } else if (wordStart >= 0) {
      // In ".tran 1n" the blank at 5 ends the word that started at 0. The dot-command block goes
      // to 0, and the next pass puts a normal block at 5.
      ClassifyWord(line.substr(wordStart, i - wordStart), wordStart, cookie, blocks);
      redefineBlock = true;
      decIndex = true;
      wordStart = -1;
    }
  }

  // A word that reaches the end of the line has no following character to end it in the loop, as
  // with a line that is just ".END".
  if (wordStart >= 0 && !(cookie & kCookieBlockComment))
    ClassifyWord(line.substr(wordStart), wordStart, cookie, blocks);

  // After a final backslash every bit is handed on, a line comment included, so the next line is
  // coloured as its continuation.
  if (line.back() != '\\') cookie &= kKeptAtLineEnd;
  return cookie;
}

// Each block reaches to the start of the next, and the last one to the end of the line. Blocks at
// 0 (normal), 0 (dot-command) and 5 (normal) with length 8 give the dot-command colour to 0 to 4
// and the normal one to 5 to 7.
std::vector<int> ExpandColourBlocks(const std::vector<ColourBlock>& blocks, std::size_t length) {
  std::vector<int> colours(length, kColourNormal);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const std::size_t from = static_cast<std::size_t>(std::max(0, blocks[b].position));
    const std::size_t to =
        b + 1 < blocks.size() ? static_cast<std::size_t>(std::max(0, blocks[b + 1].position)) : length;
    // The test against length matters for a block that starts just past the last character, as
    // after a closing quote at the end of a line.
    for (std::size_t k = from; k < to && k < length; ++k) colours[k] = blocks[b].colour;
  }
  return colours;
}

}  // namespace qv::texteditor

/*
 * Turns an HTML page into plain text in one pass, without building a tree. HtmlDocumentText walks
 * the input, sends characters and decoded references to a TextBuilder, and maps tags to line ends,
 * list dashes and cell gaps. TextBuilder alone decides which blanks and line ends are written, so
 * the tag code may ask for a line end repeatedly without piling up empty lines. Unknown tags
 * vanish and their content stays.
 */
#include "launcher/help_text.h"

#include <cstdlib>
#include <initializer_list>

#include "common/ascii_text.h"

namespace qv::launcher {

namespace {

void AppendUtf8(unsigned long code, std::string* out) {
  // Zero, surrogates and values past the Unicode range have no valid text form here, so they
  // become the replacement character U+FFFD.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    // For example 0xB5 gives the bytes C2 B5: the upper bits go into the lead byte, the low six
    // into the next.
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The character reference at html[at] ('&'); its length, 0 when it is none
// (the '&' then stands for itself).
std::size_t DecodeReference(std::string_view html, std::size_t at, std::string* out) {
  const std::size_t semicolon = html.find(';', at);
  // The limit keeps a bare '&' in running text from pairing with a semicolon much further on; a
  // name has at most 9 characters.
  if (semicolon == std::string_view::npos || semicolon - at > 10) return 0;
  const std::string name(html.substr(at + 1, semicolon - at - 1));
  static const struct {
    const char* name;
    unsigned long code;
  } kNamed[] = {{"lt", '<'},     {"gt", '>'},     {"amp", '&'},     {"quot", '"'},    {"apos", '\''},
                {"nbsp", 0xA0}, {"copy", 0xA9}, {"reg", 0xAE},    {"deg", 0xB0},    {"micro", 0xB5},
                {"ndash", 0x2013}, {"mdash", 0x2014}, {"hellip", 0x2026}, {"Omega", 0x3A9}, {"mu", 0x3BC}};
  for (const auto& n : kNamed) {
    if (name == n.name) {
      AppendUtf8(n.code, out);
      return semicolon - at + 1;
    }
  }
  if (name.size() >= 2 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    char* end = nullptr;
    const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    // A character that is no digit of the base makes the whole reference plain text. A number too
    // large for strtoul comes back as its maximum, which AppendUtf8 replaces.
    if (!end || *end) return 0;
    AppendUtf8(code, out);
    return semicolon - at + 1;
  }
  return 0;
}

bool IsAny(const std::string& tag, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (tag == n) return true;
  return false;
}

// Collects the output. A collapsible blank is held in pendingBlank_ until a visible character
// follows, so none is written at the start or end of a line.
class TextBuilder {
 public:
  void Character(char c, bool keepBlanks) {
    if (!keepBlanks && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
      pendingBlank_ = !text_.empty() && text_.back() != '\n';
      return;
    }
    if (pendingBlank_) text_.push_back(' ');
    pendingBlank_ = false;
    text_.push_back(c);
  }
  void Text(const std::string& s, bool keepBlanks) {
    for (char c : s) Character(c, keepBlanks);
  }
  // Ends the line; blankLine leaves an empty line after it.
  void EndLine(bool blankLine) {
    pendingBlank_ = false;
    while (!text_.empty() && text_.back() == ' ') text_.pop_back();
    if (text_.empty()) return;
    if (text_.back() != '\n') text_.push_back('\n');
    // Adds the empty line only when there is none yet: "a" becomes "a\n\n", and a second call
    // changes nothing. A closing and an opening paragraph tag thus give one empty line.
    if (blankLine && !(text_.size() >= 2 && text_[text_.size() - 2] == '\n')) text_.push_back('\n');
  }
  std::string Take() {
    // Leaves exactly one line end after the last text; empty output stays empty.
    EndLine(false);
    while (text_.size() >= 2 && text_[text_.size() - 2] == '\n') text_.pop_back();
    return text_;
  }

 private:
  std::string text_;
  bool pendingBlank_ = false;
};

}  // namespace

std::string HtmlDocumentText(std::string_view html) {
  TextBuilder out;
  int pre = 0;
  std::string skipUntil;  // the closing tag of a part that is not shown
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c != '<') {
      if (!skipUntil.empty()) {
        ++i;
        continue;
      }
      if (c == '&') {
        std::string decoded;
        if (const std::size_t n = DecodeReference(html, i, &decoded)) {
          // A no-break space becomes a plain one but is passed as kept, so two in a row stay two.
          // Other decoded characters are also kept and never read as markup.
          out.Text(decoded == "\xC2\xA0" ? std::string(" ") : decoded, true);
          i += n;
          continue;
        }
      }
      out.Character(c, pre > 0);
      ++i;
      continue;
    }
    if (html.compare(i, 4, "<!--") == 0) {
      const std::size_t end = html.find("-->", i + 4);
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const std::size_t close = html.find('>', i + 1);
    // An unclosed tag ends the conversion, and the text gathered so far is returned.
    if (close == std::string_view::npos) break;
    std::string_view inside = html.substr(i + 1, close - i - 1);
    i = close + 1;
    const bool closing = !inside.empty() && inside[0] == '/';
    if (closing) inside.remove_prefix(1);
    std::size_t nameEnd = 0;
    // The name stops at the first character that is no letter or digit, so attributes and the
    // slash of "<br/>" drop out. A doctype gives an empty name, which matches no case below.
    while (nameEnd < inside.size() && ((inside[nameEnd] >= '0' && inside[nameEnd] <= '9') ||
                                       (AsciiLower(inside[nameEnd]) >= 'a' && AsciiLower(inside[nameEnd]) <= 'z')))
      ++nameEnd;
    const std::string tag = Lower(inside.substr(0, nameEnd));
    // Inside a skipped part only its own closing tag matters; other tags must not add line ends.
    if (!skipUntil.empty()) {
      if (closing && tag == skipUntil) skipUntil.clear();
      continue;
    }
    if (!closing && IsAny(tag, {"head", "script", "style"})) {
      skipUntil = tag;
      continue;
    }
    if (tag == "pre") {
      out.EndLine(true);
      // A depth, not a flag, so nested blocks keep their blanks until the outermost closes; a
      // stray closing tag cannot take it below zero.
      pre += closing ? (pre > 0 ? -1 : 0) : 1;
    } else if (tag == "br") {
      out.EndLine(false);
    } else if (IsAny(tag, {"h1", "h2", "h3", "h4", "h5", "h6", "p", "ul", "ol", "table", "dl"})) {
      out.EndLine(true);
    } else if (tag == "li" && !closing) {
      out.EndLine(false);
      out.Text("- ", true);
    } else if (IsAny(tag, {"li", "tr", "div", "dt", "dd", "title", "hr"})) {
      out.EndLine(false);
    } else if (IsAny(tag, {"td", "th"}) && closing) {
      // Separates neighbouring cells, so R1 and 5 read "R1 5"; EndLine trims the blank after the
      // last cell.
      out.Character(' ', true);
    }
  }
  return out.Take();
}

}  // namespace qv::launcher

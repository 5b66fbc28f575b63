/*
 * Turns RTF into a RichDocument in one forward pass. Run calls Step until the input or the
 * document's group ends; Step pushes and pops a GroupState at braces, hands backslashes to
 * ControlSequence and other bytes to Byte. Characters from either path meet in EmitRaw, which
 * sends them by the current group's destination to the paragraph, a font name or the colour table,
 * or drops them. Faces and colours are looked up as each character arrives, so the tables must
 * come before the text that uses them.
 */
#include "docbrowser/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

#include "docbrowser/text_codepages.h"

namespace qv::docbrowser {
namespace {

// Deeper nesting than this is not a document but an attack on memory: such
// groups are skipped without being kept.
constexpr int kMaxDepth = 200;

enum class Dest { kText, kFontTable, kFontEntry, kColourTable, kSkip, kUnicodePair };

// Copied when a group opens and dropped when it closes, so formatting set inside a group ends with
// it.
struct GroupState {
  Dest dest = Dest::kText;
  int font = -1;  // -1: the default font
  int halfPoints = 24;
  bool bold = false, italic = false, underline = false;
  int colour = 0;
  ParaFormat para;
  int ucSkip = 1;
  bool pairChild = false;  // a group inside \upr: skipped unless it is the \ud one
};

struct FontEntry {
  std::string name;
};

// Matched only against the first word of a group. With \fldinst skipped, a field's result group is
// read as ordinary text.
constexpr std::array<std::string_view, 34> kSkippedDestinations = {
    "stylesheet", "info",     "pict",      "object",    "header",     "headerl",     "headerr",
    "headerf",    "footer",   "footerl",   "footerr",   "footerf",    "footnote",    "xmlnstbl",
    "listtable",  "listoverridetable",     "rsidtbl",   "generator",  "themedata",   "colorschememapping",
    "latentstyles", "datastore", "fldinst", "filetbl",  "revtbl",     "pgdsctbl",    "mmathPr",
    "nonshppict", "bkmkstart", "bkmkend",  "annotation", "atnid",     "atnauthor",   "private"};

// CharFormat knows one kind of underline, so these styles all set the same flag.
constexpr std::array<std::string_view, 17> kUnderlineWords = {
    "ul",       "uld",       "uldash",    "uldashd", "uldashdd", "uldb",     "ulhwave",    "ulldash", "ulth",
    "ulthd",    "ulthdash",  "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"};

// Good for a single Run, which moves the document out. The input is held as a view and must
// outlive the parser.
class RtfParser {
 public:
  explicit RtfParser(std::string_view in) : in_(in) {}

  RtfReadResult Run() {
    RtfReadResult result;
    std::size_t start = 0;
    while (start < in_.size() && std::isspace(static_cast<unsigned char>(in_[start]))) ++start;
    if (in_.substr(start, 5) != "{\\rtf") {
      // A blank or empty file counts as a document with one empty paragraph, not as an error.
      if (in_.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        result.ok = true;
        result.document.paragraphs.emplace_back();
        return result;
      }
      result.error = "the file does not begin with {\\rtf";
      return result;
    }
    pos_ = start;
    // This base state lies under the document's own group, so in Step a stack of two means that
    // group is the one closing.
    stack_.push_back(GroupState{});
    while (pos_ < in_.size()) Step();
    if (!closed_) {
      // Groups left open: the paragraph ends in the innermost text group.
      while (stack_.size() > 1 && S().dest != Dest::kText) stack_.pop_back();
      if (S().dest != Dest::kText) stack_.back().dest = Dest::kText;
      EndParagraph();
    }
    doc_.Normalize();
    result.ok = true;
    result.document = std::move(doc_);
    return result;
  }

 private:
  GroupState& S() { return stack_.back(); }

  void Step() {
    char c = in_[pos_];
    // A backslash takes the next character with it, so \{ and \} do not change the depth.
    if (overflow_ > 0) {
      // Inside groups nested too deep: only the braces count.
      if (c == '\\') pos_ += 2;
      else {
        ++pos_;
        if (c == '{') ++overflow_;
        else if (c == '}') --overflow_;
      }
      return;
    }
    // stack_ is left as it is, so reading resumes in the same group once overflow_ is back at 0.
    if (c == '{' && static_cast<int>(stack_.size()) >= kMaxDepth) {
      ++pos_;
      overflow_ = 1;
      return;
    }
    if (c == '{') {
      ++pos_;
      // A high surrogate left without its partner is written out before the state changes, so that
      // its replacement goes to the group it was read in.
      FlushPendingHigh();
      skip_ = 0;
      GroupState next = S();
      next.pairChild = false;
      if (next.dest == Dest::kUnicodePair) {
        next.dest = Dest::kSkip;
        next.pairChild = true;
      }
      if (next.dest == Dest::kFontTable) next.dest = Dest::kFontEntry;
      stack_.push_back(next);
      groupStart_ = true;
      return;
    }
    if (c == '}') {
      ++pos_;
      FlushPendingHigh();
      skip_ = 0;
      // Saves an entry that lacks its closing semicolon; after a semicolon fontNumber_ is -1 and
      // nothing is stored.
      if (S().dest == Dest::kFontEntry) EndFontEntry();
      if (stack_.size() == 2) {
        // The document's own group ends: its last paragraph keeps the
        // format in effect inside it, and whatever follows is not RTF.
        EndParagraph();
        closed_ = true;
        pos_ = in_.size();
        return;
      }
      if (stack_.size() > 1) stack_.pop_back();
      groupStart_ = false;
      return;
    }
    if (c == '\\') {
      ++pos_;
      ControlSequence();
      return;
    }
    ++pos_;
    groupStart_ = false;
    // Raw line breaks are not text, and they are tested before skip_ so they do not use up a
    // fallback character.
    if (c == '\r' || c == '\n') return;
    if (skip_ > 0) {
      --skip_;
      return;
    }
    Byte(static_cast<unsigned char>(c));
  }

  void ControlSequence() {
    bool atGroupStart = groupStart_;
    // Cleared at once so only the first word of a group can name a destination; Symbol sets it
    // again after \*.
    groupStart_ = false;
    if (pos_ >= in_.size()) return;
    char c = in_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      Symbol(c, atGroupStart);
      return;
    }
    std::size_t wordStart = pos_;
    while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])) && pos_ - wordStart < 32) ++pos_;
    std::string_view word = in_.substr(wordStart, pos_ - wordStart);
    std::optional<long> param;
    std::size_t numStart = pos_;
    bool negative = false;
    if (pos_ < in_.size() && in_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    long value = 0;
    std::size_t digits = 0;
    while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
      // Digits past the tenth are consumed but not added, which bounds the value.
      if (digits < 10) value = value * 10 + (in_[pos_] - '0');
      ++digits;
      ++pos_;
    }
    if (digits > 0) {
      param = negative ? -value : value;
    } else if (negative) {
      // A minus without digits is text, so it is given back.
      pos_ = numStart;
    }
    // One blank ends the control word and is swallowed; a second one is text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    Word(word, param, atGroupStart);
  }

  void Symbol(char c, bool atGroupStart) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Emit(static_cast<unsigned char>(c));
        break;
      case '~': Emit(0x00A0); break;
      case '_': Emit(0x2011); break;
      case '-': break;  // optional hyphen
      case '*':
        if (atGroupStart) starredGroup_ = true;
        // The next word names the destination; unknown ones are skipped.
        groupStart_ = atGroupStart;
        break;
      case '\'': {
        if (pos_ + 2 <= in_.size() && std::isxdigit(static_cast<unsigned char>(in_[pos_])) &&
            std::isxdigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
          int byte = std::stoi(std::string(in_.substr(pos_, 2)), nullptr, 16);
          pos_ += 2;
          if (skip_ > 0) {
            --skip_;
            return;
          }
          Byte(static_cast<unsigned char>(byte));
        }
        break;
      }
      case '\r':
      case '\n':
        // A backslash before a line break acts as \par; in a CRLF pair the line feed then follows
        // as a raw break and is ignored.
        EndParagraph();
        break;
      default:
        break;
    }
  }

  // The order of the tests matters: skipped groups come first, then fallback characters,
  // destinations, Unicode escapes and tables, and only then words that act on the text.
  void Word(std::string_view w, std::optional<long> param, bool atGroupStart) {
    bool starred = starredGroup_;
    starredGroup_ = false;
    GroupState& s = S();
    if (s.dest == Dest::kSkip && s.pairChild && atGroupStart && w == "ud") {
      // The unicode half of a \upr pair is the text; its ANSI twin is skipped.
      s.dest = Dest::kText;
      s.pairChild = false;
      return;
    }
    if (s.dest == Dest::kSkip || s.dest == Dest::kUnicodePair) {
      // Binary data may contain braces, so it is jumped over even in a skipped group.
      if (w == "bin" && param && *param > 0) pos_ = std::min(in_.size(), pos_ + static_cast<std::size_t>(*param));
      return;
    }
    // A whole control word counts as one fallback character, except \bin, whose data must still be
    // jumped.
    if (skip_ > 0 && w != "bin") {
      --skip_;
      return;
    }
    long n = param.value_or(0);
    // \b and \b1 switch on, \b0 off.
    bool on = !param || *param != 0;
    if (atGroupStart) {
      if (w == "fonttbl") {
        s.dest = Dest::kFontTable;
        return;
      }
      if (w == "colortbl") {
        s.dest = Dest::kColourTable;
        colourOpen_ = false;
        return;
      }
      if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), w) != kSkippedDestinations.end()) {
        s.dest = Dest::kSkip;
        return;
      }
      if (w == "upr") {
        s.dest = Dest::kUnicodePair;
        return;
      }
      // A starred destination not recognised above is dropped with its contents.
      if (starred) {
        s.dest = Dest::kSkip;
        return;
      }
    }
    // Unicode escapes count in font names as in text.
    if (w == "uc" && param) {
      s.ucSkip = static_cast<int>(std::clamp(n, 0L, 10L));
      return;
    }
    if (w == "u" && param) {
      // The parameter is a signed 16-bit number: -3913 stands for 61623, U+F0B7.
      long v = n < 0 ? n + 65536 : n;
      EmitUnicodeUnit(static_cast<char32_t>(v));
      skip_ = s.ucSkip;
      return;
    }
    if (s.dest == Dest::kColourTable) {
      if (w == "red") SetColourPart(0, n);
      else if (w == "green") SetColourPart(1, n);
      else if (w == "blue") SetColourPart(2, n);
      return;
    }
    if (s.dest == Dest::kFontEntry || s.dest == Dest::kFontTable) {
      if (w == "f" && param) {
        if (s.dest == Dest::kFontTable) {
          // A table without inner groups: the entry runs to its semicolon.
          EndFontEntry();
        }
        fontNumber_ = static_cast<int>(n);
        fontName_.clear();
      }
      return;
    }
    if (w == "bin") {
      if (param && *param > 0) pos_ = std::min(in_.size(), pos_ + static_cast<std::size_t>(*param));
      return;
    }
    // Document settings.
    if (w == "ansicpg" && param) {
      codePage_ = static_cast<int>(n);
      return;
    }
    if (w == "pc" || w == "pca") {
      codePage_ = 437;
      return;
    }
    if (w == "deff" && param) {
      defaultFont_ = static_cast<int>(n);
      return;
    }
    // Paragraphs.
    if (w == "par" || w == "row") {
      // A table row becomes one paragraph, with a tab for each \cell.
      EndParagraph();
      return;
    }
    if (w == "pard") {
      s.para = ParaFormat{};
      return;
    }
    if (w == "ql") s.para.align = ParaAlign::kLeft;
    else if (w == "qr") s.para.align = ParaAlign::kRight;
    else if (w == "qc") s.para.align = ParaAlign::kCenter;
    else if (w == "qj") s.para.align = ParaAlign::kJustify;
    else if (w == "li") s.para.leftIndent = static_cast<int>(n);
    else if (w == "ri") s.para.rightIndent = static_cast<int>(n);
    else if (w == "fi") s.para.firstIndent = static_cast<int>(n);
    else if (w == "tx" || w == "tb") {
      int t = static_cast<int>(n);
      // Keeps the positions ascending and free of duplicates: 1080 goes between 720 and 1440.
      auto it = std::lower_bound(s.para.tabs.begin(), s.para.tabs.end(), t);
      if (it == s.para.tabs.end() || *it != t) s.para.tabs.insert(it, t);
    }
    // Characters.
    else if (w == "plain") {
      s.font = -1;
      s.halfPoints = 24;
      s.bold = s.italic = s.underline = false;
      s.colour = 0;
    } else if (w == "f" && param) s.font = static_cast<int>(n);
    else if (w == "fs" && param) s.halfPoints = static_cast<int>(std::clamp(n, 1L, 3276L));
    else if (w == "b") s.bold = on;
    else if (w == "i") s.italic = on;
    else if (w == "ulnone") s.underline = false;
    else if (std::find(kUnderlineWords.begin(), kUnderlineWords.end(), w) != kUnderlineWords.end()) s.underline = on;
    else if (w == "cf") s.colour = static_cast<int>(n);
    // Special characters.
    else if (w == "tab" || w == "cell") Emit('\t');
    else if (w == "line") Emit('\v');
    else if (w == "emdash") Emit(0x2014);
    else if (w == "endash") Emit(0x2013);
    else if (w == "bullet") Emit(0x2022);
    else if (w == "lquote") Emit(0x2018);
    else if (w == "rquote") Emit(0x2019);
    else if (w == "ldblquote") Emit(0x201C);
    else if (w == "rdblquote") Emit(0x201D);
    else if (w == "emspace") Emit(0x2003);
    else if (w == "enspace") Emit(0x2002);
    else if (w == "qmspace") Emit(0x2005);
  }

  // The first part opens an entry at black, so \red255; alone gives 255, 0, 0.
  void SetColourPart(int part, long v) {
    if (!colourOpen_) {
      colourOpen_ = true;
      pendingColour_ = RichColour{};
      pendingColour_.automatic = false;
    }
    std::uint8_t b = static_cast<std::uint8_t>(std::clamp(v, 0L, 255L));
    if (part == 0) pendingColour_.red = b;
    else if (part == 1) pendingColour_.green = b;
    else pendingColour_.blue = b;
  }

  void EndFontEntry() {
    if (fontNumber_ >= 0) {
      std::string name = fontName_;
      while (!name.empty() && name.back() == ' ') name.pop_back();
      while (!name.empty() && name.front() == ' ') name.erase(name.begin());
      // The first entry for a number wins.
      if (!fonts_.count(fontNumber_)) fonts_[fontNumber_] = FontEntry{name};
    }
    fontNumber_ = -1;
    fontName_.clear();
  }

  // A byte of the document's code page.
  void Byte(unsigned char b) {
    if (b < 0x80) {
      Emit(b);
      return;
    }
    Emit(codePage_ == 437 || codePage_ == 850 ? Cp437ToUnicode(b) : Cp1252ToUnicode(b));
  }

  void EmitUnicodeUnit(char32_t unit) {
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      FlushPendingHigh();
      pendingHigh_ = unit;
      return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF && pendingHigh_) {
      char32_t cp = 0x10000 + ((pendingHigh_ - 0xD800) << 10) + (unit - 0xDC00);
      pendingHigh_ = 0;
      Emit(cp);
      return;
    }
    Emit(unit);
  }

  void FlushPendingHigh() {
    if (pendingHigh_) {
      pendingHigh_ = 0;
      EmitRaw(0xFFFD);
    }
  }

  void Emit(char32_t cp) {
    if (pendingHigh_) FlushPendingHigh();
    EmitRaw(cp);
  }

  void EmitRaw(char32_t cp) {
    GroupState& s = S();
    switch (s.dest) {
      case Dest::kText: break;
      case Dest::kFontEntry:
      case Dest::kFontTable:
        if (cp == ';') EndFontEntry();
        else if (fontNumber_ >= 0 && cp >= 0x20) AppendUtf8(fontName_, cp);
        return;
      case Dest::kColourTable:
        if (cp == ';') {
          // A semicolon with no colour part before it, as in \colortbl;, adds an automatic colour.
          colours_.push_back(colourOpen_ ? pendingColour_ : RichColour{});
          colourOpen_ = false;
        }
        return;
      case Dest::kSkip:
      case Dest::kUnicodePair: return;
    }
    if (cp == 0) return;
    CharFormat f = CurrentFormat();
    // Text arrives a character at a time; a new run starts only when the format differs from the
    // last run's.
    if (current_.runs.empty() || !(current_.runs.back().format == f)) current_.runs.push_back({f, std::string()});
    AppendUtf8(current_.runs.back().text, cp);
  }

  CharFormat CurrentFormat() {
    const GroupState& s = S();
    CharFormat f;
    int font = s.font >= 0 ? s.font : defaultFont_;
    auto it = fonts_.find(font);
    if (it != fonts_.end()) f.face = it->second.name;
    f.halfPoints = s.halfPoints;
    f.bold = s.bold;
    f.italic = s.italic;
    f.underline = s.underline;
    // Index 0 and indexes beyond the table leave the colour automatic.
    if (s.colour > 0 && s.colour < static_cast<int>(colours_.size())) f.colour = colours_[s.colour];
    return f;
  }

  // The format is the one in effect when the paragraph ends. A \par directly before the document's
  // closing brace leaves an empty last paragraph, since Step ends one more there.
  void EndParagraph() {
    FlushPendingHigh();
    if (S().dest != Dest::kText) return;
    current_.format = S().para;
    doc_.paragraphs.push_back(std::move(current_));
    // A moved-from paragraph has no certain contents, so it is replaced.
    current_ = RichParagraph{};
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<GroupState> stack_;
  RichDocument doc_;
  RichParagraph current_;
  std::map<int, FontEntry> fonts_;
  std::vector<RichColour> colours_;
  RichColour pendingColour_;
  bool colourOpen_ = false;
  int fontNumber_ = -1;
  std::string fontName_;
  int defaultFont_ = 0;
  int codePage_ = 1252;
  int skip_ = 0;  // characters still to skip after a \u escape
  // 0 while no high surrogate is waiting.
  char32_t pendingHigh_ = 0;
  bool groupStart_ = false;
  bool starredGroup_ = false;
  long overflow_ = 0;  // depth of skipped groups beyond kMaxDepth
  bool closed_ = false;  // the document's group has ended
};

}  // namespace

RtfReadResult ReadRtf(std::string_view rtf) {
  RtfParser parser(rtf);
  return parser.Run();
}

}  // namespace qv::docbrowser

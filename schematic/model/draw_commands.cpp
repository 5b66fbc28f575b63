/*
 * Turns the text of symbol draw commands into DrawCommand records and writes a record back as
 * text. CompileDrawCommands cuts the text at its semicolons with NextCommandToken, and
 * ParseDrawCommand splits a piece into tokens and stores them as numbers in a layout that depends
 * on the letter. The shared gDrawOffset of the view is added to positions while parsing, and an O
 * command changes it for the commands after it, so pieces must be parsed in text order.
 * FormatDrawCommand reads the same parameter layout, so a change to one letter's slots has to be
 * made in both.
 */
#include "schematic/model/draw_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_file_stream.h"
#include "schematic/model/schematic_state.h"

namespace {

constexpr int kMaxTokens = 20;
constexpr int kTokenWidth = 16;     // 15 characters and the terminator
constexpr int kMaxCommandText = 519;
constexpr int kMaxCompiledCommand = 131;
constexpr int kMaxViewCommands = 255;

struct Tokens {
  int count = 0;
  char text[kMaxTokens][kTokenWidth] = {};

  // A token that is not there reads as an empty string, which IntOf turns into 0, so "M(5)" parses
  // as x 5 and y 0 before the offset is added.
  const char* operator[](int i) const { return i < count ? text[i] : ""; }
};

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '(' || c == ')' || c == '\t'; }

// Token 0 is the command letter, so "M(16,0)" gives "M", "16", "0". A run of separators counts as
// one: "C(8,,4)" has 8 and 4 as tokens 1 and 2, with no empty token between them. Tokens past the
// twentieth are dropped.
Tokens SplitTokens(const char* command) {
  Tokens t;
  const char* p = command;
  while (*p && t.count < kMaxTokens) {
    while (*p && IsSeparator(*p)) ++p;
    if (!*p) break;
    int n = 0;
    while (*p && !IsSeparator(*p)) {
      // Characters past the fifteenth are skipped but still consumed, or the rest of a long token
      // would come back as a token of its own.
      if (n < kTokenWidth - 1) t.text[t.count][n++] = *p;
      ++p;
    }
    t.text[t.count][n] = '\0';
    ++t.count;
  }
  return t;
}

// A number of a command within the coordinates a drawing can hold, so that
// a coordinate plus the origin offset (or a count doubled) stays an int.
int Bounded(long v) {
  // strtol saturates at the limits of long when a number overflows, so even a very long string of
  // digits ends at the nearest coordinate limit.
  return static_cast<int>(std::clamp<long>(v, -schematic_stream::kMaxCoordinate, schematic_stream::kMaxCoordinate));
}

// The leading decimal integer of a token; 0 when it has none.
int IntOf(const char* token) { return Bounded(std::strtol(token, nullptr, 10)); }

// A decimal number in the C locale whatever the user's locale is.
double NumberOf(const char* token) {
  double v = 0;
  const char* begin = token;
  // std::from_chars does not take a leading plus sign. When nothing can be parsed it leaves v
  // alone, and the result is 0.
  if (*begin == '+') ++begin;
  std::from_chars(begin, begin + std::strlen(begin), v);
  return v;
}

// strchr also finds the terminator of the letter list, so an empty command has to be ruled out
// first.
bool IsCommandLetter(char c) { return c != '\0' && std::strchr(kDrawCommandLetters, c) != nullptr; }

}  // namespace

// ---- Compiling ----

void ResetDrawCommand(DrawCommand* command) {
  command->letter = 0;
  command->zero = 0;
  command->paramCount = 0;
  std::memset(command->text, 0, sizeof command->text);
}

void SetDrawOffset(int dx, int dy) { View().gDrawOffset = {Bounded(dx), Bounded(dy)}; }

// Moves the first quoted text into outText and puts the word TEXT in its place, so that separators
// inside the quotes cannot split it: T("a, b",0) becomes T(TEXT,0). The command may grow by two
// characters, when the quotes are empty, and commandText needs room for that. Without a pair of
// quotes it returns 0 and leaves the command unchanged.
int ExtractQuotedText(char* commandText, char* outText) {
  outText[0] = '\0';
  char* first = std::strchr(commandText, '"');
  char* second = first ? std::strchr(first + 1, '"') : nullptr;
  if (!second) return 0;
  std::size_t n = static_cast<std::size_t>(second - first - 1);
  std::memcpy(outText, first + 1, n);
  outText[n] = '\0';
  // The tail is copied aside first, since sprintf may not read from the buffer it writes to.
  char rest[kMaxCommandText + 1];
  std::snprintf(rest, sizeof rest, "%s", second + 1);
  std::sprintf(first, "TEXT%s", rest);
  return 1;
}

// Returns the length of the piece less one, and the caller adds 2 to step over the piece and its
// separator. In "M(0,0);V(16,0)" the first piece has 6 characters, so 5 is returned and the next
// start is 7, the V. The length is that of the whole piece even when the copy was cut.
int NextCommandToken(const char* text, char separator, int start, char* outPiece) {
  outPiece[0] = '\0';
  if (start < 0 || start >= static_cast<int>(std::strlen(text))) return 0;
  const char* p = text + start;
  const char* end = std::strchr(p, separator);
  std::size_t n = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
  std::size_t copied = n < kMaxCommandText ? n : kMaxCommandText;
  std::memcpy(outPiece, p, copied);
  outPiece[copied] = '\0';
  return static_cast<int>(n) - 1;
}

int ParseDrawCommand(const char* commandText, DrawCommand* command) {
  ResetDrawCommand(command);
  if (!commandText || !IsCommandLetter(commandText[0])) return 0;
  // Room for the quoted text's stand-in, which is longer than two quotes.
  char copy[kMaxCommandText + 8];
  std::snprintf(copy, kMaxCommandText + 1, "%s", commandText);
  char quoted[kMaxCommandText + 1] = "";
  bool hasQuoted = false;
  // This has to come before the split, which would break the text at its blanks and commas.
  if (copy[0] == 'T') hasQuoted = ExtractQuotedText(copy, quoted) != 0;
  Tokens t = SplitTokens(copy);
  const char letter = copy[0];
  std::int32_t* p = command->params;
  const int ox = View().gDrawOffset.x;
  const int oy = View().gDrawOffset.y;
  switch (letter) {
    case 'A':
      // The position takes the origin offset and the other four numbers do not: with an offset of
      // (100,50), "A(8,0,8,8,0,180)" is stored as 108, 50, 8, 8, 0, 180.
      p[0] = IntOf(t[1]) + ox;
      p[1] = IntOf(t[2]) + oy;
      p[2] = IntOf(t[3]);
      p[3] = IntOf(t[4]);
      p[4] = IntOf(t[5]);
      p[5] = IntOf(t[6]);
      break;
    case 'C':
      p[0] = IntOf(t[1]) + ox;
      p[1] = IntOf(t[2]) + oy;
      p[2] = IntOf(t[3]);
      break;
    case 'D':
      for (int i = 0; i < 6; ++i) p[i] = IntOf(t[i + 1]) + (i % 2 == 0 ? ox : oy);
      break;
    case 'E':
      p[0] = IntOf(t[1]) + ox;
      p[1] = IntOf(t[2]) + oy;
      p[2] = IntOf(t[3]);
      p[3] = IntOf(t[4]);
      break;
    case 'F': break;
    case 'L': {
      // The letters R, V and P are stored as 0, 1 and 2. A number is stored with 10 added to keep
      // it apart from them, and FormatDrawCommand takes the 10 off again.
      char key = t[1][0];
      if (key == 'R' || key == 'r')
        p[0] = 0;
      else if (key == 'V' || key == 'v')
        p[0] = 1;
      else if (key == 'P' || key == 'p')
        p[0] = 2;
      else
        p[0] = IntOf(t[1]) + 10;
      p[1] = IntOf(t[2]);
      p[2] = IntOf(t[3]) + ox;
      p[3] = IntOf(t[4]) + oy;
      p[4] = t.count < 6 ? 0 : IntOf(t[5]);
      p[5] = t.count < 7 ? 2 : IntOf(t[6]);
      break;
    }
    case 'M':
    case 'V':
      p[0] = IntOf(t[1]) + ox;
      p[1] = IntOf(t[2]) + oy;
      break;
    case 'O':
      // The new offset replaces the old one instead of adding to it.
      View().gDrawOffset = {IntOf(t[1]), IntOf(t[2])};
      p[0] = 0;
      p[1] = 0;
      break;
    case 'P':
    case 'Z': {
      // The letter and the count take two tokens. The count is held to the values really given:
      // "P(3,0,0,10,0)" asks for 6 but stores 4.
      int given = t.count > 2 ? t.count - 2 : 0;
      int c = 2 * IntOf(t[1]);
      if (c > given) c = given;
      if (c > 18) c = 18;
      if (c < 0) c = 0;
      int stored = c < kMaxDrawParams ? c : kMaxDrawParams;
      if (c >= 16) {
        WarningBox("Error: number of parameters exceed limit in symbol plot command:\n%s", commandText);
        c = 15;
      }
      command->paramCount = c;
      for (int i = 0; i < stored; ++i) p[i] = IntOf(t[i + 2]) + (i % 2 == 0 ? ox : oy);
      break;
    }
    case 'R':
      for (int i = 0; i < 4; ++i) p[i] = IntOf(t[i + 1]) + (i % 2 == 0 ? ox : oy);
      break;
    case 'S':
      if (t[1][0] != 'A' && t[1][0] != 'a') return 0;
      p[0] = 0;
      p[1] = IntOf(t[2]);
      p[2] = IntOf(t[3]) + ox;
      p[3] = IntOf(t[4]) + oy;
      p[4] = IntOf(t[5]) + ox;
      p[5] = IntOf(t[6]) + oy;
      break;
    case 'T': {
      std::snprintf(command->text, sizeof command->text, "%s", hasQuoted ? quoted : t[1]);
      p[0] = IntOf(t[2]);
      double size = t.count > 3 ? NumberOf(t[3]) : 0;
      // Written as a negation so that a NaN, which from_chars accepts as text, also becomes 1.
      if (!(size > 0)) size = 1;
      if (size > kMaxTextSizeFactor) size = kMaxTextSizeFactor;
      // The size is kept in hundredths, rounded: 1.5 is stored as 150.
      p[1] = static_cast<std::int32_t>(size * 100 + 0.5);
      p[2] = t.count > 4 ? IntOf(t[4]) : 1;
      p[3] = t.count > 5 ? IntOf(t[5]) : 1;
      break;
    }
    default: return 0;
  }
  // Set last, so a command that is refused keeps the letter 0 from the reset.
  command->letter = letter;
  return 1;
}

// View 0 fills the symbol's main command list and another number fills its view list. The old
// pointer is overwritten without being freed here. With no usable command, too many of them or no
// memory, the list stays empty.
void CompileDrawCommands(const char* text, SymbolRecord* symbol, int view) {
  if (view == 0) {
    symbol->commandCount = 0;
    symbol->commands = nullptr;
  } else {
    symbol->viewCommandCount = 0;
    symbol->viewCommands = nullptr;
  }
  // 256 slots: the 256th command is what shows that the text is too long.
  static DrawCommand table[kMaxViewCommands + 1];
  int count = 0;
  bool tooMany = false;
  if (text) {
    char piece[kMaxCommandText + 1];
    int start = 0;
    int n;
    while ((n = NextCommandToken(text, ';', start, piece)) > 0) {
      start += n + 2;
      piece[kMaxCompiledCommand] = '\0';
      // A refused command is skipped and its slot is used again for the next one, so the table has
      // no gaps.
      if (!ParseDrawCommand(piece, &table[count])) continue;
      if (++count > kMaxViewCommands) {
        InfoBox("Error: symbol %s number of draw commands exceed limit", symbol->name);
        tooMany = true;
        break;
      }
    }
  }
  // Outside a library read an O command must not shift what is compiled next.
  if (!View().gDrawOffsetKept) View().gDrawOffset = {0, 0};
  if (tooMany || count == 0) return;
  auto* commands = static_cast<DrawCommand*>(MemAlloc(static_cast<std::size_t>(count) * sizeof(DrawCommand)));
  if (!commands) return;
  std::memcpy(commands, table, static_cast<std::size_t>(count) * sizeof(DrawCommand));
  if (view == 0) {
    symbol->commands = commands;
    symbol->commandCount = count;
  } else {
    symbol->viewCommands = commands;
    symbol->viewCommandCount = count;
    symbol->viewKind = view;
  }
}

// ---- Writing ----

void FormatDrawCommand(char* outText, const DrawCommand* c) {
  const std::int32_t* p = c->params;
  constexpr std::size_t kOut = 256;
  int n = 0;
  // A piece without values is text, not a format.
  auto add = [&](const char* fmt, auto... args) {
    // snprintf returns the length it wanted, so n can pass the buffer size after a cut. This test
    // then stops further writing.
    if (n >= static_cast<int>(kOut)) return;
    if constexpr (sizeof...(args) == 0)
      n += std::snprintf(outText + n, kOut - static_cast<std::size_t>(n), "%s", fmt);
    else
      n += std::snprintf(outText + n, kOut - static_cast<std::size_t>(n), fmt, args...);
  };
  auto values = [&](int from, int to) {
    for (int i = from; i < to; ++i) add(i == from ? "%d" : ",%d", p[i]);
  };
  add("%c(", c->letter);
  switch (c->letter) {
    case 'A':
    case 'D': values(0, 6); break;
    case 'C': values(0, 3); break;
    case 'E':
    case 'R': values(0, 4); break;
    case 'M':
    case 'V': values(0, 2); break;
    case 'L':
      if (p[0] == 0)
        add("R");
      else if (p[0] == 1)
        add("V");
      else if (p[0] == 2)
        add("P");
      else
        add("%d", p[0] - 10);
      for (int i = 1; i < 6; ++i) add(",%d", p[i]);
      break;
    case 'S':
      add("A");
      for (int i = 1; i < 6; ++i) add(",%d", p[i]);
      break;
    case 'P':
    case 'Z': {
      int count = c->paramCount < 0 ? 0 : c->paramCount > kMaxDrawParams ? kMaxDrawParams : c->paramCount;
      add("%d", count / 2);
      for (int i = 0; i < count; ++i) add(",%d", p[i]);
      break;
    }
    case 'T': {
      // A text that holds a separator keeps its quotes, or it would come
      // back as another text.
      bool quote = std::strpbrk(c->text, " ,()\t") != nullptr;
      add(quote ? "\"%.15s\",%d" : "%.15s,%d", c->text, p[0]);
      if (p[1] != 100) {
        // Wide: a record made in memory may hold any word, INT_MIN too.
        long long size = p[1] < 0 ? -static_cast<long long>(p[1]) : p[1];
        // Hundredths are written with six decimals, so 150 becomes 1.500000. The sign is written
        // apart, because -50 / 100 is 0 and would lose it.
        add(p[1] < 0 ? ",-%lld.%02lld0000" : ",%lld.%02lld0000", size / 100, size % 100);
      }
      break;
    }
    default: break;
  }
  add(")");
}

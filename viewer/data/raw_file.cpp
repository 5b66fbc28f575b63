#include "viewer/data/raw_file.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "common/ascii_text.h"
#include "common/decimal_number.h"
#include "common/find_file.h"
#include "common/large_buffer.h"
#include "common/parallel_parts.h"
#include "common/positioned_io.h"
#include "common/message_log.h"
#include "common/regular_file.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_store.h"
#include "viewer/data/double_pair.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/load_cancel.h"
#include "viewer/data/row_claims.h"
#include "viewer/data/status_message.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/value_summary.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_memory.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {
namespace {

constexpr std::size_t kReadBlock = std::size_t(1) << 20;
// Header lines are short (titles, counts, one variable each); a line longer
// than this is damage, and a file without line ends is not held as one line.
constexpr std::size_t kMaxHeaderLine = 65536;
// Rows are sorted into vectors in blocks of about this size: small enough
// for the processor's cache, large enough for few reads and writes.
constexpr std::size_t kGatherBlock = std::size_t(1) << 20;
// Rows sorted between two looks at the progress and a cancel: this many
// blocks for each thread.
constexpr std::size_t kBlocksPerStretch = 8;
// Values sorted get a thread for every this many bytes, up to
// qv::MaxParallelParts.
constexpr std::size_t kBytesPerLoadThread = std::size_t(8) << 20;

// A whole number of the runs whose extents a summary keeps, where a block
// holds one: each run's values are then sorted by one thread in one go.
std::size_t GatherBlockRows(std::size_t width) {
  const std::size_t rows = std::max<std::size_t>(1, kGatherBlock / (width * sizeof(double)));
  return rows >= ValueSummary::kBlock ? rows / ValueSummary::kBlock * ValueSummary::kBlock : rows;
}

enum class Flavour { Spice3, Ltspice };

struct FlavourTexts {
  const char* start;
  const char* cannotOpen;
  const char* workFile;
  const char* invalidNumbers;
  const char* noData;
};

const FlavourTexts kSpice3Texts = {
    "Reading SPICE3 RAW file data...\nVars=%d  Data points=%lu", "Cannot open SPICE3 RAW data file:\n%s",
    "Cannot create temporary SPICE3 RAW data file",
    "SPICE3 RAW data file: %s\ncontains %d invalid or out of range numbers",
    "No data found in SPICE3 RAW data file:\n%s\n\nThe file is empty, damaged or no RAW file."};
const FlavourTexts kLtspiceTexts = {
    "Reading RAW file data...\nVars=%d  Data points=%lu", "Cannot open RAW data file:\n%s",
    "Cannot create temporary RAW data file", "RAW data file: %s\ncontains %d invalid or out of range numbers",
    "No data found in RAW data file:\n%s\n\nThe file is empty, damaged or no RAW file."};

// LTspice reader stage codes of its error message.
constexpr int kStageNames = 120;
constexpr int kStageValues = 210;
constexpr int kStageColumns = 250;

// Buffered input over the raw file: header lines, ASCII value tokens and
// binary blocks. LTspice XVII writes its raw files as UTF-16LE text; such a
// file is read as the 8-bit text it holds.
class RawInput {
 public:
  explicit RawInput(std::FILE* f) : f_(f), block_(ReadBlockFor(f)), buf_(block_) {}

  void DetectUtf16() {
    if (!Fill()) return;
    const char* b = buf_.bytes();
    if (len_ >= 2 && ((b[0] == '\xff' && b[1] == '\xfe') || (b[0] != 0 && b[1] == 0))) {
      utf16_ = true;
      if (b[0] == '\xff') pos_ = 2;
    }
  }
  bool utf16() const { return utf16_; }
  bool tooLong() const { return tooLong_; }

  int Get() {
    int c = RawByte();
    if (!utf16_ || c < 0) return c;
    int high = RawByte();
    if (high < 0) return -1;
    return high == 0 ? c : '?';
  }

  int Peek() {
    if (pos_ >= len_ && !Fill()) return -1;
    return static_cast<unsigned char>(buf_.bytes()[pos_]);
  }

  // A line without its line end and trailing blanks; false at the end of
  // the file when nothing was read, and for a line longer than any header
  // line (tooLong() then tells), which is not read on to its end.
  bool ReadLine(std::string* line) {
    line->clear();
    int c = Get();
    if (c < 0) return false;
    while (c >= 0 && c != '\n') {
      if (line->size() == kMaxHeaderLine) {
        tooLong_ = true;
        return false;
      }
      line->push_back(static_cast<char>(c));
      c = Get();
    }
    while (!line->empty() && (line->back() == '\r' || line->back() == ' ' || line->back() == '\t')) line->pop_back();
    return true;
  }

  // The next token of the ASCII values: characters up to white space or a
  // comma (the comma stays). False at the end of the file.
  bool Token(char* out, std::size_t size) {
    int c;
    for (;;) {
      c = PeekChar();
      if (c < 0) return false;
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
      Get();
    }
    std::size_t n = 0;
    while (c >= 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ',') {
      if (n + 1 < size) out[n++] = static_cast<char>(c);
      Get();
      c = PeekChar();
    }
    out[n] = '\0';
    return true;
  }

  // The same token as a view (valid until the next read), found in the
  // buffer itself: the values of a big file are not copied a character at
  // a time.
  bool NextToken(std::string_view* token) {
    if (utf16_) {
      if (!Token(token_, sizeof(token_))) return false;
      *token = token_;
      return true;
    }
    for (;;) {
      while (pos_ < len_ && IsSpace(buf_.bytes()[pos_])) ++pos_;
      if (pos_ == len_) {
        if (!Fill()) return false;
        continue;
      }
      std::size_t end = pos_;
      while (end < len_ && !IsDelimiter(buf_.bytes()[end])) ++end;
      // A token cut by the end of the buffer is read again whole, unless
      // the file ends there.
      if (end == len_ && pos_ > 0) {
        if (Refill()) continue;
        end = len_;
      }
      std::size_t n = std::min(end - pos_, sizeof(token_) - 1);
      *token = std::string_view(buf_.bytes() + pos_, n);
      pos_ = end;
      return true;
    }
  }

  // Takes a comma (after optional blanks) when one comes next.
  bool Comma() {
    int c = PeekChar();
    while (qv::IsBlank(static_cast<char>(c))) {
      Get();
      c = PeekChar();
    }
    if (c != ',') return false;
    Get();
    return true;
  }

  // The file position of the next unread byte.
  off_t Tell() const { return ::ftello(f_) - static_cast<off_t>(len_ - pos_); }
  bool Seek(off_t position) {
    pos_ = len_ = 0;
    return ::fseeko(f_, position, SEEK_SET) == 0;
  }

 private:
  bool Fill() {
    if (pos_ < len_) return true;
    if (buf_.empty()) return false;
    len_ = std::fread(buf_.bytes(), 1, block_, f_);
    pos_ = 0;
    return len_ > 0;
  }
  // Keeps the unread bytes and reads more after them; false when the
  // file gives no more.
  bool Refill() {
    if (buf_.empty()) return false;
    const std::size_t kept = len_ - pos_;
    std::memmove(buf_.bytes(), buf_.bytes() + pos_, kept);
    pos_ = 0;
    len_ = kept;
    const std::size_t n = std::fread(buf_.bytes() + kept, 1, block_ - kept, f_);
    len_ += n;
    return n > 0;
  }
  // A file smaller than a block is read whole into a buffer of its size: a
  // block's memory is made in huge pages, whose first use costs the system
  // a few milliseconds, many times the read of a small file.
  static std::size_t ReadBlockFor(std::FILE* f) {
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return kReadBlock;
    return std::clamp<std::size_t>(static_cast<std::size_t>(st.st_size) + 1, 4096, kReadBlock);
  }
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  static bool IsDelimiter(char c) { return IsSpace(c) || c == ','; }
  int RawByte() {
    if (pos_ >= len_ && !Fill()) return -1;
    return static_cast<unsigned char>(buf_.bytes()[pos_++]);
  }
  int PeekChar() { return Peek(); }

  std::FILE* f_;
  std::size_t block_;  // bytes read at a time
  LargeBuffer buf_;    // block_ bytes
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool utf16_ = false;
  bool tooLong_ = false;
  char token_[128];
};

// A number as "%le" reads it (a leading "+" included), in the C locale
// whatever the program's; false when the text is none or out of the double
// range.
bool ParseValue(std::string_view text, double* value) {
  const char* p = text.data();
  const char* end = p + text.size();
  if (p != end && *p == '+') ++p;
  auto r = std::from_chars(p, end, *value, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != end) {
    *value = 0;
    return false;
  }
  return true;
}

// The ASCII values of a plot are parsed by several threads at once, each
// taking its own stretch of the text (perThread bytes at least), which it
// reads textBlock bytes at a time into a buffer of its own: the text is
// parsed while its read has left it in the processor's cache, and no thread
// waits for another one's reading.
struct TextBlockSizes {
  std::size_t textBlock = std::size_t(512) << 10;
  std::size_t perThread = std::size_t(2) << 20;
};
TextBlockSizes gTextBlockSizes;
// Rows parsed into a thread's buffer before they are sorted into their
// vectors (while they are in its cache), and between two looks at the
// progress and a cancel.
constexpr std::size_t kRowsPerChunk = 2048;

bool IsValueSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether a row begins at the line start at: its index and a value on one
// line (the other lines of a row hold one value each).
bool IsRowStart(const char* text, std::size_t size, std::size_t at) {
  while (at < size && (text[at] == ' ' || text[at] == '\t')) ++at;
  const std::size_t digits = at;
  while (at < size && text[at] >= '0' && text[at] <= '9') ++at;
  if (at == digits || at == size || (text[at] != ' ' && text[at] != '\t')) return false;
  while (at < size && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at < size && !IsValueSpace(text[at]);
}

// Where the row after at begins in text[0, size): the first line from at on
// that IsRowStart; size when there is none.
std::size_t NextRowStart(const char* text, std::size_t size, std::size_t at) {
  if (at == 0) return 0;
  // A line that begins at at counts.
  std::size_t from = at - 1;
  while (from < size) {
    const void* nl = std::memchr(text + from, '\n', size - from);
    if (!nl) return size;
    const std::size_t line = static_cast<std::size_t>(static_cast<const char*>(nl) - text) + 1;
    if (IsRowStart(text, size, line)) return line;
    from = line;
  }
  return size;
}

// One thread's stretch of a plot's text: the rows whose lines begin in a
// range of the file. ok false when its text is not whole rows in step.
struct TextPart {
  bool ok = true;
  std::size_t first = 0;  // the index of the first row
  std::size_t count = 0;
  std::int64_t firstAt = -1;  // where the first row's index stands in the file
  std::int64_t nextAt = -1;   // where the part stopped: the next row's index, or the file's end
  std::int64_t endAt = -1;    // just after the last row's last value
  int invalid = 0;
  std::size_t claimedEnd = 0;  // the rows below it are this part's to write
};

// The next token of text[at, size) after blanks: up to white space or a
// comma; false when only blanks are left.
bool TextToken(const char* text, std::size_t size, std::size_t* at, std::string_view* token) {
  std::size_t p = *at;
  while (p < size && IsValueSpace(text[p])) ++p;
  if (p == size) return false;
  std::size_t e = p;
  while (e < size && !IsValueSpace(text[e]) && text[e] != ',') ++e;
  *token = std::string_view(text + p, e - p);
  *at = e;
  return true;
}

// The token of a value that is no number as from_chars reads it where it
// stands (a "+" before it, a point or power cut off): as ParseValue reads it.
[[gnu::noinline]] void TextValueToken(const char* text, std::size_t size, std::size_t* at, double* value,
                                      int* invalid) {
  std::string_view token;
  TextToken(text, size, at, &token);
  if (!ParseValue(token, value)) ++*invalid;
}

// The next value of text[*at, size) after blanks, as ParseValue reads its
// token; false when only blanks are left. Numbers are converted where they
// stand: the token is looked for only when the number does not end it. Kept
// inline: it runs for every value of the file.
[[gnu::always_inline]] inline bool TextValue(const char* text, std::size_t size, std::size_t* at, double* value,
                                             int* invalid) {
  std::size_t p = *at;
  while (p < size && IsValueSpace(text[p])) ++p;
  if (p == size) return false;
  const char* start = text + p + (text[p] == '+' ? 1 : 0);
  const char* end = text + size;
  const auto ends = [&](const char* stop) { return stop == end || IsValueSpace(*stop) || *stop == ','; };
  if (const char* stop = qv::ParseDecimalNumber(start, end, value); stop && ends(stop)) [[likely]] {
    *at = static_cast<std::size_t>(stop - text);
    return true;
  }
  auto r = std::from_chars(start, end, *value, std::chars_format::general);
  if (r.ec == std::errc() && r.ptr != start && ends(r.ptr)) {
    *at = static_cast<std::size_t>(r.ptr - text);
    return true;
  }
  *at = p;
  TextValueToken(text, size, at, value, invalid);
  return true;
}

// How a parse of rows out of one buffer of text ended: the file's text used
// up, more text wanted for the next row, at a row of the next part, at the
// plot's last row, at damage, or stopped.
enum class RowsEnd { Text, More, Limit, PlotEnd, Damage, Stopped };

// Parses the rows of text[*at, size) as the row-by-row reader would, into
// part, up to the plot's last row (rows) or to a row whose line begins at
// limit or after it (file positions; text[0] stands at textAt, and begins a
// line when lineAtStart). A row that the text's end may cut is parsed only
// when the file ends there (fileEnd): else More, with *at where its blanks
// begin, to be parsed again with the text after it. The rows go into chunk
// (kRowsPerChunk rows of the plot's width), and each chunk filled is handed
// to flush with the index of its first row and its count; false from flush
// stops the parse. Rows are handed on before the part is known to be in step
// with the others: a caller that finds it is not must write them all again.
// With columns (a real plot's vectors, held in memory) the values go
// straight to their places there, and flush only hears of the rows parsed.
// No row is parsed before claim has made it the part's (RowClaims::Claim);
// false from claim stops the parse.
RowsEnd ParseRowsText(const char* text, std::size_t size, bool fileEnd, bool lineAtStart, std::int64_t textAt,
                      std::int64_t limit, std::size_t rows, std::size_t variables, bool complex, double* chunk,
                      double* const* columns, std::size_t* at, TextPart* part,
                      const std::function<bool(std::size_t first, std::size_t count)>& flush,
                      const std::function<bool(std::size_t index, std::size_t* end)>& claim) {
  const std::size_t width = variables * (complex ? 2 : 1);
  const auto damage = [&] {
    part->ok = false;
    return RowsEnd::Damage;
  };
  for (;;) {
    const std::size_t rowAt = *at;
    // A row cut by the end of the text waits for the rest, its invalid
    // numbers counted once.
    const int invalidBefore = part->invalid;
    const auto more = [&] {
      if (fileEnd) return damage();
      part->invalid = invalidBefore;
      *at = rowAt;
      return RowsEnd::More;
    };
    // Blanks, and where the line of the next token begins.
    std::size_t p = rowAt;
    std::size_t line = (p == 0 ? lineAtStart : text[p - 1] == '\n') ? p : std::string_view::npos;
    while (p < size && IsValueSpace(text[p])) {
      if (text[p] == '\n') line = p + 1;
      ++p;
    }
    if (p == size) {
      if (!fileEnd) return more();
      *at = p;
      return RowsEnd::Text;
    }
    if (line == std::string_view::npos) line = p;
    if (textAt + static_cast<std::int64_t>(line) >= limit) {
      *at = p;
      part->nextAt = textAt + static_cast<std::int64_t>(p);
      return RowsEnd::Limit;
    }
    // The row's index: a token of digits after an optional "+". The count
    // stops past rows, so that it cannot overflow.
    std::size_t e = p + (text[p] == '+' ? 1 : 0);
    const std::size_t digits = e;
    std::size_t index = 0;
    while (e < size && text[e] >= '0' && text[e] <= '9' && index <= rows) {
      index = index * 10 + static_cast<std::size_t>(text[e] - '0');
      ++e;
    }
    if (e == size) return more();
    if (e == digits || (!IsValueSpace(text[e]) && text[e] != ',') || index >= rows ||
        (part->count > 0 && index != part->first + part->count)) {
      return damage();
    }
    if (index >= part->claimedEnd && !claim(index, &part->claimedEnd)) {
      part->ok = false;
      return RowsEnd::Stopped;
    }
    if (part->count == 0) {
      part->first = index;
      part->firstAt = textAt + static_cast<std::int64_t>(p);
    }
    double* row = chunk + (part->count % kRowsPerChunk) * width;
    for (std::size_t v = 0; v < variables; ++v) {
      const std::size_t to = v * (complex ? 2 : 1);
      if (!TextValue(text, size, &e, columns ? columns[v] + index : &row[to], &part->invalid)) return more();
      if (complex) {
        while (e < size && (text[e] == ' ' || text[e] == '\t')) ++e;
        if (e == size) return more();
        if (text[e] != ',') return damage();
        ++e;
        if (!TextValue(text, size, &e, &row[to + 1], &part->invalid)) return more();
      }
    }
    // The last value may go on beyond the text.
    if (e == size && !fileEnd) return more();
    *at = e;
    ++part->count;
    part->endAt = textAt + static_cast<std::int64_t>(e);
    if (index + 1 == rows) return RowsEnd::PlotEnd;
    if (part->count % kRowsPerChunk == 0 && !flush(part->first + part->count - kRowsPerChunk, kRowsPerChunk)) {
      part->ok = false;
      return RowsEnd::Stopped;
    }
  }
}

// Parses into part the rows of a plot's text whose lines begin in [from, to)
// of the file of fileSize bytes (fd), reading it through buffer (which grows
// to hold a row longer than it); the first part's from is where the plot's
// values begin. The rows go through chunk or columns, flush and claim as
// ParseRowsText says.
void ParseTextPart(int fd, std::int64_t fileSize, std::int64_t from, std::int64_t to, bool first, std::size_t rows,
                   std::size_t variables, bool complex, double* chunk, double* const* columns,
                   std::vector<char>* buffer, TextPart* part,
                   const std::function<bool(std::size_t first, std::size_t count)>& flush,
                   const std::function<bool(std::size_t index, std::size_t* end)>& claim) {
  std::vector<char>& text = *buffer;
  // text[0, size) stands at textAt in the file; another part's row may end
  // at from, so that the line before it is looked at.
  std::int64_t textAt = first ? from : from - 1;
  std::size_t size = 0;
  bool lineAtStart = true;
  // Keeps text[keep, size) and reads more after it, the buffer grown when
  // one row fills it; false at the file's end, and on a failed read (part
  // then not ok).
  const auto more = [&](std::size_t keep) {
    if (keep > 0) lineAtStart = text[keep - 1] == '\n';
    std::memmove(text.data(), text.data() + keep, size - keep);
    textAt += static_cast<std::int64_t>(keep);
    size -= keep;
    if (size == text.size()) text.resize(text.size() * 2);
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(text.size() - size), fileSize - textAt - static_cast<std::int64_t>(size)));
    if (n == 0) return false;
    if (!qv::ReadAllAt(fd, text.data() + size, n, textAt + static_cast<std::int64_t>(size))) {
      part->ok = false;
      return false;
    }
    size += n;
    return true;
  };
  std::size_t at = 0;
  if (!first) {
    // The first line at from or after it that begins a row.
    for (;;) {
      const bool read = more(0);
      if (!part->ok) return;
      at = NextRowStart(text.data(), size, 1);
      if (at < size || !read || textAt + static_cast<std::int64_t>(size) == fileSize) break;
    }
    if (at >= size) {
      part->nextAt = fileSize;
      return;
    }
  }
  for (;;) {
    const bool fileEnd = textAt + static_cast<std::int64_t>(size) == fileSize;
    const RowsEnd end = ParseRowsText(text.data(), size, fileEnd, lineAtStart, textAt, to, rows, variables, complex,
                                      chunk, columns, &at, part, flush, claim);
    if (end == RowsEnd::Damage || end == RowsEnd::Stopped) return;
    if (end == RowsEnd::Text) part->nextAt = fileSize;
    if (end != RowsEnd::More) break;
    if (!more(at)) {
      part->ok = false;
      return;
    }
    at = 0;
  }
  const std::size_t left = part->count % kRowsPerChunk;
  if (left > 0 && !flush(part->first + part->count - left, left)) part->ok = false;
}

// Whether an ASCII row's index token is the row number expected.
bool IndexIs(std::string_view text, std::size_t expected) {
  const char* p = text.data();
  const char* end = p + text.size();
  if (p != end && *p == '+') ++p;
  long index = 0;
  auto r = std::from_chars(p, end, index);
  return r.ec == std::errc() && r.ptr == end && r.ptr != p && index == static_cast<long>(expected);
}

bool KeyIs(const std::string& line, std::string_view key) { return StartsWithNoCase(line, key); }

std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
  if (first >= line.size() || last < first) return std::string();
  return line.substr(first, last - first + 1);
}

std::string Cut(std::string text, std::size_t n) {
  if (text.size() > n) text.resize(n);
  return text;
}

// The analysis kind a plot name stands for: the first of the words found.
int PlotKind(const std::string& line) {
  std::string upper = qv::Upper(line);
  static const std::pair<const char*, int> kWords[] = {
      {"DC", kAnalysisDcSweep},         {"TRANSIENT", kAnalysisTransient},      {"AC", kAnalysisAc},
      {"NOISE", kAnalysisNoise},        {"DISTORTION", kAnalysisDistortion},    {"POLE-ZERO", kAnalysisPoleZero},
      {"OPERATING POINT", kAnalysisDcOp}, {"TRANSFER FUNCTION", kAnalysisDcOp},
  };
  // The key itself holds no such word, so the whole line can be searched.
  for (const auto& [word, kind] : kWords) {
    if (upper.find(word) != std::string::npos) return kind;
  }
  return kAnalysisOther;
}

struct Variable {
  std::string name;
  std::string type;
};

struct PlotHeader {
  int kind = kAnalysisOther;
  bool complex = false;
  long variables = 0;
  long points = 0;
  std::vector<Variable> names;
};

// Rows of one plot, width doubles each, in memory or in a file region.
struct RowSource {
  const double* memory = nullptr;
  std::size_t firstRow = 0;  // the row memory begins with
  int fd = -1;
  off_t offset = 0;
  std::size_t rows = 0;
  std::size_t width = 0;
  bool showProgress = false;  // the rows come from the data file itself
};

// How a sorting of rows into vectors ended.
enum class Sorted : char { Done, Failed, WriteFailed };

// What one variable of the plot becomes.
struct ColumnPlan {
  std::size_t index;      // the variable
  bool pairs;             // (re, im) interleaved
  bool realOnly;          // real parts only
  bool imaginaryOnly;     // imaginary parts only (pole-zero Y vectors)
};

// The places of a plot's vectors in the scratch store: the plans, their
// positions, and their memory where the store holds them (else null).
struct Places {
  std::vector<ColumnPlan> plans;
  std::vector<std::int64_t> positions;
  std::vector<double*> held;
  bool allHeld = true;
};

class RawReader {
 public:
  RawReader(const std::string& path, bool takeTexts, Flavour flavour)
      : path_(path), takeTexts_(takeTexts), flavour_(flavour),
        texts_(flavour == Flavour::Spice3 ? kSpice3Texts : kLtspiceTexts) {}

  DataRead Read() {
    qv::ScopedMessageLog log;
    DataRead read;
    read.code = ReadFile();
    // A file that gave nothing and said nothing would leave an empty window
    // without a word.
    if (read.code == 0 && log.Texts().empty() && !cancelled_) ErrorBox(0, texts_.noData, path_.c_str());
    read.header = header_;
    read.messages = log.Texts();
    return read;
  }

 private:
  int ReadFile() {
    std::string openPath = path_;
    std::FILE* f = qv::OpenRegularStream(openPath, "rb");
    if (!f) {
      // Engines write their raw files in lower case beside an upper-case name.
      std::string found = FindPathNoCase(path_);
      if (!found.empty()) f = qv::OpenRegularStream(found, "rb");
    }
    if (!f) {
      ErrorBox(0, texts_.cannotOpen, path_.c_str());
      return 0;
    }
    file_ = f;
    RawInput in(f);
    in.DetectUtf16();
    input_ = &in;
    ReadPlots();
    std::fclose(f);
    file_ = nullptr;
    DeleteTempDataFile(0);
    if (invalid_ > 0) InfoBox(texts_.invalidNumbers, path_.c_str(), invalid_);
    if (statusShown_) ReleaseStatusMessage();
    return added_;
  }

  void ReadPlots() {
    PlotHeader plot;
    std::string line;
    while (input_->ReadLine(&line)) {
      if (KeyIs(line, "title:")) {
        if (takeTexts_ && added_ == 0) header_.title = Cut(Columns(line, 7, 85), kListingLineChars);
      } else if (KeyIs(line, "date:")) {
        if (takeTexts_ && added_ == 0) dateLine_ = line;
      } else if (KeyIs(line, "plotname:")) {
        plot.kind = PlotKind(line.substr(9));
      } else if (KeyIs(line, "flags:")) {
        std::string upper = qv::Upper(line);
        if (upper.find("REAL") != std::string::npos) plot.complex = false;
        else if (upper.find("COMPLEX") != std::string::npos) plot.complex = true;
      } else if (KeyIs(line, "no. variables:")) {
        plot.variables = std::atol(line.c_str() + 14);
      } else if (KeyIs(line, "no. points:")) {
        plot.points = std::atol(line.c_str() + 11);
      } else if (KeyIs(line, "command:")) {
        if (takeTexts_) {
          std::size_t at = line.find("LTspice");
          header_.versionText =
              Cut(at != std::string::npos ? line.substr(at) : Columns(line, 10, 27), kListingVersionChars);
        }
      } else if (KeyIs(line, "source:")) {
        if (takeTexts_ && flavour_ == Flavour::Spice3)
          header_.versionText = Cut(Columns(line, 8, 40), kListingVersionChars);
      } else if (KeyIs(line, "temperature:")) {
        if (takeTexts_) TakeTemperature(Columns(line, 13, 30));
      } else if (KeyIs(line, "variables:")) {
        if (!ReadVariables(line.substr(10), &plot)) return;
      } else if (KeyIs(line, "values:") || KeyIs(line, "binary:")) {
        bool binary = KeyIs(line, "binary:");
        if (binary && flavour_ == Flavour::Ltspice) {
          InfoBox("LTspice compressed binary RAW file not supported.\nSelect the ASCII output option");
          return;
        }
        if (plot.points > 0 && plot.variables > 0 && static_cast<long>(plot.names.size()) == plot.variables) {
          if (!ReadPlotValues(plot, binary)) return;
        }
        AfterPlot(&plot);
      }
    }
    if (input_->tooLong()) Fail(kStageNames);
  }

  bool ReadVariables(const std::string& rest, PlotHeader* plot) {
    plot->names.clear();
    if (plot->variables <= 0) return true;
    std::string line = rest;
    bool useRest = SplitFields(rest, " \t").size() >= 3;
    for (long i = 0; i < plot->variables; ++i) {
      if (!(i == 0 && useRest)) {
        if (!input_->ReadLine(&line)) return Fail(kStageNames);
      }
      std::vector<std::string> fields = SplitFields(line, " \t");
      if (fields.size() < 3) return Fail(kStageNames);
      plot->names.push_back({fields[1], fields[2]});
    }
    return true;
  }

  bool Fail(int stage) {
    if (flavour_ == Flavour::Ltspice) ErrorBox(0, "Error code %d reading RAW data file:\n%s", stage, path_.c_str());
    else ErrorBox(0, "Error reading SPICE3 RAW data file:\n%s", path_.c_str());
    return false;
  }

  void Status(const char* format, const PlotHeader& plot, int extra = -1) {
    unsigned long points = static_cast<unsigned long>(plot.points);
    int vars = static_cast<int>(plot.variables);
    if (!statusShown_) {
      ShowStatusMessage(texts_.start, vars, points);
      statusShown_ = true;
    }
    if (format) UpdateStatusText(format, vars, points, extra);
    else UpdateStatusText(texts_.start, vars, points);
  }

  // False ends the file; a plot whose values are out of step is only
  // skipped (its header lines are looked for again after it).
  bool ReadPlotValues(const PlotHeader& plot, bool binary) {
    Status(nullptr, plot);
    const std::size_t rows = static_cast<std::size_t>(plot.points);
    const std::size_t width = static_cast<std::size_t>(plot.variables) * (plot.complex ? 2 : 1);
    RowSource source;
    source.rows = rows;
    source.width = width;

    if (binary) {
      off_t start = input_->Tell();
      struct stat st {};
      ::fstat(::fileno(file_), &st);
      // The header's counts must agree with the file before anything is
      // allocated for them.
      double need = static_cast<double>(rows) * static_cast<double>(width) * 8.0;
      if (start < 0 || need > static_cast<double>(st.st_size - start)) return Fail(kStageValues);
      source.fd = ::fileno(file_);
      source.offset = start;
      source.showProgress = true;
      if (!EmitColumns(plot, source)) return false;
      input_->Seek(start + static_cast<off_t>(rows * width * 8));
      return true;
    }

    // Text of whole rows in step is parsed block by block on several
    // threads, each sorting the rows it parsed into the vectors' places
    // while they are in its cache.
    if (!input_->utf16() && TextCanHoldRows(plot, input_->Tell())) {
      const off_t start = input_->Tell();
      const Emitted emitted = EmitColumnsBy(plot, rows, [&](const Places& places) {
        return ParseTextInParallel(plot, start, places);
      });
      if (emitted != Emitted::Again) return emitted == Emitted::Done;
      // Anything out of the ordinary is read again row by row below, which
      // says what is wrong with it.
      if (start < 0 || !input_->Seek(start)) return Fail(kStageValues);
    }
    // The header gives the size: the values go straight into storage of
    // that size, in memory while the scratch memory budget has room for
    // them, else in a work file.
    const bool inMemory =
        static_cast<double>(rows) * static_cast<double>(width) * 8.0 <= static_cast<double>(ScratchMemoryLeft());
    LargeBuffer matrix;
    std::FILE* work = nullptr;
    if (inMemory) {
      matrix = LargeBuffer(rows * width * sizeof(double));
      if (rows * width > 0 && matrix.empty()) {
        ReportOutOfMemory(0);
        return false;
      }
    } else {
      work = CreateTempDataFile(0);
      if (!work) {
        ErrorBox(0, "%s", texts_.workFile);
        return false;
      }
    }
    std::vector<double> block;
    if (!inMemory) block.resize(std::max<std::size_t>(1, kReadBlock / (width * sizeof(double))) * width);
    std::size_t blockRows = 0;
    int lastPercent = -1;
    for (std::size_t p = 0; p < rows; ++p) {
      std::string_view token;
      if (!input_->NextToken(&token)) return Fail(kStageValues);
      if (!IndexIs(token, p)) {
        ErrorBox(0, "RAW data index out of sync:\nType=%d  Index=%d", plot.kind, static_cast<int>(p));
        Fail(kStageValues);
        if (work) DeleteTempDataFile(0);
        return true;
      }
      double* row = inMemory ? matrix.doubles() + p * width : block.data() + blockRows * width;
      for (long v = 0; v < plot.variables; ++v) {
        std::size_t at = static_cast<std::size_t>(v) * (plot.complex ? 2 : 1);
        if (!input_->NextToken(&token)) return Fail(kStageValues);
        if (!ParseValue(token, &row[at])) ++invalid_;
        if (plot.complex) {
          if (!input_->Comma() || !input_->NextToken(&token)) return Fail(kStageValues);
          if (!ParseValue(token, &row[at + 1])) ++invalid_;
        }
      }
      if (!inMemory && (++blockRows * width == block.size() || p + 1 == rows)) {
        if (std::fwrite(block.data(), sizeof(double), blockRows * width, work) != blockRows * width) {
          DeleteTempDataFile(0);
          return Fail(kStageValues);
        }
        blockRows = 0;
      }
      if (ShowLoadPercent(plot, p + 1, &lastPercent) && Cancelled()) {
        if (work) DeleteTempDataFile(0);
        return false;
      }
    }
    if (inMemory) {
      source.memory = matrix.doubles();
    } else {
      if (std::fflush(work) != 0) {
        DeleteTempDataFile(0);
        return Fail(kStageValues);
      }
      source.fd = ::fileno(work);
      source.offset = 0;
    }
    bool ok = EmitColumns(plot, source);
    if (work) DeleteTempDataFile(0);
    return ok;
  }

  enum class TextParse { Done, Again, Cancelled, Failed };

  // Whether the file from start on is long enough for the plot's rows as
  // text (a row takes two bytes at least for its index and for each value,
  // a character and a separator, four for a complex one): the header's
  // counts are not trusted with the vectors' places before the file agrees.
  // The last row may end without its separator.
  bool TextCanHoldRows(const PlotHeader& plot, off_t start) {
    struct stat st {};
    if (start < 0 || ::fstat(::fileno(file_), &st) != 0 || st.st_size <= start) return false;
    const double perRow = 2.0 + static_cast<double>(plot.variables) * (plot.complex ? 4.0 : 2.0);
    return static_cast<double>(plot.points) * perRow <= static_cast<double>(st.st_size - start) + 1.0;
  }

  // The ASCII values of a plot, parsed by several threads at once, each
  // reading and parsing its own stretch of the text and sorting the rows it
  // parsed into the places a chunk at a time. Again when the text is
  // anything but whole rows in step (the row-by-row reader then reads it
  // again and tells what is wrong); the input is left after the plot's last
  // row when Done.
  TextParse ParseTextInParallel(const PlotHeader& plot, off_t start, const Places& places) {
    const std::size_t rows = static_cast<std::size_t>(plot.points);
    const std::size_t variables = static_cast<std::size_t>(plot.variables);
    const std::size_t width = variables * (plot.complex ? 2 : 1);
    struct stat st {};
    if (start < 0 || ::fstat(::fileno(file_), &st) != 0 || st.st_size <= start) return TextParse::Again;
    const std::int64_t fileSize = st.st_size;
    const std::int64_t region = fileSize - start;
    const int threads = static_cast<int>(std::clamp<std::int64_t>(
        region / static_cast<std::int64_t>(gTextBlockSizes.perThread), 1, qv::MaxParallelParts()));
    const std::size_t block =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(gTextBlockSizes.textBlock), region));
    const int fd = ::fileno(file_);
    // A real plot's values held in memory go straight to their vectors,
    // with no sorting after the parse.
    std::vector<double*> columns;
    if (places.allHeld && !plot.complex && plot.kind != kAnalysisPoleZero) {
      for (std::size_t g = 0; g < places.plans.size(); ++g) {
        if (places.plans[g].index == g && !places.plans[g].pairs && !places.plans[g].imaginaryOnly) {
          columns.push_back(places.held[g]);
        }
      }
      if (columns.size() != variables) columns.clear();
    }
    std::vector<TextPart> parts(static_cast<std::size_t>(threads));
    std::vector<Sorted> sorted(static_cast<std::size_t>(threads), Sorted::Done);
    RowClaims claims(threads, rows);
    // A cancel, a thread's failed write, or parts found not in step: the
    // others stop too.
    std::atomic<bool> stop{false};
    int lastPercent = -1;
    // The calling thread parses the first part, shows the progress and
    // looks for a cancel; the other parts go as far as its own.
    qv::RunInParallel(threads, [&](int t) {
      const std::size_t k = static_cast<std::size_t>(t);
      // The part's counts change with every row: kept on this thread's own
      // stack, not beside the other threads' in one cache line.
      TextPart mine;
      Sorted done = Sorted::Done;
      std::vector<char> text(block);
      std::vector<double> chunk(kRowsPerChunk * width);
      std::vector<double> piece;
      if (!places.allHeld) piece.resize(GatherBlockRows(width) * 2);
      RowSource source;
      source.memory = chunk.data();
      source.rows = rows;
      source.width = width;
      const std::function<bool(std::size_t, std::size_t)> flush = [&](std::size_t first, std::size_t count) {
        if (columns.empty()) {
          source.firstRow = first;
          done = SortRows(plot, source, places.plans, places.positions, places.held, first, first + count, nullptr,
                          &piece, nullptr);
        }
        if (done != Sorted::Done) stop = true;
        if (t == 0 && !stop) {
          ShowLoadPercent(plot, std::min(rows, (first + count - mine.first) * static_cast<std::size_t>(threads)),
                          &lastPercent);
          if (Cancelled()) stop = true;
        }
        return !stop;
      };
      const std::function<bool(std::size_t, std::size_t*)> claim = [&](std::size_t index, std::size_t* end) {
        if (stop || !claims.Claim(t, index, end)) stop = true;
        return !stop;
      };
      const std::int64_t from = start + region * t / threads;
      const std::int64_t to =
          t + 1 == threads ? std::numeric_limits<std::int64_t>::max() : start + region * (t + 1) / threads;
      ParseTextPart(fd, fileSize, from, to, t == 0, rows, variables, plot.complex, chunk.data(),
                    columns.empty() ? nullptr : columns.data(), &text, &mine, flush, claim);
      claims.NoRows(t);
      parts[k] = mine;
      sorted[k] = done;
    });
    if (Cancelled()) return TextParse::Cancelled;
    if (std::find(sorted.begin(), sorted.end(), Sorted::WriteFailed) != sorted.end()) {
      ErrorBox(0, "%s",
               ScratchWriteFailureMessage(kSimulationDataClass, "Cannot save waveform data to temporary file",
                                          scratchError_.load())
                   .c_str());
      return TextParse::Failed;
    }
    // The parts in step, one after the other, each stopping where the next
    // one's rows begin; a part without rows holds none (a row longer than
    // it) and only its neighbours are compared. A part after the plot's
    // last row may have put rows of the next plot where no other part put
    // any: the plot is then read again.
    std::size_t row = 0;
    std::int64_t next = -1;
    std::int64_t end = start;
    int invalid = 0;
    for (const TextPart& part : parts) {
      if (part.count == 0) {
        if (!part.ok && row < rows) return TextParse::Again;
        continue;
      }
      if (!part.ok || row == rows || part.first != row || (next >= 0 && next != part.firstAt)) return TextParse::Again;
      row += part.count;
      invalid += part.invalid;
      next = part.nextAt;
      end = part.endAt;
    }
    if (row < rows) return TextParse::Again;
    ShowLoadPercent(plot, row, &lastPercent);
    invalid_ += invalid;
    return input_->Seek(end) ? TextParse::Done : TextParse::Again;
  }

  // Shows the share of the plot's rows done when it changed (plots of a
  // thousand rows or more); whether it did.
  bool ShowLoadPercent(const PlotHeader& plot, std::size_t done, int* lastPercent) {
    const std::size_t rows = static_cast<std::size_t>(plot.points);
    const int percent = static_cast<int>(done * 100 / rows);
    if (percent == *lastPercent || rows < 1000) return false;
    *lastPercent = percent;
    Status("Reading SPICE3 RAW file...\nVars=%d  Data points=%lu\nLoad data %d%%", plot, percent);
    return true;
  }

  bool Cancelled() {
    if (LoadCancelRequested()) cancelled_ = true;
    return cancelled_;
  }

  // The vectors of one plot in variable order (the X vector first). Their
  // values are sorted out of the rows block by block straight into their
  // places in the scratch file, then the vectors are added over them.
  bool EmitColumns(const PlotHeader& plot, const RowSource& source) {
    std::vector<ValueSummary> summaries;
    return EmitColumnsBy(
               plot, source.rows,
               [&](const Places& places) {
                 return Gather(plot, source, places, &summaries) ? TextParse::Done : TextParse::Failed;
               },
               &summaries) == Emitted::Done;
  }

  enum class Emitted { Done, Again, Stopped };

  // The same with the places filled by fill: Again (nothing added, the
  // places given back) when fill says so. summaries, when given, are what
  // fill learnt of each place's values (a summary a place, or none).
  Emitted EmitColumnsBy(const PlotHeader& plot, std::size_t rows, const std::function<TextParse(const Places&)>& fill,
                        const std::vector<ValueSummary>* summaries = nullptr) {
    const bool pz = plot.kind == kAnalysisPoleZero;
    std::vector<std::string> names;
    for (const Variable& v : plot.names) names.push_back(ConvertRawVariableName(plot.kind, v.name, v.type, names.empty()));

    Places places;
    std::vector<ColumnPlan>& plans = places.plans;
    for (std::size_t j = 0; j < names.size(); ++j) {
      if (pz) {
        plans.push_back({j, false, true, false});
        plans.push_back({j, false, false, true});
      } else {
        bool pairs = plot.complex && j > 0;
        plans.push_back({j, pairs, !pairs, false});
      }
    }
    std::vector<std::int64_t>& positions = places.positions;
    std::int64_t doubles = 0;
    for (const ColumnPlan& plan : plans) {
      positions.push_back(doubles);
      doubles += static_cast<std::int64_t>(rows * (plan.pairs ? 2 : 1));
    }
    const std::int64_t base = ReserveScratch(kSimulationDataClass, doubles);
    if (base < 0) {
      ErrorBox(0, "Error reading SPICE3 RAW data file:\n%s", path_.c_str());
      return Emitted::Stopped;
    }
    for (std::int64_t& p : positions) p = base + p * static_cast<std::int64_t>(sizeof(double));
    places.allHeld = true;
    for (std::size_t g = 0; g < plans.size(); ++g) {
      places.held.push_back(ScratchMemoryAt(kSimulationDataClass, positions[g], rows * (plans[g].pairs ? 2 : 1)));
      places.allHeld = places.allHeld && places.held.back();
    }
    const TextParse filled = fill(places);
    if (filled != TextParse::Done) {
      ReleaseScratch(kSimulationDataClass, base);
      if (filled == TextParse::Again) return Emitted::Again;
      if (cancelled_ || filled == TextParse::Cancelled) return Emitted::Stopped;
      Fail(kStageColumns);
      return Emitted::Stopped;
    }

    DataVector* xVector = nullptr;
    DataVector* poleReal = nullptr;
    for (std::size_t g = 0; g < plans.size(); ++g) {
      const ColumnPlan& plan = plans[g];
      Status("Reading SPICE3 RAW file...\nVars=%d  Data points=%lu\nSave var# %d", plot, static_cast<int>(plan.index));
      const std::string& name = names[plan.index];
      const int points = static_cast<int>(rows);
      DataVector* v = nullptr;
      if (pz && plan.realOnly) {
        std::string realName = Cut("R[" + plot.names[plan.index].name + "]", kMaxVectorName);
        v = AddStoredDataVector(positions[g], points, realName.c_str(), kSimulationDataClass, plot.kind,
                                VariableQuantityKind(plot.kind, "OMEGA"), 0, nullptr);
        poleReal = v;
      } else if (pz) {
        v = AddStoredDataVector(positions[g], points, name.c_str(), kSimulationDataClass, plot.kind,
                                VariableQuantityKind(plot.kind, name), 0, poleReal);
      } else if (plan.index == 0) {
        v = AddStoredDataVector(positions[g], points, name.c_str(), kSimulationDataClass, plot.kind,
                                VariableQuantityKind(plot.kind, name), 0, nullptr);
        xVector = v;
      } else {
        v = AddStoredDataVector(positions[g], points, name.c_str(), kSimulationDataClass, plot.kind,
                                VariableQuantityKind(plot.kind, name), plot.complex ? 1 : 0, xVector);
      }
      if (!v) {
        ErrorBox(0, "Error reading SPICE3 RAW data file:\n%s", path_.c_str());
        return Emitted::Stopped;
      }
      if (summaries && summaries->size() == plans.size() && places.held[g] && !plan.pairs && !plan.imaginaryOnly) {
        DescribeScratchValues(kSimulationDataClass, positions[g], rows, (*summaries)[g]);
      }
      ++added_;
    }
    return Emitted::Done;
  }

  // Where a plan's value lies in a row.
  static std::size_t ValueAt(const PlotHeader& plot, const ColumnPlan& plan) {
    return plan.index * (plot.complex ? 2 : 1) + (plan.imaginaryOnly ? 1 : 0);
  }
  // A plan that takes one value of each row (not a pair, not the zero
  // imaginary parts of a real plot).
  static bool TakesOneValue(const PlotHeader& plot, const ColumnPlan& plan) {
    return !plan.pairs && !(plan.imaginaryOnly && !plot.complex);
  }

  // One plan's values of n rows (width values a row, from data) into out.
  static void TakeValues(const PlotHeader& plot, const ColumnPlan& plan, const double* data, std::size_t width,
                         std::size_t n, double* out) {
    const std::size_t at = ValueAt(plot, plan);
    if (plan.pairs) {
      for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = data[i * width + at];
        out[2 * i + 1] = data[i * width + at + 1];
      }
    } else if (!TakesOneValue(plot, plan)) {
      // The imaginary parts of a real plot.
      std::fill(out, out + n, 0.0);
    } else {
      for (std::size_t i = 0; i < n; ++i) out[i] = data[i * width + at];
    }
  }

  // The values data[0] and data[1] of n rows (width values a row) into
  // first and second: two rows at a time, a pair of values from each
  // exchanged into a pair of each vector.
  static void TakeNeighbours(const double* data, std::size_t width, std::size_t n, double* first, double* second) {
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
      const DoublePair a = LoadPair(data + i * width);
      const DoublePair b = LoadPair(data + (i + 1) * width);
      const DoublePair firsts = __builtin_shufflevector(a, b, 0, 2);
      const DoublePair seconds = __builtin_shufflevector(a, b, 1, 3);
      std::memcpy(first + i, &firsts, sizeof firsts);
      std::memcpy(second + i, &seconds, sizeof seconds);
    }
    for (; i < n; ++i) {
      first[i] = data[i * width];
      second[i] = data[i * width + 1];
    }
  }

  // Sorts rows [from, to) block by block (from memory or with one read a
  // block from the file) into the plans' places: straight into memory where
  // the scratch store holds a plan's values (held[g]), else through piece
  // into the scratch file. block takes the rows read from the file. After
  // each block afterBlock (when given) hears the end of the rows sorted, and
  // false from it stops the sorting. summaries (when given, one a plan)
  // take in the values sorted into memory, and the extents of their runs
  // go into runs[g] where that is given (from a block's first row on, a
  // whole number of runs). It runs on the sorting threads: the caller says
  // what went wrong.
  Sorted SortRows(const PlotHeader& plot, const RowSource& source, const std::vector<ColumnPlan>& plans,
                  const std::vector<std::int64_t>& positions, const std::vector<double*>& held, std::size_t from,
                  std::size_t to, double* block, std::vector<double>* piece,
                  const std::function<bool(std::size_t)>& afterBlock, std::vector<ValueSummary>* summaries = nullptr,
                  const std::vector<double*>* runs = nullptr) {
    const std::size_t width = source.width;
    const std::size_t blockRows = GatherBlockRows(width);
    for (std::size_t r0 = from; r0 < to; r0 += blockRows) {
      const std::size_t n = std::min(blockRows, to - r0);
      const double* data;
      if (source.memory) {
        data = source.memory + (r0 - source.firstRow) * width;
      } else {
        const off_t at = source.offset + static_cast<off_t>(r0 * width * sizeof(double));
        if (!qv::ReadAllAt(source.fd, block, n * width * sizeof(double), at)) return Sorted::Failed;
        data = block;
      }
      // Whether the scale rises is watched: it is the X of the traces.
      const auto summarise = [&](std::size_t g, const double* values) {
        if (!summaries) return;
        double* extents = runs && (*runs)[g] ? (*runs)[g] + r0 / ValueSummary::kBlock * 2 : nullptr;
        (*summaries)[g].Add(values, n, plans[g].index == 0, extents);
      };
      for (std::size_t g = 0; g < plans.size(); ++g) {
        const ColumnPlan& plan = plans[g];
        const std::size_t k = plan.pairs ? 2 : 1;
        double* out = held[g] ? held[g] + r0 * k : piece->data();
        // Two vectors held in memory whose values lie side by side in the
        // rows are sorted together, which takes half the reads and writes.
        const std::size_t next = g + 1;
        if (held[g] && next < plans.size() && held[next] && TakesOneValue(plot, plan) &&
            TakesOneValue(plot, plans[next]) && ValueAt(plot, plans[next]) == ValueAt(plot, plan) + 1) {
          TakeNeighbours(data + ValueAt(plot, plan), width, n, out, held[next] + r0);
          summarise(g, out);
          summarise(next, held[next] + r0);
          ++g;
          continue;
        }
        TakeValues(plot, plan, data, width, n, out);
        if (held[g] && TakesOneValue(plot, plan)) summarise(g, out);
        const std::int64_t position = positions[g] + static_cast<std::int64_t>(r0 * k * sizeof(double));
        if (!held[g] && !WriteScratchAt(kSimulationDataClass, position, out, n * k)) {
          // The message is shown by the calling thread, whose error number
          // this is not.
          scratchError_ = LastScratchWriteError();
          return Sorted::WriteFailed;
        }
      }
      if (afterBlock && !afterBlock(r0 + n)) return Sorted::Failed;
    }
    return Sorted::Done;
  }

  // Sorts the rows into the plans' places, by several threads at once,
  // stretch by stretch, each taking its own part of the stretch's rows and
  // writing its values into the store's memory or, with positioned writes,
  // into the scratch file. The calling thread shows the progress and looks
  // for a cancel between the blocks of its own part.
  // Each place's values held in memory are summarised on the way.
  bool Gather(const PlotHeader& plot, const RowSource& source, const Places& places,
              std::vector<ValueSummary>* summaries) {
    const std::size_t rows = source.rows;
    const std::size_t width = source.width;
    const std::vector<ColumnPlan>& plans = places.plans;
    const std::vector<std::int64_t>& positions = places.positions;
    const std::vector<double*>& held = places.held;
    const bool allHeld = places.allHeld;
    const std::size_t bytes = rows * width * sizeof(double);
    const std::size_t most = static_cast<std::size_t>(qv::MaxParallelParts());
    const int threads = static_cast<int>(std::clamp<std::size_t>(bytes / kBytesPerLoadThread, 1, most));
    const std::size_t blockRows = GatherBlockRows(width);
    std::vector<LargeBuffer> blocks;
    for (int t = 0; t < threads && !source.memory && rows > 0; ++t) {
      blocks.emplace_back(std::min(blockRows, rows) * width * sizeof(double));
      if (blocks.back().empty()) {
        ReportOutOfMemory(0);
        return false;
      }
    }
    std::vector<std::vector<double>> pieces(static_cast<std::size_t>(threads));
    if (!allHeld) {
      for (std::vector<double>& piece : pieces) piece.resize(std::min(blockRows, rows) * 2);
    }
    const std::size_t stretchRows = blockRows * kBlocksPerStretch * static_cast<std::size_t>(threads);
    std::vector<Sorted> sorted(static_cast<std::size_t>(threads));
    // Each thread's part of a stretch follows the part of the thread before
    // it: the parts' summaries join in that order after every stretch.
    summaries->assign(plans.size(), ValueSummary());
    std::vector<std::vector<ValueSummary>> learnt(static_cast<std::size_t>(threads));
    // The extents of each run of a real vector held in memory, written by
    // the thread that sorts the run (its block's rows begin a run).
    std::vector<std::shared_ptr<std::vector<double>>> runExtents(plans.size());
    std::vector<double*> runs(plans.size(), nullptr);
    if (blockRows % ValueSummary::kBlock == 0) {
      for (std::size_t g = 0; g < plans.size(); ++g) {
        if (!held[g] || plans[g].pairs || plans[g].imaginaryOnly) continue;
        runExtents[g] = std::make_shared<std::vector<double>>(
            (rows + ValueSummary::kBlock - 1) / ValueSummary::kBlock * 2);
        runs[g] = runExtents[g]->data();
      }
    }
    int lastPercent = -1;
    for (std::size_t s0 = 0; s0 < rows; s0 += stretchRows) {
      const std::size_t s1 = std::min(rows, s0 + stretchRows);
      // Parts of whole blocks, so that each read stays one block.
      const std::size_t partRows = ((s1 - s0 + threads - 1) / threads + blockRows - 1) / blockRows * blockRows;
      // The other parts go as far as this one: its rows stand for theirs.
      const std::function<bool(std::size_t)> progress = [&](std::size_t end) {
        if (source.showProgress) {
          ShowLoadPercent(plot, std::min(rows, s0 + (end - s0) * static_cast<std::size_t>(threads)), &lastPercent);
        }
        return !Cancelled();
      };
      qv::RunInParallel(threads, [&](int t) {
        const std::size_t from = std::min(s1, s0 + partRows * static_cast<std::size_t>(t));
        const std::size_t to = std::min(s1, from + partRows);
        double* block = blocks.empty() ? nullptr : blocks[static_cast<std::size_t>(t)].doubles();
        const std::size_t k = static_cast<std::size_t>(t);
        learnt[k].assign(plans.size(), ValueSummary());
        sorted[k] = SortRows(plot, source, plans, positions, held, from, to, block, &pieces[k],
                             t == 0 ? progress : nullptr, &learnt[k], &runs);
      });
      if (std::find(sorted.begin(), sorted.end(), Sorted::WriteFailed) != sorted.end()) {
        ErrorBox(0, "%s",
                 ScratchWriteFailureMessage(kSimulationDataClass, "Cannot save waveform data to temporary file",
                                            scratchError_.load())
                     .c_str());
        return false;
      }
      if (std::find(sorted.begin(), sorted.end(), Sorted::Failed) != sorted.end() || Cancelled()) return false;
      for (const std::vector<ValueSummary>& part : learnt) {
        for (std::size_t g = 0; g < plans.size(); ++g) (*summaries)[g].Merge(part[g]);
      }
    }
    for (std::size_t g = 0; g < plans.size(); ++g) (*summaries)[g].blocks = std::move(runExtents[g]);
    return true;
  }

  void AfterPlot(PlotHeader* plot) {
    if (!dateLine_.empty()) {
      std::string date = dateLine_.size() > 5 ? dateLine_.substr(5) : std::string();
      std::size_t colon = date.find(':');
      if (colon != std::string::npos && colon >= 2) header_.timeText = Cut(date.substr(colon - 2, 8), 15);
      if (date.find('-') != std::string::npos) header_.dateText = Cut(Columns(date, 1, 11), 15);
      else header_.dateText = Cut(Columns(date, 5, 11) + Columns(date, 21, 25), 15);
      dateLine_.clear();
    }
    plot->variables = 0;
    plot->points = 0;
    plot->complex = false;
    plot->names.clear();
  }

  void TakeTemperature(const std::string& text) {
    double t = std::atof(text.c_str());
    if (t != lastTemperature_) ++temperatureChanges_;
    lastTemperature_ = t;
    if (temperatureChanges_ >= 2) {
      header_.temperatureLabel = std::string();
    } else if (t != 27) {
      header_.temperatureLabel = Cut(FormatMessage(64, "Temp=%g C", t), 15);
    }
  }

  std::string path_;
  bool takeTexts_;
  Flavour flavour_;
  const FlavourTexts& texts_;
  std::FILE* file_ = nullptr;
  RawInput* input_ = nullptr;
  int added_ = 0;
  std::atomic<int> scratchError_{0};  // of a sorting thread's failed scratch write
  int invalid_ = 0;
  bool statusShown_ = false;
  bool cancelled_ = false;
  std::string dateLine_;
  double lastTemperature_ = 27;
  int temperatureChanges_ = 0;
  ListingHeaderTexts header_;
};

// Device terminals in node names, shortened (first occurrence each).
void ReplaceFirst(std::string* s, std::string_view from, std::string_view to) {
  std::size_t at = s->find(from);
  if (at != std::string::npos) s->replace(at, from.size(), to);
}

bool HoldsAny(const std::string& s, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (s.find(w) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

DataRead ReadSpice3Raw(const std::string& path, bool takeTexts) {
  return RawReader(path, takeTexts, Flavour::Spice3).Read();
}

DataRead ReadLtspiceRaw(const std::string& path, bool takeTexts) {
  return RawReader(path, takeTexts, Flavour::Ltspice).Read();
}

std::string ConvertRawVariableName(int analysisKind, std::string_view rawName, std::string_view rawType, bool scale) {
  if (analysisKind == kAnalysisPoleZero) return Cut(std::string(rawName), kMaxVectorName);
  std::string name = qv::Upper(rawName);
  char type = rawType.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(rawType[0])));
  if (type == 'U') type = name.find("#BRANCH") != std::string::npos ? 'C' : 'V';

  if (type == 'V') {
    bool special = false;
    for (auto [from, to] : {std::pair<std::string_view, std::string_view>{"TRANSFER_FUNCTION", "TRANSFUN"},
                            {"#INPUT_IMPEDANCE", "#ZIN"},
                            {"OUTPUT_IMPEDANCE_AT_", "ZOUT@"}}) {
      if (name.find(from) != std::string::npos) {
        ReplaceFirst(&name, from, to);
        special = true;
      }
    }
    // Node names that merely begin with "v" (vout, vcc) are nodes like any
    // other; only a name already written as a voltage, and the scale (such
    // as a DC sweep's "v-sweep"), stay as they are.
    const bool keep = scale ? StartsWithNoCase(rawName, "V") : StartsWithNoCase(rawName, "V(");
    if (!special && !keep) {
      if (HoldsAny(name, {"#COLLECTOR", "#BASE", "#EMITTER"})) {
        ReplaceFirst(&name, "#COLLECTOR", "#C");
        ReplaceFirst(&name, "#BASE", "#B");
        ReplaceFirst(&name, "#EMITTER", "#E");
      } else if (HoldsAny(name, {"#SOURCE", "#DRAIN", "#CURRENT"})) {
        ReplaceFirst(&name, "#SOURCE", "#S");
        ReplaceFirst(&name, "#DRAIN", "#D");
        ReplaceFirst(&name, "#CURRENT", "#I");
      } else {
        ReplaceFirst(&name, "#INTERNAL", "#internal");
      }
      name = "V(" + name + ")";
    }
  } else if (type == 'C') {
    std::size_t open = name.find('[');
    std::size_t close = name.find(']');
    if (!name.empty() && name[0] == '@' && open != std::string::npos && close != std::string::npos && close > open) {
      name = name.substr(open + 1, close - open - 1) + "(" + name.substr(1, open - 1) + ")";
    } else {
      ReplaceFirst(&name, "#BRANCH", "");
      bool wrapped = false;
      for (std::string_view p : {"I(", "ID(", "IS(", "IG(", "IB(", "IC(", "IE("}) {
        if (StartsWithNoCase(name, p)) wrapped = true;
      }
      if (!wrapped) name = "I(" + name + ")";
    }
  }
  return Cut(name, kMaxVectorName);
}

void SetRawTextBlockSizes(std::size_t textBlock, std::size_t perThread) {
  gTextBlockSizes.textBlock = std::max<std::size_t>(textBlock, 1);
  gTextBlockSizes.perThread = std::max<std::size_t>(perThread, 1);
}

}  // namespace qv::viewer

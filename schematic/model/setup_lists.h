// The growable name and value lists of the simulation set-up and of the
// autoplot traces, and their named-list form in the schematic file.
//
// Inside a stored record a list takes 12 bytes (count, room, a word for the
// array); its contents follow the record as a named list:
//   16 bytes name, NUL-padded; int32 count;
//   string list: per entry int32 length L (0 = absent entry) and, when L > 0,
//                L + 1 bytes (text and NUL);
//   value list:  count doubles.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/byte_codec.h"
#include "schematic/model/setup_read_codes.h"

// Entries are heap strings of at most 255 characters, or null (absent:
// readers and writers skip them). Capacity grows in steps of 16.
struct VariableList {
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  char** items = nullptr;
};

struct ValueList {
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  double* values = nullptr;
};

constexpr int kListGrowStep = 16;
constexpr int kMaxListEntryChars = 255;

// Clear: count 0, capacity 0, no array, nothing freed (the list was moved or
// never owned anything). Free: frees the strings and the array, then clears.
void ClearVariableList(VariableList* list);
void FreeVariableList(VariableList* list);
void ClearValueList(ValueList* list);
void FreeValueList(ValueList* list);

// Appends a copy of text (cut to 255 characters), growing by 16; 0 when out
// of memory (the list keeps what it had).
int AppendVariable(VariableList* list, const char* text);
int AppendValue(ValueList* list, double value);
// Deep copy; 0 when out of memory (target then empty).
int CopyVariableList(VariableList* target, const VariableList& source);

// The list from the text of a one-line field: the text (at most 255
// characters) split at blanks, one entry per token. Returns the count.
int SetVariableListFromText(VariableList* list, const char* text);
// The same for a multi-line field: every line (at most 255 characters, CR LF
// or LF ends) split at blanks, the tokens of all lines in order.
int SetVariableListFromLines(VariableList* list, const char* text);
// The same with numbers: each token read as a SPICE number; a token that is
// not a number is skipped.
int SetValueListFromText(ValueList* list, const char* text);

// The texts the fields show: entries joined by one blank, at most 255
// characters; the lines form breaks a line once it reaches width-5
// characters ("\r\n") and stops taking entries after 9872 characters; values
// are written "%G " each.
std::string VariableListFieldText(const VariableList& list);
std::string VariableListLinesText(const VariableList& list, int width);
std::string ValueListFieldText(const ValueList& list);

// The 12 bytes a list takes inside a record image: its count twice (the
// room it needs) and 0.
void WriteListWords(qv::ByteWriter& out, std::int32_t count);

// Named lists in the schematic file: 0, or 1 on any failed write or read.
// A reader wants the exact name, gives a string list room for at least 16
// entries, turns a length of 0 into an absent entry and refuses entries
// longer than 255 characters; a value list gets room for exactly its count.
int WriteNamedStringList(std::FILE* file, const VariableList& list, const char* name);
int WriteNamedValueList(std::FILE* file, const ValueList& list, const char* name);
int ReadNamedStringList(std::FILE* file, VariableList* list, const char* name);
int ReadNamedValueList(std::FILE* file, ValueList* list, const char* name);

// A 16-byte block marker or list name, NUL-padded: write, and read-and-compare.
bool WriteBlockName(std::FILE* file, const char* name);
// 1 matched, 0 read but different, -1 short read.
int ReadBlockName(std::FILE* file, const char* name);

// Writes the parts of a file block, remembering the code of the last write
// that failed; the block's writer checks it at its check points and stops
// there.
class BlockFileWriter {
 public:
  using Code = simset_err::WriteCode;
  explicit BlockFileWriter(std::FILE* file) : file_(file) {}
  void Bytes(const void* data, std::size_t n, Code code) {
    if (!qv::WriteFileBytes(file_, data, n)) code_ = code;
  }
  void Bytes(const std::vector<std::uint8_t>& bytes, Code code) { Bytes(bytes.data(), bytes.size(), code); }
  void Int(std::int32_t v, Code code) {
    if (!qv::WriteLE32(file_, v)) code_ = code;
  }
  void Double(double v, Code code) {
    qv::ByteWriter w;
    w.F64(v);
    Bytes(w.bytes(), code);
  }
  void Name(const char* name, Code code) {
    if (!WriteBlockName(file_, name)) code_ = code;
  }
  // A named list writer's result: 1 on failure.
  void List(int result) {
    if (result != 0) code_ = simset_err::kWriteList;
  }
  Code code() const { return code_; }
  std::FILE* file() const { return file_; }

 private:
  std::FILE* file_;
  Code code_ = simset_err::kWriteOk;
};

// Fields of a record image at their offsets: the writer works on a
// fixed-size ByteWriter of the image, the reader from the position where the
// image starts (base).
struct RecordImageWriter {
  qv::ByteWriter& w;
  void Int(std::size_t at, std::int32_t v) { w.I32At(at, v); }
  void Dbl(std::size_t at, double v) { w.F64At(at, v); }
  template <std::size_t N>
  void Text(std::size_t at, const char (&t)[N]) {
    w.Seek(at);
    w.Bytes(t, N);
  }
  void List(std::size_t at, std::int32_t count) {
    w.Seek(at);
    WriteListWords(w, count);
  }
};

struct RecordImageReader {
  qv::ByteReader& r;
  std::size_t base;
  std::int32_t Int(std::size_t at) const { return r.I32At(base + at); }
  double Dbl(std::size_t at) const { return r.F64At(base + at); }
  template <std::size_t N>
  void Text(std::size_t at, char (&t)[N]) const {
    r.Seek(base + at);
    r.Bytes(t, N);
    t[N - 1] = '\0';  // a field without its NUL ends at its width
  }
};

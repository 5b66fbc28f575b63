/*
 * Moves the options of an independent source between three forms: the part's attribute array, the
 * session's working record gSourceEditState, and the texts shown on the sheet. Loading resets the
 * record and fills it from the array, or from the value text when the array is too short. Storing
 * and text building only read the record, so it must be filled before either is called. Function
 * data lie in the array as a chain of blocks, each with kind, state, parameter count and
 * parameters, ended by a kind word of 0. The record owns the PWL points on the heap, so they are
 * freed through the functions here.
 */
#include "schematic/model/source_options.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"

namespace {

struct FunctionInfo {
  const char* word;
  int params;
};

// Indexed by function kind, and the kind is what a block stores in its first word, so the order of
// the rows is part of the file format. The 5 of PWL counts the texts before its points, not the
// points.
const FunctionInfo kFunctions[kSourceFunctionSlots] = {
    {"NONE", 0}, {"EXP", 6}, {"FILE", 1}, {"PULSE", 8}, {"PWL", 5},
    {"SFFM", 5}, {"SIN", 6}, {"RANDOM", 4}, {"AM", 5}, {"SFAM", 5},
};

const char* const kNoiseWords[] = {"", "WHITE", "PINK", "THERMAL", "FLICKER", "SHOT"};

// The value a source has kept from its library symbol, not a text the user
// typed.
bool KeepsSymbolValue(const PartRecord* part) {
  return part->symbol && std::strcmp(part->value, part->symbol->value) == 0;
}

// The words of a source's value as SPICE reads them: brackets, commas and
// blanks separate, an expression in braces stays one word.
std::vector<std::string> ValueWords(const char* text) {
  std::vector<std::string> words;
  std::string word;
  // Brace depth: separators count only at depth 0, so "PULSE(0 {a*(b+1)})" gives PULSE, 0 and
  // {a*(b+1)}.
  int braces = 0;
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (c == '{') ++braces;
    if (c == '}' && braces > 0) --braces;
    if (braces == 0 && (c == ' ' || c == '\t' || c == ',' || c == '(' || c == ')')) {
      if (!word.empty()) words.push_back(word);
      word.clear();
      continue;
    }
    word += c;
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

bool SameWord(const std::string& word, const char* keyword) { return strcasecmp(word.c_str(), keyword) == 0; }

// The transient function a word names, among those whose parameters are
// plain values (PWL points and FILE names are not), or -1.
int ValueFunctionKind(const std::string& word) {
  for (int kind : {kSourceExp, kSourcePulse, kSourceSffm, kSourceSin, kSourceAm, kSourceSfam})
    if (SameWord(word, kFunctions[kind].word)) return kind;
  return -1;
}

bool IsKeyword(const std::string& word) {
  return SameWord(word, "DC") || SameWord(word, "AC") || ValueFunctionKind(word) >= 0;
}

// Reads a value such as "5", "DC 0 AC 1", "PULSE(0 5 0 1n 1n 0.5m 1m)" or
// "SIN(0 1 1k)" into the working record; false, with the record as it was,
// for any text it does not wholly understand.
bool ReadSourceValue(const char* text, SourceEditState* out) {
  const std::vector<std::string> words = ValueWords(text);
  if (words.empty()) return false;
  // Everything is read into a local record that is copied out only at the end, which is how a
  // failure leaves the caller's record untouched.
  SourceEditState s;
  std::size_t i = 0;
  // Takes the next word into a field and advances only on success. A keyword, the end of the words
  // or a word too long for the field is refused rather than cut.
  auto value = [&](char* field, std::size_t size) {
    if (i >= words.size() || IsKeyword(words[i]) || words[i].size() >= size) return false;
    std::snprintf(field, size, "%s", words[i++].c_str());
    return true;
  };
  // A leading word that is no keyword is the DC value, as in "5". The enable is then 1, so a later
  // DC keyword makes the whole text fail.
  if (!IsKeyword(words[0])) {
    if (!value(s.dcValue, sizeof s.dcValue)) return false;
    s.dcEnabled = 1;
  }
  while (i < words.size()) {
    const std::string& word = words[i++];
    if (SameWord(word, "DC") && s.dcEnabled < 0) {
      if (!value(s.dcValue, sizeof s.dcValue)) return false;
      s.dcEnabled = 1;
    } else if (SameWord(word, "AC") && s.acEnabled < 0) {
      if (!value(s.acMagnitude, sizeof s.acMagnitude)) return false;
      // The phase is optional, so the result is ignored: in "AC 1 SIN(0 1 1k)" the keyword SIN is
      // refused here and read by the next turn of the loop.
      value(s.acPhase, sizeof s.acPhase);
      s.acEnabled = 1;
    } else if (const int kind = ValueFunctionKind(word); kind >= 0 && s.functionKind < 0) {
      SourceFunctionState& f = s.functions[kind];
      int n = 0;
      while (n < kFunctions[kind].params && value(f.params[n], sizeof f.params[n])) ++n;
      // Fewer parameters than the table lists are accepted, but not none. Surplus words return to
      // the outer loop, which rejects them because they are no keywords.
      if (n == 0) return false;
      f.state = 1;
      s.functionKind = kind;
    } else {
      return false;
    }
  }
  *out = s;
  return true;
}

// Texts shown on the sheet: value 31 characters; optional text lines over
// 32 characters end in ".." after 29.
constexpr std::size_t kValueChars = 31;
constexpr std::size_t kLineChars = 32;
constexpr std::size_t kLineCutChars = 29;

template <std::size_t N>
void CopyField(char (&field)[N], const char* text) {
  // Clearing first supplies the terminator that strncpy omits when it fills its limit, and makes a
  // null text an empty field.
  std::memset(field, 0, N);
  if (text) std::strncpy(field, text, N - 1);
}

// Slots in 64 bits: a slot plus a count word of a damaged file must not
// wrap around into the table.
std::int32_t Word(const PartRecord* part, std::int64_t slot) {
  return (slot >= 0 && slot < part->attributeCount) ? part->attributes[slot].code : 0;
}

const char* Text(const PartRecord* part, std::int64_t slot) {
  return (slot >= 0 && slot < part->attributeCount) ? part->attributes[slot].text : nullptr;
}

void SetWord(PartRecord* part, int slot, std::int32_t v) {
  if (slot >= 0 && slot < part->attributeCount) part->attributes[slot].code = v;
}

int BlockParamCount(int kind) { return kind == kSourceFile ? 1 : SourceFunctionParamCount(kind); }

// Slots a stored block of the kind takes with the working record's points.
int StoredBlockSize(int kind) {
  // The 3 are the kind, state and parameter count words. A PWL block with 4 points takes 3 + 5 + 1
  // + 4 = 13 slots, one of them for the point count.
  int size = 3 + BlockParamCount(kind);
  if (kind == kSourcePwl) size += 1 + Session().gSourceEditState.pwlCount;
  return size;
}

std::string LineText(std::string s) {
  if (s.size() > kLineChars) {
    s.resize(kLineCutChars);
    s += "..";
  }
  return s;
}

// The part owns its lines: the old one is freed and a copy of the text takes its place, switched
// to be shown.
void SetOptionalText(PartRecord* part, int line, const std::string& text) {
  MemFree(part->paramLines[line]);
  part->paramLines[line] = DuplicateString(text.c_str());
  part->showFlags[line] = 1;
}

}  // namespace

const char* SourceFunctionWord(int kind) {
  return (kind >= 0 && kind < kSourceFunctionSlots) ? kFunctions[kind].word : nullptr;
}

int SourceFunctionParamCount(int kind) {
  return (kind >= 0 && kind < kSourceFunctionSlots) ? kFunctions[kind].params : 0;
}

const char* SourceNoiseWord(int type) { return (type >= 1 && type <= 5) ? kNoiseWords[type] : ""; }

// Returns 1 for a voltage source, 2 for a current source and 0 for anything else, power symbols
// included. The part's own device letter goes before the first letter of the symbol's name.
int IndependentSourceKind(const PartRecord* part) {
  if (!part) return 0;
  if (part->symbol && part->symbol->kind == kSymbolPower) return 0;
  char letter = part->deviceLetter[0];
  if (!letter && part->symbol) letter = part->symbol->name[0];
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (letter == 'V') return 1;
  if (letter == 'I') return 2;
  return 0;
}

void FreeSourcePwlPoints() {
  MemFree(Session().gSourceEditState.pwlPoints);
  Session().gSourceEditState.pwlPoints = nullptr;
  // The count goes to 0 with the pointer, since loops over the points trust the count alone.
  Session().gSourceEditState.pwlCount = 0;
}

// Replaces the points with n empty texts. It returns 1 with no array when n is 0 or less, and 0
// when memory runs out; the old points are gone in either case.
int AllocSourcePwlPoints(int n) {
  FreeSourcePwlPoints();
  if (n <= 0) return 1;
  auto* points = static_cast<char(*)[64]>(MemAlloc(sizeof(char[64]) * static_cast<std::size_t>(n)));
  if (!points) return 0;
  std::memset(points, 0, sizeof(char[64]) * static_cast<std::size_t>(n));
  Session().gSourceEditState.pwlPoints = points;
  Session().gSourceEditState.pwlCount = n;
  return 1;
}

void ResetSourceEditState() {
  // The points must go first: the assignment below overwrites the only pointer to them.
  FreeSourcePwlPoints();
  SourceEditState& s = Session().gSourceEditState;
  s = SourceEditState();
}

// A null or empty text leaves the slot as it was, so this cannot be used to clear one.
void SetPartAttributeText(PartRecord* part, int slot, const char* text) {
  if (!text || !text[0] || slot < 0 || slot >= part->attributeCount) return;
  MemFree(part->attributes[slot].text);
  part->attributes[slot].text = DuplicateString(text);
}

void LoadSourceOptions(PartRecord* part) {
  ResetSourceEditState();
  SourceEditState& s = Session().gSourceEditState;
  if (!part) return;
  if (part->attributeCount < 11 || !part->attributes) {
    // A new source from the library starts from its symbol's own value (a
    // DC value, or a function such as PULSE with its parameters), so that
    // the dialog shows what the part is and what it sets makes its netlist
    // text. Other texts without options were typed by the user: they stay
    // as they are, and the dialog shows what it could read of them.
    if (!part->value[0]) return;
    const bool read = ReadSourceValue(part->value, &s);
    if (!read || !KeepsSymbolValue(part)) s.userAttributes = 1;
    return;
  }
  s.anySpec = 1;
  s.dcEnabled = Word(part, 0);
  if (Text(part, 1)) CopyField(s.dcValue, Text(part, 1));
  s.acEnabled = Word(part, 2);
  if (Text(part, 3)) CopyField(s.acMagnitude, Text(part, 3));
  if (Text(part, 4)) CopyField(s.acPhase, Text(part, 4));
  s.functionKind = Word(part, 5);
  s.userAttributes = Word(part, 6);
  s.hideParameters = Word(part, 7);
  int first = Word(part, 8);
  // Slots 10 and up hold noise settings only when the blocks start behind them; with a lower start
  // they may already be function data.
  if (first >= kSourceFirstBlockSlot) {
    s.noiseEnabled = Word(part, 10);
    s.noiseType = Word(part, 11);
    for (int i = 0; i < kSourceNoiseParams; ++i) {
      if (Text(part, 12 + i)) CopyField(s.noiseParams[i], Text(part, 12 + i));
    }
  }

  const std::int64_t last = part->attributeCount - 1;
  std::int64_t a = first;
  // Follows the chain from block to block until a kind word of 0 or less, the end of the array or
  // ten blocks, so damaged data cannot keep it running.
  for (int blocks = 0; blocks < 10 && a >= 0 && a <= last && Word(part, a) > 0; ++blocks) {
    int kind = Word(part, a);
    // A chosen-block slot that names another block than the chosen kind's is stale.
    if (s.functionKind >= 0 && Word(part, 9) != 0 && kind == s.functionKind && a != Word(part, 9)) {
      SetWord(part, 9, 0);
    }
    if (kind < kSourceFunctionSlots) s.functions[kind].state = Word(part, a + 1);
    const std::int64_t n = Word(part, a + 2);
    // A parameter count that is negative or reaches past the last slot gives no place for the next
    // block, so the walk ends with what was read so far.
    if (n < 0 || a + 2 + n > last) break;
    std::int64_t next = a + 3 + n;
    if (kind == kSourceFile) {
      if (Text(part, a + 3)) CopyField(s.fileName, Text(part, a + 3));
    } else if (kind < kSourceFunctionSlots) {
      for (int i = 0; i < n && i < kSourceFunctionParams && a + 3 + i <= last; ++i) {
        if (Text(part, a + 3 + i)) CopyField(s.functions[kind].params[i], Text(part, a + 3 + i));
      }
      if (kind == kSourcePwl) {
        // The point count follows the parameters: for a block at 20 with 5 parameters, they fill
        // 23 to 27, the count is at 28 and the points start at 29.
        const std::int64_t countSlot = a + 3 + n;
        // A damaged count cannot promise more points than the array holds.
        const int m = static_cast<int>(std::min<std::int64_t>(Word(part, countSlot), last - countSlot));
        int read = 0;
        if (m > 0 && AllocSourcePwlPoints(m)) {
          for (; read < m; ++read) {
            const char* point = Text(part, countSlot + 1 + read);
            if (!point) break;
            CopyField(s.pwlPoints[read], point);
          }
          // A missing text ends the points early, so the count is lowered to those read and the
          // next block is looked for right behind them.
          s.pwlCount = read;
        }
        next = countSlot + 1 + read;
      }
    }
    a = next;
  }
}

void StoreSourceOptions(PartRecord* part) {
  if (!part) return;
  SourceEditState& s = Session().gSourceEditState;
  // The extra slot is for the 0 that ends the chain. The sizes added here must match what the
  // writing loop below uses.
  int size = kSourceFirstBlockSlot + 1;
  for (int kind = 1; kind < kSourceFunctionSlots; ++kind) {
    // A state of -1 means the function holds no data, so it gets no block.
    if (s.functions[kind].state != -1) size += StoredBlockSize(kind);
  }
  // The old array goes before the new one is allocated, so the record must already hold whatever
  // is to be kept.
  FreePartAttributes(part);
  if (!AllocPartAttributes(part, size)) return;

  SetWord(part, 0, s.dcEnabled);
  SetPartAttributeText(part, 1, s.dcValue);
  SetWord(part, 2, s.acEnabled);
  SetPartAttributeText(part, 3, s.acMagnitude);
  SetPartAttributeText(part, 4, s.acPhase);
  SetWord(part, 5, s.functionKind);
  SetWord(part, 6, s.userAttributes);
  SetWord(part, 7, s.hideParameters);
  SetWord(part, 8, kSourceFirstBlockSlot);
  // Stays 0 unless the chosen function has a block; the loop below then enters that block's slot.
  SetWord(part, 9, 0);
  SetWord(part, 10, s.noiseEnabled);
  SetWord(part, 11, s.noiseType);
  for (int i = 0; i < kSourceNoiseParams; ++i) SetPartAttributeText(part, 12 + i, s.noiseParams[i]);
  SetWord(part, kSourceFirstBlockSlot, 0);

  int b = kSourceFirstBlockSlot;
  for (int kind = 1; kind < kSourceFunctionSlots; ++kind) {
    if (s.functions[kind].state == -1) continue;
    // The block and the terminating slot after it must fit.
    if (b + StoredBlockSize(kind) >= part->attributeCount) {
      ErrorBox(0, "Source part %s options internal allocation error", part->reference);
      return;
    }
    if (kind == s.functionKind) SetWord(part, 9, b);
    int n = BlockParamCount(kind);
    SetWord(part, b, kind);
    SetWord(part, b + 1, s.functions[kind].state);
    SetWord(part, b + 2, n);
    if (kind == kSourceFile) {
      SetPartAttributeText(part, b + 3, s.fileName);
    } else {
      for (int i = 0; i < n && i < kSourceFunctionParams; ++i) {
        SetPartAttributeText(part, b + 3 + i, s.functions[kind].params[i]);
      }
    }
    // A PULSE block at 20 has 8 parameters, so b moves to 20 + 3 + 8 = 31.
    b += 3 + n;
    if (kind == kSourcePwl) {
      SetWord(part, b, s.pwlCount);
      for (int j = 0; j < s.pwlCount; ++j) {
        // Points are stored even when empty, so the count and the slots agree.
        MemFree(part->attributes[b + 1 + j].text);
        part->attributes[b + 1 + j].text = DuplicateString(s.pwlPoints[j]);
      }
      b += 1 + s.pwlCount;
    }
    // Ends the chain after this block; a following block overwrites the 0 with its kind.
    SetWord(part, b, 0);
  }
}

// Finds the block of the chosen function by walking the chain, without relying on slot 9 or
// changing the part. 0 means not found, which is unambiguous because slot 0 holds the DC enable.
int FindSourceFunctionBlock(const PartRecord* part) {
  if (!part || !part->attributes || part->attributeCount <= kSourceFirstBlockSlot) return 0;
  const std::int64_t count = part->attributeCount;
  std::int64_t a = Word(part, 8);
  if (a < 0 || a >= count) return 0;
  int chosen = Word(part, 5);
  for (int blocks = 0; blocks < 10 && a < count && Word(part, a) > 0; ++blocks) {
    int kind = Word(part, a);
    if (kind == chosen) return static_cast<int>(a);
    const std::int64_t n = Word(part, a + 2);
    if (n < 0) return 0;
    // A FILE block is stepped over as three words and one text, whatever its count word says.
    std::int64_t next = kind == kSourceFile ? a + 4 : a + 3 + n;
    if (kind == kSourcePwl) {
      if (next >= count) return 0;
      const std::int64_t m = Word(part, next);
      if (m < 0) return 0;
      next += 1 + m;
    }
    if (next >= count) return 0;
    a = next;
  }
  return 0;
}

// Rebuilds the value and the first three optional lines from the working record. DC, AC and the
// function's name go into the value, parameters into the lines, and noise into the first place
// left free.
void BuildSourceValueText(PartRecord* part) {
  if (!part) return;
  const SourceEditState& s = Session().gSourceEditState;
  std::memset(part->value, 0, sizeof part->value);
  for (int i = 0; i < 3; ++i) {
    MemFree(part->paramLines[i]);
    part->paramLines[i] = nullptr;
  }
  auto setValue = [part](const std::string& text) { CopyField(part->value, text.substr(0, kValueChars).c_str()); };

  std::string p, q;
  if (s.dcEnabled > 0) p += std::string(s.dcValue) + " ";
  if (s.acEnabled > 0) {
    p += "AC " + std::string(s.acMagnitude) + " ";
    p += std::string(s.acPhase) + " ";
  }
  int kind = s.functionKind;
  if (kind > 0 && kind < kSourceFunctionSlots) {
    p += std::string(SourceFunctionWord(kind)) + " ";
    setValue(p);
    p.clear();
    q.clear();
    if (!s.hideParameters) {
      int split = 0;
      // The split is the number of parameters on the first line; the rest go to the second. PWL
      // and FILE keep 0 and are handled apart.
      if (kind == kSourceExp || kind == kSourcePulse || kind == kSourceRandom) split = 2;
      if (kind == kSourceSffm || kind == kSourceSin || kind == kSourceAm || kind == kSourceSfam) split = 3;
      if (split) {
        const auto& params = s.functions[kind].params;
        int n = SourceFunctionParamCount(kind);
        int lastSet = 0;
        for (int i = 0; i < n; ++i) {
          if (params[i][0]) lastSet = i;
        }
        // Parameters are positional, so gaps before the last one set are written as 0 and those
        // after it are dropped. PULSE with 0, 5, an empty one and 1n gives "0 5 " and "0 1n ".
        for (int i = 0; i <= lastSet; ++i) {
          std::string piece = params[i][0] ? std::string(params[i]) + " " : "0 ";
          (i < split ? p : q) += piece;
        }
      } else if (kind == kSourceFile) {
        p += s.fileName;
      } else if (kind == kSourcePwl) {
        // Only the first three points are shown, with dots when there are more.
        for (int j = 0; j < s.pwlCount && j < 3; ++j) p += std::string(s.pwlPoints[j]) + " ";
        if (s.pwlCount > 3) p += "...";
      }
    }
    if (!p.empty()) SetOptionalText(part, 0, LineText(p));
    if (!q.empty()) SetOptionalText(part, 1, LineText(q));
  } else {
    setValue(p);
  }

  if (s.noiseEnabled > 0) {
    p = "NOISE " + std::string(SourceNoiseWord(s.noiseType)) + " ";
    q.clear();
    for (const auto& param : s.noiseParams) q += std::string(param) + " ";
    if (part->paramLines[1]) {
      SetOptionalText(part, 2, p + q);
    } else if (part->paramLines[0]) {
      SetOptionalText(part, 1, p + q);
    } else if (part->value[0]) {
      SetOptionalText(part, 0, p + q);
    } else {
      // With nothing else to show, the noise type becomes the value and its parameters go to the
      // first line.
      setValue(p);
      SetOptionalText(part, 0, q);
    }
  }
}

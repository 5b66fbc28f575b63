/*
 * Turns the text form of a schematic symbol into a SymbolRecord and back again. Reading works on
 * the stream in Session().gSymbolFile: once a header line has given the name and description,
 * ReadEntry takes the lines that follow up to the end line, compiles the drawing and fills in the
 * pins and text fields. Writing builds the whole entry as one string in FormatSymbolText, which
 * then goes to a stream or a replacement file. While an entry is read, the draw offset and its
 * kept flag in View() are in use as well, so entries have to be read one at a time.
 */
#include "schematic/model/symbol_text.h"

#include <strings.h>

#include <cctype>
#include <cstdarg>
#include <cstring>

#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "common/c_locale.h"
#include "common/regular_file.h"
#include "common/text_lines.h"
#include "common/write_failure.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/header_line.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"

namespace {

// Lines of an entry are read 255 characters at a time; the rest of a longer
// line comes as the next line.
constexpr int kEntryLineSize = 256;
// A damaged NP[ line must not make the reader ask for gigabytes.
constexpr int kMaxReadPins = 4096;

// Picks the name table that gives the symbol its kind, and whether a label pin goes without a
// default reference prefix (library) or gets one like any other part (user part).
enum class EntryRules { kLibrary, kUserPart };

using qv::StartsWith;

// A blank line ends an entry just as .END does. ReadEntry asks this before it looks at anything
// else, so it holds inside a D block too.
bool EndsEntry(const char* line) { return line[0] == '\0' || strncasecmp(line, ".END", 4) == 0; }

// Cuts the text to fit and always terminates it: a width of 32 keeps at most 31 characters. The
// width must be at least 1, since width - 1 is unsigned and would wrap at 0.
void CopyCut(char* field, std::size_t width, const char* text) {
  std::size_t n = std::strlen(text);
  if (n > width - 1) n = width - 1;
  std::memcpy(field, text, n);
  field[n] = '\0';
}

// The text after the key up to the line's last "]" (the whole rest when it
// has none).
std::string RestInBrackets(const char* line, std::size_t keyLength) {
  // Searching for the last "]" keeps brackets inside the text: "NT[a[1] b]" with a key length of 3
  // gives "a[1] b".
  const char* start = line + keyLength;
  const char* end = std::strrchr(start, ']');
  return end ? std::string(start, end) : std::string(start);
}

// The copy comes from MemAlloc because the record's text fields are released with MemFree. It is
// null when memory runs out, and the field then simply stays empty.
char* HeapCopy(const std::string& text) {
  auto* copy = static_cast<char*>(MemAlloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Narrower than SymbolKindFromName: PINC and the LABEL names are not special here, so a user part
// called LABELL is an ordinary part.
int UserPartKindFromName(const char* name) {
  static const char* const kGround[] = {"GND", "0"};
  static const char* const kPower[] = {"POWER+", "V+", "V-", "POWER-"};
  static const char* const kPorts[] = {"PINL", "PINR", "PIN", "PINOUT"};
  for (const char* n : kGround)
    if (strcasecmp(name, n) == 0) return kSymbolGround;
  for (const char* n : kPower)
    if (strcasecmp(name, n) == 0) return kSymbolPower;
  for (const char* n : kPorts)
    if (strcasecmp(name, n) == 0) return kSymbolPort;
  return kSymbolPart;
}

// Compiles the collected draw-command text into one view. A view compiled
// before (a second D block) gives its array back first.
void CompileView(SymbolRecord* s, const std::string& text, int view) {
  // View 0 has an array of its own. Views 1 and 2 both take the else branch, so compiling either
  // one releases what viewCommands held.
  if (view == 0) {
    if (s->commandCount != 0) MemFree(s->commands);
    s->commands = nullptr;
    s->commandCount = 0;
  } else {
    if (s->viewCommandCount != 0) MemFree(s->viewCommands);
    s->viewCommands = nullptr;
    s->viewCommandCount = 0;
  }
  CompileDrawCommands(text.c_str(), s, view);
}

// The key counts as a piece, so "P[0,10,20,5]" splits into 5 and is the shortest line accepted. A
// sixth piece is the pin number and a seventh the name. Lines beyond the capacity set by NP[ are
// dropped, as are lines that come before it.
void ReadPinLine(SymbolRecord* s, const char* line, int capacity, int* pinsRead) {
  char fields[7][kBracketPieceSize];
  int n = SplitBracketFieldsMany(line, " [],", fields, 7);
  if (n < 5 || *pinsRead >= capacity || !s->pins) return;
  PinRecord& pin = s->pins[*pinsRead];
  std::memset(&pin, 0, sizeof pin);
  pin.side = qv::AtoI(fields[1]);
  pin.x = qv::AtoI(fields[2]);
  pin.y = qv::AtoI(fields[3]);
  pin.innerEnd = qv::AtoI(fields[4]);
  // -1 marks a pin without a number; FormatPinLine tests for a negative value when it writes the
  // pin.
  pin.number = n > 5 ? qv::AtoI(fields[5]) : -1;
  if (n > 6) CopyCut(pin.name, sizeof pin.name, fields[6]);
  ++*pinsRead;
  // A zero grid step would make the remainder a division by zero. An off-grid pin only draws a
  // warning and is kept; the count has already gone up, so the message numbers pins from 1.
  if (View().gGridStep.x != 0 && pin.x % View().gGridStep.x != 0)
    WarningBox("Symbol %s pin %d X coord. not on grid", s->name, *pinsRead);
  if (View().gGridStep.y != 0 && pin.y % View().gGridStep.y != 0)
    WarningBox("Symbol %s pin %d Y coord. not on grid", s->name, *pinsRead);
}

// Fills the record from the session's stream and returns 1, or clears the record and returns 0
// when the draw text is too long or no valid R[ line was seen. Reaching the end of the stream
// without .END is not an error.
int ReadEntry(SymbolRecord* s, const char* name, const char* description, EntryRules rules) {
  SymbolInit(s);
  CopyCut(s->name, sizeof s->name, name ? name : "");
  // The offset of an XYO line holds for every D block of this entry, and
  // for no other entry.
  SetDrawOffset(0, 0);
  View().gDrawOffsetKept = 1;
  std::string drawText;
  bool inBlock = false;
  bool regionSeen = false;
  bool overflow = false;
  int view = 0;
  int pinCapacity = 0;
  int pinsRead = 0;
  char line[kEntryLineSize];
  char values[4][kBracketValueSize];
  while (ReadTextLine(Session().gSymbolFile, line, sizeof line) >= 0) {
    if (EndsEntry(line)) break;
    if (line[0] == '*') continue;
    // Inside a D block the lines are not compared with the keys below, so a draw command that
    // happens to begin like a key is still collected as drawing.
    if (inBlock) {
      if (line[0] == ']') {
        CompileView(s, drawText, view);
        inBlock = false;
      } else if (drawText.size() + std::strlen(line) >= static_cast<std::size_t>(kDrawTextLimit)) {
        InfoBox("Error loading symbol %s: draw commands exceed buffer limit", s->name);
        overflow = true;
        break;
      } else {
        // The semicolon stands in for the line break, which keeps the commands of neighbouring
        // lines apart. The test above leaves room for it, so the text never grows past
        // kDrawTextLimit.
        drawText += line;
        drawText += ';';
      }
      continue;
    }
    if (StartsWith(line, "D[")) {
      inBlock = true;
    } else if (StartsWith(line, "R[")) {
      // The count includes the key, so four coordinates need 5: "R[0,0,40,20]" puts 0, 0, 40 and
      // 20 into values[0] to values[3].
      if (SplitBracketFields(line, "[],", values) >= 5) {
        s->region = {qv::AtoI(values[0]), qv::AtoI(values[1]), qv::AtoI(values[2]), qv::AtoI(values[3])};
        regionSeen = true;
      }
    } else if (StartsWith(line, "ROT[")) {
      if (SplitBracketFields(line, "[],", values) >= 2) s->rotateFlag = qv::AtoI(values[0]);
    } else if (StartsWith(line, "NP[")) {
      if (SplitBracketFields(line, "[],", values) >= 2) {
        // A repeated NP[ line starts the pins over: the earlier array goes and the reading
        // position returns to 0.
        MemFree(s->pins);
        s->pins = nullptr;
        pinsRead = 0;
        pinCapacity = qv::AtoI(values[0]);
        if (pinCapacity > kMaxReadPins) pinCapacity = kMaxReadPins;
        if (pinCapacity > 0) {
          s->pins = static_cast<PinRecord*>(MemAlloc(static_cast<std::size_t>(pinCapacity) * sizeof(PinRecord)));
          if (s->pins) std::memset(s->pins, 0, static_cast<std::size_t>(pinCapacity) * sizeof(PinRecord));
        }
        // Without an array the capacity must be 0, so that the P[ lines that follow are ignored.
        if (!s->pins) pinCapacity = 0;
      }
    } else if (StartsWith(line, "P[")) {
      ReadPinLine(s, line, pinCapacity, &pinsRead);
    } else if (StartsWith(line, "NT[")) {
      MemFree(s->netlistTemplate);
      s->netlistTemplate = HeapCopy(RestInBrackets(line, 3));
    } else if (StartsWith(line, "XYO")) {
      int n = SplitBracketFields(line, "[],", values);
      // A single value shifts x only: "XYO[5]" sets the offset to 5, 0.
      if (n >= 2) SetDrawOffset(qv::AtoI(values[0]), n >= 3 ? qv::AtoI(values[1]) : 0);
    } else if (StartsWith(line, "V[")) {
      if (SplitBracketFields(line, "[],", values) >= 2) CopyCut(s->value, sizeof s->value, values[0]);
    } else if (StartsWith(line, "ML[")) {
      std::string library = RestInBrackets(line, 3);
      if (!library.empty()) {
        library = qv::Upper(library);
        MemFree(s->modelLibrary);
        s->modelLibrary = HeapCopy(library);
        // The text is in upper case by now, so "parts.lib" gives 0 and "parts" gives 1.
        s->modelLinkKind = library.find(".LIB") != std::string::npos ? 0 : 1;
      }
    } else if (StartsWith(line, "RP[")) {
      if (SplitBracketFields(line, "[],", values) >= 2) CopyCut(s->refPrefix, sizeof s->refPrefix, values[0]);
    } else if (StartsWith(line, "SD[")) {
      if (SplitBracketFields(line, "[],", values) >= 2)
        CopyCut(s->deviceLetter, sizeof s->deviceLetter, values[0]);
    } else if (StartsWith(line, "PK[")) {
      if (SplitBracketFields(line, "[],", values) >= 2) CopyCut(s->package, sizeof s->package, values[0]);
    } else if (StartsWith(line, "VIEW[")) {
      if (SplitBracketFields(line, "[],", values) >= 2) {
        // The view is looked up when a D block closes, so this line must come before the end of
        // the block it describes. Letters other than a capital R or A leave the view as it was.
        if (std::strcmp(values[0], "R") == 0) view = 1;
        if (std::strcmp(values[0], "A") == 0) view = 2;
      }
    }
  }
  // Every way out of the loop, overflow included, passes through here, so neither the flag nor the
  // offset reaches the next entry.
  View().gDrawOffsetKept = 0;
  SetDrawOffset(0, 0);
  if (overflow) {
    SymbolClear(s);
    return 0;
  }
  if (!regionSeen) {
    InfoBox("Error: symbol %s region not specified", s->name);
    SymbolClear(s);
    return 0;
  }
  // The pins actually read count, not the number declared: NP[8] followed by six good P[ lines
  // gives 6.
  s->pinCount = pinsRead;
  if (pinsRead == 0) {
    MemFree(s->pins);
    s->pins = nullptr;
  }
  s->kind = rules == EntryRules::kLibrary ? SymbolKindFromName(s->name) : UserPartKindFromName(s->name);
  if (description && description[0] != '\0') CopyCut(s->description, sizeof s->description, description);
  // Without an RP[ line the prefix is the first character of the name, so "RV" gets "R". Library
  // label pins go without one, which is why the kind has to be set first.
  bool takesPrefix = rules == EntryRules::kUserPart || s->kind != kSymbolLabelPin;
  if (s->refPrefix[0] == '\0' && takesPrefix) {
    s->refPrefix[0] = s->name[0];
    s->refPrefix[1] = '\0';
  }
  return 1;
}

// The attribute lets the compiler check the arguments against the format, as it does for printf;
// out is parameter 1, so the format is 2 and the values start at 3.
void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  out += qv::FormatCV(format, args);
  va_end(args);
}

}  // namespace

// Used for library entries. Case is ignored, and a name found in none of the tables is an ordinary
// part. The name must not be null.
int SymbolKindFromName(const char* name) {
  static const char* const kPower[] = {"V+", "V-", "POWER+", "POWER-"};
  static const char* const kPorts[] = {"PINL", "PINR", "PINC", "PIN", "PINOUT"};
  static const char* const kLabels[] = {"LABELL", "LABELR", "LABELT", "LABELB",
                                        "LABELL2", "LABELR2", "LABELT2", "LABELB2"};
  if (strcasecmp(name, "GND") == 0 || strcasecmp(name, "0") == 0) return kSymbolGround;
  for (const char* n : kPower)
    if (strcasecmp(name, n) == 0) return kSymbolPower;
  for (const char* n : kPorts)
    if (strcasecmp(name, n) == 0) return kSymbolPort;
  for (const char* n : kLabels)
    if (strcasecmp(name, n) == 0) return kSymbolLabelPin;
  return kSymbolPart;
}

// Session().gSymbolFile must be open and stand just after the entry's header line, because the
// name and description come from the caller.
int ReadSymbolText(SymbolRecord* symbol, const char* name, const char* description) {
  if (!symbol) return 0;
  return ReadEntry(symbol, name, description, EntryRules::kLibrary);
}

int ReadUserPartSymbolText(SymbolRecord* symbol, const char* name, const char* description) {
  if (!symbol) return 0;
  return ReadEntry(symbol, name, description, EntryRules::kUserPart);
}

// Drops the key from values but still counts it, so a return of n means n - 1 values, four at
// most. Slots past those keep what an earlier line left there, so callers must check the count
// before using a value.
int SplitBracketFields(const char* line, const char* separators, char (*values)[kBracketValueSize]) {
  char pieces[5][kBracketValueSize];
  std::string copy = line ? line : "";
  int n = SplitTokens(copy.data(), separators, &pieces[0][0], kBracketValueSize, 5);
  if (n <= 0) return 0;
  for (int i = 1; i < n; ++i) std::memcpy(values[i - 1], pieces[i], kBracketValueSize);
  return n;
}

// Unlike SplitBracketFields, this leaves the key in fields[0], so the first value is fields[1].
int SplitBracketFieldsMany(const char* line, const char* separators, char (*fields)[kBracketPieceSize],
                           int maxFields) {
  std::string copy = line ? line : "";
  return SplitTokens(copy.data(), separators, &fields[0][0], kBracketPieceSize, maxFields);
}

// Splits "[RV  ;Vertical resistor]" into "RV" and "Vertical resistor". The caller's buffers must
// hold 32 and 62 characters; both are set to empty strings first, so they are valid even for a
// null header.
void ParseSymbolIndexName(const char* header, char* name, char* description) {
  name[0] = '\0';
  description[0] = '\0';
  if (!header) return;
  const char* open = std::strrchr(header, '[');
  char text[128];
  CopyCut(text, sizeof text, open ? open + 1 : header);
  if (char* close = std::strrchr(text, ']')) *close = '\0';
  char* semicolon = std::strchr(text, ';');
  if (semicolon) {
    *semicolon = '\0';
    char* rest = semicolon + 1;
    // 61 characters and the terminator make up the 62 that strcpy may write.
    if (std::strlen(rest) > 61) rest[61] = '\0';
    std::strcpy(description, rest);
  }
  text[std::strcspn(text, "\r\n")] = '\0';
  CutPartName(text);
  CopyCut(name, 32, text);
}

// Reads only the first entry of the file; a file with no header line gives 0.
int ReadSymbolFile(const char* path, SymbolRecord* symbol) {
  std::FILE* file = path ? qv::OpenRegularStream(path, "rb") : nullptr;
  if (!file) {
    ErrorBox(0, "Cannot open symbol file:\n%s", path ? path : "");
    return 0;
  }
  // ReadEntry takes its lines from the session's stream, not from a parameter. The pointer is
  // cleared after the file is closed so that it cannot be used once stale.
  Session().gSymbolFile = file;
  int result = 0;
  char line[kEntryLineSize];
  while (ReadTextLine(file, line, sizeof line) >= 0) {
    if (line[0] != '[') continue;
    char name[32];
    char description[64];
    ParseSymbolIndexName(line, name, description);
    result = ReadSymbolText(symbol, name, description);
    break;
  }
  std::fclose(file);
  Session().gSymbolFile = nullptr;
  return result;
}

std::string FormatSymbolText(const SymbolRecord* s, const char* description, int noBlankLines) {
  std::string out;
  if (!s) return out;
  if (!noBlankLines) out += "\n";
  // The caller's description wins; an empty or null one falls back to the one in the record.
  const char* text = description && description[0] ? description : s->description;
  if (text[0] != '\0')
    Append(out, "[%s  ;%s]\n", s->name, text);
  else
    Append(out, "[%s]\n", s->name);
  char header[128];
  FormatHeaderLine(header, sizeof header);
  // The leading asterisk makes ReadEntry skip this line.
  Append(out, "* %s\n", header);
  if (s->value[0]) Append(out, "V[%s]\n", s->value);
  if (s->package[0]) Append(out, "PK[%s]\n", s->package);
  // Only the first character goes out, so a prefix of "QX" is written as RP[Q].
  if (s->refPrefix[0]) Append(out, "RP[%.1s]\n", s->refPrefix);
  if (s->deviceLetter[0]) Append(out, "SD[%.1s]\n", s->deviceLetter);
  if (s->amValue != 0) Append(out, "AM[%d]\n", s->amValue);
  Append(out, "R[%d,%d,%d,%d]\n", s->region.x1, s->region.y1, s->region.x2, s->region.y2);
  out += "D[\n";
  char command[256];
  for (int i = 0; s->commands && i < s->commandCount; ++i) {
    // An origin offset is already in the coordinates that follow it.
    if (s->commands[i].letter == 'O') continue;
    FormatDrawCommand(command, &s->commands[i]);
    out += command;
    out += "\n";
  }
  out += "]\n";
  if (s->rotateFlag) out += "ROT[1]\n";
  // This has to come before the pin lines, since the reader allocates its pin array from it.
  Append(out, "NP[%d]\n", s->pinCount);
  char pinLine[64];
  for (int i = 0; s->pins && i < s->pinCount; ++i) {
    FormatPinLine(pinLine, &s->pins[i]);
    out += pinLine;
    out += "\n";
  }
  if (s->netlistTemplate) Append(out, "NT[%s]\n", s->netlistTemplate);
  if (s->ntpText) Append(out, "NTP[%s]\n", s->ntpText);
  out += ".END\n";
  if (!noBlankLines) out += "\n";
  return out;
}

// Reports nothing about a failed write; WriteSymbolCodeFile learns of success from Commit.
void WriteSymbolText(std::FILE* file, const SymbolRecord* symbol, const char* description, int noBlankLines) {
  if (!file) return;
  std::string text = FormatSymbolText(symbol, description, noBlankLines);
  std::fwrite(text.data(), 1, text.size(), file);
}

// The buffer must hold 64 characters. A missing number is left out only when there is no name
// either. With a name it is written as it stands, as in "P[0,10,20,5,-1,IN]", because ReadPinLine
// tells number and name apart by position.
void FormatPinLine(char* out, const PinRecord* pin) {
  int n = std::snprintf(out, 64, "P[%d,%d,%d,%d", pin->side, pin->x, pin->y, pin->innerEnd);
  bool numbered = pin->number >= 0;
  if (numbered) n += std::snprintf(out + n, 64 - static_cast<std::size_t>(n), ",%d", pin->number);
  char name[sizeof pin->name];
  CopyCut(name, sizeof name, pin->name);
  if (name[0] != '\0') {
    if (numbered)
      n += std::snprintf(out + n, 64 - static_cast<std::size_t>(n), ",%s", name);
    else
      n += std::snprintf(out + n, 64 - static_cast<std::size_t>(n), ",%d,%s", pin->number, name);
  }
  std::snprintf(out + n, 64 - static_cast<std::size_t>(n), "]");
}

// The empty description makes FormatSymbolText use the record's own. The result is 1 only once
// Commit has succeeded.
int WriteSymbolCodeFile(const char* path, const SymbolRecord* symbol) {
  if (!path || path[0] == '\0') {
    ErrorBox(0, "Invalid symbol code save temporary filename %s", path ? path : "");
    return 0;
  }
  qv::FileReplacement out(path);
  if (!out.open()) {
    ErrorBox(0, "%s", qv::WriteFailureMessage("Cannot open symbol code save temporary file", path, out.FailureText()).c_str());
    return 0;
  }
  WriteSymbolText(out.stream(), symbol, "", 0);
  if (out.Commit()) return 1;
  ErrorBox(0, "%s", qv::WriteFailureMessage("Error writing symbol code temporary file", path, out.FailureText()).c_str());
  return 0;
}

// Returns the line number of the matching header, counted from 1, so 0 can mean not found. The
// search starts at the top wherever the stream stood.
int FindSymbolLine(const char* name, std::FILE* file) {
  if (!file || !name) return 0;
  std::rewind(file);
  // The mark's bytes would otherwise stand before a "[" on the first line, and the test of line[0]
  // would miss that header.
  qv::SkipByteOrderMark(file);
  char line[kEntryLineSize];
  int number = 0;
  while (std::fgets(line, sizeof line, file)) {
    ++number;
    if (line[0] != '[') continue;
    char entry[40];
    CopySubstring(entry, line, 1, 31);
    entry[std::strcspn(entry, "\r\n")] = '\0';
    CutPartName(entry);
    if (strcasecmp(entry, name) == 0) return number;
  }
  return 0;
}

// On success the stream is left just after the header line, where the body of the entry begins.
// The buffers need the sizes ParseSymbolIndexName asks for and hold empty strings when 0 is
// returned.
int ReadFirstSymbolHeader(std::FILE* file, char* name, char* description) {
  name[0] = '\0';
  description[0] = '\0';
  if (!file) return 0;
  std::rewind(file);
  char line[kEntryLineSize];
  while (ReadTextLine(file, line, sizeof line) >= 0) {
    if (line[0] != '[') continue;
    ParseSymbolIndexName(line, name, description);
    return 1;
  }
  return 0;
}

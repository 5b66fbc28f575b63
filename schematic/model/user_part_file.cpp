/*
 * Reads a part's text file into a UserPart and writes a UserPart back in the same layout. Reading
 * classifies one line at a time: key lines fill the part, and the two keys that open a block make
 * the main loop pass the open stream to a block reader, after which the loop goes on from wherever
 * the stream then stands. Writing builds the whole text in memory before the target file is
 * touched. The last user part folder and the symbol stream are session state, set here for the
 * path and library code to use.
 */
#include "schematic/model/user_part_file.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "common/regular_file.h"
#include "common/text_lines.h"
#include "common/write_failure.h"
#include "schematic/model/header_line.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_text.h"
#include "schematic/model/user_part_paths.h"

namespace {

// Key lines are read in pieces of this many characters, as the files of
// older editors were; model text lines may be longer.
constexpr int kKeyLineSize = 256;
constexpr int kModelLineSize = 512;
// Texts of the record keep at most this many characters.
constexpr std::size_t kFieldChars = 63;
constexpr std::size_t kPathChars = 259;

// A unique_ptr calls its deleter just for a non-null pointer, so fclose is not handed the null of
// a failed open.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The next line without its line end and its trailing blanks; false at the
// end of the file.
bool NextLine(std::FILE* file, int size, std::string* line) {
  // fgets keeps one place for the terminator: a size of 256 yields at most 255 characters, and a
  // longer line comes back over several calls.
  std::vector<char> buffer(static_cast<std::size_t>(size));
  qv::SkipByteOrderMark(file);
  if (!std::fgets(buffer.data(), size, file)) return false;
  std::string_view text(buffer.data());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || qv::IsBlank(text.back())))
    text.remove_suffix(1);
  line->assign(text);
  return true;
}

enum class LineClass { kPlain, kKey, kComment };

// The comment flag lasts from line to line. The other two are signals: ParseKeyLine raises them,
// and ReadUserPartFile lowers them before it calls the matching block reader.
struct ReadState {
  bool inBlockComment = false;
  bool inNetlist = false;
  bool inSymbol = false;
};

LineClass Classify(std::string_view line, ReadState* state) {
  // Inside a block even a "*$" line is a comment, so this test comes before the key test.
  if (state->inBlockComment) {
    if (qv::StartsWith(line, "*/")) state->inBlockComment = false;
    return LineClass::kComment;
  }
  // Tested ahead of the general '*' comment below, which would otherwise swallow the keys.
  if (qv::StartsWith(line, "*$")) return LineClass::kKey;
  if (qv::StartsWith(line, "/*")) {
    state->inBlockComment = true;
    return LineClass::kComment;
  }
  if (!line.empty() && (line[0] == '*' || line[0] == '$' || line[0] == ';')) return LineClass::kComment;
  return LineClass::kPlain;
}

std::string Cut(std::string_view text, std::size_t limit) { return std::string(text.substr(0, limit)); }

std::string FirstWord(std::string_view value) {
  value = qv::TrimLeftBlanks(value);
  std::size_t end = 0;
  while (end < value.size() && !qv::IsBlank(value[end])) ++end;
  return Cut(value.substr(0, end), kFieldChars);
}

std::string PathValue(std::string_view value) {
  // Quotes let a path hold blanks: "my parts/a.lib" is kept whole, while the same text unquoted
  // gives just my. Without a closing quote the rest of the line is taken.
  std::size_t quote = value.find('"');
  if (quote == std::string_view::npos) {
    value = qv::TrimLeftBlanks(value);
    std::size_t end = 0;
    while (end < value.size() && !qv::IsBlank(value[end])) ++end;
    return Cut(value.substr(0, end), kPathChars);
  }
  value.remove_prefix(quote + 1);
  return Cut(value.substr(0, value.find('"')), kPathChars);
}

// Applies one key line to the part and the block states.
void ParseKeyLine(std::string_view line, UserPart* part, ReadState* state) {
  // The '=' belongs to the key, so "*$SYMBOL=" does not match a "*$SYMBOLFILE=" line and the two
  // can be tested in either order.
  auto after = [&](std::string_view key, std::string_view* value) {
    if (!qv::StartsWith(line, key)) return false;
    *value = line.substr(key.size());
    return true;
  };
  std::string_view v;
  if (after("*$PARTNO=", &v)) {
    part->partNumber = FirstWord(v);
  } else if (after("*$SYMBOLFILE=", &v)) {
    part->symbolFile = PathValue(v);
  } else if (after("*$SYMBOL=", &v)) {
    part->symbolName = FirstWord(v);
  } else if (after("*$MODELINC=", &v) || after("*$MODELLIB=", &v)) {
    const bool library = qv::StartsWith(line, "*$MODELLIB=");
    part->modelFile = PathValue(v);
    // A key with an empty path leaves the link kind as it was.
    if (!part->modelFile.empty()) part->linkKind = library ? kUserPartLibrary : kUserPartInclude;
  } else if (after("*$MODEL=", &v)) {
    part->modelName = FirstWord(v);
  } else if (after("*$DEVICETYPE=", &v)) {
    part->deviceType = FirstWord(v);
  } else if (after("*$DESCR=", &v)) {
    part->description = Cut(qv::TrimBlanks(v), kFieldChars);
  } else if (after("*$SPICEDEV=", &v)) {
    part->spiceDevice = Cut(qv::TrimBlanks(v), 1);
  } else if (qv::StartsWith(line, "*$STARTNETLIST")) {
    part->hasModelText = true;
    state->inNetlist = true;
  } else if (qv::StartsWith(line, "*$ENDNETLIST")) {
    state->inNetlist = false;
  } else if (qv::StartsWith(line, "*$STARTSYMBOL")) {
    part->embedded = true;
    state->inSymbol = true;
  } else if (qv::StartsWith(line, "*$ENDSYMBOL")) {
    state->inSymbol = false;
  }
}

enum class BlockEnd { kEnded, kEndOfFile };

// The model text up to "*$ENDNETLIST"; a text that grows past the limit keeps
// its lines before the first that does not fit, reported once.
BlockEnd ReadModelText(std::FILE* file, const std::string& path, UserPart* part) {
  std::string line;
  bool truncated = false;
  while (NextLine(file, kModelLineSize, &line)) {
    std::string_view trimmed = qv::TrimLeftBlanks(line);
    if (qv::StartsWith(trimmed, "*$ENDNETLIST")) return BlockEnd::kEnded;
    // Looked for before the truncation test, so the mark is also seen in lines past the limit.
    if (qv::StartsWith(trimmed, ".ENCRYPTED")) part->encrypted = true;
    if (truncated) continue;
    // The 2 is the CR LF added below. With 999990 bytes held, a line of 8 characters makes exactly
    // 1000000 and fits; one of 9 does not.
    if (part->modelText.size() + line.size() + 2 > kMaxUserPartModelText) {
      InfoBox("Part file %s\nSPICE model too large - netlist shown truncated", path.c_str());
      // Reading goes on to "*$ENDNETLIST" so that the main loop does not meet model lines. Later
      // lines are dropped even if short enough, so the kept text has no gaps.
      truncated = true;
      continue;
    }
    part->modelText += line;
    part->modelText += "\r\n";
  }
  return BlockEnd::kEndOfFile;
}

// The embedded symbol: lines before the entry's "[" header are passed over;
// the entry is read by the library text reader from the same stream.
BlockEnd ReadEmbeddedSymbol(std::FILE* file, UserPart* part) {
  std::string line;
  while (NextLine(file, kKeyLineSize, &line)) {
    if (qv::StartsWith(qv::TrimLeftBlanks(line), "*$ENDSYMBOL")) return BlockEnd::kEnded;
    if (line.empty() || line[0] != '[') continue;
    char name[32];
    char description[64];
    ParseSymbolIndexName(line.c_str(), name, description);
    if (name[0] == '\0') return BlockEnd::kEnded;
    // The flag stays down unless the entry is read with result 1; LoadUserPartSymbol then turns to
    // a library for the symbol.
    part->embedded = false;
    part->symbol.Reset();
    // The text reader works on the session's symbol stream, so this file stands in for the library
    // during one call. The previous stream is put back because this one is closed when the part
    // has been read.
    std::FILE* previous = Session().gSymbolFile;
    Session().gSymbolFile = file;
    const int read = ReadUserPartSymbolText(part->symbol.get(), name, description);
    Session().gSymbolFile = previous;
    if (read == 1) part->embedded = true;
    return BlockEnd::kEnded;
  }
  return BlockEnd::kEndOfFile;
}

void AddLine(std::string* out, std::string_view line) {
  out->append(line);
  out->append("\r\n");
}

// An empty value writes no line, and a missing key reads back as an empty field.
void AddKey(std::string* out, const char* key, const std::string& value) {
  if (!value.empty()) AddLine(out, std::string(key) + value);
}

}  // namespace

bool ReadUserPartFile(const std::string& path, UserPartPaths paths, UserPart* part) {
  *part = UserPart{};
  std::unique_ptr<std::FILE, FileCloser> file(qv::OpenRegularStream(path, "rb"));
  if (!file) {
    InfoBox("Cannot open part file:\n%s", path.c_str());
    return false;
  }
  // Filled separately and moved out at the end, so a failed read leaves the caller's part empty
  // rather than half filled.
  UserPart read;
  read.path = path;
  ReadState state;
  std::string line;
  while (NextLine(file.get(), kKeyLineSize, &line)) {
    std::string_view text = qv::TrimLeftBlanks(line);
    if (text.empty()) continue;
    LineClass kind = Classify(text, &state);
    if (kind == LineClass::kPlain) continue;
    if (kind == LineClass::kKey) ParseKeyLine(text, &read, &state);
    if (state.inNetlist) {
      state.inNetlist = false;
      if (ReadModelText(file.get(), path, &read) == BlockEnd::kEndOfFile) break;
    } else if (state.inSymbol) {
      state.inSymbol = false;
      if (ReadEmbeddedSymbol(file.get(), &read) == BlockEnd::kEndOfFile) break;
    }
  }
  file.reset();
  if (read.symbolName.empty()) {
    InfoBox("Error in part file %s\nNo symbol specified", path.c_str());
    return false;
  }
  if (read.partNumber.empty()) read.partNumber = read.modelName;
  if (paths == UserPartPaths::kResolve) {
    // Set before the two paths are resolved, because ResolveUserPartPath searches this folder.
    Session().gLastUserPartFolder = UserPartFolderOf(path);
    read.symbolFile = ResolveUserPartPath(read.symbolFile);
    read.modelFile = ResolveUserPartPath(read.modelFile);
  }
  *part = std::move(read);
  return true;
}

std::string FormatUserPartFile(const UserPart& part) {
  std::string out;
  char header[128];
  FormatHeaderLine(header, sizeof header);
  AddLine(&out, std::string("* ") + header);
  AddLine(&out, "*$VERSION=1");
  AddKey(&out, "*$PARTNO=", part.partNumber);
  AddKey(&out, "*$SYMBOL=", part.symbolName);
  // An embedded symbol leaves out the library path: LoadUserPartSymbol prefers a symbol file, so
  // writing both would hide the embedded one.
  if (!part.symbolFile.empty() && !part.embedded)
    AddLine(&out, "*$SYMBOLFILE=\"" + MakePartsRelativePath(part.symbolFile) + "\"");
  AddKey(&out, "*$MODEL=", part.modelName);
  if (!part.modelFile.empty() && part.linkKind != kUserPartNoLink)
    AddLine(&out, std::string(part.linkKind == kUserPartLibrary ? "*$MODELLIB=\"" : "*$MODELINC=\"") +
                      MakePartsRelativePath(part.modelFile) + "\"");
  AddKey(&out, "*$DESCR=", part.description);
  AddKey(&out, "*$SPICEDEV=", part.spiceDevice.substr(0, 1));
  AddKey(&out, "*$DEVICETYPE=", part.deviceType);
  if (part.embedded) {
    AddLine(&out, "");
    AddLine(&out, "*$STARTSYMBOL");
    AddLine(&out, "/*");
    for (const std::string& l : qv::SplitLines(FormatSymbolText(part.symbol.get(), "", 1))) AddLine(&out, l);
    AddLine(&out, "*/");
    AddLine(&out, "*$ENDSYMBOL");
  }
  if (part.hasModelText) {
    std::vector<std::string> lines = qv::SplitLines(part.modelText);
    while (!lines.empty() && qv::TrimBlanks(lines.back()).empty()) lines.pop_back();
    // Trailing blank lines are gone by now; a text of nothing but blank lines writes no block at
    // all.
    if (!lines.empty()) {
      AddLine(&out, "");
      AddLine(&out, "*$STARTNETLIST");
      for (const std::string& l : lines) AddLine(&out, l);
      AddLine(&out, "*$ENDNETLIST");
      AddLine(&out, "");
    }
  }
  return out;
}

bool WriteUserPartFile(const UserPart& part, const std::string& path) {
  const std::string& target = path.empty() ? part.path : path;
  if (target.empty()) return false;
  qv::FileReplacement out(target, qv::WriteSafety::Durable, qv::Folders::kMade);
  if (!out.open()) {
    InfoBox("%s", qv::WriteFailureMessage("Cannot open part file", target, out.FailureText()).c_str());
    return false;
  }
  // Commit is reached just when the whole text was written.
  if (out.Write(FormatUserPartFile(part)) && out.Commit()) return true;
  InfoBox("%s", qv::WriteFailureMessage("Error writing part file", target, out.FailureText()).c_str());
  return false;
}

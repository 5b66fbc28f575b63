/*
 * Copies one model's text out of an open file, line by line, into a string with uniform line ends.
 * The first line is taken unseen, so the caller must have positioned the file on it; after that
 * the kind decides which lines belong and where to stop. A size limit applies throughout, and a
 * result of 0 goes with empty text.
 */
#include "schematic/model/model_text_extraction.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "common/ascii_text.h"
#include "common/text_lines.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/user_part_file.h"

namespace {

// Model file lines are read in pieces of this many characters.
constexpr int kLineSize = 256;

// Strips the line end and trailing blanks, so a blank line gives true with empty text; false means
// that nothing more could be read.
bool NextLine(std::FILE* file, std::string* line) {
  char buffer[kLineSize];
  qv::SkipByteOrderMark(file);
  if (!std::fgets(buffer, sizeof buffer, file)) return false;
  std::string_view text(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || qv::IsBlank(text.back())))
    text.remove_suffix(1);
  line->assign(text);
  return true;
}

bool IsComment(std::string_view line) {
  return !line.empty() && (line[0] == '*' || line[0] == '$' || line[0] == ';' || qv::StartsWith(line, "/*"));
}

std::vector<std::string> Words(std::string text) {
  CutAtSemicolon(&text);
  text = qv::Upper(text);
  std::vector<std::string> words;
  std::string word;
  // The added space closes the last word: ".ends amp ; x" gives .ENDS and AMP.
  for (char c : text + " ") {
    if (c == ' ' || c == '\t' || c == ',' || c == '(' || c == ')') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

}  // namespace

void CutAtSemicolon(std::string* text) {
  std::size_t semicolon = text->find(';');
  if (semicolon != std::string::npos) text->resize(semicolon);
}

ModelTextExtract ExtractModelText(std::FILE* file, ModelTextKind kind, const std::string& name) {
  ModelTextExtract out;
  if (!file) return out;
  bool tooLarge = false;
  // Appends a line; false once the text would pass the limit.
  auto add = [&](const std::string& line) {
    // Counts the CR LF about to be added and keeps 128 characters in reserve below the limit.
    if (out.text.size() + line.size() + 2 + 128 > kMaxUserPartModelText) {
      tooLarge = true;
      return false;
    }
    if (qv::StartsWith(qv::TrimLeftBlanks(line), ".ENCRYPTED")) out.encrypted = true;
    out.text += line;
    out.text += "\r\n";
    return true;
  };
  std::string line;
  // Starts at 1 because the opening .SUBCKT line is added before the switch and never counted. A
  // nested .SUBCKT makes it 2, its .ENDS 1 again, and the outer .ENDS 0, which ends the text.
  int depth = 1;
  bool first = true;
  bool ended = false;
  while (!ended && NextLine(file, &line)) {
    if (first) {
      first = false;
      if (!add(line)) break;
      continue;
    }
    std::string_view trimmed = qv::TrimLeftBlanks(line);
    switch (kind) {
      case ModelTextKind::kWholeFile:
        if (!add(line)) ended = true;
        break;
      case ModelTextKind::kModelStatement:
        // Must come before the comment test, which would accept this line as well because of its
        // "*".
        if (qv::StartsWith(trimmed, "*$")) {
          out.result = 2;
          ended = true;
        } else if (trimmed.empty() || IsComment(trimmed) || trimmed[0] == '+') {
          if (!add(std::string(trimmed))) ended = true;
        } else {
          ended = true;
        }
        break;
      case ModelTextKind::kSubcircuit:
        // Added before it is examined, so the closing .ENDS is part of the text.
        if (!add(line)) {
          ended = true;
          break;
        }
        if (!trimmed.empty() && trimmed[0] == '.') {
          const std::vector<std::string> words = Words(std::string(trimmed));
          if (!words.empty() && words[0] == ".SUBCKT") ++depth;
          if (!words.empty() && words[0] == ".ENDS") {
            --depth;
            // The name is compared as the caller gives it: a subcircuit
            // named in lower case ends where its level closes.
            if ((words.size() > 1 && words[1] == name) || depth == 0) {
              out.result = 1;
              ended = true;
            }
          }
        }
        break;
    }
  }
  if (tooLarge) {
    // A whole file keeps the lines that fitted and counts as a success; the other kinds drop
    // everything, since a statement or subcircuit cut short is no usable model.
    if (kind == ModelTextKind::kWholeFile) {
      InfoBox("SPICE model too large - netlist truncated");
      out.result = 1;
      return out;
    }
    InfoBox("SPICE model too large - .MODEL netlist truncated");
    return ModelTextExtract{};
  }
  if (kind == ModelTextKind::kWholeFile) {
    out.result = qv::TrimSpace(out.text).empty() ? 0 : 1;
  } else if (kind == ModelTextKind::kModelStatement && out.result == 0) {
    // A statement may also end with the file; only a file without a single line fails.
    out.result = first ? 0 : 1;
  }
  // Reached with text by a subcircuit whose closing .ENDS never came: the partial text is
  // discarded.
  if (out.result == 0) out = ModelTextExtract{};
  return out;
}

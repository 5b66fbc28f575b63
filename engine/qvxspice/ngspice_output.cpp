/*
 * Sorts ngspice's printed output into warnings and errors, and a log of the rest. OutputReader
 * takes the text line by line: a line with a message marker opens a message, the lines after it
 * may continue it, and Finish closes it, tidies it and merges it with an equal one. Standard
 * output is read before standard error into the same reader, so repeats are counted across both.
 * Take then hands over the result and empties the log, so it comes last.
 */
#include "engine/qvxspice/ngspice_output.h"

#include <cctype>

#include "common/ascii_text.h"
#include "common/c_locale.h"
#include "common/text_lines.h"
#include "engine/qvxspice/deck_files.h"

namespace qv {

namespace {

// A message can run on over a few lines; more are log again.
constexpr int kMaxContinuationLines = 4;
// The log keeps the start of a runaway run's chatter.
constexpr std::size_t kMaxLogLines = 400;

// Offsets are found in the lower-case copy of a line but used to cut the line itself, so the two
// must match character for character.
struct Marker {
  std::size_t at = std::string::npos;  // where the message starts in the line
  std::size_t textAt = 0;              // where its text starts
  EngineMessageKind kind = EngineMessageKind::Warning;
};

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// A message that starts a line: "Warning: ...", "Warning : ...",
// "warning, ...", "ERROR - ...", "*** warning(...)", "Error on line 5 ...",
// "Error opening code model ...", "Fatal error: ...", "doAnalyses: ...".
bool LineStartMarker(const std::string& lower, Marker& m) {
  std::size_t i = lower.find_first_not_of(" \t");
  if (i == std::string::npos) return false;
  // The compare calls may start at the very end of the line but not beyond it; i moves on only
  // after the skipped text has matched.
  if (lower.compare(i, 4, "*** ") == 0) i += 4;
  if (lower.compare(i, 12, "doanalyses: ") == 0) {
    m = {i, i, EngineMessageKind::Error};
    return true;
  }
  std::size_t word = i;
  if (lower.compare(i, 6, "fatal ") == 0) word = i + 6;
  EngineMessageKind kind;
  std::size_t end;
  if (lower.compare(word, 7, "warning") == 0) {
    kind = EngineMessageKind::Warning;
    end = word + 7;
  } else if (lower.compare(word, 5, "error") == 0) {
    kind = EngineMessageKind::Error;
    end = word + 5;
  } else {
    return false;
  }
  std::size_t p = end;
  while (p < lower.size() && lower[p] == ' ') ++p;
  if (p < lower.size() && (lower[p] == ':' || lower[p] == ',' || lower[p] == '-')) {
    while (p < lower.size() && (lower[p] == ':' || lower[p] == ',' || lower[p] == '-' || lower[p] == ' ')) ++p;
    m = {i, p, kind};
    return true;
  }
  // The text starts right after the word, so what stands in the parenthesis stays part of the
  // message.
  if (p < lower.size() && lower[p] == '(') {
    m = {i, end, kind};
    return true;
  }
  // Just one space and then a letter: "errors" or a word followed by a wide gap is not taken for a
  // message.
  if (p == end + 1 && p < lower.size() && IsLetter(lower[p])) {
    m = {i, i, kind};  // "Error on line 5 ...", "Error opening ...": the words belong to the message
    return true;
  }
  return false;
}

// A message that begins in the middle of a progress line
// ("Trying gmin = 1.0E-03 Warning: singular matrix").
bool MidLineMarker(const std::string& lower, Marker& m) {
  static const struct {
    const char* text;
    EngineMessageKind kind;
  } kForms[] = {{"warning:", EngineMessageKind::Warning},
                {"warning :", EngineMessageKind::Warning},
                {"error:", EngineMessageKind::Error},
                {"error :", EngineMessageKind::Error}};
  bool found = false;
  for (const auto& f : kForms) {
    const std::size_t p = lower.find(f.text);
    // The form that stands earliest in the line wins, whatever its place in kForms.
    if (p == std::string::npos || (found && p >= m.at)) continue;
    if (p > 0 && IsLetter(lower[p - 1])) continue;  // "xerror:" is no message
    m = {p, p + std::string_view(f.text).size(), f.kind};
    found = true;
  }
  return found;
}

// Lines that say nothing about the circuit: memory statistics, notes
// printed on every run, progress counters.
const char* const kNoise[] = {
    "Note: No compatibility mode selected!",
    "Total DRAM available",
    "DRAM currently available",
    "Maximum ngspice program size",
    "Current ngspice program size",
    "Shared ngspice pages",
    "Text (code) pages",
    "Stack = ",
    "Library pages",
    "Simulation interrupted due to error!",
    "Reference value :",
    "Note: no resource usage information",
    "or no active circuit available",
};

bool IsNoise(const std::string& trimmed) {
  // The test is for a prefix and minds upper and lower case, so the line must come without its
  // leading blanks.
  for (const char* n : kNoise) {
    if (trimmed.rfind(n, 0) == 0) return true;
  }
  return false;
}

// What a terminal would show of a line that overwrites itself with '\r'.
std::string VisiblePart(const std::string& line) {
  // Walks back from the end to the last stretch between '\r's that is not blank: "10%\r20%\r"
  // gives "20%". The '\r' of a "\r\n" line end goes the same way.
  std::size_t end = line.size();
  while (true) {
    const std::size_t cr = line.rfind('\r', end == 0 ? 0 : end - 1);
    if (cr == std::string::npos) return line.substr(0, end);
    if (cr + 1 < end && !TrimSpace(std::string_view(line).substr(cr + 1, end - cr - 1)).empty()) {
      return line.substr(cr + 1, end - cr - 1);
    }
    if (cr == 0) return std::string();
    end = cr;
  }
}

std::string Shorten(std::string text) {
  if (text.size() > kMaxListingLineLength) {
    // The three dots count too: a shortened line is exactly kMaxListingLineLength characters long.
    text.resize(kMaxListingLineLength - 3);
    text += "...";
  }
  return text;
}

// "Error on line 5 or its substitute:" reads "line 5:" in the listing, like
// the engine's own messages.
std::string TidyMessage(std::string text) {
  const std::string lower = Lower(text);
  if (lower.rfind("error on line ", 0) == 0) {
    // 14 is the length of "error on line ". What stands between the number and the colon is
    // dropped; without a number or a colon the text stays as it is.
    std::size_t digits = 14;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    std::size_t colon = text.find(':', digits);
    if (digits > 14 && colon != std::string::npos) {
      text = "line " + text.substr(14, digits - 14) + ":" + text.substr(colon + 1);
    }
  }
  return std::string(TrimSpace(text));
}

class OutputReader {
 public:
  void Read(std::string_view text) {
    for (const std::string& raw : SplitLines(text)) Line(VisiblePart(raw));
    // Closes the last message, so that the next text read cannot continue it.
    Finish();
  }

  // Reads a file a line at a time; true when a line held marker.
  // With stopAtMarker the marker's line and what follows it are not read.
  bool ReadFile(const std::string& path, std::string_view marker, bool stopAtMarker = false) {
    bool seen = false;
    DeckLineReader reader;
    std::string raw;
    if (reader.Open(path)) {
      while (reader.Next(raw)) {
        // The marker is looked for in the raw line, before VisiblePart can drop the part that
        // holds it. An empty marker is never seen.
        seen = seen || (!marker.empty() && raw.find(marker) != std::string::npos);
        if (seen && stopAtMarker) break;
        Line(VisiblePart(raw));
      }
    }
    Finish();
    return seen;
  }

  NgspiceOutput Take() {
    NgspiceOutput out;
    for (std::size_t i = 0; i < messages_.size(); ++i) {
      EngineMessage m = messages_[i];
      if (counts_[i] > 1) m.text += " (" + FormatInt(counts_[i]) + " times)";
      m.text = Shorten(m.text);
      out.messages.push_back(std::move(m));
    }
    if (leftOut_ > 0) {
      // One left-out error makes this line an error, so HasEngineErrors still finds it.
      out.messages.push_back({errorsLeftOut_ ? EngineMessageKind::Error : EngineMessageKind::Warning,
                              FormatInt(leftOut_) + " further messages of the simulator are not listed"});
    }
    while (!log_.empty() && log_.back().empty()) log_.pop_back();
    out.logLines = std::move(log_);
    return out;
  }

 private:
  void Line(const std::string& line) {
    const std::string trimmed = std::string(TrimSpace(line));
    // Returns without Finish: a statistics line in the middle of a message does not end it.
    if (IsNoise(trimmed)) return;
    const std::string lower = Lower(line);
    Marker m;
    if (LineStartMarker(lower, m) || MidLineMarker(lower, m)) {
      Finish();
      // Of "Trying gmin = 1.0E-03 Warning: singular matrix" the part before "Warning" goes to the
      // log and "singular matrix" opens the message.
      const std::string before = std::string(TrimSpace(std::string_view(line).substr(0, m.at)));
      if (!before.empty()) Log(before);
      pendingKind_ = m.kind;
      pending_ = std::string(TrimSpace(std::string_view(line).substr(m.textAt)));
      continuations_ = 0;
      open_ = true;
      return;
    }
    // A blank line, a "Note:" line or a fifth further line ends the message and goes to the log.
    // When the marker line held no text, the next line supplies it.
    if (open_ && !trimmed.empty() && trimmed.rfind("Note:", 0) != 0 && continuations_ < kMaxContinuationLines) {
      pending_ += pending_.empty() ? trimmed : " " + trimmed;
      ++continuations_;
      return;
    }
    Finish();
    Log(trimmed.empty() ? std::string() : line.substr(0, line.find_last_not_of(" \t") + 1));
  }

  void Log(const std::string& line) {
    // Runs of blank lines become one, and the log never starts with one.
    if (line.empty() && (log_.empty() || log_.back().empty())) return;
    if (log_.size() >= kMaxLogLines) {
      // Put in just once: it takes the size past kMaxLogLines, and later lines return without a
      // trace.
      if (log_.size() == kMaxLogLines) log_.push_back("... (the rest of the engine's output is left out)");
      return;
    }
    log_.push_back(Shorten(line));
  }

  void Finish() {
    if (!open_) return;
    open_ = false;
    // Tidied only now, since the colon TidyMessage looks for may have come with a continuation
    // line.
    const std::string text = TidyMessage(pending_);
    if (text.empty()) return;
    for (std::size_t i = 0; i < messages_.size(); ++i) {
      // A repeat raises the count at the same index, so messages_ and counts_ must grow together.
      // This comes before the limit check, so a message already listed is still counted when the
      // list is full.
      if (messages_[i].kind == pendingKind_ && messages_[i].text == text) {
        ++counts_[i];
        return;
      }
    }
    if (messages_.size() >= kMaxNgspiceMessages) {
      ++leftOut_;
      errorsLeftOut_ = errorsLeftOut_ || pendingKind_ == EngineMessageKind::Error;
      return;
    }
    messages_.push_back({pendingKind_, text});
    counts_.push_back(1);
  }

  std::vector<EngineMessage> messages_;
  std::vector<long long> counts_;
  std::vector<std::string> log_;
  bool open_ = false;
  EngineMessageKind pendingKind_ = EngineMessageKind::Warning;
  std::string pending_;
  int continuations_ = 0;
  long long leftOut_ = 0;
  bool errorsLeftOut_ = false;
};

}  // namespace

NgspiceOutput ReadNgspiceOutput(std::string_view standardOutput, std::string_view standardError) {
  OutputReader reader;
  reader.Read(standardOutput);
  reader.Read(standardError);
  return reader.Take();
}

NgspiceOutput ReadNgspiceOutputFiles(const std::string& standardOutputPath, const std::string& standardErrorPath,
                                     std::string_view marker) {
  OutputReader reader;
  const bool seen = reader.ReadFile(standardOutputPath, marker);
  // The marker counts in standard output only; standard error is read whole.
  reader.ReadFile(standardErrorPath, std::string_view());
  NgspiceOutput out = reader.Take();
  out.markerSeen = seen;
  return out;
}

NgspiceOutput ReadNgspiceOutputFilesUpTo(const std::string& standardOutputPath,
                                         const std::string& standardErrorPath, std::string_view marker) {
  OutputReader reader;
  // Stops before the marker's line, so neither it nor later standard output reaches the messages
  // or the log.
  const bool seen = reader.ReadFile(standardOutputPath, marker, true);
  reader.ReadFile(standardErrorPath, std::string_view());
  NgspiceOutput out = reader.Take();
  out.markerSeen = seen;
  return out;
}

}  // namespace qv

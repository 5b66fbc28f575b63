#include "engine/qvxspice/ngspice_output.h"

#include <cctype>

#include "common/c_locale.h"
#include "common/text_lines.h"

namespace qv {

namespace {

// A message can run on over a few lines; more are log again.
constexpr int kMaxContinuationLines = 4;
// The log keeps the start of a runaway run's chatter.
constexpr std::size_t kMaxLogLines = 400;

struct Marker {
  const char* text;  // lower case
  EngineMessageKind kind;
  bool keep;  // the marker is part of the message
};

const Marker kMarkers[] = {
    {"warning:", EngineMessageKind::Warning, false},
    {"warning,", EngineMessageKind::Warning, false},
    {"fatal error:", EngineMessageKind::Error, false},
    {"error on line", EngineMessageKind::Error, true},
    {"error:", EngineMessageKind::Error, false},
    {"doanalyses:", EngineMessageKind::Error, true},
};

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

std::string Lower(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

bool IsNoise(const std::string& trimmed) {
  for (const char* n : kNoise) {
    if (trimmed.rfind(n, 0) == 0) return true;
  }
  return false;
}

// What a terminal would show of a line that overwrites itself with '\r'.
std::string VisiblePart(const std::string& line) {
  std::size_t end = line.size();
  while (true) {
    const std::size_t cr = line.rfind('\r', end == 0 ? 0 : end - 1);
    if (cr == std::string::npos) return line.substr(0, end);
    if (cr + 1 < end && !Trim(std::string_view(line).substr(cr + 1, end - cr - 1)).empty()) {
      return line.substr(cr + 1, end - cr - 1);
    }
    if (cr == 0) return std::string();
    end = cr;
  }
}

std::string Shorten(std::string text) {
  if (text.size() > kMaxListingLineLength) {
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
    std::size_t digits = 14;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    std::size_t colon = text.find(':', digits);
    if (digits > 14 && colon != std::string::npos) {
      text = "line " + text.substr(14, digits - 14) + ":" + text.substr(colon + 1);
    }
  }
  return Trim(text);
}

class OutputReader {
 public:
  void Read(std::string_view text) {
    for (const std::string& raw : SplitLines(text)) Line(VisiblePart(raw));
    Finish();
  }

  NgspiceOutput Take() {
    NgspiceOutput out;
    for (std::size_t i = 0; i < messages_.size(); ++i) {
      EngineMessage m = messages_[i];
      if (counts_[i] > 1) m.text += " (" + FormatInt(counts_[i]) + " times)";
      m.text = Shorten(m.text);
      out.messages.push_back(std::move(m));
    }
    while (!log_.empty() && log_.back().empty()) log_.pop_back();
    out.logLines = std::move(log_);
    return out;
  }

 private:
  void Line(const std::string& line) {
    const std::string trimmed = Trim(line);
    if (IsNoise(trimmed)) return;
    const std::string lower = Lower(line);
    std::size_t at = std::string::npos;
    const Marker* marker = nullptr;
    for (const Marker& m : kMarkers) {
      const std::size_t p = lower.find(m.text);
      if (p != std::string::npos && (at == std::string::npos || p < at)) {
        at = p;
        marker = &m;
      }
    }
    if (marker) {
      Finish();
      const std::string before = Trim(std::string_view(line).substr(0, at));
      if (!before.empty()) Log(before);
      pendingKind_ = marker->kind;
      pending_ = marker->keep ? line.substr(at) : line.substr(at + std::string_view(marker->text).size());
      pending_ = Trim(pending_);
      continuations_ = 0;
      open_ = true;
      return;
    }
    if (open_ && !trimmed.empty() && trimmed.rfind("Note:", 0) != 0 && continuations_ < kMaxContinuationLines) {
      pending_ += pending_.empty() ? trimmed : " " + trimmed;
      ++continuations_;
      return;
    }
    Finish();
    Log(trimmed.empty() ? std::string() : line.substr(0, line.find_last_not_of(" \t") + 1));
  }

  void Log(const std::string& line) {
    if (line.empty() && (log_.empty() || log_.back().empty())) return;
    if (log_.size() >= kMaxLogLines) {
      if (log_.size() == kMaxLogLines) log_.push_back("... (the rest of the engine's output is left out)");
      return;
    }
    log_.push_back(Shorten(line));
  }

  void Finish() {
    if (!open_) return;
    open_ = false;
    const std::string text = TidyMessage(pending_);
    if (text.empty()) return;
    for (std::size_t i = 0; i < messages_.size(); ++i) {
      if (messages_[i].kind == pendingKind_ && messages_[i].text == text) {
        ++counts_[i];
        return;
      }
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
};

}  // namespace

NgspiceOutput ReadNgspiceOutput(std::string_view standardOutput, std::string_view standardError) {
  OutputReader reader;
  reader.Read(standardOutput);
  reader.Read(standardError);
  return reader.Take();
}

}  // namespace qv

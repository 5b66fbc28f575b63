#include "engine/qvxspice/engine_listing.h"

#include <cctype>
#include <ctime>
#include <string_view>

#include "common/ascii_text.h"
#include "common/c_locale.h"

namespace qv {

namespace {

// "16-Dec-2026" whatever the user's locale, as the suite's other files write dates.
std::string FormatDate(const ListingTime& t) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const int month = t.month >= 1 && t.month <= 12 ? t.month - 1 : 0;
  return FormatC("%02d-%s-%04d", t.day, kMonths[month], t.year);
}

}  // namespace

ListingTime CurrentListingTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  ListingTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  return t;
}

std::string FormatXspiceListing(const ListingContent& c) {
  std::string out;
  auto line = [&out](std::string_view text) {
    out.append(text);
    out += '\n';
  };
  // The banner's first two words are the version, the third the date, the
  // fourth the time.
  const std::string version = c.engineVersion.empty() ? std::string("ngspice") : c.engineVersion;
  line("XSPICE " + version + " " + FormatDate(c.started) + " " +
       FormatC("%02d:%02d:%02d", c.started.hour, c.started.minute, c.started.second));
  line("");
  line("Circuit: " + (c.deckLines.empty() ? std::string() : std::string(TrimSpace(c.deckLines.front()))));
  line("");
  line("Input deck:");
  for (const std::string& deckLine : c.deckLines) line(deckLine);
  line("");
  if (!c.messages.empty()) {
    for (const EngineMessage& m : c.messages) {
      line((m.kind == EngineMessageKind::Warning ? "*WARNING: " : "*ERROR*: ") + m.text);
    }
    line("");
  }
  if (!c.logLines.empty()) {
    line("* Simulator output:");
    for (const std::string& logLine : c.logLines) line(logLine.empty() ? std::string("*") : "* " + logLine);
    line("");
  }
  if (!c.tableLines.empty()) {
    for (const std::string& tableLine : c.tableLines) line(tableLine);
    line("");
  }
  if (!c.rawFileName.empty()) {
    // The "(.RAW)" before the name keeps the line recognisable even when the
    // name itself holds a ';', after which the viewer reads nothing.
    line(std::string(c.rawBinary ? "Binary" : "ASCII") + " raw data file (.RAW): " + c.rawFileName);
    line("");
  }
  line("TOTAL ELAPSED TIME: " + FormatFixed(c.elapsedSeconds, 3) + " seconds");
  return out;
}

}  // namespace qv

#include "engine/qvxspice/engine_listing.h"

#include <cctype>
#include <cerrno>
#include <ctime>
#include <string_view>

#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "common/c_locale.h"

namespace qv {

namespace {

// What a cancelled run's listing keeps of a netlist: a small one whole.
constexpr std::uint64_t kDeckKeptOnCancel = 1 << 20;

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

bool WriteListingDeck(DeckLineWriter& out, const std::string& netlistPath, const std::vector<ListingInsert>& inserts,
                      const std::atomic<bool>* cancel) {
  DeckLineReader netlist;
  if (!netlist.Open(netlistPath)) return false;
  std::string line;
  std::size_t index = 0;
  std::size_t next = 0;  // the next insert
  auto cut = [&out]() {
    out.Line("* (the rest of the netlist is left out: the run was cancelled)");
    return false;
  };
  while (netlist.Next(line)) {
    if (netlist.offset() > kDeckKeptOnCancel && CancelAsked(cancel)) return cut();
    out.Line(line);
    for (; next < inserts.size() && inserts[next].afterLine == index; ++next) {
      if (!out.AppendFile(inserts[next].path, cancel)) return CancelAsked(cancel) ? cut() : false;
    }
    ++index;
  }
  return !netlist.failed();
}

bool WriteXspiceListing(const std::string& path, const ListingContent& c, const std::atomic<bool>* cancel) {
  return WriteFileAtomicallyWith(
      path, [&c, cancel](int fd) { return WriteXspiceListingTo(fd, c, cancel); }, WriteSafety::Replaced);
}

bool WriteXspiceListingTo(int fd, const ListingContent& c, const std::atomic<bool>* cancel) {
  DeckLineWriter out;
  out.Attach(fd);
  // The banner's first two words are the version, the third the date,
  // the fourth the time.
  const std::string version = c.engineVersion.empty() ? std::string("ngspice") : c.engineVersion;
  out.Line("XSPICE " + version + " " + FormatDate(c.started) + " " +
           FormatC("%02d:%02d:%02d", c.started.hour, c.started.minute, c.started.second));
  out.Line("");
  out.Line("Circuit: " + std::string(TrimSpace(c.title)));
  out.Line("");
  out.Line("Input deck:");
  if (!c.netlistPath.empty() && !WriteListingDeck(out, c.netlistPath, c.inserts, cancel) && !CancelAsked(cancel)) {
    out.Line(c.title);  // a netlist that cannot be read again still names its circuit
  }
  out.Line("");
  if (!c.messages.empty()) {
    for (const EngineMessage& m : c.messages) {
      out.Line((m.kind == EngineMessageKind::Warning ? "*WARNING: " : "*ERROR*: ") + m.text);
    }
    out.Line("");
  }
  if (!c.logLines.empty()) {
    out.Line("* Simulator output:");
    for (const std::string& logLine : c.logLines) out.Line(logLine.empty() ? std::string("*") : "* " + logLine);
    out.Line("");
  }
  if (!c.tableLines.empty()) {
    for (const std::string& tableLine : c.tableLines) out.Line(tableLine);
    out.Line("");
  }
  if (!c.rawFileName.empty()) {
    // The "(.RAW)" before the name keeps the line recognisable even when the
    // name itself holds a ';', after which the viewer reads nothing.
    out.Line(std::string(c.rawBinary ? "Binary" : "ASCII") + " raw data file (.RAW): " + c.rawFileName);
    out.Line("");
  }
  out.Line("TOTAL ELAPSED TIME: " + FormatFixed(c.elapsedSeconds, 3) + " seconds");
  if (out.Flush()) return true;
  // The reason of the write that failed, for the caller's message: reads
  // and writes since may have left another error number.
  errno = out.error();
  return false;
}

}  // namespace qv

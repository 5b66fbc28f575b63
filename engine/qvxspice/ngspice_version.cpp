/*
 * Tells which ngspice version a program is, from a small text cache in the user's cache folder
 * when it can and by running the program with -v when it must. NgspiceVersion resolves the program
 * to a path, stamps the file and looks for a cache entry with the same path and stamp; only
 * without one does it start the program and pick the version out of what it printed. A complete
 * answer goes back into the cache in front of the entries read before. When the program cannot be
 * stamped or there is no cache folder, the cache path stays empty, and the program is asked
 * without keeping the answer.
 */
#include "engine/qvxspice/ngspice_version.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "common/atomic_file.h"
#include "common/ini_file.h"
#include "common/program_start.h"
#include "common/text_lines.h"

namespace qv {

namespace {

constexpr const char* kCacheName = "ngspice-versions";
// Programs remembered: a user with more ngspice installations than this
// asks some of them again.
constexpr std::size_t kCacheEntries = 16;
constexpr std::size_t kLongestVersion = 24;

// What identifies one build of the program: the cache line
// "<seconds>.<nanoseconds> <size> <version> <path>" (the path last, as it may
// hold blanks).
struct ProgramStamp {
  std::string path;
  long long seconds = 0;
  long nanoseconds = 0;
  long long size = 0;

  // Must give the same text that ParseCacheLine keeps as key, since the two are compared as
  // strings. The nanoseconds are not padded: 5 ns after second 1700000000 reads "1700000000.5",
  // which is a label and not a decimal number.
  std::string Key() const {
    return std::to_string(seconds) + "." + std::to_string(nanoseconds) + " " + std::to_string(size);
  }
};

// stat follows symbolic links, so a link is stamped with the time and size of its target while
// path stays the link's own. On false the stamp is left as it was.
bool StampOf(const std::string& path, ProgramStamp& stamp) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  stamp.path = path;
  stamp.seconds = static_cast<long long>(st.st_mtim.tv_sec);
  stamp.nanoseconds = st.st_mtim.tv_nsec;
  stamp.size = static_cast<long long>(st.st_size);
  return true;
}

// Blanks are refused because the cache line is split at them. The length limit is the one
// NgspiceVersionFromOutput cuts to, so a version it cut still reads back.
bool IsVersionText(std::string_view v) {
  if (v.size() > kLongestVersion || v.rfind("ngspice-", 0) != 0) return false;
  return std::all_of(v.begin(), v.end(), [](char c) { return c > ' ' && c < 127; });
}

struct CacheLine {
  std::string key;  // "<seconds>.<nanoseconds> <size>"
  std::string version;
  std::string path;
};

// A line as written, or false for anything else.
bool ParseCacheLine(const std::string& line, CacheLine& entry) {
  // The first three blanks split the line and later ones belong to the path. In "1700000000.5
  // 90000 ngspice-39 /usr/bin/ngspice" they are at 12, 18 and 29, which gives the key
  // "1700000000.5 90000", the version from 19 and the path from 30.
  const std::size_t first = line.find(' ');
  if (first == std::string::npos) return false;
  const std::size_t second = line.find(' ', first + 1);
  if (second == std::string::npos) return false;
  const std::size_t third = line.find(' ', second + 1);
  if (third == std::string::npos || third + 1 >= line.size()) return false;
  entry.key = line.substr(0, second);
  entry.version = line.substr(second + 1, third - second - 1);
  entry.path = line.substr(third + 1);
  const auto digits = [](std::string_view s) {
    // The minus sign is let through for files dated before 1970, whose seconds are negative.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
  };
  const std::size_t dot = entry.key.find('.');
  // The order of the checks matters: a dot found behind the first blank fails the first one, as
  // the blank is no digit, so the unsigned length first - dot - 1 is not used when it would wrap.
  return dot != std::string::npos && digits(std::string_view(entry.key).substr(0, dot)) &&
         digits(std::string_view(entry.key).substr(dot + 1, first - dot - 1)) &&
         digits(std::string_view(line).substr(first + 1, second - first - 1)) && IsVersionText(entry.version) &&
         entry.path.front() == '/';
}

std::vector<CacheLine> ReadCache(const std::string& cachePath) {
  std::vector<CacheLine> entries;
  std::vector<std::string> lines;
  if (cachePath.empty() || !ReadTextLines(cachePath, lines)) return entries;
  for (const std::string& line : lines) {
    CacheLine entry;
    if (ParseCacheLine(line, entry)) entries.push_back(std::move(entry));
  }
  return entries;
}

// The newest answer first; the entry of the same path replaced.
void WriteCache(const std::string& cachePath, std::vector<CacheLine> entries, const ProgramStamp& stamp,
                const std::string& version) {
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&stamp](const CacheLine& e) { return e.path == stamp.path; }),
                entries.end());
  entries.insert(entries.begin(), {stamp.Key(), version, stamp.path});
  // New answers are put in front, so the cut drops those stored longest ago. A cache hit does not
  // move its entry forward.
  if (entries.size() > kCacheEntries) entries.resize(kCacheEntries);
  std::string text;
  for (const CacheLine& e : entries) text += e.key + " " + e.version + " " + e.path + "\n";
  // Parallel runs may race here; the last writer wins and a lost answer is
  // asked again next time.
  WriteFileAtomically(cachePath, text, WriteSafety::Replaced);
}

// Returns the version found in the program's output; answered says separately whether the run came
// to its own end, so that a cut-off run can still give a version without it being cached.
std::string AskProgram(const std::string& program, const std::string& workFolder, const std::atomic<bool>* cancel,
                       bool& answered) {
  StartOptions options;
  options.endWithCaller = true;  // ngspice never outlives the adapter
  options.workingDir = workFolder;
  options.stdoutPath = workFolder + "/version.txt";
  // Both streams go to one file, so the version is found whichever of them it is printed on.
  options.stderrPath = options.stdoutPath;
  const RunResult r = RunProgramAndWait({program, "-v"}, options, cancel);
  answered = r.started && !r.cancelled && !r.signaled && !(cancel && cancel->load());
  std::string text;
  if (!r.started || !ReadFileText(options.stdoutPath, text)) return std::string();
  return NgspiceVersionFromOutput(text);
}

}  // namespace

std::string NgspiceVersionFromOutput(const std::string& text) {
  const std::size_t at = text.find("ngspice-");
  if (at == std::string::npos) return std::string();
  // Takes the word that starts at "ngspice-": "** ngspice-39 : Circuit" gives "ngspice-39". A
  // longer word is cut to kLongestVersion characters.
  std::size_t end = at;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n' && text[end] != '\r') ++end;
  return text.substr(at, std::min<std::size_t>(end - at, kLongestVersion));
}

std::string NgspiceVersionCachePath() {
  const std::string folder = SuiteUserCacheFolder();
  return folder.empty() ? std::string() : folder + "/" + kCacheName;
}

std::string NgspiceVersion(const std::string& program, const std::string& workFolder,
                           const std::atomic<bool>* cancel) {
  ProgramStamp stamp;
  const std::string path = FindProgram(program);
  // A line break in the path would split its cache entry over two lines. StampOf comes last, so
  // the stamp is filled only when the result is true.
  const bool cacheable = !path.empty() && path.find_first_of("\r\n") == std::string::npos && StampOf(path, stamp);
  const std::string cachePath = cacheable ? NgspiceVersionCachePath() : std::string();
  // An empty cachePath gives no entries, so an unfilled stamp is never compared. The list is kept
  // because WriteCache rewrites the whole file from it.
  const std::vector<CacheLine> entries = ReadCache(cachePath);
  for (const CacheLine& e : entries) {
    if (e.path == stamp.path && e.key == stamp.Key()) return e.version;
  }
  bool answered = false;
  const std::string version = AskProgram(path.empty() ? program : path, workFolder, cancel, answered);
  // Only a full answer is kept: a program that gave none is asked again.
  if (!cachePath.empty() && answered && !version.empty()) WriteCache(cachePath, entries, stamp, version);
  return version;
}

}  // namespace qv

#include "viewer/data/output_listing.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "common/c_locale.h"
#include "common/find_file.h"
#include "common/message_log.h"
#include "common/regular_file.h"
#include "common/spice_number.h"
#include "common/text_lines.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_read_actions.h"
#include "viewer/data/data_store.h"
#include "viewer/data/directives.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/listing_tables.h"
#include "viewer/data/load_cancel.h"
#include "viewer/data/probe_file.h"
#include "viewer/data/raw_file.h"
#include "viewer/data/run_list.h"
#include "viewer/data/status_message.h"
#include "viewer/data/tabulate.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/data/writedata.h"

namespace qv::viewer {

namespace {

constexpr std::size_t kDetectLineChars = 511;
constexpr std::size_t kLineChars = 255;
constexpr std::size_t kBannerColumns = 80;
constexpr std::size_t kTitleLast = 125;
constexpr std::size_t kJobTimeLast = 48;
constexpr std::size_t kTimeChars = 15;
constexpr std::size_t kJobTimeChars = 63;
constexpr double kRoomTemperature = 27.0;

enum XspiceData : int { kNoDataFile = 0, kRawDataFile = 1, kProbeDataFile = 2, kPrintTables = 10 };

// Keeps the listing open for the directives that read it (#TABULATE) and
// closes it however the load ends.
class OpenListing {
 public:
  explicit OpenListing(const std::string& path) : file_(qv::OpenRegularStream(path, "r")) { Data().gListing = file_; }
  ~OpenListing() { Close(); }
  OpenListing(const OpenListing&) = delete;
  OpenListing& operator=(const OpenListing&) = delete;
  std::FILE* get() const { return file_; }
  void Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    Data().gListing = nullptr;
  }

 private:
  std::FILE* file_;
};

std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
  if (first >= line.size() || last < first) return std::string();
  return line.substr(first, last - first + 1);
}

std::string Cut(std::string text, std::size_t chars) {
  if (text.size() > chars) text.resize(chars);
  return text;
}

std::string LeftTrimmed(const std::string& s) {
  std::size_t i = s.find_first_not_of(" \t");
  return i == std::string::npos ? std::string() : s.substr(i);
}

bool Begins(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
bool Holds(const std::string& text, const char* piece) { return text.find(piece) != std::string::npos; }

bool ReadNumber(const std::string& field, double* value) {
  std::string copy = field;
  return ParseSpiceNumber(copy.data(), value, true) >= 0;
}

// A pending #SUBTITLE column request takes its columns of this line.
void TakeRequestedSubtitle(const std::string& line) {
  if (!Data().gSubtitleRequest.pending) return;
  Data().gSubtitleRequest.pending = false;
  Data().gListingInfo.subtitle = Cut(Columns(line, static_cast<std::size_t>(Data().gSubtitleRequest.firstColumn),
                                      static_cast<std::size_t>(Data().gSubtitleRequest.lastColumn)),
                              kListingLineChars);
}

// The dot-commands that change how the data is shown, seen in either kind of
// listing (upper-cased line).
void NoteSweepCommands(const std::string& upper) {
  if (Begins(upper, ".AC ")) {
    std::vector<std::string> f = SplitFields(upper, " ,\t");
    if (f.size() > 1 && f[1] == "LIN") Data().gListingInfo.acLinear = true;
  } else if (Begins(upper, ".DC ")) {
    std::vector<std::string> f = SplitFields(upper, " ,\t");
    if (f.size() > 7) {
      double start = 0, stop = 0;
      Data().gListingInfo.dcNested = ReadNumber(f[2], &start) && ReadNumber(f[3], &stop) && start > stop ? 2 : 1;
    }
  }
}

// The data file beside the listing, found in any letter case (engines write
// lower-case names); the upper-case name when there is none.
std::string SiblingDataFile(const std::string& listing, const char* extension) {
  std::string found = FindSiblingNoCase(listing, extension);
  return found.empty() ? ReplaceExtension(listing, extension) : found;
}

// The suite engine's listing after its banner line.
void ScanSuiteListing(std::FILE* f, DataReadActions& actions) {
  ShowStatusMessage("Reading SPICE output file...");
  std::string line;
  ReadListingLine(f, &line, kLineChars);  // the line under the banner
  if (ReadListingLine(f, &line, kLineChars) >= 0) Data().gListingInfo.title = Cut(Columns(line, 1, kTitleLast), kListingLineChars);

  int lineNumber = 0;
  bool inComment = false;
  bool subtitleFromComment = false;
  bool haveLine = false;
  for (;;) {
    if (!haveLine && ReadListingLine(f, &line, kLineChars) < 0) break;
    haveLine = false;
    ++lineNumber;
    line = LeftTrimmed(line);
    if (inComment) {
      if (Begins(line, "*/")) inComment = false;
      continue;
    }
    if (Begins(line, "/*")) {
      // A block comment closed on its own first line covers that line only.
      inComment = line.find("*/", 2) == std::string::npos;
      continue;
    }
    TakeRequestedSubtitle(line);
    if (Begins(line, "0WARNING: ") || Begins(line, "*WARNING: ")) ++Data().gListingInfo.warningCount;
    if (Begins(line, "0*ERROR*: ") || Begins(line, "**ERROR*: ")) ++Data().gListingInfo.errorCount;
    if (Begins(line, "**** USER GLOBAL PARAMETERS")) {
      if (ReadUserParameterBlock(f, &line) < 0) break;
      // The line after the table is examined as any other.
      haveLine = true;
      continue;
    }
    if (Begins(line, "*")) {
      if (!subtitleFromComment && lineNumber >= 5 && lineNumber <= 7 &&
          line.find_first_not_of('*') != std::string::npos) {
        Data().gListingInfo.subtitle = Cut(Columns(line, 1, kTitleLast), kListingLineChars);
        subtitleFromComment = true;
      }
      continue;
    }
    if (Begins(line, ";")) continue;
    std::size_t semicolon = line.find(';');
    if (semicolon != std::string::npos) line.erase(semicolon);
    const std::string upper = qv::Upper(line);

    if (Begins(upper, ".TEMP")) {
      std::vector<std::string> values = SplitFields(upper, " ,=\t");
      Data().gListingInfo.temperatureCount = static_cast<int>(values.size()) - 1;
      double t = 0;
      if (Data().gListingInfo.temperatureCount == 1 && ReadNumber(values[1], &t) && t != kRoomTemperature) {
        Data().gListingInfo.temperatureLabel = Cut(FormatC("Temp=%g", t), kTimeChars);
      }
    } else if (Begins(upper, ".AC ") || Begins(upper, ".DC ")) {
      NoteSweepCommands(upper);
    } else if (Begins(upper, ".WATCH ")) {
      actions.AutoplotRequest(upper.c_str(), line.c_str());
    } else if (Begins(upper, ".MC ") || Begins(upper, ".WC ")) {
      Data().gListingMonteCarlo = true;
    } else if (Begins(upper, ".FRA ")) {
      std::vector<std::string> fields = SplitFields(upper, " ,\t");
      if (fields.size() >= 3 && fields[2] == "DEC") Data().gListingInfo.fraDecade = true;
    } else if (Begins(upper, "#")) {
      actions.Directive(upper.c_str(), line.c_str(), static_cast<int>(line.size()));
    } else if (Begins(upper, "TOTAL JOB TIME ")) {
      Data().gListingInfo.jobTime = Cut(Columns(line, 0, kJobTimeLast) + " secs.", kJobTimeChars);
    }
  }
  ReleaseStatusMessage();
}

// Data of an XSPICE listing by what its scan found. The listing's own
// tables are printed in the XSPICE layout, so they are read as such.
void ReadXspiceData(std::FILE* f, const std::string& path, int where) {
  const int data = where % 10;
  if (data == kRawDataFile) {
    Data().gListingInfo.dataResult = ReadSpice3Raw(SiblingDataFile(path, ".RAW"), false).code;
  } else if (data == kProbeDataFile || where == kNoDataFile) {
    Data().gListingInfo.dataResult = ReadProbeDataFile(SiblingDataFile(path, ".SAV")).code;
  }
  if (where == kNoDataFile || where >= kPrintTables) {
    // Tables in SPICE3's own form, and those the suite's engine adapter
    // writes in the suite engine's form (.PRINT, .FOUR, .FRA).
    Data().gListingInfo.listingTableResult = ReadXspiceTables(f) + ReadListingTables(f);
  }
}

void StartListing() {
  ResetListingInfo();
  Data().gSubtitleRequest = SubtitleRequest();
  Data().gListingMonteCarlo = false;
}

}  // namespace

std::FILE* CurrentListingStream() { return Data().gListing; }

int ReadListingLine(std::FILE* f, std::string* line, std::size_t limit) {
  line->clear();
  if (!f || LoadStopAsked()) return -1;
  qv::SkipByteOrderMark(f);
  char buffer[1024];
  bool any = false;
  while (std::fgets(buffer, sizeof buffer, f)) {
    any = true;
    std::size_t n = std::strlen(buffer);
    bool end = n > 0 && buffer[n - 1] == '\n';
    if (line->size() < limit) line->append(buffer, std::min(n, limit + 2 - line->size()));
    if (end) break;
  }
  if (!any) return -1;
  while (!line->empty() && (line->back() == '\n' || line->back() == '\r' || line->back() == ' ' ||
                            line->back() == '\t')) {
    line->pop_back();
  }
  if (line->size() > limit) line->resize(limit);
  return static_cast<int>(line->size());
}

void ParseListingBanner(const std::string& banner) {
  // The date is the first field; the version is the next field and the one
  // after it when that holds a "." (a version number); the time is the first
  // later field holding ":".
  std::size_t pos = 0;
  auto next = [&](const char* separators) {
    std::size_t start = banner.find_first_not_of(separators, pos);
    if (start == std::string::npos) {
      pos = banner.size();
      return std::string();
    }
    std::size_t end = banner.find_first_of(separators, start);
    if (end == std::string::npos) end = banner.size();
    pos = end;
    return banner.substr(start, end - start);
  };
  Data().gListingInfo.dateText = Cut(next("\f* "), kListingDateChars);
  std::string version = next("* ");
  std::size_t afterVersion = pos;
  std::string number = next("* ");
  if (number.find('.') != std::string::npos) {
    version += " " + number;
  } else {
    pos = afterVersion;
  }
  Data().gListingInfo.versionText = Cut(version, kListingVersionChars);
  for (std::string field = next("* "); !field.empty(); field = next("* ")) {
    if (field.find(':') != std::string::npos) {
      Data().gListingInfo.timeText = Cut(field, kTimeChars);
      break;
    }
  }
}

int ScanXspiceListing(std::FILE* f, DataReadActions& actions) {
  ShowStatusMessage("Reading XSPICE/SPICE3 output file...");
  std::vector<std::string> words = SplitFields(Data().gListingInfo.bannerLine, " \t");
  // ngspice's banner names the program and its version in one word, then
  // says what it is: no date or time follows.
  if (!words.empty() && StartsWithNoCase(words[0], "ngspice")) words.resize(1);
  if (!words.empty()) {
    std::string version = words[0] + (words.size() > 1 ? " " + words[1] : std::string());
    Data().gListingInfo.versionText = Cut(version, kListingVersionChars);
  }
  if (words.size() > 2) Data().gListingInfo.dateText = Cut(words[2], kListingDateChars);
  if (words.size() > 3) Data().gListingInfo.timeText = Cut(words[3], kTimeChars);
  const bool bannerDate = !Data().gListingInfo.dateText.empty();

  std::rewind(f);
  int data = kNoDataFile;
  bool tables = false;
  bool deckSeen = false, titleNext = false;
  std::string line;
  while (ReadListingLine(f, &line, kLineChars) >= 0) {
    TakeRequestedSubtitle(line);
    if (titleNext) {
      Data().gListingInfo.title = Cut(Columns(line, 0, kTitleLast), kListingLineChars);
      titleNext = false;
    }
    if (EqualsNoCase(LeftTrimmed(line), "Input deck:")) {
      deckSeen = titleNext = true;
      continue;
    }
    if (!deckSeen && Begins(line, "Circuit:")) {
      Data().gListingInfo.title = Cut(LeftTrimmed(line.substr(8)), kListingLineChars);
    }
    if (!bannerDate && Begins(line, "Date:")) {
      std::string date = Columns(line, 10, 16);
      if (line.size() > 30) {
        date += Columns(line, 27, 30);
        Data().gListingInfo.timeText = Cut(Columns(line, 17, 24), kTimeChars);
      }
      Data().gListingInfo.dateText = Cut(date, kListingDateChars);
    }
    if (Begins(line, "Warning: ") || Begins(line, "*WARNING: ")) ++Data().gListingInfo.warningCount;
    if (Begins(line, "*ERROR*: ") || Begins(line, "Fatal error: ")) ++Data().gListingInfo.errorCount;
    if (Begins(line, "*")) continue;
    std::size_t semicolon = line.find(';');
    if (semicolon != std::string::npos) line.erase(semicolon);
    const std::string upper = qv::Upper(line);
    const std::string text = LeftTrimmed(upper);
    if (Holds(upper, "TOTAL JOB TIME") || Holds(upper, "TOTAL ELAPSED TIME:")) {
      Data().gListingInfo.jobTime = Cut(Columns(line, 0, kJobTimeLast), kJobTimeChars);
      break;
    }
    if (Holds(upper, ".RAW")) data = kRawDataFile;
    if (Holds(upper, " .PROBE BINARY FILE ")) data = kProbeDataFile;
    if (Begins(text, ".AC ") || Begins(text, ".DC ")) NoteSweepCommands(text);
    // The suite's engine adapter writes the tables of .FOUR and .FRA as it
    // writes those of .PRINT, and a netlist may ask for one without the others.
    if (Begins(text, ".PRINT ") || Begins(text, ".FOUR ") || Begins(text, ".FRA ")) tables = true;
    if (Begins(text, "#")) {
      std::string own = LeftTrimmed(line);
      actions.Directive(text.c_str(), own.c_str(), static_cast<int>(own.size()));
    }
  }
  ReleaseStatusMessage();
  return data + (tables ? kPrintTables : 0);
}

namespace {

int ReadListing(const std::string& path, DataReadActions& actions) {
  OpenListing listing(path);
  std::FILE* f = listing.get();
  if (!f) {
    ErrorBox(0, "Cannot open file %s", path.c_str());
    return 0;
  }
  StartListing();

  std::string line;
  bool ngspice = false;
  for (;;) {
    if (ReadListingLine(f, &line, kDetectLineChars) < 0) {
      ErrorBox(0, "Unknown SPICE output file type");
      return 0;
    }
    if (line.empty()) continue;
    const std::string upper = qv::Upper(line);
    if (Begins(line, "Circuit: ")) {
      // SPICE3's circuit line before any banner: ngspice -b -o writes its
      // banner only with .PRINT output, and names its raw file further on.
      Data().gListingInfo.engineKind = 2;
      Data().gListingInfo.bannerLine = "SPICE3";
      ngspice = true;
      break;
    }
    if (Holds(upper, "SPICE3") || Holds(upper, "XSPICE")) {
      Data().gListingInfo.engineKind = 2;
      Data().gListingInfo.bannerLine = Cut(line, kListingLineChars);
      break;
    }
    if (Holds(upper, "NGSPICE")) {
      // A listing ngspice wrote itself (ngspice -b -o): its .PRINT tables
      // and its raw file line are SPICE3's; the banner is framed in "*".
      Data().gListingInfo.engineKind = 2;
      Data().gListingInfo.bannerLine = Cut(LeftTrimmed(line.substr(line.find_first_not_of("* "))), kListingLineChars);
      ngspice = true;
      break;
    }
    if (Holds(upper, "H S P I C E") || Holds(upper, "HSPICE")) {
      // Its results are read from the CSDF files of the run.
      Data().gListingInfo.engineKind = 3;
      Data().gListingInfo.bannerLine = Cut(line, kListingLineChars);
      break;
    }
    if (Holds(upper, "SPICE")) {
      Data().gListingInfo.engineKind = 1;
      Data().gListingInfo.bannerLine = Cut(Columns(line, 1, kBannerColumns), kListingLineChars);
      break;
    }
  }

  const long before = Data().gTotalVectorCount;
  if (Data().gListingInfo.engineKind == 1) {
    ParseListingBanner(Data().gListingInfo.bannerLine);
    ScanSuiteListing(f, actions);
    Data().gListingInfo.listingTableResult = ReadListingTables(f);
    Data().gListingInfo.dataResult = ReadProbeDataFile(SiblingDataFile(path, ".SAV")).code;
  } else if (Data().gListingInfo.engineKind == 2) {
    ReadXspiceData(f, path, ScanXspiceListing(f, actions));
  }

  RunTabulateStatements();
  listing.Close();
  ShowStatusMessage("Finished reading SPICE output file");
  if (Data().gTotalVectorCount > 0) {
    RunDeferredDirectives();
    RunScriptFile();
    if (Data().gTotalVectorCount > 0) RunWritedataStatements();
  }
  ReleaseStatusMessage();

  if (Data().gTotalVectorCount > before) {
    // A run of a run list keeps the list it belongs to.
    if (Data().gCurrentRunLabel.empty()) ResetRunList();
    return 1;
  }
  // The load is over: the progress window (still held by the caller's
  // "Reading file...") goes before the user is asked.
  CloseStatusWindow();
  const char* question = ngspice ? "No data found in this file: it holds no .PRINT table, and no raw file of the "
                                   "same name lies beside it (ngspice -r NAME.raw writes one).\n\n"
                                   "Do you want to browse .OUT file?"
                                 : "No data found in this file\n\nDo you want to browse .OUT file?";
  if (AskQuestionBox(0, "%s", question) == 1) actions.BrowseListing(path);
  return 0;
}

int ReadXspiceEntry(const std::string& path, DataReadActions& actions) {
  OpenListing listing(path);
  std::FILE* f = listing.get();
  if (!f) {
    ErrorBox(0, "Cannot open file %s", path.c_str());
    return 0;
  }
  StartListing();
  Data().gListingInfo.engineKind = 2;
  Data().gListingInfo.bannerLine = "SPICE3";
  std::string line;
  while (ReadListingLine(f, &line, kDetectLineChars) >= 0) {
    if (Holds(qv::Upper(line), "SPICE")) {
      Data().gListingInfo.bannerLine = Cut(line, kListingLineChars);
      break;
    }
  }
  const long before = Data().gTotalVectorCount;
  ReadXspiceData(f, path, ScanXspiceListing(f, actions));
  listing.Close();
  ShowStatusMessage("Finished reading XSPICE/SPICE3 output file");
  if (Data().gTotalVectorCount > 0) {
    RunDeferredDirectives();
    RunScriptFile();
  }
  ReleaseStatusMessage();
  if (Data().gTotalVectorCount == before) {
    CloseStatusWindow();
    InfoBox("No data found in this file");
  }
  return 1;
}

// The reader's count and the boxes it showed.
template <typename Reader>
DataRead Logged(Reader reader) {
  qv::ScopedMessageLog log;
  DataRead read;
  read.code = reader();
  read.messages = log.Texts();
  return read;
}

}  // namespace

DataRead ReadSpiceListing(const std::string& path, DataReadActions& actions) {
  return Logged([&] { return ReadListing(path, actions); });
}

DataRead ReadXspiceListing(const std::string& path, DataReadActions& actions) {
  return Logged([&] { return ReadXspiceEntry(path, actions); });
}

}  // namespace qv::viewer

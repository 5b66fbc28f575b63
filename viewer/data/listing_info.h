// Texts and flags taken from the output listing and the data file headers,
// for the plot captions, the status dialog and the readers that follow.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv::viewer {

struct ListingInfo {
  int engineKind = 0;              // 0 none, 1 the suite engine, 2 SPICE3 or XSPICE, 3 HSPICE
  std::string versionText;         // 32
  std::string dateText;            // 16
  std::string timeText;            // 16
  std::string temperatureLabel;    // 16
  std::string bannerLine;          // 128
  std::string title;               // 128
  std::string subtitle;            // 128
  std::string jobTime;             // 64
  std::string revision;            // 32
  std::string harmonicDistortion;  // 32, "THD=%s%" of the last .FOUR table
  // The distortion text of each run's .FOUR table in a listing of several
  // runs, by the run's name ("**RunInfo:"), in listing order.
  struct RunDistortion {
    std::string runName;
    std::string text;
  };
  std::vector<RunDistortion> runDistortions;
  int temperatureCount = 0;
  int warningCount = 0;
  int errorCount = 0;
  int listingTableResult = 0;
  int dataResult = 0;
  bool acLinear = false;
  int dcNested = 0;
  bool untypedTables = false;
  bool fourierTables = false;
  bool fraTables = false;
  bool fraDecade = false;
  std::string analysisTitle;  // 128
  std::string comment;        // 128
};

// Field widths of the texts above (characters, NUL excluded).
constexpr std::size_t kListingVersionChars = 31;
constexpr std::size_t kListingDateChars = 15;
constexpr std::size_t kListingLineChars = 127;
constexpr std::size_t kListingRevisionChars = 31;

void ResetListingInfo();

// Texts a data file's header gives for the listing information; a text the
// file did not give stays unset (an empty text clears the one before).
struct ListingHeaderTexts {
  std::optional<std::string> title;
  std::optional<std::string> subtitle;
  std::optional<std::string> versionText;
  std::optional<std::string> dateText;
  std::optional<std::string> timeText;
  std::optional<std::string> temperatureLabel;
};

// Writes the texts that are set into info.
void ApplyListingHeaderTexts(const ListingHeaderTexts& header, ListingInfo* info);

}  // namespace qv::viewer

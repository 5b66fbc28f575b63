// Plot format files (.F00 to .F99): the plots, axes and traces of a session
// kept beside the data file, and laid over the same data, or a newer run of
// the same circuit, later. Slot 00 holds the last session; 01 to 99 are the
// user's.
//
// A file is a header, the traces with the vectors they name, the graph-info
// block, the label lists and the plot records, all as 32-bit record images
// (plot_record_images.h). Three layouts are read: the current one (version
// 878), versions 650 to 679 and versions below 650.
#pragma once

#include <cstdint>
#include <string>

namespace qv::viewer {

inline constexpr int kFormatVersion = 878;
inline constexpr int kFormatSlots = 100;
inline constexpr int kFormatDescriptionSize = 256;

// What a recall takes from a file (the Recall dialog's check boxes), each
// word 0 or 1.
enum RecallOption : int {
  kRecallAxisCaptions = 0,
  kRecallAxisLimits,
  kRecallAxisScales,
  kRecallAxisUnits,
  kRecallPlotOptions,
  kRecallComment,
  kRecallSubtitle,
  kRecallTitle,
  kRecallUserLabels,
  kRecallTraces,
  kRecallTraceOptions,
  kRecallTraceLabels,
  kRecallOptionsUsed
};
inline constexpr int kRecallOptionWords = 32;
struct RecallOptions {
  std::int32_t words[kRecallOptionWords] = {};
  bool On(RecallOption option) const { return words[option] != 0; }
};

// The recall modes.
enum FormatReadMode : int { kRecallOntoAnalysis = 0, kRecallAtStartUp = 1 };

// The path of a slot: 1..99 by number, every other slot names 00.
std::string FormatSlotPath(int slot);
void ResetRecallOptions();

// Writes the file from the current state; 1, or 0 after "Cannot open file
// to save format info".
int SaveFormatFile(const std::string& path, const std::string& description);
// Reads a file and applies what the current RecallOptions select; 1 on
// success, when the caller sets the plots up again.
int ReadFormatFile(const std::string& path, int mode);
// The description of the slot's file; 1 when it is a format file.
int ReadFormatDescription(int slot, std::string* text);
int DeleteFormatFile(int slot);

// The format of the last session, laid over the data just loaded (with
// AutoRecallFormat on): 1 when the analysis was chosen and a slot 00 file
// was there.
int RecallLastSessionFormat();
// Keeps the plots shown as the last session's format: 1 when written.
int SaveLastSessionFormat();

}  // namespace qv::viewer

// Trace history files (.W00 upward): the values of the traces of earlier
// runs, kept beside the data file so they can be drawn beside the current
// ones. File 00 is the newest; 01 upward hold older runs, 01 the oldest. At
// most HistoryMaxKeep files are kept; each save can also copy the data file
// to an output copy (.O00 upward) that moves along with its history file.
//
// A save writes the new file under a temporary name first and only then
// moves the older files along and renames it: a failed save leaves the
// history as it was.
#pragma once

#include <string>
#include <vector>

namespace qv::viewer {

struct DataVector;

inline constexpr int kHistoryVersion = 878;
inline constexpr int kHistoryOldestVersion = 702;
inline constexpr int kHistoryFiles = 100;
inline constexpr int kHistoryDescriptionChars = 127;
inline constexpr int kHistoryShortLabelChars = 15;

// One history file as the last scan found it.
struct HistoryEntry {
  bool selected = false;
  int run = 0;
  int outputCopy = 0;
  int tracesRead = 0;  // traces read from the file into data class 3 (0: not read yet)
  std::string description;
  std::string shortLabel;
};

struct TraceHistoryState {
  std::vector<HistoryEntry> entries;  // at most kHistoryFiles
  int highestRun = 0;
  int shown = -1;  // the entry the Add dialog shows
  int marked = 0;
  // What the user typed for the next save (empty: the defaults).
  std::string nextDescription;
  std::string nextShortLabel;
};

struct HistoryHeader {
  std::string description;
  std::string shortLabel;
  int run = 0;
  int filesKept = 0;
  int outputCopy = 0;
};

std::string HistoryFilePath(int n);
std::string OutputCopyPath(int n);

// Keeps the traces shown in a new history file 00 (nothing when
// HistoryMaxKeep is 0 or no plots are shown): 1 when written.
int SaveTraceHistoryFile();
// Writes one history file of the saved traces; 1 when complete. No traces
// at all: no file, 0.
int WriteTraceHistoryFile(const std::string& path, const std::string& description, const std::string& shortLabel,
                          int run, int filesKept, int outputCopy);
// 1 when the header fields were read; 0 when the file does not open, is no
// history file or a field is damaged.
int ReadHistoryHeader(const std::string& path, HistoryHeader* header);
// Adds the file's vectors to data class 3: the number of traces read, 0 on
// failure.
int ReadTraceHistoryFile(const std::string& path);
void ScanHistoryFiles();
// Moves the files along so that file 00 is free, keeping at most
// HistoryMaxKeep.
void RotateTraceHistory(int count, int from);
void ClearHistoryFiles();
void MakeHistoryLabels(int run, std::string* description, std::string* shortLabel);
// A trace that a save keeps: shown, drawn, and not itself from a history.
bool IsSavedTrace(int index);
// For every drawn trace, the trace of the same label from each marked
// entry's file; the number added.
int AddHistoryTraces();

// The two history dialogs as their logic sees them.
class HistoryOptionsDialog {
 public:
  explicit HistoryOptionsDialog(bool saving);
  std::string Title() const;
  std::vector<std::string> ListItems() const;
  bool ClearEnabled() const { return !Entries().empty(); }
  // "Clear history": asks, then removes every file; true when cleared.
  bool Clear();
  std::string description;
  std::string tracesId;
  bool autoSave = false;
  bool keepOut = false;
  // OK: the texts for the next save and the two settings.
  void Accept();

 private:
  static const std::vector<HistoryEntry>& Entries();
  bool saving_;
  std::string proposedDescription_;
  std::string proposedId_;
};

class HistoryAddDialog {
 public:
  HistoryAddDialog();
  std::vector<std::string> ListItems() const;
  // The edits show the entry shown; "*" and disabled with none.
  bool EditsEnabled() const;
  bool AddSelectionEnabled() const;
  bool AddAllEnabled() const;
  bool ClearEnabled() const { return AddSelectionEnabled(); }
  // The list selection changed to these items.
  void SelectionChanged(const std::vector<int>& selected);
  // OK, "Add selection", "Add all": the edits are stored, entries marked.
  void Ok();
  void AddSelection();
  void AddAll();
  bool Clear();
  std::string description;
  std::string tracesId;

 private:
  void StoreEdits();
  void Show(int entry);
  std::vector<int> selected_;
};

std::string HistoryListItem(int entry);

// The dialogs as the window side shows them; without one installed both
// count as cancelled.
class TraceHistoryUi {
 public:
  virtual ~TraceHistoryUi() = default;
  virtual bool RunHistoryOptions(HistoryOptionsDialog& dialog) = 0;
  virtual bool RunHistoryAdd(HistoryAddDialog& dialog) = 0;
};
TraceHistoryUi* SetTraceHistoryUi(TraceHistoryUi* ui);

// Menus 166 (saving false) and 165: 1 on OK.
int ShowHistoryOptionsDialog(bool saving);
// Menu 165: the options dialog, then a save on OK.
int SaveHistoryCommand();
// Menu 164.
int AddHistoryTracesCommand();

}  // namespace qv::viewer

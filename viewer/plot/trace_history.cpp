/*
 * Keeps earlier plots' traces in numbered files and brings them back as extra traces beside the
 * ones now shown. A save scans the existing files, writes the visible traces under a temporary
 * name, moves the older files along and then gives the new one number 00. Adding reads the chosen
 * files into the history data class and pairs their vectors with the present traces by label,
 * analysis kind and run. The scanned entries in the session state tie the parts together: an
 * entry's index is its file number, so rotation, clearing and the dialogs rely on ScanHistoryFiles
 * having run first.
 */
#include "viewer/plot/trace_history.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/atomic_file.h"
#include "common/byte_codec.h"
#include "common/write_failure.h"
#include "viewer/data/data_file_helpers.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_memory.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_record_images.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/stored_texts.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {
namespace {

constexpr std::size_t kHeaderSize = 64;

TraceHistoryUi* gHistoryUi = nullptr;

TraceHistoryState& History() { return Session().gHistory; }

std::string Numbered(const std::string& base, int n) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d", n);
  return base + number;
}

std::string Cut(const std::string& text, std::size_t n) { return text.substr(0, n); }

// One vector block; false when its values cannot be read.
bool WriteHistoryVector(ByteWriter& out, DataVector& vector, const char* name) {
  // The values are read before anything is written, so a vector that cannot be read adds no
  // partial block to the output.
  std::vector<double> values;
  if (vector.points > 0 && ReadDataVector(&vector, &values) <= 0) return false;
  // The new name goes into a copy of the record, leaving the vector in the store as it was. A Y
  // vector is stored under its trace's label, and that label is what AddHistoryTraces later
  // searches for.
  DataVector record = vector;
  CopyField(record.name, name);
  WriteDataVectorRecord(out, record);
  WriteStoredText(out, name);
  WriteStoredText(out, vector.expressionText ? vector.expressionText : "");
  const char* runInfo = GetVectorRunInfoName(&vector);
  WriteStoredText(out, runInfo ? runInfo : "");
  for (double v : values) out.F64(v);
  return true;
}

// The file as bytes, and whether the last Y block was written.
bool HistoryFileBytes(const std::string& description, const std::string& shortLabel, int run, int filesKept,
                      int outputCopy, std::vector<std::uint8_t>* bytes) {
  ByteWriter out;
  out.FixedText(StoredFileHeader(), kHeaderSize);
  out.I32(kHistoryVersion);
  WriteStoredText(out, description);
  WriteStoredText(out, shortLabel);
  out.I32(run);
  out.I32(filesKept);
  out.I32(outputCopy);
  // The traces are picked first because their number precedes them in the file. IsSavedTrace also
  // guarantees a Y vector, which the loop below dereferences without a test.
  std::vector<int> saved;
  for (int i = 0; i < Plots().gTraceCount; ++i)
    if (IsSavedTrace(i)) saved.push_back(i);
  out.I32(static_cast<std::int32_t>(saved.size()));
  PointerTokens tokens;
  std::uint32_t previousX = 0;
  bool complete = true;
  for (int i : saved) {
    TraceRecord& t = *Plots().gTraces[i];
    ByteWriter record(kTraceImageSize);
    PutTraceImage(record, 0, t, tokens);
    out.Bytes(record.bytes().data(), record.bytes().size());
    // An X block is written only where the X differs from that of the trace before, so neighbours
    // sharing one store it once. For X tokens 1, 1, 2 the blocks run record, X, Y, then record, Y,
    // then record, X, Y. ReadTraceHistoryFile makes the same comparison, and the two must stay in
    // step or the reader takes a Y block for an X block.
    const std::uint32_t x = tokens.Of(t.xVector);
    if (x != previousX && t.xVector && !WriteHistoryVector(out, *t.xVector, t.xVector->name)) {
      complete = false;
      break;
    }
    previousX = x;
    if (!WriteHistoryVector(out, *t.yVector, t.label)) {
      // The trace count already written is now too high for what follows. The false result makes
      // WriteTraceHistoryFile return 0, on which SaveTraceHistoryFile removes the file.
      complete = false;
      break;
    }
  }
  *bytes = out.Take();
  return complete;
}

// Reads the header fields that follow the version; false at the first
// damaged one (the error number it leaves says which).
bool ReadHeaderFields(ByteReader& in, HistoryHeader* h, int* error) {
  // The comma expression sets the error number and then returns false. The fields must be read in
  // the order HistoryFileBytes writes them.
  if (!ReadStoredText(in, &h->description)) return *error = 10, false;
  if (!ReadStoredText(in, &h->shortLabel)) return *error = 11, false;
  h->description = Cut(h->description, kHistoryDescriptionChars);
  h->shortLabel = Cut(h->shortLabel, kHistoryShortLabelChars);
  h->run = in.I32();
  if (!in.ok()) return *error = 12, false;
  h->filesKept = in.I32();
  if (!in.ok()) return *error = 13, false;
  h->outputCopy = in.I32();
  if (!in.ok()) return *error = 14, false;
  return true;
}

// "*Orlenta" and a version this reader knows; 0 when both are right, else
// the box to show.
int CheckHeader(ByteReader& in, bool report) {
  const std::string header = in.FixedText(kHeaderSize);
  // Without report a refusal stays silent, which lets ScanHistoryFiles probe file after file
  // without showing boxes.
  if (!in.ok() || header.compare(0, 8, "*Orlenta") != 0) {
    if (report) InfoBox("Saved history file is not compatible with this software version");
    return 1;
  }
  const std::int32_t version = in.I32();
  if (!in.ok() || version < kHistoryOldestVersion) {
    if (report) InfoBox("Saved trace history data format version %d is not compatible", version);
    return 1;
  }
  return 0;
}

// One vector block into data class 3, or null.
DataVector* ReadHistoryVector(ByteReader& in, int run, DataVector* xVector) {
  DataVector record;
  if (!ReadDataVectorRecord(in, &record)) return nullptr;
  std::string name, expression, runInfo;
  if (!ReadStoredText(in, &name) || !ReadStoredText(in, &expression) || !ReadStoredText(in, &runInfo)) return nullptr;
  // The point count and the kind index the store's tables and size the
  // value buffer: both must fit what the file holds.
  const std::size_t perPoint = record.complexFlag ? 16 : 8;
  // The sign is tested before the cast, and the bytes left are divided rather than the count
  // multiplied, so a huge count cannot overflow the test. With 800 bytes left, a complex vector
  // may claim at most 50 points. This must come before the value buffer is sized.
  if (record.points < 0 || static_cast<std::size_t>(record.points) > in.remaining() / perPoint ||
      record.analysisKind < 0 || record.analysisKind >= kAnalysisKindSlots)
    return nullptr;
  std::vector<double> values(static_cast<std::size_t>(record.points) * (record.complexFlag ? 2 : 1));
  for (double& v : values) v = in.F64();
  if (!in.ok()) return nullptr;
  SelectRunInfoName(runInfo.c_str(), kHistoryDataClass);
  DataVector* v = AddDataVector(values.data(), record.points, name.c_str(), kHistoryDataClass, record.analysisKind,
                                record.quantityKind, record.complexFlag, xVector, -1, -1);
  if (!v) return nullptr;
  // Every vector of a file takes the run in its header, and AddHistoryTraces finds it again by
  // that run.
  v->run = run;
  // An X vector is read with a null xVector and so leaves the highest run alone; a Y vector that
  // has an X raises it for its analysis kind.
  if (xVector) {
    std::int32_t& highest = Data().gDataClasses[kHistoryDataClass].highestRun[record.analysisKind];
    highest = std::max(highest, run);
  }
  return v;
}

// Neither helper reports failure, so a file that is not there is passed over. Where the outcome
// matters, SaveTraceHistoryFile calls std::rename itself.
void RemoveFile(const std::string& path) { std::remove(path.c_str()); }
void RenameFile(const std::string& from, const std::string& to) { std::rename(from.c_str(), to.c_str()); }

// Answers from the last scan, not from the disk, and is false for a number beyond the entries.
// During a rotation the numbers therefore still mean the files as they stood before the first
// move.
bool EntryHasCopy(int n) {
  const auto& e = History().entries;
  return n >= 0 && n < static_cast<int>(e.size()) && e[static_cast<std::size_t>(n)].outputCopy;
}

}  // namespace

// Number 00 is the newest file; from 01 upward the files run from the oldest to the second newest.
std::string HistoryFilePath(int n) { return Numbered(Data().gHistoryBase, n); }

// The extension is replaced by .O and the number. A dot counts only after the last slash, so both
// "runs.d/amp.dat" and "runs.d/amp" give "runs.d/amp.O03" for 3.
std::string OutputCopyPath(int n) {
  std::string path = Data().gDataFileName;
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  return Numbered(path + ".O", n);
}

// Traces of the history class are left out, so a save does not store history again and
// AddHistoryTraces does not copy its own earlier copies. A trace with neither line nor marker
// shows nothing and is left out too.
bool IsSavedTrace(int index) {
  if (index < 0 || index >= Plots().gTraceCount) return false;
  const TraceRecord& t = *Plots().gTraces[index];
  return t.yVector && t.yVector->dataClass != kHistoryDataClass && t.state != kTraceHidden &&
         (t.lineType != 0 || t.marker != 0);
}

// Texts entered for the next save win over the defaults. Without them run 7 gets the short label
// "#7" and a description starting "Run#7", cut to the permitted length.
void MakeHistoryLabels(int run, std::string* description, std::string* shortLabel) {
  const TraceHistoryState& h = History();
  if (!h.nextDescription.empty()) {
    *description = h.nextDescription;
  } else {
    const ListingInfo& info = Data().gListingInfo;
    char text[256];
    std::snprintf(text, sizeof text, "Run#%d %s  %s %s", run, info.revision.c_str(), info.dateText.c_str(),
                  info.timeText.c_str());
    *description = Cut(text, kHistoryDescriptionChars);
  }
  *shortLabel = h.nextShortLabel.empty() ? "#" + std::to_string(run) : h.nextShortLabel;
}

int WriteTraceHistoryFile(const std::string& path, const std::string& description, const std::string& shortLabel,
                          int run, int filesKept, int outputCopy) {
  if (Plots().gTraceCount <= 0) return 0;
  FreeTraceDataCache();
  std::vector<std::uint8_t> bytes;
  const bool complete = HistoryFileBytes(description, shortLabel, run, filesKept, outputCopy, &bytes);
  qv::FileReplacement file(path);
  if (!file.open()) {
    ErrorBox(0, "%s", qv::WriteFailureMessage("Cannot create trace history data file", path, file.FailureText()).c_str());
    return 0;
  }
  // Both the write and the commit must succeed before the file counts as written.
  if (!file.Write(bytes.data(), bytes.size()) || !file.Commit()) {
    ErrorBox(0, "%s", qv::WriteFailureMessage("Error writing trace history data file", path, file.FailureText()).c_str());
    return 0;
  }
  // A file can be committed and still yield 0, when a vector's values could not be read. The
  // caller must then discard it.
  return complete ? 1 : 0;
}

// Result 1 means that all header fields were read. On 0 the header may be partly filled and should
// not be used.
int ReadHistoryHeader(const std::string& path, HistoryHeader* header) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) return 0;
  ByteReader in(bytes);
  if (CheckHeader(in, false)) return 0;
  int error = 0;
  return ReadHeaderFields(in, header, &error) ? 1 : 0;
}

int ReadTraceHistoryFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) {
    InfoBox("Cannot open history data file:\n%s", path.c_str());
    return 0;
  }
  ByteReader in(bytes);
  // The error starts at 1 so that a header refused by CheckHeader ends in the error return as
  // well. Later values name the place: 10 to 14 a header field, 20 the trace count, 21 a trace
  // record, 22 an X block, 23 a Y block.
  int error = 1;
  int read = 0;
  if (!CheckHeader(in, true)) {
    error = 0;
    HistoryHeader header;
    const bool fields = ReadHeaderFields(in, &header, &error);
    const std::int32_t count = in.I32();
    // Every trace takes at least its record and a Y block.
    const std::size_t smallest = kTraceImageSize + kDataVectorRecordSize + 12;
    if (!fields) {
      // The field's own error number stands.
    } else if (!in.ok() || count < 0 || static_cast<std::size_t>(count) > in.remaining() / smallest) {
      error = 20;
    } else {
      std::uint32_t previousX = 0;
      DataVector* xVector = nullptr;
      for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t at = in.pos();
        // Of the stored trace record only the X token is used. Line style and the rest come from
        // the present traces when AddHistoryTraces copies them.
        in.Skip(kTraceImageSize);
        if (!in.ok()) {
          error = 21;
          break;
        }
        const std::uint32_t x = static_cast<std::uint32_t>(in.I32At(at + trace_image::kX));
        // An unchanged token means that no X block follows and the previous xVector serves this
        // trace too.
        if (x != previousX) {
          xVector = ReadHistoryVector(in, header.run, nullptr);
          if (!xVector) {
            error = 22;
            break;
          }
          previousX = x;
        }
        if (!ReadHistoryVector(in, header.run, xVector)) {
          error = 23;
          break;
        }
        ++read;
      }
    }
  }
  if (error) {
    InfoBox("Error %d reading data from history file:\n%s", error, path.c_str());
    return 0;
  }
  // The number of traces read; a file holding none gives 0, just as a failed read does.
  return read;
}

// Rebuilds the entries from the files, dropping selections, read counts and edited labels held in
// the old ones. The scan ends at the first number that cannot be read, so files beyond a gap are
// not seen and the numbering must stay unbroken.
void ScanHistoryFiles() {
  TraceHistoryState& h = History();
  h.entries.clear();
  h.highestRun = 0;
  for (int n = 0; n < kHistoryFiles; ++n) {
    HistoryHeader header;
    if (!ReadHistoryHeader(HistoryFilePath(n), &header)) break;
    HistoryEntry e;
    e.run = header.run;
    e.outputCopy = header.outputCopy;
    e.description = header.description;
    e.shortLabel = header.shortLabel;
    h.entries.push_back(std::move(e));
    h.highestRun = std::max(h.highestRun, header.run);
  }
}

// Frees number 00 by moving the newest file to the end of the row. With 4 files kept and 4
// present, 01 is deleted, 02 and 03 become 01 and 02, and 00 becomes 03. With 2 present nothing is
// deleted and 00 becomes 02. Output copies move with their files.
void RotateTraceHistory(int count, int from) {
  (void)from;  // the newest file is always the one that moves
  const int keep = Session().gViewerConfig.historyMaxKeep;
  int n = count;
  if (n >= keep) {
    RemoveFile(HistoryFilePath(1));
    if (EntryHasCopy(1)) RemoveFile(OutputCopyPath(1));
    // The order must be ascending: each move fills the number that the step before has just
    // vacated.
    for (int i = 2; i <= keep - 1; ++i) {
      RenameFile(HistoryFilePath(i), HistoryFilePath(i - 1));
      if (EntryHasCopy(i)) RenameFile(OutputCopyPath(i), OutputCopyPath(i - 1));
    }
    n = keep - 1;
  }
  if (n <= 0) return;  // only one file is kept: the new one replaces 00
  // The target is removed first because what std::rename does with an existing target depends on
  // the platform.
  RemoveFile(HistoryFilePath(n));
  RenameFile(HistoryFilePath(0), HistoryFilePath(n));
  if (EntryHasCopy(n)) RemoveFile(OutputCopyPath(n));
  if (EntryHasCopy(0)) RenameFile(OutputCopyPath(0), OutputCopyPath(n));
}

int SaveTraceHistoryFile() {
  const int keep = Session().gViewerConfig.historyMaxKeep;
  if (keep <= 0 || !Plots().gPlotScreen.plotScreenReady || Plots().gGraphInfo.plotCount <= 0) return 0;
  ScanHistoryFiles();
  TraceHistoryState& h = History();
  int count = std::min(static_cast<int>(h.entries.size()), keep);
  // A newest file with run 0 is not moved into the history; the new file simply replaces it. Runs
  // given out here start at 1, since the highest run starts at 0.
  const bool newestThere = !h.entries.empty() && h.entries[0].run != 0;
  const int run = h.highestRun + 1;
  std::string description, shortLabel;
  MakeHistoryLabels(run, &description, &shortLabel);
  // The number of files there will be after this save: 3 present of 5 allowed gives 4, while 5 of
  // 5 stays 5 because the oldest goes.
  const int kept = count < keep ? count + 1 : count;

  // The new file and output copy go under temporary names; the older files
  // move only once both are complete.
  const std::string file = HistoryFilePath(0);
  const std::string pending = file + ".new";
  const std::string copy = OutputCopyPath(0);
  const std::string pendingCopy = copy + ".new";
  int copied = 0;
  if (Session().gViewerConfig.keepOutFileHistory) copied = CopyFileExpanded(Data().gDataFileName, pendingCopy);
  const int written = WriteTraceHistoryFile(pending, description, shortLabel, run, kept, copied);
  // The entered texts serve one save and are dropped even when the write failed.
  h.nextDescription.clear();
  h.nextShortLabel.clear();
  if (!written) {
    RemoveFile(pending);
    if (copied) RemoveFile(pendingCopy);
    return 0;
  }
  // Must precede the steps below, which delete what still stands under number 00.
  if (newestThere) RotateTraceHistory(count, 0);
  if (copied) {
    RemoveFile(copy);
    RenameFile(pendingCopy, copy);
  }
  RemoveFile(file);
  return std::rename(pending.c_str(), file.c_str()) == 0 ? 1 : 0;
}

// Deletes the files known from the last scan, so the entries may be emptied only after the loop
// has used them.
void ClearHistoryFiles() {
  TraceHistoryState& h = History();
  for (int n = 0; n < static_cast<int>(h.entries.size()); ++n) {
    RemoveFile(HistoryFilePath(n));
    if (h.entries[static_cast<std::size_t>(n)].outputCopy) RemoveFile(OutputCopyPath(n));
  }
  h.entries.clear();
  h.highestRun = 0;
  h.shown = -1;
  h.marked = 0;
}

int AddHistoryTraces() {
  TraceHistoryState& h = History();
  // Fixed before any copy is added, so the inner loop runs over the traces that were there at the
  // start and not over the new copies.
  const int present = Plots().gTraceCount;
  int added = 0;
  for (int n = 0; n < static_cast<int>(h.entries.size()); ++n) {
    HistoryEntry& e = h.entries[static_cast<std::size_t>(n)];
    if (!e.selected) continue;
    // A file is read once for as long as its entry lives; a count of 0 means not read yet or
    // nothing gained.
    if (e.tracesRead == 0) {
      e.tracesRead = ReadTraceHistoryFile(HistoryFilePath(n));
      if (e.tracesRead == 0) continue;
    }
    // Asks for the most this file can add, one copy for each present trace, so the loop below can
    // append without checking. With 5 present and 3 added by the first file, the second asks for
    // 13.
    if (!GrowTraceList(Plots().gTraceCount + present)) break;
    for (int i = 0; i < present; ++i) {
      if (!IsSavedTrace(i)) continue;
      const TraceRecord& t = *Plots().gTraces[i];
      DataVector* v =
          FindDataVector(t.label, kHistoryDataClass, t.yVector->analysisKind, -1, t.yVector->complexFlag, e.run);
      // A trace without a counterpart of the same label, kind and run in this file is skipped.
      if (!v) continue;
      TraceRecord* copy = NewTraceRecord();
      if (!copy) break;
      // The copy takes over the trace's style, then gives up its texts and arrays. Freeing them
      // relies on CopyTraceRecord giving the copy blocks of its own, and the pointers are set to
      // null so that they are not freed twice.
      CopyTraceRecord(copy, &t);
      MemFree(copy->text1);
      MemFree(copy->text2);
      copy->text1 = copy->text2 = nullptr;
      for (double*& a : copy->arrays) {
        MemFree(a);
        a = nullptr;
      }
      copy->yVector = v;
      copy->xVector = v->xVector;
      copy->colourCode = 15;
      // The short label sets the copy apart from its original: "V(1)" with "#7" becomes "V(1)#7".
      CopyField(copy->label, std::string(t.label) + e.shortLabel);
      Plots().gTraces[Plots().gTraceCount++] = copy;
      ++added;
    }
  }
  if (added == 0) {
    InfoBox("No matching traces history available");
    return 0;
  }
  // A chosen X variable replaces the stored X, for the added traces only.
  if (Plots().gXVariable)
    for (int i = present; i < Plots().gTraceCount; ++i) Plots().gTraces[i]->xVector = Plots().gXVariable;
  NewPlotLayout();
  return added;
}

// --- dialogs ----------------------------------------------------------------

std::string HistoryListItem(int entry) {
  // The index is not checked, so callers must pass one within the entries.
  const HistoryEntry& e = History().entries[static_cast<std::size_t>(entry)];
  if (entry == 0) return "Last: " + e.description;
  char number[16];
  std::snprintf(number, sizeof number, "%02d:  ", entry);
  return number + e.description;
}

namespace {
std::vector<std::string> AllListItems() {
  std::vector<std::string> items;
  for (int i = 0; i < static_cast<int>(History().entries.size()); ++i) items.push_back(HistoryListItem(i));
  return items;
}

bool AskClear() { return AskQuestionBox(1, "Are you sure you want to clear all the old traces?") == 1; }
}  // namespace

// Proposes the texts for the run number the next save will use, which is right only after a scan.
// They are remembered so that Accept can tell whether the user changed them.
HistoryOptionsDialog::HistoryOptionsDialog(bool saving) : saving_(saving) {
  MakeHistoryLabels(History().highestRun + 1, &proposedDescription_, &proposedId_);
  description = proposedDescription_;
  tracesId = proposedId_;
  autoSave = Session().gViewerConfig.saveTraceHistory != 0;
  keepOut = Session().gViewerConfig.keepOutFileHistory != 0;
}

const std::vector<HistoryEntry>& HistoryOptionsDialog::Entries() { return History().entries; }

std::string HistoryOptionsDialog::Title() const {
  return saving_ ? "Save Traces History Options" : "Trace History Options";
}

std::vector<std::string> HistoryOptionsDialog::ListItems() const { return AllListItems(); }

bool HistoryOptionsDialog::Clear() {
  if (!AskClear()) return false;
  ClearHistoryFiles();
  return true;
}

void HistoryOptionsDialog::Accept() {
  // Only a changed text is kept for the next save. Storing an untouched default would freeze its
  // run number, whereas MakeHistoryLabels builds it afresh when the file is written.
  if (description != proposedDescription_) History().nextDescription = Cut(description, kHistoryDescriptionChars);
  if (tracesId != proposedId_) History().nextShortLabel = Cut(tracesId, kHistoryShortLabelChars);
  Session().gViewerConfig.saveTraceHistory = autoSave ? 1 : 0;
  Session().gViewerConfig.keepOutFileHistory = keepOut ? 1 : 0;
}

// Starts with the newest entry selected, or with nothing shown when there is no history.
HistoryAddDialog::HistoryAddDialog() {
  if (!History().entries.empty()) {
    selected_ = {0};
    Show(0);
  } else {
    Show(-1);
  }
}

std::vector<std::string> HistoryAddDialog::ListItems() const { return AllListItems(); }
bool HistoryAddDialog::EditsEnabled() const { return History().shown >= 0; }
bool HistoryAddDialog::AddSelectionEnabled() const { return !History().entries.empty(); }
bool HistoryAddDialog::AddAllEnabled() const { return History().entries.size() > 1; }

// An entry of -1 stands for none or several selected: the fields then show "*" and editing is off.
void HistoryAddDialog::Show(int entry) {
  History().shown = entry;
  if (entry < 0) {
    description = tracesId = "*";
    return;
  }
  const HistoryEntry& e = History().entries[static_cast<std::size_t>(entry)];
  description = e.description;
  tracesId = e.shortLabel;
}

// Moves the edited texts into the entry shown. With none shown it returns early, so the "*"
// placeholders never become labels. The files are untouched, and the next scan discards the edits.
void HistoryAddDialog::StoreEdits() {
  const int shown = History().shown;
  if (shown < 0 || shown >= static_cast<int>(History().entries.size())) return;
  HistoryEntry& e = History().entries[static_cast<std::size_t>(shown)];
  if (description != e.description) e.description = Cut(description, kHistoryDescriptionChars);
  if (tracesId != e.shortLabel) e.shortLabel = Cut(tracesId, kHistoryShortLabelChars);
}

void HistoryAddDialog::SelectionChanged(const std::vector<int>& selected) {
  // Must run before Show, which overwrites both the texts and the index of the entry they belong
  // to.
  StoreEdits();
  selected_.clear();
  for (int i : selected)
    if (i >= 0 && i < static_cast<int>(History().entries.size())) selected_.push_back(i);
  Show(selected_.size() == 1 ? selected_[0] : -1);
}

void HistoryAddDialog::Ok() { StoreEdits(); }

void HistoryAddDialog::AddSelection() {
  StoreEdits();
  for (int i : selected_) {
    if (History().marked >= kHistoryFiles) break;
    HistoryEntry& e = History().entries[static_cast<std::size_t>(i)];
    // Counts an entry only when it is newly selected, so adding the same selection twice does not
    // raise the count.
    if (!e.selected) ++History().marked;
    e.selected = true;
  }
}

void HistoryAddDialog::AddAll() {
  StoreEdits();
  for (HistoryEntry& e : History().entries) e.selected = true;
  // Set outright rather than increased, as some entries may have been counted already.
  History().marked = static_cast<int>(History().entries.size());
}

bool HistoryAddDialog::Clear() {
  if (!AskClear()) return false;
  ClearHistoryFiles();
  // The selected indexes point into entries that no longer exist and must go with them.
  selected_.clear();
  Show(-1);
  return true;
}

// Returns the previous handler so that a caller can put it back. Ownership stays with the caller,
// and with a null handler the dialog commands act as if cancelled.
TraceHistoryUi* SetTraceHistoryUi(TraceHistoryUi* ui) {
  TraceHistoryUi* old = gHistoryUi;
  gHistoryUi = ui;
  return old;
}

int ShowHistoryOptionsDialog(bool saving) {
  // The scan comes before the dialog is built because its constructor proposes a label from the
  // highest run found.
  ScanHistoryFiles();
  HistoryOptionsDialog dialog(saving);
  if (!gHistoryUi || !gHistoryUi->RunHistoryOptions(dialog)) return 0;
  dialog.Accept();
  return 1;
}

int SaveHistoryCommand() {
  if (!ShowHistoryOptionsDialog(true)) return 0;
  return SaveTraceHistoryFile();
}

int AddHistoryTracesCommand() {
  TraceHistoryState& h = History();
  // Both are reset before the dialog exists, since its constructor sets the shown entry and its
  // buttons raise the marked count tested afterwards.
  h.shown = -1;
  h.marked = 0;
  ScanHistoryFiles();
  HistoryAddDialog dialog;
  if (!gHistoryUi || !gHistoryUi->RunHistoryAdd(dialog)) return 0;
  if (h.marked == 0) return 0;
  return AddHistoryTraces();
}

}  // namespace qv::viewer

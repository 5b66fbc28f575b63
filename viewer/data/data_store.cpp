/*
 * Keeps the data vectors in one doubly linked list per data class and their values in a scratch
 * space per class. ReserveScratch gives out byte positions in that space; the values behind them
 * lie in memory while the shared budget lasts, otherwise in a nameless file reached by its
 * descriptor alone. Readers look in memory first, then in the file, and a simulation vector not
 * loaded yet is fetched from its PROBE file on first use. SetDataClassCount and then
 * OpenDataClassScratch must come before vectors are added. Each change to a list must also keep
 * the class counts, the total and the X vector pointers in step.
 */
#include "viewer/data/data_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>
#include <unordered_set>

#include "common/atomic_file.h"
#include "common/byte_codec.h"
#include "common/find_file.h"
#include "common/positioned_io.h"
#include "common/program_start.h"
#include "common/write_failure.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/probe_file.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_memory.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

// The system's error of this thread's last failed scratch write.
thread_local int tScratchWriteError = 0;

// Slots for run names are added this many at a time. Entry 0 is reserved, so the first 128 slots
// take 127 names.
constexpr int kRunInfoGrowth = 128;
// Complex values are split in pieces of this many pairs, so a long vector
// needs no second full-size buffer.
constexpr std::size_t kSplitBlockPairs = 1 << 16;

// Counts on for the life of the process, so a retry or a later class does not come back to a
// number already tried.
int gFallbackScratchCounter = 0;

// Tests against the count in use, not the size of the array, so a class slot beyond the count is
// refused.
bool ValidClass(int dataClass) { return dataClass >= 0 && dataClass < Data().gDataClassCount; }
// A vector of a kind outside this range still lives in its list but has no place in the per-kind
// tables, so table updates are guarded by this test.
bool ValidKind(int kind) { return kind >= 0 && kind < kAnalysisKindSlots; }

// The values in the file are lost with the descriptor, because there is no name to open it by
// again.
void CloseScratch(DataClass& c) {
  if (c.scratchFd >= 0) ::close(c.scratchFd);
  c.scratchFd = -1;
  c.scratchEnd = 0;
}

// The file itself went with its name when it was made (ReleaseName):
// closing its descriptor frees it.
void DeleteScratchFile(DataClass& c) {
  CloseScratch(c);
  c.scratchFileName.clear();
}

// Scratch and work files must not outlive the process even when it ends
// without freeing the store (a batch tool, a failed start-up).
void RemoveFilesAtExit() {
  // Goes through the whole array rather than the classes in use, so it does not depend on the
  // class count at exit.
  for (DataClass& c : Data().gDataClasses) DeleteScratchFile(c);
  for (int slot = 0; slot < kTempSlots; ++slot) DeleteTempDataFile(slot);
}

// Both the class files and the temporary slots ask for the cleanup; the flag keeps it to one
// registration.
void RegisterExitCleanup() {
  static bool registered = false;
  if (!registered) {
    std::atexit(RemoveFilesAtExit);
    registered = true;
  }
}

// An empty folder stays empty; a slash added to it would turn it into the root folder.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;
}

// The names of the scratch and work files: "ORWxxxxxx.TMP", and the
// counted "ORW$DATA#%4d.TMP" of the last resort.
bool ScratchFileName(const std::string& name) {
  // The length test comes first so that the prefix and the ending cannot overlap. "ORWa1B2c3.TMP"
  // passes with 3 + 6 + 4 = 13 characters; the counted form may be longer and is known by its
  // prefix.
  if (name.size() < 7 || name.compare(0, 3, "ORW") != 0 || name.compare(name.size() - 4, 4, ".TMP") != 0) return false;
  return name.size() == 13 || name.compare(0, 9, "ORW$DATA#") == 0;
}

// A scratch or work file lives on its descriptor alone: its name goes as
// soon as the file is held, so nothing is left in the data's folder however
// the viewer ends (killed, or its display lost, which ends a program
// without its exit handlers). The name is kept for the messages.
void ReleaseName(const std::string& path) { ::unlink(path.c_str()); }

// Creates a new empty file "ORWxxxxxx.TMP" (mode 0600) in folder and
// returns its descriptor, -1 when the folder takes none; the file has no
// name any more once made. Files that a viewer of an older build left,
// which nobody holds, go as the next one makes its own.
int CreateUniqueFile(const std::string& folder, std::string* path) {
  if (folder.empty()) return -1;
  RemoveUnheldFiles(folder, ScratchFileName);
  for (int attempt = 0; attempt < 8; ++attempt) {
    // mkostemps writes the chosen letters into its argument, so it gets a writable copy with its
    // own terminator. The 4 passed to it is the length of ".TMP", which it must leave alone.
    std::string pattern = WithSlash(folder) + "ORWXXXXXX.TMP";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = ::mkostemps(buffer.data(), 4, O_CLOEXEC);
    // mkostemps tries many names by itself, so its failure concerns the folder and ends the
    // attempts. CreateTempDataFile reads errno after this return.
    if (fd < 0) return -1;
    if (HoldNewFile(fd, buffer.data())) {
      *path = buffer.data();
      ReleaseName(*path);
      return fd;
    }
    ::close(fd);
  }
  return -1;
}

// The folders a scratch or work file may go to, in the order they are tried
// after the caller's own first choices.
std::vector<std::string> FallbackFolders() {
  return {SystemTempFolder(), SuiteProgramFolder(), "."};
}

// Memory held by the scratch stores of all classes.
std::int64_t ScratchMemoryHeld() {
  // The budget is shared, so what one class holds leaves less for the others.
  std::int64_t held = 0;
  for (const DataClass& c : Data().gDataClasses) held += c.memory.bytes();
  return held;
}

// After vectors were taken out: the memory of values no vector has any more
// is given back, so that later loads find the budget again.
void ReleaseUnusedScratchMemory(DataClass& c) {
  // Nothing in memory means nothing to give back, and the walk through the list is saved.
  if (c.memory.bytes() == 0) return;
  std::vector<std::int64_t> positions;
  for (const DataVector* v = c.first; v; v = v->next) {
    // A vector not loaded yet has a negative position that stands for a source file, not for a
    // block of memory.
    if (v->Loaded()) positions.push_back(v->scratchPosition);
  }
  c.memory.KeepOnly(std::move(positions));
}

// The record came from MemAlloc with placement new, so the destructor is called by hand and delete
// must not be used. The caller takes the vector out of its list and adjusts the counts.
void FreeVectorRecord(DataVector* v) {
  FreeVectorCache(v);
  v->~DataVector();
  MemFree(v);
}

// Vectors elsewhere that take their X values from a removed vector lose
// them, so no X vector pointer is left dangling.
void ForgetXVectors(const std::unordered_set<const DataVector*>& removed) {
  // An X vector may belong to another class, so each class in use is searched. The set holds
  // addresses of records already freed: they are compared and not followed. The lists must be free
  // of those records before this runs, or the walk would step into them.
  if (removed.empty()) return;
  for (int k = 0; k < Data().gDataClassCount; ++k) {
    for (DataVector* v = Data().gDataClasses[k].first; v; v = v->next) {
      if (v->xVector && removed.count(v->xVector)) v->xVector = nullptr;
    }
  }
}

void FreeClassVectors(DataClass& c) {
  std::unordered_set<const DataVector*> removed;
  for (DataVector* v = c.first; v;) {
    // The link is read before the record that holds it is freed.
    DataVector* next = v->next;
    removed.insert(v);
    FreeVectorRecord(v);
    v = next;
  }
  c.first = c.last = nullptr;
  Data().gTotalVectorCount -= c.vectorCount;
  if (Data().gTotalVectorCount < 0) Data().gTotalVectorCount = 0;
  c.vectorCount = 0;
  c.memory.Clear();
  ForgetXVectors(removed);
}

void ResetKindTables(DataClass& c) {
  c.kindSlots = kAnalysisKindSlots;
  c.kindsPresent = 0;
  // The highest run starts at 1 because a name that occurs once is run 1.
  for (int i = 0; i < kAnalysisKindSlots; ++i) {
    c.kindCounts[i] = 0;
    c.highestRun[i] = 1;
    c.longestVector[i] = 0;
  }
}

void ResetRunInfo(DataClass& c) {
  c.currentRunInfo = 0;
  c.runInfoCount = 1;
  // Without memory the class goes on with no names; the capacity of 0 makes SelectRunInfoName try
  // to allocate again.
  try {
    c.runInfoNames.assign(kRunInfoGrowth, std::string());
    c.runInfoCapacity = kRunInfoGrowth;
  } catch (const std::bad_alloc&) {
    c.runInfoNames.clear();
    c.runInfoCapacity = 0;
  }
}

// Gives back the text of the names but keeps the slots and their capacity, so the next names need
// no new allocation.
void FreeRunInfo(DataClass& c) {
  for (std::string& s : c.runInfoNames) {
    s.clear();
    s.shrink_to_fit();
  }
  c.currentRunInfo = 0;
  c.runInfoCount = 1;
}

// The run number is left out on purpose: two vectors that agree here are runs of the same
// quantity.
bool SameSeries(const DataVector* a, const DataVector* b) {
  return a->dataClass == b->dataClass && a->analysisKind == b->analysisKind && a->complexFlag == b->complexFlag &&
         a->quantityKind == b->quantityKind && EqualsNoCase(a->name, b->name);
}

void CopyName(char* dest, const char* name) {
  std::size_t n = name ? std::strlen(name) : 0;
  // A longer name is cut to leave room for the terminator, and a null name becomes an empty one.
  if (n > kDataVectorNameSize - 1) n = kDataVectorNameSize - 1;
  if (n) std::memcpy(dest, name, n);
  dest[n] = '\0';
}

}  // namespace

// Frees all vectors and files before it sets the count. A negative count gives 0 classes, and one
// that is too large is cut to the maximum after an error box. The classes still need
// OpenDataClassScratch before they can store values.
int SetDataClassCount(int count) {
  FreeAllDataClasses();
  if (count <= 0) count = 0;
  if (count > kMaxDataClasses) {
    ErrorBox(0, "Too many data classes specified: %d", count);
    count = kMaxDataClasses;
  }
  for (int i = 0; i < kMaxDataClasses; ++i) {
    DataClass& c = Data().gDataClasses[i];
    c.first = c.last = nullptr;
    // A limit of 0 means no limit.
    c.vectorLimit = 0;
    c.vectorCount = 0;
    ResetKindTables(c);
    c.scratchFd = -1;
    c.scratchEnd = 0;
    c.scratchFileName.clear();
    c.currentRunInfo = 0;
    c.runInfoCount = 1;
    c.runInfoCapacity = 0;
    c.runInfoNames.clear();
  }
  Data().gDataClassCount = count;
  return 1;
}

// Empties the class and gives it a new scratch file; limit is the highest number of vectors, 0 for
// any number. The vectors go before the file, since their positions mean nothing without it.
int OpenDataClassScratch(int dataClass, int limit) {
  if (!ValidClass(dataClass)) {
    ErrorBox(0, "Invalid data class index");
    return 0;
  }
  DataClass& c = Data().gDataClasses[dataClass];
  c.vectorLimit = limit;
  FreeClassVectors(c);
  ResetKindTables(c);
  DeleteScratchFile(c);
  RegisterExitCleanup();

  // The data file's own folder keeps the scratch data on the disk of the
  // data; the other folders are fallbacks.
  std::vector<std::string> folders;
  folders.push_back(Data().gDataFolder.empty() ? SystemTempFolder() : Data().gDataFolder);
  for (const std::string& f : FallbackFolders()) folders.push_back(f);
  bool opened = false;
  // The first folder that takes a file wins: the data folder, then the temporary folder, the
  // program folder and the current one.
  for (const std::string& folder : folders) {
    std::string path;
    int fd = CreateUniqueFile(folder, &path);
    if (fd < 0) continue;
    // The descriptor that holds the lock is the one the class keeps.
    c.scratchFd = fd;
    c.scratchFileName = path;
    if (OpenScratchFile(dataClass, 0)) {
      opened = true;
      break;
    }
    c.scratchFileName.clear();
  }
  if (!opened) {
    // A counted name in the temporary folder; created exclusively, so an
    // existing file or link of that name is never opened.
    std::string path;
    for (int attempt = 0; attempt < 100 && !opened; ++attempt) {
      path = WithSlash(SystemTempFolder()) + FormatMessage(64, "ORW$DATA#%4d.TMP", ++gFallbackScratchCounter);
      int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0) {
        // A taken name only moves on to the next number; any other error would meet the next name
        // as well and ends the attempts.
        if (errno == EEXIST) continue;
        break;
      }
      if (!HoldNewFile(fd, path)) {
        ::close(fd);
        continue;
      }
      ReleaseName(path);
      c.scratchFd = fd;
      c.scratchFileName = path;
      opened = OpenScratchFile(dataClass, 0) != 0;
      if (!opened) c.scratchFileName.clear();
    }
    if (!opened) {
      ErrorBox(0, "Cannot open temporary data file:\n%s", path.c_str());
      return 0;
    }
  }
  // Run names start over only once the class has a file; after a failure they are left alone.
  ResetRunInfo(c);
  return 1;
}

// Answers 1 while the class holds its descriptor and 0 otherwise, with an error box if report is
// set. It makes no file: that is left to OpenDataClassScratch.
int OpenScratchFile(int dataClass, int report) {
  if (!ValidClass(dataClass)) return 0;
  DataClass& c = Data().gDataClasses[dataClass];
  if (c.scratchFd >= 0) return 1;
  // The file has no name to open it by again: without its descriptor the
  // class has no file.
  const off_t end = c.scratchFd >= 0 ? ::lseek(c.scratchFd, 0, SEEK_END) : -1;
  if (end < 0) {
    CloseScratch(c);
    if (report)
      ErrorBox(0, "%s",
               qv::WriteFailureMessage("Cannot open temporary data file", c.scratchFileName, qv::WriteFailureReason(errno))
                   .c_str());
    return 0;
  }
  c.scratchEnd = end;
  return 1;
}

void FreeAllDataClasses() {
  for (DataClass& c : Data().gDataClasses) {
    FreeClassVectors(c);
    DeleteScratchFile(c);
    c.runInfoNames.clear();
    c.runInfoCapacity = 0;
    c.runInfoCount = 1;
    c.currentRunInfo = 0;
  }
  // The count goes to zero after the loop, because freeing one class still searches the others in
  // use for pointers to its vectors.
  Data().gDataClassCount = 0;
  Data().gTotalVectorCount = 0;
}

void ResetDataStore() {
  // The -1 is taken as 0 classes, so nothing can be added until the classes are set up again.
  SetDataClassCount(-1);
  Data().gCurrentRunLabel.clear();
}

// Empties the class but keeps its scratch file and vector limit. The vectors are already gone when
// a missing file makes it return 0.
int ClearDataClass(int dataClass) {
  if (!ValidClass(dataClass)) {
    ErrorBox(0, "Invalid data class index");
    return 0;
  }
  DataClass& c = Data().gDataClasses[dataClass];
  FreeClassVectors(c);
  ResetKindTables(c);
  if (!OpenScratchFile(dataClass, 1)) return 0;
  FreeRunInfo(c);
  return 1;
}

// Takes the vectors of one kind out of the list and returns how many there were. The kind is not
// checked against the table range first: vectors of an odd kind are removed too, only without a
// table entry to reset.
int ClearDataClassKind(int dataClass, int kind) {
  if (!ValidClass(dataClass)) return 0;
  DataClass& c = Data().gDataClasses[dataClass];
  int removedCount = 0;
  std::unordered_set<const DataVector*> removed;
  for (DataVector* v = c.first; v;) {
    DataVector* next = v->next;
    if (v->analysisKind == kind) {
      if (v->previous) v->previous->next = v->next;
      else c.first = v->next;
      if (v->next) v->next->previous = v->previous;
      else c.last = v->previous;
      removed.insert(v);
      FreeVectorRecord(v);
      ++removedCount;
    }
    v = next;
  }
  c.vectorCount -= removedCount;
  Data().gTotalVectorCount -= removedCount;
  if (ValidKind(kind)) {
    // The number of kinds present falls only if this kind was counted, so clearing an absent kind
    // changes nothing.
    if (c.kindCounts[kind] > 0 && c.kindsPresent > 0) --c.kindsPresent;
    c.kindCounts[kind] = 0;
    c.highestRun[kind] = 1;
    c.longestVector[kind] = 0;
  }
  ReleaseUnusedScratchMemory(c);
  ForgetXVectors(removed);
  return removedCount;
}

// Returns 1 when just this vector was removed. The last vector of a class is refused with 0. The
// last one of its kind goes through ClearDataClassKind and also gives 0, so after a 0 the pointer
// must not be used without looking the vector up.
int DeleteDataVector(DataVector* vector) {
  if (!vector || !ValidClass(vector->dataClass)) return 0;
  DataClass& c = Data().gDataClasses[vector->dataClass];
  if (c.vectorCount <= 1) return 0;
  int kind = vector->analysisKind;
  if (ValidKind(kind) && c.kindCounts[kind] <= 1) {
    ClearDataClassKind(vector->dataClass, kind);
    return 0;
  }
  if (vector->previous) vector->previous->next = vector->next;
  else c.first = vector->next;
  if (vector->next) vector->next->previous = vector->previous;
  else c.last = vector->previous;
  --c.vectorCount;
  if (ValidKind(kind)) --c.kindCounts[kind];
  --Data().gTotalVectorCount;
  FreeVectorRecord(vector);
  ReleaseUnusedScratchMemory(c);
  // Only the address of the freed record is used here, as a key to compare with.
  ForgetXVectors({vector});
  return 1;
}

// Cuts the list behind keep, which must belong to this class; a null keep removes everything.
// LoadDataFile uses it to undo a cancelled load.
int RemoveDataVectorsAfter(int dataClass, DataVector* keep) {
  if (!ValidClass(dataClass)) return 0;
  DataClass& c = Data().gDataClasses[dataClass];
  if (keep && keep->dataClass != dataClass) return 0;
  DataVector* v = keep ? keep->next : c.first;
  // The list is closed at keep before the records behind it are freed, so it holds no freed record
  // at any later step.
  if (keep) keep->next = nullptr;
  else c.first = nullptr;
  c.last = keep;
  std::unordered_set<const DataVector*> removed;
  while (v) {
    DataVector* next = v->next;
    removed.insert(v);
    FreeVectorRecord(v);
    v = next;
  }
  const int count = static_cast<int>(removed.size());
  c.vectorCount -= count;
  Data().gTotalVectorCount -= count;
  // The tables are built again from what is left, because a maximum cannot be reduced by
  // subtraction. With lengths 100, 500 and 200 and only the first kept, the longest falls from 500
  // to 100.
  ResetKindTables(c);
  for (const DataVector* k = c.first; k; k = k->next) {
    const int kind = k->analysisKind;
    if (!ValidKind(kind)) continue;
    if (c.kindCounts[kind]++ == 0) ++c.kindsPresent;
    c.longestVector[kind] = std::max(c.longestVector[kind], k->points);
    // Only vectors with an X vector count towards the highest run, as when they were added.
    if (k->xVector) c.highestRun[kind] = std::max(c.highestRun[kind], k->run);
  }
  ReleaseUnusedScratchMemory(c);
  ForgetXVectors(removed);
  return count;
}

// Gives 1 when the simulation class has vectors of the kind, 2 when only the listing class has
// them and 0 for neither, so simulation data wins over listing data.
int AnalysisKindAvailability(int kind) {
  if (!ValidKind(kind)) return 0;
  if (Data().gDataClassCount > kSimulationDataClass && Data().gDataClasses[kSimulationDataClass].kindCounts[kind] > 0) return 1;
  if (Data().gDataClassCount > kListingDataClass && Data().gDataClasses[kListingDataClass].kindCounts[kind] > 0) return 2;
  return 0;
}

namespace {

// values: written to the scratch file for the vector; without them the
// vector takes the values at storedAt, or (storedAt < 0) those of the
// current PROBE source file when first read.
DataVector* AddVector(const double* values, std::int64_t storedAt, int points, const char* name, int dataClass,
                      int analysisKind, int quantityKind, int complexFlag, DataVector* xVector,
                      std::int32_t sourceLow, std::int32_t sourceHigh) {
  if (!ValidClass(dataClass)) {
    ErrorBox(0, "Invalid data class index %d", dataClass);
    return nullptr;
  }
  DataClass& c = Data().gDataClasses[dataClass];
  if (c.vectorLimit != 0 && c.vectorCount >= c.vectorLimit) {
    ErrorBox(0, "Number of data vectors exceed limit of %d", c.vectorLimit);
    return nullptr;
  }
  void* memory = MemAlloc(sizeof(DataVector), 0);
  if (!memory) {
    WarningBox("Data variables read %ld - rest ignored", Data().gTotalVectorCount);
    return nullptr;
  }
  DataVector* v = new (memory) DataVector();
  // The old tail is kept, and c.last stays on it until the values are stored. A failed write is
  // then undone by clearing one forward link.
  DataVector* oldTail = c.last;
  CopyName(v->name, name);
  v->sourcePositionLow = sourceLow;
  v->sourcePositionHigh = sourceHigh;
  v->analysisKind = analysisKind;
  v->quantityKind = quantityKind;
  v->dataClass = dataClass;
  v->complexFlag = complexFlag ? 1 : 0;
  v->run = 1;
  // The label in force at this moment stays with the vector; selecting another one later does not
  // change it.
  v->runInfoIndex = c.currentRunInfo;
  v->points = points < 0 ? 0 : points;
  v->xVector = xVector;
  v->previous = oldTail;
  if (oldTail) oldTail->next = v;
  else c.first = v;

  if (values) {
    long count = static_cast<long>(v->ValueCount());
    // WriteVectorData returns the full count or 0, so anything less is a failure. An empty vector
    // asks for 0 values and passes.
    if (WriteVectorData(values, count, dataClass, v) < count) {
      ErrorBox(0, "%s", ScratchWriteFailureMessage(dataClass, "Cannot save waveform data to temporary file").c_str());
      if (oldTail) oldTail->next = nullptr;
      else c.first = nullptr;
      FreeVectorRecord(v);
      // A class that ran out of scratch space takes no more vectors until
      // it is opened again.
      c.vectorLimit = c.vectorCount;
      return nullptr;
    }
  } else if (storedAt >= 0) {
    v->scratchPosition = storedAt;
  } else {
    // Real positions are 0 or more, so a negative one can carry the number of the PROBE source:
    // with source 3 current, -3 is stored.
    v->scratchPosition = -static_cast<std::int64_t>(Data().gCurrentProbeSource > 0 ? Data().gCurrentProbeSource : 1);
  }
  ++c.vectorCount;
  c.last = v;

  // Runs of one name count 1, 2, 3... in the order the vectors came, per
  // analysis kind and quantity kind.
  for (DataVector* p = v->previous; p; p = p->previous) {
    if (p->analysisKind == v->analysisKind && p->quantityKind == v->quantityKind &&
        EqualsNoCase(p->name, v->name)) {
      v->run = p->run + 1;
      if (xVector && ValidKind(analysisKind) && v->run > c.highestRun[analysisKind]) {
        c.highestRun[analysisKind] = v->run;
      }
      break;
    }
  }
  if (ValidKind(analysisKind)) {
    if (c.kindCounts[analysisKind] == 0) ++c.kindsPresent;
    ++c.kindCounts[analysisKind];
    if (v->points > c.longestVector[analysisKind]) c.longestVector[analysisKind] = v->points;
  }
  ++Data().gTotalVectorCount;
  return v;
}

}  // namespace

// With null values the vector is only announced, and its values are fetched from the current PROBE
// source when first read. The two source numbers are kept in the vector for that reader.
DataVector* AddDataVector(const double* values, int points, const char* name, int dataClass, int analysisKind,
                          int quantityKind, int complexFlag, DataVector* xVector, std::int32_t sourceLow,
                          std::int32_t sourceHigh) {
  return AddVector(values, -1, points, name, dataClass, analysisKind, quantityKind, complexFlag, xVector, sourceLow,
                   sourceHigh);
}

DataVector* AddStoredDataVector(std::int64_t position, int points, const char* name, int dataClass,
                                int analysisKind, int quantityKind, int complexFlag, DataVector* xVector) {
  // A negative position would be taken by AddVector as a vector still to be read from a PROBE
  // source.
  if (position < 0) return nullptr;
  return AddVector(nullptr, position, points, name, dataClass, analysisKind, quantityKind, complexFlag, xVector, -1,
                   -1);
}

long WriteVectorData(const double* values, long count, int dataClass, DataVector* vector) {
  // Cleared first, so that a refusal without a system error does not report the reason of some
  // earlier failure.
  errno = 0;
  const std::int64_t position = ReserveScratch(dataClass, count);
  if (position < 0) {
    tScratchWriteError = errno;
    return 0;
  }
  if (!WriteScratchAt(dataClass, position, values, static_cast<std::size_t>(count))) {
    // Nothing follows the failed values: the next ones take their place.
    Data().gDataClasses[dataClass].scratchEnd = position;
    return 0;
  }
  if (vector) vector->scratchPosition = position;
  return count;
}

// Sets aside room for a number of doubles and returns its byte position, or -1. With the end at
// 800, a request for 100 doubles returns 800 and moves the end to 1600. The range is taken in the
// file's numbering even when the values stay in memory, so one position serves both places.
std::int64_t ReserveScratch(int dataClass, std::int64_t doubles) {
  if (!ValidClass(dataClass) || doubles < 0) return -1;
  if (!OpenScratchFile(dataClass, 1)) return -1;
  DataClass& c = Data().gDataClasses[dataClass];
  const std::int64_t position = c.scratchEnd;
  const std::int64_t bytes = doubles * static_cast<std::int64_t>(sizeof(double));
  c.scratchEnd += bytes;
  // Values that do not fit the budget, or find no memory, go to the file.
  if (bytes > 0 && ScratchMemoryHeld() + bytes <= ScratchMemoryBudget(Data().gScratchMemoryMegabytes)) {
    c.memory.Hold(position, static_cast<std::size_t>(doubles));
  }
  return position;
}

std::int64_t ScratchMemoryLeft() {
  // The budget can be lower than what is already held, and the answer is then 0 rather than
  // negative.
  return std::max<std::int64_t>(0, ScratchMemoryBudget(Data().gScratchMemoryMegabytes) - ScratchMemoryHeld());
}

// Null means the values are not held in memory and must be sought in the file. The pointer leads
// to the held values themselves, so writing through it changes the vector.
double* ScratchMemoryAt(int dataClass, std::int64_t position, std::size_t count) {
  if (!ValidClass(dataClass) || position < 0) return nullptr;
  return Data().gDataClasses[dataClass].memory.Find(position, count);
}

// Keeps a summary beside values held in memory, so that ScratchValueSummary can answer without
// going through them again.
void DescribeScratchValues(int dataClass, std::int64_t position, std::size_t count, const ValueSummary& summary) {
  if (ValidClass(dataClass) && position >= 0) Data().gDataClasses[dataClass].memory.Describe(position, count, summary);
}

const ValueSummary* ScratchValueSummary(int dataClass, std::int64_t position, std::size_t count) {
  if (!ValidClass(dataClass) || position < 0) return nullptr;
  return Data().gDataClasses[dataClass].memory.Described(position, count);
}

// Gives back memory only; the end of the scratch space does not move, so the position is not
// handed out again.
void ReleaseScratch(int dataClass, std::int64_t position) {
  if (ValidClass(dataClass)) Data().gDataClasses[dataClass].memory.Release(position);
}

bool WriteScratchAt(int dataClass, std::int64_t position, const double* values, std::size_t count) {
  if (double* held = ScratchMemoryAt(dataClass, position, count)) {
    std::copy(values, values + count, held);
    // The values have changed, so what was noted about this range no longer holds. The length is
    // given in bytes here, while ScratchMemoryAt takes a count of doubles.
    Data().gDataClasses[dataClass].memory.Forget(position, static_cast<std::int64_t>(count * sizeof(double)));
    return true;
  }
  errno = 0;
  if (!ValidClass(dataClass) || position < 0 || !OpenScratchFile(dataClass, 1) ||
      !WriteAllAt(Data().gDataClasses[dataClass].scratchFd, values, count * sizeof(double), position)) {
    tScratchWriteError = errno;
    return false;
  }
  return true;
}

int LastScratchWriteError() { return tScratchWriteError; }

std::string ScratchWriteFailureMessage(int dataClass, const std::string& what) {
  return ScratchWriteFailureMessage(dataClass, what, tScratchWriteError);
}

// The stored error belongs to one thread. A thread that reports for another must be given the
// number that LastScratchWriteError returned there.
std::string ScratchWriteFailureMessage(int dataClass, const std::string& what, int error) {
  const std::string reason = qv::WriteFailureReason(error);
  if (!ValidClass(dataClass) || Data().gDataClasses[dataClass].scratchFileName.empty())
    return qv::WithWriteFailureReason(what, reason);
  return qv::WriteFailureMessage(what, Data().gDataClasses[dataClass].scratchFileName, reason);
}

// The buffer must have room for ValueCount() doubles, while the result is the number of points. A
// 0 means failure or a vector without points.
int ReadDataVector(DataVector* vector, double* buffer) {
  if (!vector) return 0;
  return ReadDataValues(vector, 0, static_cast<std::size_t>(vector->ValueCount()), buffer) ? vector->points : 0;
}

int ReadDataVector(DataVector* vector, std::vector<double>* values) {
  if (!vector) return 0;
  values->resize(static_cast<std::size_t>(vector->ValueCount()));
  if (values->empty()) return 0;
  int n = ReadDataVector(vector, values->data());
  // After a failed read the caller gets an empty vector instead of zeros that look like data.
  if (n == 0) values->clear();
  return n;
}

bool ReadDataValues(DataVector* vector, std::size_t first, std::size_t count, double* buffer) {
  if (!vector || !ValidClass(vector->dataClass)) return false;
  // The first access to such a vector loads it as a whole, even if only a few values were asked
  // for.
  if (!vector->Loaded() && vector->dataClass == kSimulationDataClass) {
    if (!ReadProbeVector(vector, nullptr)) return false;
  }
  const std::size_t values = static_cast<std::size_t>(vector->ValueCount());
  // Written as a subtraction so that a huge count cannot overflow a sum. With 10 values and first
  // at 8, a count of 3 is refused because only 2 remain.
  if (first > values || count > values - first) return false;
  // Taken only now, because the loading above replaces the negative position with a real one.
  const std::int64_t position = vector->scratchPosition + static_cast<std::int64_t>(first * sizeof(double));
  if (const double* held = vector->Loaded() ? ScratchMemoryAt(vector->dataClass, position, count) : nullptr) {
    std::copy(held, held + count, buffer);
    return true;
  }
  if (!OpenScratchFile(vector->dataClass, 1)) return false;
  if (!vector->Loaded() ||
      !ReadAllAt(Data().gDataClasses[vector->dataClass].scratchFd, buffer, count * sizeof(double), position)) {
    ErrorBox(0, "Cannot read data from scratch file");
    return false;
  }
  return true;
}

// Splits stored real and imaginary pairs into two arrays of points values each. It does not load a
// vector by itself, nor does it look at complexFlag: the caller passes a loaded complex vector, as
// twice the points are read.
int ReadComplexDataVector(DataVector* vector, double* real, double* imaginary) {
  if (!vector || !ValidClass(vector->dataClass) || !vector->Loaded()) return 0;
  const std::size_t pairs = static_cast<std::size_t>(vector->points);
  if (const double* held = ScratchMemoryAt(vector->dataClass, vector->scratchPosition, 2 * pairs)) {
    for (std::size_t i = 0; i < pairs; ++i) {
      real[i] = held[2 * i];
      imaginary[i] = held[2 * i + 1];
    }
    return vector->points;
  }
  if (!OpenScratchFile(vector->dataClass, 1)) return 0;
  DataClass& c = Data().gDataClasses[vector->dataClass];
  bool ok = true;
  std::vector<double> block;
  std::size_t total = static_cast<std::size_t>(vector->points);
  for (std::size_t done = 0; ok && done < total;) {
    // For 100000 points the first block takes 65536 pairs and the second the remaining 34464.
    std::size_t n = std::min(kSplitBlockPairs, total - done);
    block.resize(2 * n);
    ok = ReadAllAt(c.scratchFd, block.data(), 2 * n * sizeof(double),
                   vector->scratchPosition + static_cast<std::int64_t>(2 * done * sizeof(double)));
    for (std::size_t i = 0; ok && i < n; ++i) {
      real[done + i] = block[2 * i];
      imaginary[done + i] = block[2 * i + 1];
    }
    done += n;
  }
  if (!ok) {
    ErrorBox(0, "Cannot read data from scratch file");
    return 0;
  }
  return vector->points;
}

void FreeVectorCache(DataVector* vector) {
  if (!vector) return;
  MemFree(vector->expressionText);
  // Cleared so that freeing the vector later does not free the same text twice.
  vector->expressionText = nullptr;
  MemFree(vector->reserved);
  vector->reserved = nullptr;
}

// Cuts a run number off the end of a name: "V(1)@3" gives "V(1)" and 3. Without a number after the
// last "@" the name stays whole and the result is 0. A number out of range also gives 0, but the
// name is cut.
int SplitRunSuffix(const char* text, std::string* name) {
  *name = text ? text : "";
  std::size_t at = name->rfind('@');
  if (at == std::string::npos) return 0;
  // Only a number makes a run: "V(ZOUT@V(C2))", ngspice's output impedance
  // of a transfer function, is a name of its own.
  std::string number = name->substr(at + 1);
  char* end = nullptr;
  long run = std::strtol(number.c_str(), &end, 10);
  // The empty case needs its own test, since strtol stops at the terminator there just as it does
  // after a full number.
  if (number.empty() || *end != '\0') return 0;
  name->resize(at);
  return run >= 0 && run <= kMaxRunNumber ? static_cast<int>(run) : 0;
}

// Returns the first match in list order. A negative kind, quantity or complex flag matches
// anything. With a run above 0 the name is taken literally; otherwise a suffix such as "@2"
// chooses the run, and without one any run will do.
DataVector* FindDataVector(const char* name, int dataClass, int analysisKind, int quantityKind, int complexFlag,
                           int run) {
  if (!name || !ValidClass(dataClass)) return nullptr;
  std::string wanted;
  if (run > 0) wanted = name;
  else run = SplitRunSuffix(name, &wanted);
  for (DataVector* v = Data().gDataClasses[dataClass].first; v; v = v->next) {
    // Vectors of kind 0 match whatever kind is asked for, and a request for AC also finds noise
    // and distortion vectors.
    bool kindMatches = analysisKind < 0 || v->analysisKind == analysisKind || v->analysisKind == 0 ||
                       (analysisKind == kAnalysisAc &&
                        (v->analysisKind == kAnalysisNoise || v->analysisKind == kAnalysisDistortion));
    if (!kindMatches) continue;
    if (complexFlag >= 0 && v->complexFlag != complexFlag) continue;
    if (quantityKind >= 0 && v->quantityKind != quantityKind) continue;
    if (run > 0 && v->run != run) continue;
    if (EqualsNoCase(v->name, wanted)) return v;
  }
  return nullptr;
}

// May return the vector itself, when it is the run asked for.
DataVector* FindRunCopy(const DataVector* vector, int run) {
  if (!vector || !ValidClass(vector->dataClass)) return nullptr;
  for (DataVector* v = Data().gDataClasses[vector->dataClass].first; v; v = v->next) {
    if (v->run == run && SameSeries(v, vector)) return v;
  }
  return nullptr;
}

// Steps through the runs of one quantity: start with a null after, then pass the last result. The
// vector itself is among the results, and after must still be in the list.
DataVector* FindNextRunCopy(const DataVector* vector, const DataVector* after) {
  if (!vector || !ValidClass(vector->dataClass)) return nullptr;
  DataVector* v = after ? after->next : Data().gDataClasses[vector->dataClass].first;
  for (; v; v = v->next) {
    if (SameSeries(v, vector)) return v;
  }
  return nullptr;
}

int FindRunOfRunInfoName(int dataClass, int analysisKind, const char* name) {
  if (!name || !ValidClass(dataClass)) return 0;
  const DataClass& c = Data().gDataClasses[dataClass];
  int index = 0;
  for (int i = 1; i < c.runInfoCount && i < static_cast<int>(c.runInfoNames.size()); ++i) {
    if (EqualsNoCase(c.runInfoNames[i], name)) {
      index = i;
      break;
    }
  }
  if (index == 0) return 0;
  // The run is taken from the first vector of the kind that has an X vector and carries the label;
  // 0 means none has it.
  for (const DataVector* v = c.first; v; v = v->next) {
    if (v->analysisKind == analysisKind && v->xVector && v->runInfoIndex == index) return v->run;
  }
  return 0;
}

// Makes a label current for the vectors added next and returns its index. A label already known,
// in any case, keeps its old index; an empty one selects entry 0, which stands for none.
int SelectRunInfoName(const char* name, int dataClass) {
  if (!ValidClass(dataClass)) return 0;
  DataClass& c = Data().gDataClasses[dataClass];
  if (!name || !*name) {
    c.currentRunInfo = 0;
    return 0;
  }
  for (int i = 1; i < c.runInfoCount && i < static_cast<int>(c.runInfoNames.size()); ++i) {
    if (EqualsNoCase(c.runInfoNames[i], name)) {
      c.currentRunInfo = i;
      return i;
    }
  }
  if (c.runInfoCount < 1) c.runInfoCount = 1;  // entry 0 always means none
  // The table grows when the next index would fall outside it: at count 128 and capacity 128 it
  // goes to 256.
  if (c.runInfoCount >= c.runInfoCapacity) {
    try {
      c.runInfoNames.resize(static_cast<std::size_t>(c.runInfoCapacity + kRunInfoGrowth));
      c.runInfoCapacity += kRunInfoGrowth;
    } catch (const std::bad_alloc&) {
      c.runInfoCapacity = 0;
      c.runInfoCount = 0;
      return 0;
    }
  }
  c.runInfoNames[static_cast<std::size_t>(c.runInfoCount)] = name;
  c.currentRunInfo = c.runInfoCount;
  return c.runInfoCount++;
}

// The index is stored unchecked; GetVectorRunInfoName tests the range when a name is asked for.
void SetCurrentRunInfo(int dataClass, int index) {
  if (ValidClass(dataClass)) Data().gDataClasses[dataClass].currentRunInfo = index;
}

void ClearCurrentRunInfo(int dataClass) { SetCurrentRunInfo(dataClass, 0); }

// The pointer leads into the table of names, so it is good only until the names are changed,
// cleared or moved by growth.
const char* GetVectorRunInfoName(const DataVector* vector) {
  if (!vector || !ValidClass(vector->dataClass)) return nullptr;
  const DataClass& c = Data().gDataClasses[vector->dataClass];
  int i = vector->runInfoIndex;
  if (i <= 0 || i >= c.runInfoCount || c.runInfoCapacity == 0 || i >= static_cast<int>(c.runInfoNames.size())) {
    return nullptr;
  }
  return c.runInfoNames[static_cast<std::size_t>(i)].c_str();
}

// The vector's own label comes first. Without one, a vector outside the listing class takes the
// listing's name for the same run number, unless that name is empty or begins with "#".
const char* VectorRunName(const DataVector* vector) {
  if (const char* own = GetVectorRunInfoName(vector)) return own;
  if (!vector || vector->run < 1 || vector->dataClass == kListingDataClass || !ValidClass(kListingDataClass))
    return nullptr;
  const DataClass& listing = Data().gDataClasses[kListingDataClass];
  // Entry 0 is never used: the names of the runs start at 1, one a run.
  const int i = vector->run;
  if (listing.runInfoCapacity == 0 || i >= listing.runInfoCount || i >= static_cast<int>(listing.runInfoNames.size()))
    return nullptr;
  const std::string& name = listing.runInfoNames[static_cast<std::size_t>(i)];
  return name.empty() || name[0] == '#' ? nullptr : name.c_str();
}

// A label FAST gives "@FAST", and one that begins with "#" is used as it is. Without a label run 2
// gives "@2" and run 1 nothing.
std::string VectorRunSuffix(const DataVector* vector) {
  if (!vector) return "";
  if (const char* name = VectorRunName(vector); name && *name)
    return name[0] == '#' ? std::string(name) : "@" + std::string(name);
  if (vector->run >= 2) return "@" + std::to_string(std::min(vector->run, 99999));
  return "";
}

// Opens a new work file for the slot, closing the one it had. The folder that worked last is tried
// first, then the data folder and the fallbacks. The stream stays with the slot and is closed by
// DeleteTempDataFile.
std::FILE* CreateTempDataFile(int slot) {
  if (slot < 0 || slot >= kTempSlots) return nullptr;
  TempSlot& s = Data().gTempSlots[slot];
  if (s.stream || !s.name.empty()) DeleteTempDataFile(slot);
  RegisterExitCleanup();
  struct Choice {
    std::string folder;
    bool remember;
  };
  std::vector<Choice> choices;
  if (!s.folder.empty()) choices.push_back({s.folder, false});
  choices.push_back({Data().gDataFolder, true});
  choices.push_back({SystemTempFolder(), true});
  // These last two are not remembered, so a later call does not put them ahead of the better
  // folders.
  choices.push_back({SuiteProgramFolder(), false});
  choices.push_back({".", false});
  std::string tried;
  int error = 0;
  for (const Choice& choice : choices) {
    std::string path;
    int fd = CreateUniqueFile(choice.folder, &path);
    if (fd < 0) {
      // The data folder's reason is the one to tell: the others are
      // fallbacks the user did not choose.
      if (choice.folder == Data().gDataFolder && tried.empty()) {
        tried = choice.folder;
        error = errno;
      }
      continue;
    }
    std::FILE* f = ::fdopen(fd, "w+b");
    if (!f) {
      ::close(fd);
      continue;
    }
    s.stream = f;
    s.name = path;
    if (choice.remember) s.folder = choice.folder;
    return f;
  }
  ErrorBox(0, "%s",
           tried.empty() ? "Cannot create temporary data file"
                         : qv::WriteFailureMessage("Cannot create temporary data file", tried, qv::WriteFailureReason(error)).c_str());
  s.stream = nullptr;
  // Forgets the remembered folder, so the next call starts from the usual order.
  s.folder.clear();
  s.name.clear();
  return nullptr;
}

// Returns 1 if the slot held a file. The remembered folder stays for the next one.
int DeleteTempDataFile(int slot) {
  if (slot < 0 || slot >= kTempSlots) return 0;
  TempSlot& s = Data().gTempSlots[slot];
  // The file went with its name when it was made: closing it frees it.
  const int result = s.stream || !s.name.empty() ? 1 : 0;
  if (s.stream) std::fclose(s.stream);
  s.stream = nullptr;
  s.name.clear();
  return result;
}

std::FILE* TempDataFileStream(int slot) {
  return slot >= 0 && slot < kTempSlots ? Data().gTempSlots[slot].stream : nullptr;
}

// Writes one record of fixed size with each field at a fixed offset, which ReadDataVectorRecord
// must match. Pointers mean nothing outside the process, so only a 1 or 0 tells whether they were
// set.
void WriteDataVectorRecord(ByteWriter& out, const DataVector& v) {
  ByteWriter rec(kDataVectorRecordSize);
  rec.FixedTextAt(0, v.name, kDataVectorNameSize);
  rec.I32At(64, v.expressionText ? 1 : 0);
  rec.I32At(68, v.dataClass);
  rec.I32At(72, v.complexFlag);
  rec.I32At(76, v.analysisKind);
  rec.I32At(80, v.run);
  rec.I32At(84, v.quantityKind);
  rec.I32At(88, v.runInfoIndex);
  rec.I32At(92, v.points);
  rec.I32At(96, v.sourcePositionLow);
  rec.I32At(100, v.sourcePositionHigh);
  rec.Seek(104);
  rec.I64(v.scratchPosition);
  rec.I32At(112, 0);
  rec.I32At(116, v.xVector ? 1 : 0);
  rec.I32At(120, v.next ? 1 : 0);
  rec.I32At(124, v.previous ? 1 : 0);
  out.Bytes(rec.bytes().data(), rec.bytes().size());
}

// Fills v from one record and returns false when the input is too short. The pointers are left as
// in a new vector and their flags are not read, so the caller does the linking. The old content of
// v is overwritten without being freed.
bool ReadDataVectorRecord(ByteReader& in, DataVector* v) {
  std::uint8_t bytes[kDataVectorRecordSize];
  if (!in.Bytes(bytes, sizeof(bytes))) return false;
  ByteReader rec(bytes, sizeof(bytes));
  *v = DataVector();
  std::string name = rec.FixedTextAt(0, kDataVectorNameSize - 1);
  CopyName(v->name, name.c_str());
  v->dataClass = rec.I32At(68);
  v->complexFlag = rec.I32At(72);
  v->analysisKind = rec.I32At(76);
  v->run = rec.I32At(80);
  v->quantityKind = rec.I32At(84);
  v->runInfoIndex = rec.I32At(88);
  v->points = rec.I32At(92);
  v->sourcePositionLow = rec.I32At(96);
  v->sourcePositionHigh = rec.I32At(100);
  rec.Seek(104);
  v->scratchPosition = rec.I64();
  return rec.ok();
}

}  // namespace qv::viewer

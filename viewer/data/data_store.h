// The viewer's scratch data store.
//
// Every waveform the viewer knows is a DataVector in one of at most nine
// data classes. A vector record stays in memory; its values (doubles, or
// real/imaginary pairs for a complex vector) are copied out of the class's
// scratch store on every access. The store keeps values in memory while all
// classes together stay within the memory budget, and puts the rest in the
// class's scratch file, so data larger than memory can still be plotted.
// Scratch files are only appended to while the program runs and are deleted
// when the store is freed (and at process exit).
//
// The classes the viewer uses:
//   0  simulation data read from data files (PROBE data, raw, CSDF, tables)
//   1  tables of an output listing, measurement results, WAV audio
//   2  chart data derived from other vectors; cleared with the plots
//   3  trace history
//
// Functions report failures in message boxes and return 0 or null.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "viewer/data/analysis_kind.h"
#include "viewer/data/scratch_memory.h"

namespace qv {
class ByteReader;
class ByteWriter;
}  // namespace qv

namespace qv::viewer {

constexpr int kMaxDataClasses = 9;
constexpr int kSimulationDataClass = 0;
constexpr int kListingDataClass = 1;
constexpr int kChartDataClass = 2;
constexpr int kHistoryDataClass = 3;
constexpr int kViewerDataClasses = 4;

// The size of a vector record in plot format and trace history files.
constexpr std::size_t kDataVectorRecordSize = 128;
constexpr std::size_t kDataVectorNameSize = 64;
// Run suffixes NAME@run above this count as no run.
constexpr int kMaxRunNumber = 10000;

struct DataVector {
  char name[kDataVectorNameSize] = {};  // at most 63 characters
  // The NAME=expression text the expression evaluator made the vector from
  // (owned, freed with the vector); null for vectors read or derived
  // otherwise.
  char* expressionText = nullptr;
  std::int32_t dataClass = 0;
  std::int32_t complexFlag = 0;    // 1: every point is a (real, imaginary) pair
  std::int32_t analysisKind = 0;   // AnalysisKind
  std::int32_t run = 1;            // 1 for the first vector of its name
  std::int32_t quantityKind = 0;   // VariableQuantityKind
  std::int32_t runInfoIndex = 0;   // into the class's run-info table, 0 = none
  std::int32_t points = 0;
  // File position of the vector's block in its PROBE source file; -1, -1
  // when not used.
  std::int32_t sourcePositionLow = -1;
  std::int32_t sourcePositionHigh = -1;
  // Position of the values in the class's scratch file; -n: not loaded yet,
  // its values are in ProbeSourceFile entry n (1-based).
  std::int64_t scratchPosition = 0;
  void* reserved = nullptr;          // always null here
  DataVector* xVector = nullptr;     // the X values; null for an X vector
  DataVector* next = nullptr;
  DataVector* previous = nullptr;

  bool Loaded() const { return scratchPosition >= 0; }
  // Doubles that the values take: points, twice that when complex.
  std::int64_t ValueCount() const { return static_cast<std::int64_t>(points) * (complexFlag ? 2 : 1); }
};

struct DataClass {
  DataVector* first = nullptr;
  DataVector* last = nullptr;
  std::int32_t vectorLimit = 0;  // 0 = no limit
  std::int32_t vectorCount = 0;
  std::int32_t kindSlots = kAnalysisKindSlots;
  std::int32_t kindsPresent = 0;
  std::int32_t kindCounts[kAnalysisKindSlots] = {};
  std::int32_t highestRun[kAnalysisKindSlots] = {};
  std::int32_t longestVector[kAnalysisKindSlots] = {};
  // The scratch file stays open while the class has one; values are
  // written at its end without a buffer of our own, so a vector is never
  // written twice and never waits for a flush.
  int scratchFd = -1;
  std::int64_t scratchEnd = 0;   // bytes written or reserved, in memory or the file
  std::string scratchFileName;   // full path; empty = none
  // The reservations held in memory; their places in the file stay holes.
  ScratchMemory memory;
  std::int32_t currentRunInfo = 0;
  std::int32_t runInfoCount = 1;     // entry 0 is never used
  std::int32_t runInfoCapacity = 0;  // 0 = table unusable
  std::vector<std::string> runInfoNames;
};

// Data files whose vectors are loaded on demand (PROBE data). The data-file
// naming gives each new data file the next entry; gCurrentProbeSource is the
// entry (1-based) that vectors added without values refer to.
struct ProbeSourceFile {
  std::string fileName;
  std::int16_t version = 0;
  std::int16_t nameLength = 0;
  std::int32_t valueSize = 8;  // 4 or 8
};
constexpr int kMaxProbeSources = 100;

// --- classes --------------------------------------------------------------
int SetDataClassCount(int count);
int OpenDataClassScratch(int dataClass, int limit);
int OpenScratchFile(int dataClass, int report);
void FreeAllDataClasses();
// At exit: frees every class and the current run label. The plots' traces
// point into the classes: their owner clears them first.
void ResetDataStore();
int ClearDataClass(int dataClass);
int ClearDataClassKind(int dataClass, int kind);
int DeleteDataVector(DataVector* vector);
// Takes out every vector of the class that came after keep (null: all of
// them) and counts the class's kinds and runs again; the number taken out.
int RemoveDataVectorsAfter(int dataClass, DataVector* keep);
// 1 when class 0 has vectors of the kind, else 2 when class 1 has, else 0.
int AnalysisKindAvailability(int kind);

// --- vectors --------------------------------------------------------------
// values: points doubles (pairs when complex), or null for a vector whose
// values stay in the current PROBE source file until first read.
DataVector* AddDataVector(const double* values, int points, const char* name, int dataClass, int analysisKind,
                          int quantityKind, int complexFlag, DataVector* xVector, std::int32_t sourceLow,
                          std::int32_t sourceHigh);
// Appends count doubles to the class's scratch file and makes them the
// vector's values; the count written.
long WriteVectorData(const double* values, long count, int dataClass, DataVector* vector);
// Readers that gather a vector's values piece by piece reserve its place at
// the end of the scratch store (the position, -1 on failure), write the
// pieces there and then add the vector over the values in place. A
// reservation that fits the memory budget is held in memory, where the
// reader may write it directly (ScratchMemoryAt); one that does not goes to
// the scratch file. A reservation no vector was added over is given back
// with ReleaseScratch.
std::int64_t ReserveScratch(int dataClass, std::int64_t doubles);
// Bytes of the memory budget of all classes' scratch stores not yet held:
// what a reader may take for values it holds on the way (0 when none).
std::int64_t ScratchMemoryLeft();
bool WriteScratchAt(int dataClass, std::int64_t position, const double* values, std::size_t count);
// After a failed WriteScratchAt or WriteVectorData of this thread: the
// message what, naming the class's scratch file and saying why the write
// failed.
std::string ScratchWriteFailureMessage(int dataClass, const std::string& what);
// The same with the error number of a write that failed on another thread.
std::string ScratchWriteFailureMessage(int dataClass, const std::string& what, int error);
// The error number of this thread's last failed scratch write.
int LastScratchWriteError();
double* ScratchMemoryAt(int dataClass, std::int64_t position, std::size_t count);
// A reader that wrote count values held in memory at position may leave
// their summary with them, for the plots over the vector added there; a
// later write over them drops it.
void DescribeScratchValues(int dataClass, std::int64_t position, std::size_t count, const ValueSummary& summary);
// The summary left with exactly those values, or null.
const ValueSummary* ScratchValueSummary(int dataClass, std::int64_t position, std::size_t count);
void ReleaseScratch(int dataClass, std::int64_t position);
// As AddDataVector with values, for values already at position.
DataVector* AddStoredDataVector(std::int64_t position, int points, const char* name, int dataClass,
                                int analysisKind, int quantityKind, int complexFlag, DataVector* xVector);
// points doubles (pairs when complex) into buffer; loads a PROBE vector
// first. The point count, 0 on failure.
int ReadDataVector(DataVector* vector, double* buffer);
// The same into a vector sized to fit.
int ReadDataVector(DataVector* vector, std::vector<double>* values);
// count values (doubles, pairs counting two) of the vector from value first
// on into buffer, a block of a long vector at a time; loads a PROBE vector
// first. false when they are not all there or cannot be read.
bool ReadDataValues(DataVector* vector, std::size_t first, std::size_t count, double* buffer);
// Splits the pairs of a loaded complex vector; the point count or 0.
int ReadComplexDataVector(DataVector* vector, double* real, double* imaginary);
void FreeVectorCache(DataVector* vector);

// --- lookup ---------------------------------------------------------------
// Cuts text at its last "@": the run after it (0..10000, else 0); 0 without.
int SplitRunSuffix(const char* text, std::string* name);
// First vector of the class matching the name (any case; NAME@run when run
// is 0 or less), analysis kind (negative: any; 3 also finds 4 and 5; kind-0
// vectors match any), quantity kind and complex flag (negative: any).
DataVector* FindDataVector(const char* name, int dataClass, int analysisKind, int quantityKind, int complexFlag,
                           int run);
DataVector* FindRunCopy(const DataVector* vector, int run);
DataVector* FindNextRunCopy(const DataVector* vector, const DataVector* after);

// --- run-info names -------------------------------------------------------
int FindRunOfRunInfoName(int dataClass, int analysisKind, const char* name);
int SelectRunInfoName(const char* name, int dataClass);
void SetCurrentRunInfo(int dataClass, int index);
void ClearCurrentRunInfo(int dataClass);
const char* GetVectorRunInfoName(const DataVector* vector);
// The name of the vector's run: its own run-info name, else, for a run of
// a series whose values the listing names run by run ("**RunInfo: STEP
// R2=500" before each run's tables, in the order of the runs), the
// listing's name of that run; null when neither names it.
const char* VectorRunName(const DataVector* vector);
// What names the vector's run after its name, wherever a trace or a list
// of variables shows it: "@" and the run's name (a name of the runs of a
// run list, "#2", as it stands), else "@" and the run number from run 2 on
// (at most five digits); empty for the first run without a name.
std::string VectorRunSuffix(const DataVector* vector);

// --- work files -----------------------------------------------------------
// Two staging files (slots 0 and 1) that readers fill with rows before the
// values go column by column into the scratch file.
constexpr int kTempSlots = 2;
struct TempSlot {
  std::string folder;  // where the last one went; tried first
  std::string name;
  std::FILE* stream = nullptr;
};
std::FILE* CreateTempDataFile(int slot);
int DeleteTempDataFile(int slot);
std::FILE* TempDataFileStream(int slot);

// --- record image ---------------------------------------------------------
// The 128-byte record of plot format and trace history files. Pointer slots
// are written as 1 when set and 0 when null; they mean nothing when read.
void WriteDataVectorRecord(ByteWriter& out, const DataVector& vector);
// Fills name, class, flags, kinds, run, run-info index, points and positions;
// pointers stay null. False when the record is short.
bool ReadDataVectorRecord(ByteReader& in, DataVector* vector);

}  // namespace qv::viewer

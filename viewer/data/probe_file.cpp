/*
 * Reads the binary data file in two passes. The first walks the blocks, stores the X values and
 * registers the other variables as vectors without values, each remembering the file position of
 * its block. The second runs when such a vector is needed: it parses that block's header again,
 * finds the variable by name and extracts its column from the rows. Both passes use the same
 * layout, header and row tag helpers, so they agree on every offset. They share Data().gSource,
 * which must describe the vector's own file before the second pass starts.
 */
#include "viewer/data/probe_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "common/byte_codec.h"
#include "common/find_file.h"
#include "common/message_log.h"
#include "common/regular_file.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/complex_parts.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/load_cancel.h"
#include "viewer/data/status_message.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {
namespace {

constexpr std::size_t kStreamBuffer = std::size_t(1) << 20;
// Eight bytes are read for a tag but only the first seven are compared, so the last may hold
// anything.
const char kBlockTag[8] = {'N', 'E', 'W', 'D', 'A', 'T', 'A', '\0'};

// Stage codes of the "Error code: %d" messages.
enum Stage {
  kStageOk = 0,
  kStageBlockName = 2,
  kStageCounts = 3,
  kStageNoVariables = 4,
  kStageNames = 5,
  kStageRows = 6,
  kStageAdd = 7,
};

// The three layouts differ in field widths and in what a block carries.
struct Layout {
  // The defaults describe the current layout with 8-byte values; LayoutFor changes only what
  // differs from it.
  int version = kProbeCurrentVersion;
  int valueSize = 8;       // X and analog values: 8 doubles or 4 floats
  bool wideCounts = true;  // int32 kind and counts, else int16
  bool blockName = true;   // a 32-byte block name after the tag
  int xNameSize = 64;
  int nameSize = 64;
  int rowTagSize = 4;
  bool Current() const { return version >= kProbeCurrentVersion; }
  bool Version2() const { return version >= 200 && version < kProbeCurrentVersion; }
  bool Version1() const { return version < 200; }
};

// The current layout keeps its 64-byte names whatever nameLength says, and takes any valueSize but
// 4 as 8. Older layouts have 4-byte values, 16-bit counts and one-byte row tags whatever is
// passed. LayoutFor(100, 20, 4), for example, gives no block name, an 8-byte X name and 20-byte
// variable names.
Layout LayoutFor(int version, int nameLength, int valueSize) {
  Layout l;
  l.version = version;
  if (version >= kProbeCurrentVersion) {
    l.valueSize = valueSize == 4 ? 4 : 8;
    return l;
  }
  l.valueSize = 4;
  l.wideCounts = false;
  l.rowTagSize = 1;
  l.xNameSize = 8;
  if (version >= 200) {
    l.nameSize = nameLength;
  } else {
    l.blockName = false;
    l.nameSize = 20;
  }
  return l;
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Returns null when neither spelling opens. The caller tests the result and not opened, which
// holds a path even then.
File OpenData(const std::string& path, std::string* opened) {
  *opened = path;
  File f(qv::OpenRegularStream(path, "rb"));
  if (!f) {
    // The engine may write the file in another letter case than its name.
    std::string found = FindPathNoCase(path);
    if (!found.empty()) {
      f.reset(qv::OpenRegularStream(found, "rb"));
      *opened = found;
    }
  }
  // The buffer has to be set before the first read of the stream; it is large because rows are
  // read in many small pieces.
  if (f) std::setvbuf(f.get(), nullptr, _IOFBF, kStreamBuffer);
  return f;
}

// A failed fstat gives 0, which makes ReadBlockHeader reject the block, since no names fit into an
// empty file.
off_t FileSize(std::FILE* f) {
  struct stat st {};
  return ::fstat(::fileno(f), &st) == 0 ? st.st_size : 0;
}

// Cuts a fixed-width field at its first zero byte, then drops trailing blanks, then limits it to
// what a vector's name can hold. "V(OUT)" padded with blanks to 20 bytes becomes "V(OUT)". Both
// passes shorten names here, so a name read again can be matched with the registered one.
std::string FieldText(const char* bytes, std::size_t width) {
  std::string s(bytes, width);
  std::size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.size() > kDataVectorNameSize - 1) s.resize(kDataVectorNameSize - 1);
  return s;
}

// Consumes the full width however short the text is, which keeps the stream aligned on the next
// field.
bool ReadField(std::FILE* f, std::size_t width, std::string* text) {
  std::vector<char> bytes(width);
  if (!ReadFileBytes(f, bytes.data(), width)) return false;
  *text = FieldText(bytes.data(), width);
  return true;
}

// Both widths are signed, so a negative 16-bit count stays negative as an int and is caught by
// ReadBlockHeader.
bool ReadCount(std::FILE* f, bool wide, int* value) {
  if (wide) {
    std::int32_t v;
    if (!ReadLE32(f, &v)) return false;
    *value = v;
  } else {
    std::int16_t v;
    if (!ReadLE16(f, &v)) return false;
    *value = v;
  }
  return true;
}

// The part of a block from its analysis kind on: counts and names.
struct BlockHeader {
  int kind = 0;
  int analog1 = 0;
  int analog2 = 0;
  int digital = 0;
  std::vector<std::string> names;  // X first, then analog, then digital
  // Added in 64 bits: damaged counts must not wrap into a small or negative
  // sum. Once the header is accepted the sum fits the file and an int.
  std::int64_t Analog64() const { return std::int64_t{analog1} + analog2; }
  std::int64_t Variables64() const { return Analog64() + digital; }
  int Analog() const { return static_cast<int>(Analog64()); }
  int Variables() const { return static_cast<int>(Variables64()); }
};

// The stream must stand at the analysis kind, just after any block name, and is left at the first
// row tag on success. Since names[0] is X, variable i of the block is names[i], counted from 1.
int ReadBlockHeader(std::FILE* f, const Layout& layout, BlockHeader* h) {
  if (!ReadCount(f, layout.wideCounts, &h->kind) || !ReadCount(f, layout.wideCounts, &h->analog1) ||
      !ReadCount(f, layout.wideCounts, &h->analog2) || !ReadCount(f, layout.wideCounts, &h->digital)) {
    return kStageCounts;
  }
  if (h->analog1 < 0 || h->analog2 < 0 || h->digital < 0) return kStageCounts;
  if (h->Variables64() == 0) return kStageNoVariables;
  // The counts must fit the file before names are read or kept for them.
  const std::int64_t here = ::ftello(f);
  // With 64-byte fields and three variables, 64 + 3 * 64 = 256 bytes must remain. Even three
  // counts near 2^31 give a product of about 4e11, so the 64-bit arithmetic cannot overflow.
  const std::int64_t namesSize = layout.xNameSize + h->Variables64() * layout.nameSize;
  if (here < 0 || namesSize > static_cast<std::int64_t>(FileSize(f)) - here) return kStageNames;
  h->names.clear();
  std::string name;
  if (!ReadField(f, static_cast<std::size_t>(layout.xNameSize), &name) || name.empty()) return kStageNames;
  h->names.push_back(name);
  for (int i = 0; i < h->Variables(); ++i) {
    if (!ReadField(f, static_cast<std::size_t>(layout.nameSize), &name) || name.empty()) return kStageNames;
    h->names.push_back(name);
  }
  return kStageOk;
}

// The tag of the next row: 'X', 'D', or 0 when something else follows (the
// reader is then back before it), -1 at the end of the file.
int RowTag(std::FILE* f, const Layout& layout) {
  // The tag's first byte alone decides. When the next block follows, the bytes read are the start
  // of its NEWDATA tag, and going back over them lets Read find that tag whole.
  char tag[4];
  std::size_t n = std::fread(tag, 1, static_cast<std::size_t>(layout.rowTagSize), f);
  if (n == 0) return -1;
  if (n == static_cast<std::size_t>(layout.rowTagSize) && (tag[0] == 'X' || tag[0] == 'D')) return tag[0];
  ::fseeko(f, -static_cast<off_t>(n), SEEK_CUR);
  return 0;
}

// The size must be 4 or 8, as the local buffer holds 8 bytes; floats are widened to double.
bool ReadValue(std::FILE* f, int valueSize, double* value) {
  std::uint8_t b[8];
  if (!ReadFileBytes(f, b, static_cast<std::size_t>(valueSize))) return false;
  ByteReader r(b, static_cast<std::size_t>(valueSize));
  *value = valueSize == 4 ? static_cast<double>(r.F32()) : r.F64();
  return true;
}

// Rows only move forward: a negative size would seek back onto the same row.
bool Skip(std::FILE* f, std::int64_t bytes) {
  return bytes == 0 || (bytes > 0 && ::fseeko(f, static_cast<off_t>(bytes), SEEK_CUR) == 0);
}

// Values per analog variable in a row of a block of this kind.
int AnalogWidth(int blockKind) { return blockKind == kAnalysisAc ? 2 : 1; }

// Joins the halves that AddLazyProbeVector split. The low half goes through uint32 so that its top
// bit is not extended over the high half: position 0x80000000 is stored as low -2147483648 and
// high 0, and comes back as 2147483648.
std::int64_t SourcePosition(const DataVector* v) {
  return static_cast<std::int64_t>(static_cast<std::uint32_t>(v->sourcePositionLow)) |
         (static_cast<std::int64_t>(v->sourcePositionHigh) << 32);
}

// Each names[k] is the vector to make from the variable with parts[k], so the two arrays run in
// step.
struct NoiseAlias {
  const char* variable;
  const char* names[3];
  int parts[3];
};
const NoiseAlias kNoiseAliases[] = {
    {"V(INOISE)", {"VINOISE", "VM(INOISE)", "INOISE"}, {kPartMagnitude, kPartMagnitude, kPartMagnitude}},
    {"I(INOISE)", {"IINOISE", "IM(INOISE)", "INOISE"}, {kPartMagnitude, kPartMagnitude, kPartMagnitude}},
    {"V(ONOISE)", {"ONOISE", "VM(ONOISE)", "VTNOISE"}, {kPartMagnitude, kPartMagnitude, kPartIntegratedNoise}},
};

class ProbeReader {
 public:
  explicit ProbeReader(const std::string& path) : path_(path) {}

  // Returns the number of X vectors added for the blocks, not of all vectors: a block with both
  // analog and digital rows adds 2. The X vector made for noise outputs is not counted.
  int Read() {
    if (path_.empty()) return 0;
    std::string opened;
    File file = OpenData(path_, &opened);
    if (!file) return 0;
    // f_ is borrowed from the local file, which closes on return, so the private methods may use
    // it only while Read runs.
    f_ = file.get();
    Data().gSource = ProbeSourceState{opened, 100, 20, 4};
    ClaimSourceEntry(opened);

    char header[kProbeHeaderTextSize];
    bool hasHeader = ReadFileBytes(f_, header, sizeof(header)) &&
                     StartsWithNoCase(std::string_view(header, 8), "QUORVANE");
    if (!hasHeader) {
      // A file that is too short for the header text or starts otherwise is taken as version 1.00.
      // That layout has no header, so its first block begins at offset 0.
      layout_ = LayoutFor(100, 20, 4);
      ::fseeko(f_, 0, SEEK_SET);
    } else {
      std::int16_t version = 0, nameLength = 0;
      ReadLE16(f_, &version);
      ReadLE16(f_, &nameLength);
      if (version < kProbeCurrentVersion) {
        if (nameLength != static_cast<std::int16_t>(kProbeNameSize)) {
          InfoBox("Error: invalid variable name length spec found.\nReading ver. 2.00 binary data file:\n%s",
                  path_.c_str());
          return 0;
        }
        // LayoutFor takes a version below 200 as the headerless layout, so a file with a header is
        // raised to at least 200; 150, for example, becomes 200.
        layout_ = LayoutFor(version < 200 ? 200 : version, nameLength, 4);
      } else {
        std::int32_t valueSize = 0;
        if (nameLength != static_cast<std::int16_t>(kProbeNameSize)) {
          InfoBox("Error: invalid variable name length spec found.\nReading simulation output data binary file:\n%s",
                  path_.c_str());
          return 0;
        }
        if (!ReadLE32(f_, &valueSize) || (valueSize != 4 && valueSize != 8)) {
          // layout_ still has its defaults here, so Finish words the message and fills the source
          // entry as for the current layout.
          Finish(kStageCounts);
          return added_;
        }
        layout_ = LayoutFor(version, nameLength, valueSize);
        ::fseeko(f_, static_cast<off_t>(kProbeHeaderSize), SEEK_SET);
      }
    }
    // Needed before the first block: AddLazyProbeVector decides from this version whether noise
    // vectors are complex, and VectorLoader later rebuilds the layout from these three values.
    Data().gSource.version = layout_.version;
    Data().gSource.nameLength = layout_.nameSize;
    Data().gSource.valueSize = layout_.valueSize;

    int stage = kStageOk;
    // A load the user stopped ends between blocks.
    for (int block = 1; stage == kStageOk && !LoadCancelRequested(); ++block) {
      char tag[8];
      // The end of the file and a foreign tag both end the loop with the stage still at kStageOk,
      // so neither is reported as an error.
      if (!ReadFileBytes(f_, tag, sizeof(tag)) || std::memcmp(tag, kBlockTag, 7) != 0) break;
      stage = ReadBlock(block);
    }
    Finish(stage);
    return added_;
  }

 private:
  // A file read without a named data file still gets its own entry, so its
  // vectors find it again when they are first read.
  void ClaimSourceEntry(const std::string& opened) {
    // Entries are numbered from 1 and stored from index 0; 0 means that none is current. An entry
    // counts as another file's only when it has a name that differs from this one by more than
    // letter case.
    bool other = Data().gCurrentProbeSource >= 1 && Data().gCurrentProbeSource <= kMaxProbeSources &&
                 !Data().gProbeSourceFiles[Data().gCurrentProbeSource - 1].fileName.empty() &&
                 !EqualsNoCase(Data().gProbeSourceFiles[Data().gCurrentProbeSource - 1].fileName, opened);
    if ((Data().gCurrentProbeSource == 0 || other) && Data().gProbeSourceCount < kMaxProbeSources) {
      ++Data().gProbeSourceCount;
      Data().gCurrentProbeSource = Data().gProbeSourceCount;
    }
    if (Data().gCurrentProbeSource >= 1 && Data().gCurrentProbeSource <= kMaxProbeSources) {
      Data().gProbeSourceFiles[Data().gCurrentProbeSource - 1].fileName = opened;
    }
  }

  void Finish(int stage) {
    ClearCurrentRunInfo(kSimulationDataClass);
    if (statusShown_) ReleaseStatusMessage();
    if (stage != kStageOk) {
      const char* text = layout_.Current()    ? "Error code: %d - reading binary data file:\n%s"
                         : layout_.Version2() ? "Error code: %d - reading ver. 2.00 binary data file:\n%s"
                                              : "Error code: %d - reading ver. 1.00 SAVE file:\n%s";
      ErrorBox(0, text, stage, path_.c_str());
    }
    // Keeps the layout with the file name, so that ReadProbeVector can restore gSource for this
    // file after others have been read.
    if (Data().gCurrentProbeSource >= 1 && Data().gCurrentProbeSource <= kMaxProbeSources) {
      ProbeSourceFile& entry = Data().gProbeSourceFiles[Data().gCurrentProbeSource - 1];
      entry.version = static_cast<std::int16_t>(layout_.version);
      entry.nameLength = static_cast<std::int16_t>(layout_.nameSize);
      entry.valueSize = layout_.valueSize;
    }
  }

  // A negative percent announces a new block: the first such call opens the status message and
  // later ones update it. A percentage only updates, so it must follow the announcement. The older
  // layouts ignore percent.
  void Progress(int block, int vars, int percent) {
    unsigned long total = static_cast<unsigned long>(Data().gTotalVectorCount);
    if (layout_.Current()) {
      if (percent < 0) {
        if (!statusShown_) ShowStatusMessageSized(300, 0, "Reading PROBE data file...\nData block %d  Vars=%d  ", block, vars);
        else UpdateStatusText("Reading PROBE data file...\nData block %d  Vars=%d  ", block, vars);
        statusShown_ = true;
      } else {
        UpdateStatusText("Reading PROBE data file...\nData block %d  Vars=%d  %d%% done\nTotal count %lu", block, vars,
                         percent, total);
      }
      return;
    }
    const char* text = layout_.Version2() ? "Reading PROBE v2.00 data file\nData block %d  Vars=%d\nTotal count %lu"
                                          : "Reading SAVE/PROBE ver. 1.00 data file...\nData block %d  Vars=%d\nTotal count %lu";
    if (!statusShown_) ShowStatusMessageSized(300, 0, text, block, vars, total);
    else UpdateStatusText(text, block, vars, total);
    statusShown_ = true;
  }

  int ReadBlock(int block) {
    std::string blockName;
    if (layout_.blockName && !ReadField(f_, kProbeBlockNameSize, &blockName)) return kStageBlockName;
    // Taken after the block name, so VectorLoader can seek here and call ReadBlockHeader directly.
    const std::int64_t blockPosition = ::ftello(f_);
    BlockHeader h;
    int stage = ReadBlockHeader(f_, layout_, &h);
    if (stage != kStageOk) return stage;
    Progress(block, h.Variables() + 1, -1);

    // Only the X values are kept; every other value is read past.
    std::vector<double> analogX, digitalX;
    // What follows X in an analog row: three variables of an AC block with 8-byte values take 3 *
    // 2 * 8 = 48 bytes. Digital rows have one byte for each digital variable instead.
    const std::int64_t analogRest = h.Analog64() * AnalogWidth(h.kind) * layout_.valueSize;
    for (;;) {
      // Stopped by the user: the block is left out, as the blocks after it.
      if (LoadStopAsked()) return kStageOk;
      int tag = RowTag(f_, layout_);
      if (tag <= 0) break;
      double x;
      if (!ReadValue(f_, layout_.valueSize, &x)) return kStageRows;
      // Analog and digital rows may be mixed, each with an X value of its own, so the two sets are
      // gathered apart and can differ in length.
      if (tag == 'X') {
        analogX.push_back(x);
        if (!Skip(f_, analogRest)) return kStageRows;
      } else {
        digitalX.push_back(x);
        if (!Skip(f_, h.digital)) return kStageRows;
      }
    }
    // RowTag gives -1 both at the end of the file and after a read error; this tells them apart
    // before anything is registered.
    if (ferror(f_)) return kStageRows;

    if (!layout_.Version1()) {
      // Blocks of version 1.00 carry no name, so the run selection is left alone for them; an
      // unnamed block of a later version goes under the current run label.
      SelectRunInfoName(blockName.empty() ? Data().gCurrentRunLabel.c_str() : blockName.c_str(), kSimulationDataClass);
    }
    if (!analogX.empty()) {
      // The X vector comes first because every variable registered below is attached to it and
      // takes its point count.
      DataVector* x = AddDataVector(analogX.data(), static_cast<int>(analogX.size()), h.names[0].c_str(),
                                    kSimulationDataClass, h.kind, 0, 0, nullptr, -1, -1);
      if (!x) return kStageAdd;
      ++added_;
      const int analog = h.Analog();
      int lastPercent = -1;
      std::vector<DataVector*> noiseSources;
      for (int i = 1; i <= analog; ++i) {
        DataVector* v = AddLazyProbeVector(h.kind, h.names[static_cast<std::size_t>(i)].c_str(),
                                           static_cast<int>(analogX.size()), x, blockPosition);
        if (!v) return kStageAdd;
        if (h.kind == kAnalysisAc && IsNoiseOutput(v->name)) noiseSources.push_back(v);
        // With 2000 variables the percentage changes once in 20 steps, so the status text is
        // redrawn about a hundred times instead of 2000. Starting lastPercent at -1 lets 0% be
        // shown too.
        int percent = i * 100 / analog;
        if (analog > 1000 && percent != lastPercent && layout_.Current()) {
          lastPercent = percent;
          Progress(block, h.Variables() + 1, percent);
        }
      }
      if (!noiseSources.empty()) AddNoiseVectors(noiseSources, analogX, h.names[0], blockPosition);
    }
    if (!digitalX.empty()) {
      DataVector* x = AddDataVector(digitalX.data(), static_cast<int>(digitalX.size()), h.names[0].c_str(),
                                    kSimulationDataClass, h.kind, 0, 0, nullptr, -1, -1);
      if (!x) return kStageAdd;
      ++added_;
      // Digital names follow the analog ones: with 3 analog and 2 digital variables they are
      // names[4] and names[5].
      for (int i = h.Analog() + 1; i <= h.Variables(); ++i) {
        if (!AddLazyProbeVector(h.kind, h.names[static_cast<std::size_t>(i)].c_str(),
                                static_cast<int>(digitalX.size()), x, blockPosition)) {
          return kStageAdd;
        }
      }
    }
    return kStageOk;
  }

  static bool IsNoiseOutput(const char* name) {
    for (const NoiseAlias& a : kNoiseAliases) {
      if (EqualsNoCase(name, a.variable)) return true;
    }
    return false;
  }

  // Noise outputs of an AC block are also NOISE vectors on an X vector of
  // their own: version 2.00 registers the variables a second time, the
  // current layout derives the magnitude and integrated-noise vectors.
  void AddNoiseVectors(const std::vector<DataVector*>& sources, const std::vector<double>& xValues,
                       const std::string& xName, std::int64_t blockPosition) {
    // One noise X vector serves all noise outputs of the block. If it cannot be added, the noise
    // vectors are left out and the block still counts as read.
    DataVector* noiseX = AddDataVector(xValues.data(), static_cast<int>(xValues.size()), xName.c_str(),
                                       kSimulationDataClass, kAnalysisNoise, 0, 0, nullptr, -1, -1);
    if (!noiseX) return;
    for (DataVector* source : sources) {
      if (layout_.Version2()) {
        // Uses the AC block's own position and variable name, so a later load reads the same
        // columns again as complex values.
        AddLazyProbeVector(kAnalysisNoise, source->name, source->points, noiseX, blockPosition);
        continue;
      }
      for (const NoiseAlias& a : kNoiseAliases) {
        if (!EqualsNoCase(source->name, a.variable)) continue;
        // V(ONOISE), for example, gives ONOISE and VM(ONOISE) as magnitudes and VTNOISE as
        // integrated noise, all on noiseX.
        for (int k = 0; k < 3; ++k) {
          MakeComplexPartVector(source, source->name, a.parts[k], kSimulationDataClass, kAnalysisNoise, a.names[k],
                                noiseX);
        }
      }
    }
  }

  std::string path_;
  std::FILE* f_ = nullptr;
  Layout layout_;
  int added_ = 0;
  bool statusShown_ = false;
};

// Loads one variable's values from its block.
class VectorLoader {
 public:
  // The display name appears only in messages; the search in the block uses the vector's own name.
  VectorLoader(DataVector* v, const char* displayName) : v_(v), display_(displayName ? displayName : v->name) {}

  int Load() {
    // Depends on gSource describing this vector's file, which ReadProbeVector arranges before it
    // calls Load.
    layout_ = LayoutFor(Data().gSource.version, Data().gSource.nameLength, Data().gSource.valueSize);
    if (!LoadValues()) {
      ErrorBox(0, layout_.Version2() ? "Reading %s ver. 2.00 data vector" : "Reading %s data vector",
               display_.c_str());
      return 0;
    }
    return 1;
  }

 private:
  bool LoadValues() {
    std::string opened;
    File file = OpenData(Data().gSource.fileName, &opened);
    if (!file) return false;
    std::FILE* f = file.get();
    if (::fseeko(f, SourcePosition(v_), SEEK_SET) != 0) return false;
    BlockHeader h;
    if (ReadBlockHeader(f, layout_, &h) != kStageOk) return false;
    int index = 0;
    // Starts at 1 because names[0] is X, which leaves 0 free to mean not found. The comparison is
    // exact in letter case, and the first match is taken.
    for (std::size_t i = 1; i < h.names.size(); ++i) {
      if (h.names[i] == v_->name) {
        index = static_cast<int>(i);
        break;
      }
    }
    if (index == 0) return false;
    const bool digital = index > h.Analog();
    const int width = AnalogWidth(h.kind);
    const std::size_t vs = static_cast<std::size_t>(layout_.valueSize);
    const std::size_t analogBytes = static_cast<std::size_t>(h.Analog()) * static_cast<std::size_t>(width) * vs;
    // One buffer serves both row kinds, so it takes the larger: 48 analog bytes and 5 digital ones
    // give 49. The extra byte keeps it from being empty when a kind has no variables.
    std::vector<std::uint8_t> row(std::max<std::size_t>(analogBytes, static_cast<std::size_t>(h.digital)) + 1);
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(v_->points) * (v_->complexFlag ? 2 : 1));
    double x;
    for (;;) {
      int tag = RowTag(f, layout_);
      if (tag <= 0) break;
      if (!ReadValue(f, layout_.valueSize, &x)) return false;
      if (tag == 'X') {
        // The row is read even when a digital variable is wanted, as the next tag lies behind it.
        if (!ReadFileBytes(f, row.data(), analogBytes)) return false;
        if (digital) continue;
        // For the second variable of an AC block with 8-byte values this is 1 * 2 * 8 = 16: the
        // real part is in bytes 16 to 23, the imaginary part in 24 to 31.
        std::size_t at = static_cast<std::size_t>(index - 1) * static_cast<std::size_t>(width) * vs;
        ByteReader r(row.data() + at, static_cast<std::size_t>(width) * vs);
        double re = vs == 4 ? r.F32() : r.F64();
        double im = width == 2 ? (vs == 4 ? r.F32() : r.F64()) : 0.0;
        values.push_back(re);
        // A complex vector gets a pair for each point, with 0.0 as the second value if the block
        // has only one, so the count below can halve the total.
        if (v_->complexFlag) values.push_back(im);
      } else {
        if (!ReadFileBytes(f, row.data(), static_cast<std::size_t>(h.digital))) return false;
        if (!digital) continue;
        // The state is a single byte, shifted by the offset. With 3 analog variables, index 5
        // picks row[1], the second digital one.
        values.push_back(row[static_cast<std::size_t>(index - 1 - h.Analog())] + kDigitalStateOffset);
      }
    }
    // Counts points, not doubles: 1200 values of a complex vector are 600 points. The count is
    // then held to the X vector's points, so that no value is left without an X.
    long count = static_cast<long>(values.size()) / (v_->complexFlag ? 2 : 1);
    if (v_->xVector && count > v_->xVector->points) count = v_->xVector->points;
    long doubles = count * (v_->complexFlag ? 2 : 1);
    if (WriteVectorData(values.data(), doubles, kSimulationDataClass, v_) < doubles) {
      ErrorBox(0, "%s", ScratchWriteFailureMessage(kSimulationDataClass, "Cannot save data to temporary file").c_str());
      // Marks the failed write; ReadProbeVector then puts back the number the vector had before
      // the load.
      v_->scratchPosition = -1;
      return false;
    }
    // A damaged block with fewer rows than registered keeps reads inside
    // the values that exist.
    if (count < v_->points) v_->points = static_cast<std::int32_t>(count);
    return true;
  }

  DataVector* v_;
  std::string display_;
  Layout layout_;
};

}  // namespace

DataRead ReadProbeDataFile(const std::string& path) {
  qv::ScopedMessageLog log;
  DataRead read;
  read.code = ProbeReader(path).Read();
  read.messages = log.Texts();
  return read;
}

// Returns 1 when the values are there, at once if they were loaded before, and 0 on failure or for
// a null vector.
int ReadProbeVector(DataVector* vector, const char* displayName) {
  if (!vector) return 0;
  if (vector->Loaded()) return 1;
  // A vector without values holds the negated number of its source entry: -2 stands for entry 2.
  // If entry 1 is current and two are known, gSource is refilled from entry 2 and that entry stays
  // current afterwards.
  const std::int64_t entry = -vector->scratchPosition;
  if (!(Data().gProbeSourceCount <= 1 || entry == Data().gCurrentProbeSource) && entry >= 1 && entry <= kMaxProbeSources) {
    const ProbeSourceFile& e = Data().gProbeSourceFiles[entry - 1];
    Data().gSource = ProbeSourceState{e.fileName, e.version, e.nameLength, e.valueSize};
    Data().gCurrentProbeSource = static_cast<int>(entry);
  }
  if (Data().gSource.fileName.empty()) {
    InfoBox(".PROBE data file not available");
    return 0;
  }
  const std::int64_t notLoaded = vector->scratchPosition;
  int ok = VectorLoader(vector, displayName).Load();
  // Restoring the number keeps the vector tied to its source entry, so a later call can try the
  // load again.
  if (!ok) vector->scratchPosition = notLoaded;
  return ok;
}

DataVector* AddLazyProbeVector(int analysisKind, const char* name, int points, DataVector* xVector,
                               std::int64_t blockPosition) {
  // AC values are pairs. Noise vectors are complex only in version 2.00, where AddNoiseVectors
  // registers them straight from an AC block; elsewhere a noise block has one value for each
  // variable.
  bool complex =
      analysisKind == kAnalysisAc || (Data().gSource.version >= 200 && Data().gSource.version < kProbeCurrentVersion &&
                                      analysisKind == kAnalysisNoise);
  // Null values with a point count register the vector without data. The block position is split
  // into two 32-bit halves, which SourcePosition joins again.
  return AddDataVector(nullptr, points, name, kSimulationDataClass, analysisKind,
                       VariableQuantityKind(analysisKind, name ? name : ""), complex ? 1 : 0, xVector,
                       static_cast<std::int32_t>(blockPosition & 0xffffffff),
                       static_cast<std::int32_t>(blockPosition >> 32));
}

}  // namespace qv::viewer

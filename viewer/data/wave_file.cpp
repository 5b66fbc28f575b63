#include "viewer/data/wave_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_store.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_messages.h"
#include "common/regular_file.h"

namespace qv::viewer {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;

std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct WaveFormat {
  int tag = 0;
  int channels = 0;
  std::uint32_t rate = 0;
  int bits = 0;
};

// A chunk inside the RIFF form: its data starts at offset and holds size
// bytes, which the caller has checked against the file.
struct Chunk {
  long offset = 0;
  std::uint32_t size = 0;
  bool cut = false;  // the file ends before the size the chunk gives
};

// Looks for the chunk id among the chunks from begin to end (the end of the
// RIFF form, already bounded by the file). A chunk that runs past the end
// is returned with what the file has of it.
bool FindChunk(std::FILE* f, long begin, long end, const char* id, Chunk* chunk) {
  long at = begin;
  while (at + 8 <= end) {
    unsigned char header[8];
    if (std::fseek(f, at, SEEK_SET) != 0 || std::fread(header, 1, 8, f) != 8) return false;
    const std::uint32_t size = U32(header + 4);
    const long available = end - (at + 8);
    if (std::memcmp(header, id, 4) == 0) {
      chunk->offset = at + 8;
      chunk->cut = size > static_cast<std::uint64_t>(available);
      chunk->size = chunk->cut ? static_cast<std::uint32_t>(available) : size;
      return true;
    }
    if (size > static_cast<std::uint64_t>(available)) return false;
    at += 8 + static_cast<long>(size) + (size & 1);  // chunks are padded to even sizes
  }
  return false;
}

// "PCM Mono", "PCM Stereo", "PCM 6 Channels"; "Float" in place of "PCM" for
// float samples; the tag in hex for the other formats.
std::string FormatText(const WaveFormat& format) {
  char text[64];
  const char* kind = format.tag == kFormatPcm ? "PCM" : format.tag == kFormatFloat ? "Float" : nullptr;
  char tag[16];
  if (!kind) {
    std::snprintf(tag, sizeof tag, "0x%04X", static_cast<unsigned>(format.tag));
    kind = tag;
  }
  if (format.channels == 1) {
    std::snprintf(text, sizeof text, "%s Mono", kind);
  } else if (format.channels == 2) {
    std::snprintf(text, sizeof text, "%s Stereo", kind);
  } else {
    std::snprintf(text, sizeof text, "%s %d Channels", kind, format.channels);
  }
  return text;
}

// One sample of 8 or 16 bits, scaled: 8-bit samples are unsigned around
// 127, so 127 reads as 0 and 255 as 1; 16-bit samples are divided by the
// magnitude of their most negative value.
double SampleValue(const unsigned char* p, int bits) {
  if (bits == 8) return (static_cast<int>(p[0]) - 127) / 128.0;
  return static_cast<std::int16_t>(U16(p)) / 32768.0;
}

}  // namespace

DataRead ReadWaveFile(const std::string& path) {
  DataRead read;
  File file(qv::OpenRegularStream(path, "rb"));
  if (!file) {
    WarningBox("Cannot open audio wavefile:\n%s", path.c_str());
    return read;
  }
  std::FILE* f = file.get();
  if (std::fseek(f, 0, SEEK_END) != 0) {
    WarningBox("Cannot read wavefile: EOF, RIFF not found");
    return read;
  }
  const long fileSize = std::ftell(f);
  unsigned char riff[12];
  if (fileSize < 12 || std::fseek(f, 0, SEEK_SET) != 0 || std::fread(riff, 1, 12, f) != 12 ||
      std::memcmp(riff, "RIFF", 4) != 0) {
    WarningBox("Cannot read wavefile: EOF, RIFF not found");
    return read;
  }
  if (std::memcmp(riff + 8, "WAVE", 4) != 0) {
    WarningBox("Cannot read wavefile: file is not WAVE");
    return read;
  }
  // The form ends where its size says or where the file does, whichever
  // comes first: a file cut short still shows the samples it has.
  const std::uint64_t formEnd = 8 + static_cast<std::uint64_t>(U32(riff + 4));
  const long end = formEnd < static_cast<std::uint64_t>(fileSize) ? static_cast<long>(formEnd) : fileSize;

  Chunk fmt;
  if (!FindChunk(f, 12, end, "fmt ", &fmt)) {
    WarningBox("Input wavefile bad format: no FMT chunk");
    return read;
  }
  if (fmt.size < 16) {
    WarningBox(fmt.cut ? "Cannot read wavefile: PCM size, possible truncated file"
                       : "Input wavefile bad format: FMT chunk too small");
    return read;
  }
  unsigned char fields[16] = {};
  if (std::fseek(f, fmt.offset, SEEK_SET) != 0 || std::fread(fields, 1, sizeof fields, f) != sizeof fields) {
    WarningBox("Cannot read wavefile: PCM size, possible truncated file");
    return read;
  }
  WaveFormat format;
  format.tag = static_cast<int>(U16(fields));
  format.channels = static_cast<int>(U16(fields + 2));
  format.rate = U32(fields + 4);
  format.bits = static_cast<int>(U16(fields + 14));

  Chunk data;
  if (!FindChunk(f, 12, end, "data", &data)) {
    WarningBox("Input wavefile bad format: data chunk not found");
    return read;
  }
  // Samples of every channel together, and the time they last.
  const long samples = format.bits > 0 ? static_cast<long>(static_cast<std::uint64_t>(data.size) * 8 / format.bits) : 0;
  const long frames = format.channels > 0 ? samples / format.channels : 0;
  const double seconds = format.rate > 0 ? static_cast<double>(frames) / format.rate : 0.0;
  InfoBox(
      "WAVEFILE: %s\nFormat Type: \t%s\nChannel Numbers: \t%d\nSample Rate: \t%d Hz\nBits Per Sample: \t%d\n"
      "Number Samples: \t%ld\nAudio Length: \t%g secs\n",
      path.c_str(), FormatText(format).c_str(), format.channels, static_cast<int>(format.rate), format.bits, frames,
      seconds);
  // Only mono PCM is read; a rate of 0 gives no time axis.
  if (format.tag != kFormatPcm || format.channels != 1 || format.rate == 0) {
    WarningBox("Wavefile format not supported or bad");
    return read;
  }
  const int sampleBytes = format.bits / 8;
  // Another sample size, a file cut inside a sample or a data size that is
  // no whole number of samples cannot be read.
  if ((format.bits != 8 && format.bits != 16) || data.size % sampleBytes != 0 ||
      frames > std::numeric_limits<int>::max()) {
    WarningBox("Cannot read input wavefile");
    return read;
  }
  // The data chunk's size is bounded by the file above, so this allocates
  // no more than the file holds.
  std::vector<unsigned char> bytes(data.size);
  if (std::fseek(f, data.offset, SEEK_SET) != 0 || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    WarningBox("Cannot read input wavefile");
    return read;
  }
  if (frames == 0) return read;

  std::vector<double> time(static_cast<std::size_t>(frames));
  for (long i = 0; i < frames; ++i) time[i] = static_cast<double>(i) / format.rate;
  DataVector* x =
      AddDataVector(time.data(), static_cast<int>(frames), "TIME", kListingDataClass, AnalysisTypeFromXName("TIME"),
                    std::max(0, VariableQuantityKind(kAnalysisTransient, "TIME")), 0, nullptr, -1, -1);
  if (!x) {
    WarningBox("Error saving wavefile time data");
    return read;
  }
  std::vector<double> values(static_cast<std::size_t>(frames));
  for (long i = 0; i < frames; ++i) values[i] = SampleValue(bytes.data() + i * sampleBytes, format.bits);
  if (!AddDataVector(values.data(), static_cast<int>(frames), "VAUDIO", kListingDataClass, x->analysisKind,
                     std::max(0, VariableQuantityKind(x->analysisKind, "VAUDIO")), 0, x, -1, -1)) {
    WarningBox("Error saving wavefile data");
    return read;
  }
  read.code = static_cast<int>(frames);
  return read;
}

}  // namespace qv::viewer

#include "viewer/data/wave_file_writer.h"

#include <algorithm>
#include <cmath>

#include "common/atomic_file.h"
#include "common/checked_number.h"
#include "common/write_failure.h"
#include "viewer/data/interpolation.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {
namespace {

void PutText(std::vector<std::uint8_t>& out, const char* text) { out.insert(out.end(), text, text + 4); }
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

WaveSpan CurveWaveSpan(double firstX, double lastX, bool axisLimited, double axisMin, double axisMax) {
  if (!axisLimited) return {firstX, lastX};
  return {std::max(axisMin, firstX), std::min(axisMax, lastX)};
}

long WaveSampleCount(const WaveSpan& span, int rate) {
  const double length = span.Length();
  if (!(length >= 0) || rate <= 0) return 0;
  // A span of a damaged trace's values (1e308 to -1e308) is held to the
  // range of a count; the caller refuses counts beyond its limit.
  return qv::CheckedLong(length * rate + 1);
}

std::vector<std::uint8_t> WaveSampleBytes(const std::vector<double>& samples) {
  std::vector<std::uint8_t> bytes(samples.size(), 127);
  if (samples.empty()) return bytes;
  double sum = 0;
  for (double v : samples) sum += v;
  const double mean = sum / static_cast<double>(samples.size());
  const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
  const double scale = std::max(std::fabs(*high - mean), std::fabs(*low - mean));
  if (!(scale > 0)) return bytes;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double level = 127.0 - std::trunc(-128.0 * (samples[i] - mean) / scale);
    bytes[i] = static_cast<std::uint8_t>(std::clamp(level, 0.0, 255.0));
  }
  return bytes;
}

bool WriteWaveBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, int rate) {
  qv::FileReplacement file(path);
  if (!file.open()) {
    WarningBox("%s", qv::WriteFailureMessage("Cannot open output wavefile", path, file.FailureText()).c_str());
    return false;
  }
  const std::uint32_t dataSize = static_cast<std::uint32_t>(bytes.size());
  std::vector<std::uint8_t> head;
  PutText(head, "RIFF");
  // The form holds "WAVE", the format chunk and the data chunk, padded to
  // an even size.
  Put32(head, 4 + (8 + 16) + (8 + dataSize + (dataSize & 1)));
  PutText(head, "WAVE");
  PutText(head, "fmt ");
  Put32(head, 16);
  Put16(head, 1);  // PCM
  Put16(head, 1);  // one channel
  Put32(head, static_cast<std::uint32_t>(rate));
  Put32(head, static_cast<std::uint32_t>(rate));  // bytes per second: one per sample
  Put16(head, 1);                                 // block alignment
  Put16(head, 8);                                 // bits per sample
  PutText(head, "data");
  Put32(head, dataSize);
  bool ok = file.Write(head.data(), head.size()) && file.Write(bytes.data(), bytes.size());
  if (ok && (dataSize & 1)) ok = file.Write("", 1);
  if (ok && file.Commit()) return true;
  WarningBox("%s", qv::WriteFailureMessage("Cannot write output wavefile", path, file.FailureText()).c_str());
  return false;
}

bool WriteCurveWaveFile(const std::string& path, const double* X, const double* Y, long n, const WaveSpan& span,
                        long count, int rate) {
  std::vector<double> x(static_cast<std::size_t>(std::max(count, 0L)));
  std::vector<double> y(x.size());
  bool ok = n > 0 && count > 0;
  if (ok && count == 1) {
    // A span of one sample has no length, which ResampleVector would take
    // as the whole curve: the one sample is the curve at the start.
    ResetInterpolationIndex();
    y[0] = InterpolateAt(span.start, X, Y, n);
  } else if (ok) {
    ok = ResampleVector(n, X, Y, span.start, span.end, 0, count, x.data(), y.data()) != 0;
  }
  if (!ok) {
    WarningBox("Error interpolating trace data");
    return false;
  }
  return WriteWaveBytes(path, WaveSampleBytes(y), rate);
}

}  // namespace qv::viewer

// The engine's check of the raw file ngspice left: headers read, values
// skipped by their size; its copy with vectors renamed, a transient's
// points thinned, an AC plot's middle point left out and a transistor's
// last terminal current derived, plain resistors' currents computed; and the join of a parameter sweep's plots.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/qvxspice/parameter_sweep.h"
#include "engine/qvxspice/raw_header.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qvfuzz::WriteFuzzFile("engine.raw", data, size);
  qv::RawFileHeader header;
  std::string error;
  const bool read = qv::ReadRawHeader(path, header, error);
  if (!read && error.empty()) __builtin_trap();  // a refusal always says why
  if (read && header.plots.empty()) __builtin_trap();
  qv::RawCopyOptions options;
  options.names = {{"@r1[i]", "i(r1)"}, {"v(out)", "v(renamed)"}};
  options.saveInterval = 1e-6;
  options.voltagesOnly = true;
  options.hidden = {"vr1_qvsense1", "qv_r1_sense1"};
  options.twoPointAc = true;
  options.senses = true;
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink >= 0) {
    std::string copyError;
    if (!qv::CopyRawFile(path, sink, options, nullptr, copyError) && copyError.empty()) __builtin_trap();
    // The currents kept, a field-effect transistor's last terminal derived.
    options.voltagesOnly = false;
    options.saveInterval = 0;
    options.derivesLastTerminals = true;
    options.everythingVectors = {{"@r2[i]", "i(r2)", 1e3, "out", "0"},
                                 {"@c1[i]", "i(c1)"},
                                 {"@r3[i]", "i(r3)", 2.2e3, "in", "out"},
                                 {"@r4[i]", "i(r4)", 10, "0", "missing"}};
    copyError.clear();
    if (!qv::CopyRawFile(path, sink, options, nullptr, copyError) && copyError.empty()) __builtin_trap();
    ::close(sink);
  }
  qv::ParameterSweep sweep;
  sweep.inner.parameter = true;
  sweep.inner.name = "RV";
  sweep.inner.values = {1, 2};
  qv::JoinParameterSweep(sweep, path, qvfuzz::FuzzFolder() + "/joined.raw");
  sweep.inner.parameter = false;
  sweep.nested = true;
  sweep.outer.parameter = true;
  sweep.outer.values = {1};
  qv::JoinParameterSweep(sweep, path, qvfuzz::FuzzFolder() + "/joined.raw");
  return 0;
}

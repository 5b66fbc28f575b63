#include "tests/viewer/data/big_raw_fixture.h"

#include <filesystem>
#include <fstream>

#include "common/program_start.h"
#include "common/text_lines.h"

namespace qvtest {

std::string MakeBigRawFile(const std::string& folder, std::string* log, bool ascii) {
  // The engine's own steps are few; linearize puts the waveforms on the
  // 1 ns grid, 2e6 points of 5 vectors (4 ns and 5e5 points as text).
  const std::string name = ascii ? "big_ascii" : "big";
  std::ofstream(folder + "/" + name + ".cir") << "Big transient\n"
                                        "V1 in 0 SIN(0 1 1k)\n"
                                        "R1 in mid 1k\n"
                                        "R2 mid out 1k\n"
                                        "C1 out 0 100n\n"
                                        ".control\n"
                                        << (ascii ? "set filetype=ascii\n" : "set filetype=binary\n")
                                        << (ascii ? "tran 4n 2m 0 1u\n" : "tran 1n 2m 0 1u\n")
                                        << "linearize\n"
                                        "write " << name << ".raw\n"
                                        ".endc\n"
                                        ".end\n";
  qv::StartOptions options;
  options.workingDir = folder;
  options.stdoutPath = folder + "/" + name + ".log";
  options.stderrPath = folder + "/" + name + ".log";
  qv::RunResult r = qv::RunProgramAndWait({"ngspice", "-b", name + ".cir"}, options);
  std::string path = folder + "/" + name + ".raw";
  // Batch ngspice ends with 1 after a control block when the deck has no .print line.
  if (!r.started || r.exitCode > 1 || !std::filesystem::exists(path)) {
    if (log) qv::ReadFileText(folder + "/" + name + ".log", *log);
    return std::string();
  }
  return path;
}

}  // namespace qvtest

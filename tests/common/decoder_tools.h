// Runs the picture decoders of the system (ImageMagick, libwmf, the EMF to
// SVG converter, the SVG rasteriser) on files the suite wrote, so a test
// sees a picture as a program that is not ours reads it.
#pragma once

#include "tests/common/golden_file.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_start.h"

extern char** environ;

namespace qvtest {

// The decoders a test needs that are not installed, by name ("" when all
// are). A test skips with it; a CI run counts the skip as a failure.
inline std::string MissingDecoders(const std::vector<std::string>& programs) {
  std::string missing;
  for (const std::string& p : programs)
    if (qv::FindProgram(p).empty()) missing += (missing.empty() ? "" : ", ") + p;
  return missing;
}

// Runs program with args (no shell); its standard output, or "" when it
// could not run or failed. outFile receives the output on the way.
inline std::string RunDecoder(const std::string& program, const std::vector<std::string>& args,
                              const std::string& outFile) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::string();
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::string();
  std::ifstream in(outFile);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A metafile as SVG through the system's converter (wmf2svg for .wmf,
// emf2svg-conv for .emf); "" when it could not be read.
inline std::string MetafileAsSvg(const std::string& metafile, bool enhanced, const std::string& svg) {
  const std::string log = svg + ".log";
  std::error_code ignored;
  std::filesystem::remove(svg, ignored);
  if (enhanced)
    RunDecoder("emf2svg-conv", {"-i", metafile, "-o", svg}, log);
  else
    RunDecoder("wmf2svg", {"-o", svg, metafile}, log);
  return ReadWholeFile(svg);
}

// The number of distinct colours ImageMagick finds in a raster picture, 0
// when it cannot read it.
inline int ColourCount(const std::string& picture, const std::string& folder) {
  const std::string out = RunDecoder("identify", {"-format", "%k", picture}, folder + "/identify.txt");
  return out.empty() ? 0 : std::stoi(out);
}

}  // namespace qvtest

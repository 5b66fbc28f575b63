// qvmodeldb: builds a model library database from SPICE model files.
//
//   qvmodeldb [-ini QUORVANE.INI] MANIFEST OUTPUT-FOLDER
//
// The manifest names the libraries, their model files and the symbol
// libraries the models' symbols come from (modeldb/model_source.h). The
// output folder receives QUINTABE.MXM, QUINTABE.MXA, each library's .MDX and
// .MDB and the database symbol library. Texts are scrambled with the scramble
// text of QUORVANE.INI ([ModelDatabase] ScrambleText), as the programs that
// read the database take it; -ini names another configuration file.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/tool_usage.h"
#include "modeldb/model_scramble.h"
#include "modeldb/model_source.h"

namespace {

constexpr char kUsage[] = "usage: qvmodeldb [-ini QUORVANE.INI] MANIFEST OUTPUT-FOLDER\n";

}  // namespace

int main(int argc, char** argv) {
  if (qv::AsksForHelp(argc, argv)) return qv::ShowToolHelp(kUsage);
  std::string ini;
  int i = 1;
  if (i + 1 < argc && std::strcmp(argv[i], "-ini") == 0) {
    ini = argv[i + 1];
    i += 2;
  }
  if (argc - i != 2) return qv::ToolUsageError(kUsage);
  LoadModelScrambleSetting(ini);
  std::string folder = argv[i + 1];
  if (folder.empty() || folder.back() != '/') folder += '/';
  std::string error;
  if (!BuildModelDatabase(argv[i], folder, &error)) {
    std::fprintf(stderr, "qvmodeldb: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

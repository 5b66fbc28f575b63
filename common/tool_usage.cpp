/*
 * Recognises a request for help and prints the usage text; both printing functions return a value
 * the tool can use as its exit code.
 */
#include "common/tool_usage.h"

#include <cstdio>
#include <cstring>

namespace qv {

bool AsksForHelp(int argc, const char* const* argv) {
  return argc >= 2 && argv[1] && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

int ShowToolHelp(const char* usage) {
  std::fputs(usage, stdout);
  return 0;
}

int ToolUsageError(const char* usage) {
  std::fputs(usage, stderr);
  return kToolUsageError;
}

}  // namespace qv

#include "schematic/model/program_version.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/c_locale.h"

namespace {

constexpr char kVersionText[] = "8.78c ";

}  // namespace

int GetProgramVersion(char* buffer) {
  std::snprintf(buffer, sizeof kVersionText, "%s", kVersionText);
  // The number is the first four characters read as a number, times 100.
  char head[5] = {kVersionText[0], kVersionText[1], kVersionText[2], kVersionText[3], '\0'};
  return static_cast<int>(std::lround(qv::AtoF(head) * 100.0));
}

/*
 * Checks that a file name alone, without opening any file, decides which kind of data file it is.
 */
#include "viewer/data/data_file_kind.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::viewer;

TEST(DataFileKind, FromTheExtension) {
  const struct {
    const char* name;
    DataFileKind kind;
  } cases[] = {
      {"run.out", kKindListing},     {"run.lis", kKindListing},    {"run.dat", kKindListing},
      {"run", kKindListing},         {"a.b/run", kKindListing},    {"run.TXT", kKindText},
      {"run.asc", kKindText},        {"run.csv", kKindText},       {"run.CSV", kKindText},
      {"run.raw", kKindRaw},         {"run.csd", kKindCsdf},       {"run.CSDF", kKindCsdf},
      {"run.tr0", kKindHspice},      {"run.sw1", kKindHspice},     {"run.ac0", kKindHspice},
      {"run.ma0", kKindHspice},      {"run.ms0", kKindHspice},     {"run.mt0", kKindHspice},
      {"run.sav", kKindProbe},       {"run.wav", kKindWave},       {"run.LOG", kKindLtspiceLog},
      {"run.s1p", kKindTouchstone},  {"run.S4P", kKindTouchstone}, {"run.s5p", kKindListing},
  };
  // Case is ignored and unknown or absent extensions fall back to the listing kind. The dot in
  // a.b/run belongs to the folder, and Touchstone is recognised for s4p but not s5p.
  for (const auto& c : cases) EXPECT_EQ(DataFileKindOf(c.name), c.kind) << c.name;
}

}  // namespace

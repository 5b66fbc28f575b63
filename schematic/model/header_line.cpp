/*
 * Builds the heading line for text files from the program version and today's date.
 */
#include "schematic/model/header_line.h"

#include <cstdio>
#include <ctime>

#include "common/c_locale.h"
#include "schematic/model/program_version.h"

void FormatHeaderLine(char* buffer, std::size_t size) {
  if (!buffer || size == 0) return;
  char version[16];
  GetProgramVersion(version);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  // On failure the array's contents are undefined, so the date is made empty.
  if (strftime_l(date, sizeof date, "%d-%b-%Y", &local, qv::CLocale()) == 0) date[0] = '\0';
  std::snprintf(buffer, size, "Quorvane Schematic Editor %s  %s", version, date);
}

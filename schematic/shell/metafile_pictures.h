// The page as a vector picture: enhanced metafiles (.emf) and placeable
// Windows metafiles (.wmf), written by the suite's own metafile targets.
//
// The picture is made in memory, written to a unique temporary file and
// only then moved to the chosen path, so a failure never leaves a part of a
// picture behind; every failure is reported. Sizes are checked against what
// the file's header can hold before anything is made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The options of both metafile dialogs, kept for the run of the program.
// The Windows metafile's size is the view's metafile extent (a portrait A
// sheet turns it upright).
struct MetafileOptions {
  // Enhanced metafile: 0 metric (cm), 1 English (inches); Windows metafile:
  // 0 anisotropic, 1 English (mils). One value for both dialogs.
  int mode = 0;
  int emfWidth = 30000;  // 0.01 mm
  int emfHeight = 21000;
  // Shown and kept; the pictures are black on white either way.
  bool monochrome = true;
};
MetafileOptions& MetafilePictureOptions();

// The current page at the Fit Page zoom as an enhanced metafile of
// width x height 0.01 mm; empty when that size cannot be stored.
std::vector<std::uint8_t> MakeSheetEnhancedMetafile(int width, int height);
// The current page as a placeable Windows metafile of width x height units
// at 1000 to the inch; empty when the size does not fit its 16-bit fields.
std::vector<std::uint8_t> MakeSheetWindowsMetafile(int width, int height);

// The options dialog, then the picture at path; reported when it fails.
// 1 written, 0 cancelled or failed.
int WriteSheetEnhancedMetafile(void* owner, const std::string& path);
int WriteSheetWindowsMetafile(void* owner, const std::string& path);

// Save As Picture > Windows Metafile (270).
void SaveAsWindowsMetafile(void* owner);
// Save As Picture > Enhanced Metafile (271).
void SaveAsEnhancedMetafile(void* owner);

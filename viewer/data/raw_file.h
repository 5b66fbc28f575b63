// Readers of SPICE3-family raw files (SPICE3, XSPICE, ngspice; ASCII and
// binary values, real and complex, several plots per file) and of LTspice
// raw files written with its ASCII option (8-bit or UTF-16LE text). Every
// plot becomes vectors of data class 0; a later plot's vectors of the same
// names become runs 2, 3, ...
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "viewer/data/data_read.h"

namespace qv::viewer {

// The code is the number of vectors added (0 when none, or on failure after
// its message). takeTexts: the title, date, program and temperature texts of
// the header come back for the listing information.
DataRead ReadSpice3Raw(const std::string& path, bool takeTexts);
DataRead ReadLtspiceRaw(const std::string& path, bool takeTexts);

// The viewer's name of a raw variable (at most 63 characters): node
// voltages "V(%s)", currents "I(%s)", device quantities @M1[ID] "ID(M1)";
// variable types and a leading "V(" are taken in any case. The scale
// (variable 0) keeps a name that begins with "v" as it stands.
std::string ConvertRawVariableName(int analysisKind, std::string_view rawName, std::string_view rawType,
                                   bool scale = false);

// ASCII values are parsed by several threads, each taking at least
// perThread bytes of the text and reading it textBlock bytes at a time (2 MB
// and 512 KB unless set). The fuzz harness makes them small, so that its
// small inputs go through the splitting of the text between threads and
// across read blocks too.
void SetRawTextBlockSizes(std::size_t textBlock, std::size_t perThread);

}  // namespace qv::viewer

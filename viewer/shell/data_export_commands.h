// File > Save As: the traces of the plots as a text table (with headers,
// data only, or a SPICE include file), as a CSV table, or the first trace
// as an audio wave file. With no trace on show the variables are chosen
// first; the save dialog names the file.
#pragma once

#include <vector>

#include "viewer/data/text_table_writer.h"

namespace qv::viewer {

// The traces on show as the exports write them: those of real values name
// their vectors, which the writer reads a block at a time, so an export of
// long traces holds no copy of them.
std::vector<ExportTrace> ExportTraces();

// mode: kTextWithHeaders, kTextDataOnly, kTextSpiceInclude (text_table_writer.h).
// The number of traces written, 0 when nothing was.
int SaveAsTextFile(int mode);
int SaveAsCsvFile();
// 1 when the wave file was written, else 0.
int SaveAsWaveFile();

}  // namespace qv::viewer

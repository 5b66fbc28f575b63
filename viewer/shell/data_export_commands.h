// File > Save As: the traces of the plots as a text table (with headers,
// data only, or a SPICE include file), as a CSV table, or the first trace
// as an audio wave file. With no trace on show the variables are chosen
// first; the save dialog names the file.
#pragma once

namespace qv::viewer {

// mode: kTextWithHeaders, kTextDataOnly, kTextSpiceInclude (text_table_writer.h).
// The number of traces written, 0 when nothing was.
int SaveAsTextFile(int mode);
int SaveAsCsvFile();
// 1 when the wave file was written, else 0.
int SaveAsWaveFile();

}  // namespace qv::viewer

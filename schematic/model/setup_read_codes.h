// The codes of the simulation set-up's files, as their warnings show them:
// the set-up blocks at the end of a schematic file (ReadSimsetBlock and the
// plot block it reads with ReadPlotBlock; WriteSimsetBlock) and the old
// set-up file of the older schematics (ReadSimSetupFile). One per field that
// can fail, in the order the file holds them. As with the schematic file's
// own codes (SchematicReadCode in block_reader.h, the page blocks' in
// block_read_codes.h), 0 is a read that worked (kReadOk) or a write
// (kWriteOk).
#pragma once

namespace simset_err {
enum ReadCode : int {
  kReadOk = 0,
  kList = 1,  // a named list of any block: its name, count or an entry
  // ">SIMSET BLOCK<"
  kSimsetMarker = 410,
  kNotSimsetMarker = 411,
  kFormatWord = 420,
  kUnsupportedFormat = 421,  // outside kOldestSimsetBlockVersion..kNewestSimsetBlockVersion
  kSizeWord = 422,
  kSetupRecord = 424,
  // ">RUNOPT BLOCK<"
  kRunOptionMarker = 451,
  kNotRunOptionMarker = 452,
  kRunOption = 453,
  // ">PLOT BLOCK<"
  kPlotMarker = 501,
  kNotPlotMarker = 502,
  kAutoplotState = 502,
  kCurrentGraph = 503,
  kGraphCount = 504,
  kTooManyGraphs = 505,
  kGraphImage = 507,
  kNoTraceRoom = 508,  // a trace count below 0, beyond the file, or out of memory
  kTraceImage = 510,
  // ">POST BLOCK<"
  kPostMarker = 600,
  kNotPostMarker = 601,
  kPostState = 602,
  kPostWord1 = 603,
  kPostWord2 = 604,
  kPrintDigits = 610,
  kPrintToFile = 611,
  kPrintFileName = 612,
  kTransientSaveMin = 613,
  kFraSetup = 614,  // the frequency response record, of either size
};

// The writer's codes: where a read has a marker's and its text's code, the
// write of the marker has one.
enum WriteCode : int {
  kWriteOk = 0,
  kWriteList = 1,
  kWriteSimsetMarker = 301,
  kWriteFormatWord = 303,
  kWriteSizeWord = 304,
  kWriteSetupRecord = 305,
  kWriteRunOptionMarker = 401,
  kWriteRunOption = 402,
  kWritePlotMarker = 501,
  kWriteAutoplotState = 502,
  kWriteCurrentGraph = 503,
  kWriteGraphCount = 504,
  kWriteGraphImage = 509,
  kWriteTraceImage = 510,
  kWritePostMarker = 601,
  kWritePostState = 602,
  kWritePostWord1 = 603,
  kWritePostWord2 = 604,
  kWritePrintDigits = 610,
  kWritePrintToFile = 611,
  kWritePrintFileName = 612,
  kWriteTransientSaveMin = 613,
  kWriteFraSetup = 614,
};
}  // namespace simset_err

// The old set-up file (.SIM).
namespace old_setup_err {
enum ReadCode : int {
  kReadOk = 0,
  kList = 1,  // one of the lists after the image: its name, count or an entry
  kShortHeader = 10,
  kNotSetupFile = 11,  // the header does not start with "SIMSETUP"
  kVersion = 20,
  kSecondWord = 21,
  kImage566 = 22,
  kImage1010 = 23,
  kImage2560 = 24,
  kPlotEntryCount = 40,  // below 0, or more entries than the file holds
  kPlotEntry = 41,
  kXVariableLength = 42,
  kXVariableTooLong = 43,  // below 0 or beyond a list entry's characters
  kXVariableText = 44,
  kPlotVariables = 45,
};
}  // namespace old_setup_err

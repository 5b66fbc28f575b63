/*
 * Saves the simulation set-up of a document as a run of marked blocks in an open stream and loads
 * it back. WriteBlocks and ReadBlocks go through the fields in the same order, hand the plot block
 * to WritePlotBlock and ReadPlotBlock, and return a code for the part that failed. The two public
 * functions wrap them and turn a failure code into a message for the caller. The read also resets
 * the document before it starts and again when it fails, so that no half-read set-up is left in
 * use.
 */
#include "schematic/model/simset_block.h"

#include <cstdint>
#include <vector>

#include "common/byte_codec.h"
#include "common/message_box.h"
#include "schematic/model/autoplot_setup.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/setup_lists.h"
#include "schematic/model/simulation_setup.h"

namespace {

// Block markers and list names go into 16-byte fields; this one already takes 14 characters.
constexpr const char* kSimsetBlockName = ">SIMSET BLOCK<";
constexpr const char* kRunOptionBlockName = ">RUNOPT BLOCK<";
constexpr const char* kPostBlockName = ">POST BLOCK<";
constexpr const char* kPrintListName = "PRINTVARSTART";
constexpr const char* kFraListName = "FRAVALSTART";

using namespace simset_err;

// Writing goes on after a failed write until the next check of w.code(), and a later failure
// replaces the code. If the marker and the format word both fail, 303 comes back and not 301.
WriteCode WriteBlocks(std::FILE* file, const SchematicDocument& d) {
  BlockFileWriter w(file);
  w.Name(kSimsetBlockName, kWriteSimsetMarker);
  w.Int(kSimsetBlockVersion, kWriteFormatWord);
  if (w.code()) return w.code();
  w.Int(kSimulationSetupSize, kWriteSizeWord);
  w.Bytes(SimulationSetupImage(d.gSimSetup), kWriteSetupRecord);
  if (w.code()) return w.code();

  const SimulationSetup& s = d.gSimSetup;
  // Every list failure gives kWriteList, so the code does not tell which list it was; the check
  // after each list stops the writing there.
  w.List(WriteNamedStringList(file, s.sensVariables, "OPVARSTART"));
  if (w.code()) return w.code();
  w.List(WriteNamedStringList(file, s.fourierVariables, "FOURVARSTART"));
  if (w.code()) return w.code();
  w.List(WriteNamedValueList(file, s.temperatures, "TEMPVALSTART"));
  if (w.code()) return w.code();
  w.List(WriteNamedValueList(file, s.stepValues, "STEPVALSTART"));
  if (w.code()) return w.code();
  w.List(WriteNamedStringList(file, s.saveVariables, "SAVEVARSTART"));
  if (w.code()) return w.code();
  // The print lists all carry the same name, so only their order ties a list to its slot.
  // ReadBlocks fills the slots in the same order.
  for (const PrintSlot& slot : s.printSlots) {
    w.List(WriteNamedStringList(file, slot.variables, kPrintListName));
    if (w.code()) return w.code();
  }

  w.Name(kRunOptionBlockName, kWriteRunOptionMarker);
  if (w.code()) return w.code();
  w.Int(d.gRunOptions, kWriteRunOption);
  if (w.code()) return w.code();

  // The plot block is not written through w, so its failure shows only in this return value.
  if (WriteCode code = WritePlotBlock(file, d)) return code;

  w.Name(kPostBlockName, kWritePostMarker);
  if (w.code()) return w.code();
  w.Int(d.gPostDirectivesState, kWritePostState);
  w.Int(d.gPostDirectivesWords[0], kWritePostWord1);
  w.Int(d.gPostDirectivesWords[1], kWritePostWord2);
  w.Int(d.gPrintDigits, kWritePrintDigits);
  w.Int(d.gPrintToFile, kWritePrintToFile);
  w.Bytes(d.gPrintFileName, sizeof d.gPrintFileName, kWritePrintFileName);
  w.Double(d.gTransientSaveMin, kWriteTransientSaveMin);
  w.Bytes(FraSetupImage(d.gFraSetup), kWriteFraSetup);
  if (w.code()) return w.code();
  w.List(WriteNamedValueList(file, d.gFraSetup.values, kFraListName));
  return w.code();
}

bool ReadBytes(std::FILE* file, std::vector<std::uint8_t>* bytes, std::size_t n) {
  bytes->assign(n, 0);
  return qv::ReadFileBytes(file, bytes->data(), n);
}

// Reads straight into d and returns at the first failure with the earlier fields already changed;
// ReadSimsetBlock clears them. Fields that a format lacks are not touched, so d must hold its
// defaults on entry.
ReadCode ReadBlocks(std::FILE* file, SchematicDocument& d, std::vector<SchematicReadMessage>* messages) {
  int found = ReadBlockName(file, kSimsetBlockName);
  if (found < 0) return kSimsetMarker;
  if (found == 0) return kNotSimsetMarker;
  std::int32_t version = 0, size = 0;
  if (!qv::ReadLE32(file, &version)) return kFormatWord;
  // Format 410, for example, adds this notice and returns 421, for which ReadSimsetBlock adds its
  // own warning, so the caller gets two messages.
  if (version < kOldestSimsetBlockVersion || version > kNewestSimsetBlockVersion) {
    messages->push_back({ReadMessageKind::kInfo, kUnsupportedFormat,
                         qv::FormatMessage(qv::kMessageBufferSize,
                                           "Simulation setup data format %d not supported by this version", version)});
    return kUnsupportedFormat;
  }
  // This word is read to move past it; the length of the image comes from kSimulationSetupSize.
  if (!qv::ReadLE32(file, &size)) return kSizeWord;
  std::vector<std::uint8_t> image;
  if (!ReadBytes(file, &image, kSimulationSetupSize)) return kSetupRecord;
  {
    qv::ByteReader in(image);
    ReadSimulationSetupImage(in, &d.gSimSetup);
  }

  SimulationSetup& s = d.gSimSetup;
  if (ReadNamedStringList(file, &s.sensVariables, "OPVARSTART")) return kList;
  if (ReadNamedStringList(file, &s.fourierVariables, "FOURVARSTART")) return kList;
  if (ReadNamedValueList(file, &s.temperatures, "TEMPVALSTART")) return kList;
  if (ReadNamedValueList(file, &s.stepValues, "STEPVALSTART")) return kList;
  if (ReadNamedStringList(file, &s.saveVariables, "SAVEVARSTART")) return kList;
  for (PrintSlot& slot : s.printSlots) {
    if (ReadNamedStringList(file, &slot.variables, kPrintListName)) return kList;
  }

  found = ReadBlockName(file, kRunOptionBlockName);
  if (found < 0) return kRunOptionMarker;
  if (found == 0) return kNotRunOptionMarker;
  if (!qv::ReadLE32(file, &d.gRunOptions)) return kRunOption;

  if (ReadCode code = ReadPlotBlock(file, d)) return code;

  found = ReadBlockName(file, kPostBlockName);
  if (found < 0) return kPostMarker;
  if (found == 0) return kNotPostMarker;
  if (!qv::ReadLE32(file, &d.gPostDirectivesState)) return kPostState;
  if (!qv::ReadLE32(file, &d.gPostDirectivesWords[0])) return kPostWord1;
  if (!qv::ReadLE32(file, &d.gPostDirectivesWords[1])) return kPostWord2;
  // The format decides how much follows. Format 400 ends with the two words above, 402 adds the
  // print fields and the save interval but has no frequency response record, and 405 to 409 are
  // read like 404.
  if (version >= 401) {
    if (!qv::ReadLE32(file, &d.gPrintDigits)) return kPrintDigits;
    if (!qv::ReadLE32(file, &d.gPrintToFile)) return kPrintToFile;
    if (!qv::ReadFileBytes(file, d.gPrintFileName, sizeof d.gPrintFileName)) return kPrintFileName;
    // The stored name may fill its field to the last byte, so the end of the string is forced
    // here.
    d.gPrintFileName[sizeof d.gPrintFileName - 1] = '\0';
  }
  if (version >= 402) {
    std::uint8_t b[8];
    if (!qv::ReadFileBytes(file, b, sizeof b)) return kTransientSaveMin;
    d.gTransientSaveMin = qv::ByteReader(b, sizeof b).F64();
  }
  if (version == 403) {
    if (!ReadBytes(file, &image, kFraSetup403Size)) return kFraSetup;
    // The values of a 403 list are not kept, but the list has to be read for its failure to be
    // noticed.
    ValueList dropped;
    int listResult = ReadNamedValueList(file, &dropped, kFraListName);
    // ValueList has no destructor. Freeing before the result is tested also releases a list whose
    // reading failed part way.
    FreeValueList(&dropped);
    if (listResult) return kList;
    qv::ByteReader in(image);
    ConvertFraSetup403(in, d.gFraSetup);
  } else if (version >= 404) {
    if (!ReadBytes(file, &image, kFraSetupSize)) return kFraSetup;
    qv::ByteReader in(image);
    ReadFraSetupImage(in, &d.gFraSetup);
    if (ReadNamedValueList(file, &d.gFraSetup.values, kFraListName)) return kList;
  }
  return simset_err::kReadOk;
}

}  // namespace

SimsetWrite WriteSimsetBlock(std::FILE* file, const SchematicDocument& document) {
  SimsetWrite result;
  if (!file) return result;
  result.code = WriteBlocks(file, document);
  if (result.code) {
    result.messages.push_back(
        {ReadMessageKind::kWarning, result.code,
         qv::FormatMessage(qv::kMessageBufferSize, "Error %d saving simulation setup", result.code)});
  }
  return result;
}

SimsetRead ReadSimsetBlock(std::FILE* file, SchematicDocument& document) {
  // Frees the lists the document already holds and sets the defaults that stay in force for fields
  // missing from older formats.
  ResetSimulationSetup(document);
  SimsetRead result;
  // A null stream counts as a marker that could not be read, code 410, whereas WriteSimsetBlock
  // answers one with kWriteOk and no message.
  result.code = file ? ReadBlocks(file, document, &result.messages) : simset_err::kSimsetMarker;
  if (result.code) {
    result.messages.push_back(
        {ReadMessageKind::kWarning, result.code,
         qv::FormatMessage(qv::kMessageBufferSize, "Error number %d reading simulation setup", result.code)});
    ResetSimulationSetup(document);
  }
  return result;
}

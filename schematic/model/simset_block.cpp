#include "schematic/model/simset_block.h"

#include <cstdint>
#include <vector>

#include "common/byte_codec.h"
#include "schematic/model/autoplot_setup.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/setup_lists.h"
#include "schematic/model/simulation_setup.h"

namespace {

constexpr const char* kSimsetMarker = ">SIMSET BLOCK<";
constexpr const char* kRunOptionMarker = ">RUNOPT BLOCK<";
constexpr const char* kPostMarker = ">POST BLOCK<";
constexpr const char* kPrintListName = "PRINTVARSTART";
constexpr const char* kFraListName = "FRAVALSTART";

int WriteBlocks(std::FILE* file) {
  BlockFileWriter w(file);
  w.Name(kSimsetMarker, 301);
  w.Int(kSimsetBlockVersion, 303);
  if (w.code()) return w.code();
  w.Int(kSimulationSetupSize, 304);
  w.Bytes(SimulationSetupImage(Doc().gSimSetup), 305);
  if (w.code()) return w.code();

  const SimulationSetup& s = Doc().gSimSetup;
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
  for (const PrintSlot& slot : s.printSlots) {
    w.List(WriteNamedStringList(file, slot.variables, kPrintListName));
    if (w.code()) return w.code();
  }

  w.Name(kRunOptionMarker, 401);
  if (w.code()) return w.code();
  w.Int(Doc().gRunOptions, 402);
  if (w.code()) return w.code();

  if (int code = WritePlotBlock(file)) return code;

  w.Name(kPostMarker, 601);
  if (w.code()) return w.code();
  w.Int(Doc().gPostDirectivesState, 602);
  w.Int(Doc().gPostDirectivesWords[0], 603);
  w.Int(Doc().gPostDirectivesWords[1], 604);
  w.Int(Doc().gPrintDigits, 610);
  w.Int(Doc().gPrintToFile, 611);
  w.Bytes(Doc().gPrintFileName, sizeof Doc().gPrintFileName, 612);
  w.Double(Doc().gTransientSaveMin, 613);
  w.Bytes(FraSetupImage(Doc().gFraSetup), 614);
  if (w.code()) return w.code();
  w.List(WriteNamedValueList(file, Doc().gFraSetup.values, kFraListName));
  return w.code();
}

bool ReadBytes(std::FILE* file, std::vector<std::uint8_t>* bytes, std::size_t n) {
  bytes->assign(n, 0);
  return qv::ReadFileBytes(file, bytes->data(), n);
}

int ReadBlocks(std::FILE* file) {
  int found = ReadBlockName(file, kSimsetMarker);
  if (found < 0) return 410;
  if (found == 0) return 411;
  std::int32_t version = 0, size = 0;
  if (!qv::ReadLE32(file, &version)) return 420;
  if (version < kOldestSimsetBlockVersion || version > kNewestSimsetBlockVersion) {
    InfoBox("Simulation setup data format %d not supported by this version", version);
    return 421;
  }
  if (!qv::ReadLE32(file, &size)) return 422;
  std::vector<std::uint8_t> image;
  if (!ReadBytes(file, &image, kSimulationSetupSize)) return 424;
  {
    qv::ByteReader in(image);
    ReadSimulationSetupImage(in, &Doc().gSimSetup);
  }

  SimulationSetup& s = Doc().gSimSetup;
  if (ReadNamedStringList(file, &s.sensVariables, "OPVARSTART")) return 1;
  if (ReadNamedStringList(file, &s.fourierVariables, "FOURVARSTART")) return 1;
  if (ReadNamedValueList(file, &s.temperatures, "TEMPVALSTART")) return 1;
  if (ReadNamedValueList(file, &s.stepValues, "STEPVALSTART")) return 1;
  if (ReadNamedStringList(file, &s.saveVariables, "SAVEVARSTART")) return 1;
  for (PrintSlot& slot : s.printSlots) {
    if (ReadNamedStringList(file, &slot.variables, kPrintListName)) return 1;
  }

  found = ReadBlockName(file, kRunOptionMarker);
  if (found < 0) return 451;
  if (found == 0) return 452;
  if (!qv::ReadLE32(file, &Doc().gRunOptions)) return 453;

  if (int code = ReadPlotBlock(file)) return code;

  found = ReadBlockName(file, kPostMarker);
  if (found < 0) return 600;
  if (found == 0) return 601;
  if (!qv::ReadLE32(file, &Doc().gPostDirectivesState)) return 602;
  if (!qv::ReadLE32(file, &Doc().gPostDirectivesWords[0])) return 603;
  if (!qv::ReadLE32(file, &Doc().gPostDirectivesWords[1])) return 604;
  if (version >= 401) {
    if (!qv::ReadLE32(file, &Doc().gPrintDigits)) return 610;
    if (!qv::ReadLE32(file, &Doc().gPrintToFile)) return 611;
    if (!qv::ReadFileBytes(file, Doc().gPrintFileName, sizeof Doc().gPrintFileName)) return 612;
    Doc().gPrintFileName[sizeof Doc().gPrintFileName - 1] = '\0';
  }
  if (version >= 402) {
    std::uint8_t b[8];
    if (!qv::ReadFileBytes(file, b, sizeof b)) return 613;
    Doc().gTransientSaveMin = qv::ByteReader(b, sizeof b).F64();
  }
  if (version == 403) {
    if (!ReadBytes(file, &image, kFraSetup403Size)) return 614;
    ValueList dropped;
    int listResult = ReadNamedValueList(file, &dropped, kFraListName);
    FreeValueList(&dropped);
    if (listResult) return 1;
    qv::ByteReader in(image);
    ConvertFraSetup403(in);
  } else if (version >= 404) {
    if (!ReadBytes(file, &image, kFraSetupSize)) return 614;
    qv::ByteReader in(image);
    ReadFraSetupImage(in, &Doc().gFraSetup);
    if (ReadNamedValueList(file, &Doc().gFraSetup.values, kFraListName)) return 1;
  }
  return 0;
}

}  // namespace

int WriteSimsetBlock(std::FILE* file) {
  if (!file) return 0;
  int code = WriteBlocks(file);
  if (code) WarningBox("Error %d saving simulation setup", code);
  return code;
}

int ReadSimsetBlock(std::FILE* file, int* errorCode) {
  ResetSimulationSetup();
  int code = file ? ReadBlocks(file) : 410;
  if (errorCode) *errorCode = code;
  if (code) {
    WarningBox("Error number %d reading simulation setup", code);
    ResetSimulationSetup();
    return 0;
  }
  return 1;
}

/*
 * Holds the shared state of the bias point display, drops its values and labels, and deletes the
 * bias file next to the current netlist.
 */
#include "schematic/simulation/bias_display.h"

#include <cstdio>
#include <string>

#include "common/find_file.h"
#include "schematic/model/file_paths.h"

std::int32_t gBiasVoltagesShown = 0;
std::int32_t gBiasCurrentsShown = 0;
BiasDisplayState gBiasDisplay;
std::vector<BiasNodeValue> gBiasNodeValues;
std::vector<BiasDeviceValue> gBiasDeviceValues;
std::vector<BiasLabel> gBiasLabels;

void ClearBiasState() {
  gBiasDisplay.voltagesPrepared = 0;
  gBiasDisplay.currentsPrepared = 0;
  gBiasDisplay.dataCount = 0;
  gBiasDisplay.preparedMode = -1;
}

void FreeBiasData() {
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<BiasNodeValue>().swap(gBiasNodeValues);
  std::vector<BiasDeviceValue>().swap(gBiasDeviceValues);
  std::vector<BiasLabel>().swap(gBiasLabels);
  ClearBiasState();
}

void ResetBiasDisplay() {
  FreeBiasData();
  gBiasDisplay.noticeArmed = 1;
}

void DeleteBiasFile() {
  if (!gNetlistPath[0]) return;
  // The engine may have written the name in lower case.
  std::string exact = qv::ReplaceExtension(gNetlistPath, "OPB");
  // A missing file is no error. The search below runs after this removal, so it looks for a name
  // left in another case.
  std::remove(exact.c_str());
  std::string other = qv::FindSiblingNoCase(gNetlistPath, "OPB");
  if (!other.empty()) std::remove(other.c_str());
}

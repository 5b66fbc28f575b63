#include "schematic/model/bias_display.h"

#include <cstdio>
#include <string>

#include "common/find_file.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_state.h"

void ClearBiasState() {
  Doc().gBiasDisplay.voltagesPrepared = 0;
  Doc().gBiasDisplay.currentsPrepared = 0;
  Doc().gBiasDisplay.dataCount = 0;
  Doc().gBiasDisplay.preparedMode = -1;
}

void FreeBiasData() {
  std::vector<BiasNodeValue>().swap(Doc().gBiasNodeValues);
  std::vector<BiasDeviceValue>().swap(Doc().gBiasDeviceValues);
  std::vector<BiasLabel>().swap(Doc().gBiasLabels);
  ClearBiasState();
}

void ResetBiasDisplay() {
  FreeBiasData();
  Doc().gBiasDisplay.noticeArmed = 1;
}

void DeleteBiasFile(const std::string& netlistPath) {
  if (netlistPath.empty()) return;
  // The engine may have written the name in lower case.
  std::string exact = qv::ReplaceExtension(netlistPath, "OPB");
  std::remove(exact.c_str());
  std::string other = qv::FindSiblingNoCase(netlistPath, "OPB");
  if (!other.empty()) std::remove(other.c_str());
}

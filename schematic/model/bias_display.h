// The state of the operating-point bias display: the node voltages and
// device currents read from the bias file <title>.OPB that the engine writes
// beside the netlist, and the labels prepared from them. The display itself
// is drawn at the end of every paint of the drawing window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SchematicDocument;

struct BiasDisplayState {
  std::int32_t voltagesPrepared = 0;
  std::int32_t currentsPrepared = 0;
  std::int32_t dataCount = 0;      // of the last read; -1 after the missing-data notice
  std::int32_t preparedMode = -1;  // voltages + 2 x currents; -1 while unprepared
  std::int32_t noticeArmed = 1;    // the missing-data notice may be shown
  std::int32_t noticePending = 0;  // the notice waits for the end of the paint that found no data
};

struct BiasNodeValue {
  float voltage = 0.0f;
  char name[64] = {};
};

struct BiasDeviceValue {
  float current = 0.0f;
  char name[64] = {};
  std::int32_t runIndex = 0;  // 0 for a new device name, else the previous record's + 1
};

struct PartRecord;

struct BiasLabel {
  std::int32_t x = 0, y = 0;  // schematic units
  std::int32_t hAlign = 0;    // 0 left, 1 centre, 2 right
  std::int32_t vAlign = 0;    // 0 bottom, 1 centre, 2 top
  std::int32_t length = 0;
  char text[16] = {};
  // Whose value it is: the node of the top-level circuit's table for a
  // voltage (-1 for a current), the part for a current.
  std::int32_t node = -1;
  const PartRecord* part = nullptr;
};

// Prepared flags and mode cleared, no data count; the notice stays as it is.
void ClearBiasState(SchematicDocument& document);
// Frees the node voltages, device currents and labels, then ClearBiasState.
void FreeBiasData();
void FreeBiasData(SchematicDocument& document);
// Discards loaded data and arms the missing-data notice: the bias file is
// read again at the next paint (a bias display was switched on).
void ResetBiasDisplay();
// Reads <title>.OPB beside the netlist into the node voltages and device
// currents: 1, or 0 when the file is missing (silently) or malformed (after
// the error box, with both arrays freed).
int ReadBiasFile();
// Reads the bias file's bytes (the part of ReadBiasFile after the file is
// read): 1, or 0 when they are malformed (no box; the arrays are freed).
int ReadBiasBytes(const std::vector<std::uint8_t>& bytes);
// The missing-data notice a paint found due: shown once the paint is over
// (a box in the middle of a paint would uncover the window and paint again).
bool BiasNoticePending();
void ReportBiasNotice();
// Deletes <title>.OPB beside the netlist at netlistPath (in any case of its
// extension) so a run that fails leaves no stale values; a missing file is no
// error, an empty path deletes nothing.
void DeleteBiasFile(const std::string& netlistPath);

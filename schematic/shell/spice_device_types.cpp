/*
 * Keeps the table of SPICE device letters and moves a letter in and out of a drop-down list whose
 * rows follow the table's order. A row number and a table index are therefore the same value in
 * both directions.
 */
#include "schematic/shell/spice_device_types.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The order matters: filling, selecting and reading all use the index as the row. Row 0 is the
// blank entry, which the empty text matches.
const SpiceDeviceType kSpiceDeviceTypes[kSpiceDeviceTypeCount] = {
    {"", ""},
    {"X", "Subcircuit"},
    {"B", "GASFET/ABM"},
    {"C", "capacitor"},
    {"D", "diode"},
    {"E", "VC voltage src"},
    {"F", "CC current src"},
    {"G", "VC current src"},
    {"H", "CC voltage src"},
    {"I", "current source"},
    {"J", "JFET"},
    {"K", "magnetic core"},
    {"L", "inductor"},
    {"M", "MOSFET"},
    {"O", "A/D interface"},
    {"Q", "BJT"},
    {"R", "resistor"},
    {"S", "switch"},
    {"T", "tx line"},
    {"U", "digital element"},
    {"V", "voltage source"},
    {"W", "switch CC"},
    {"Z", "MESFET"},
};

void FillDeviceTypeCombo(SetupControls& c, int id, const char* letter) {
  std::vector<std::string> items;
  for (const SpiceDeviceType& t : kSpiceDeviceTypes) items.push_back(std::string(t.letter) + " " + t.description);
  c.SetItems(id, items);
  SelectDeviceTypeByLetter(c, id, letter);
}

// The comparison is exact: "D" selects and returns row 4, while "d" matches nothing and returns 0.
// Null counts as the empty text.
int SelectDeviceTypeByLetter(SetupControls& c, int id, const char* letter) {
  const char* text = letter ? letter : "";
  for (int i = 0; i < kSpiceDeviceTypeCount; ++i)
    if (std::strcmp(kSpiceDeviceTypes[i].letter, text) == 0) {
      c.Select(id, i);
      return i;
    }
  return 0;
}

int ReadDeviceTypeCombo(const SetupControls& c, int id, char* letter) {
  const int index = c.Selection(id);
  if (index < 0 || index >= kSpiceDeviceTypeCount) return 0;
  std::snprintf(letter, 2, "%s", kSpiceDeviceTypes[index].letter);
  return index;
}

// File > Export As > Bill of Materials: a tab-separated text file listing the
// parts of every page, grouped by page and by circuit (the top-level circuit,
// then each subcircuit block), each group sorted by reference. The document
// is only read.
#pragma once

#include <string>

struct PartRecord;

// The device type column: a word by the part's device letter (the first
// letter of its symbol's name when it has none), refined for a few
// well-known symbol names (Zener, LED, N/P MOSFET, NPN/PNP,
// op-amp); empty for letters without a word.
std::string BomDeviceType(const PartRecord* part);
// The part's optional text n (0-2) without a leading ';', empty when absent.
std::string BomParameterText(const PartRecord* part, int n);

struct BomWriteResult {
  enum Outcome { kWritten, kCannotOpen, kWriteFailed };
  Outcome outcome = kWritten;
  int partCount = 0;
  std::string reason;  // why the file could not be opened or written
};
// Writes the bill of materials of every page to path; the page that was
// current is current again afterwards. A write error stops the export at
// once and leaves the file as it was.
BomWriteResult WriteBillOfMaterials(const std::string& path);

// Writes the bill of materials (123): asks for the file (proposing
// <title>.BOM.TXT in the schematic's folder), writes it and reports the
// outcome in a message box.
void ExportBillOfMaterials(void* owner);

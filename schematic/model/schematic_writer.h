// Writing schematic files.
#pragma once

// Empties the document's marker data (a marker name and six words that the
// file header stands for).
void ClearMarkerData();

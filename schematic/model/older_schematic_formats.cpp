#include "schematic/model/older_schematic_formats.h"

#include "schematic/model/format70_reader.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"

int ReadOlderSchematicFile(std::FILE* file, const char* path, int mode) {
  // A hierarchy file keeps the set-up of the document it is read into.
  if (Doc().gFileFormatCode == kFormatVersion70) return ReadFormat70Schematic(file, path, mode == kReadDocument);
  // The older ones have no format code and are named by their version number.
  InfoBox("Quorvane schematic file format %d not supported", VersionNumberFromText(Doc().gFileVersionText));
  return kReadUnsupportedFormat;
}

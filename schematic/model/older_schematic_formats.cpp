#include "schematic/model/older_schematic_formats.h"

#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"

int ReadOlderSchematicFile(std::FILE*, const char*, int) {
  // Format 70 files say so in their format code; the older ones have none
  // and are named by their version number.
  int format = Doc().gFileFormatCode != 0 ? Doc().gFileFormatCode : VersionNumberFromText(Doc().gFileVersionText);
  InfoBox("Quorvane schematic file format %d not supported", format);
  return kReadUnsupportedFormat;
}

#include "schematic/model/older_schematic_formats.h"

#include <string>

#include "common/find_file.h"
#include "schematic/model/format70_reader.h"
#include "schematic/model/legacy_schematic_reader.h"
#include "schematic/model/old_setup_file.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/version1_reader.h"

int ReadOlderSchematicFile(std::FILE* file, const char* path, int mode) {
  if (Doc().gFileFormatCode == kFormatVersion70) return ReadFormat70Schematic(file, path, ReadsFileSetup(mode));
  // The older ones have no format code and are named by their version number.
  if (Doc().gFileVersionText[0] == '1') return ReadVersion1Schematic(file);
  int code = ReadLegacySchematic(file, path, Doc().gFileVersion, Doc().gFileVersionText);
  if (ReadsFileSetup(mode) && (code == 0 || code >= kFirstWarningCode)) {
    // The set-up of these files lives beside them, under the same name.
    std::string setup = qv::FindSiblingNoCase(path, ".SIM");
    if (setup.empty()) setup = qv::ReplaceExtension(path, ".SIM");
    ShowReadMessages(ReadSimSetupFile(setup.c_str(), Doc()).messages);
  }
  return code;
}

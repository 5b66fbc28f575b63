#include "schematic/model/older_schematic_formats.h"

#include <string>

#include "common/find_file.h"
#include "schematic/model/format70_reader.h"
#include "schematic/model/legacy_schematic_reader.h"
#include "schematic/model/old_setup_file.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/version1_reader.h"

int ReadOlderSchematicFile(SchematicReadContext& ctx, std::FILE* file, const char* path, int mode) {
  if (ctx.doc.gFileFormatCode == kFormatVersion70) return ReadFormat70Schematic(ctx, file, path, ReadsFileSetup(mode));
  // The older ones have no format code and are named by their version number.
  if (ctx.doc.gFileVersionText[0] == '1') return ReadVersion1Schematic(ctx, file);
  int code = ReadLegacySchematic(ctx, file, path, ctx.doc.gFileVersion, ctx.doc.gFileVersionText);
  if (ReadsFileSetup(mode) && (code == kReadOk || code >= kFirstWarningCode)) {
    // The set-up of these files lives beside them, under the same name.
    std::string setup = qv::FindSiblingNoCase(path, ".SIM");
    if (setup.empty()) setup = qv::ReplaceExtension(path, ".SIM");
    ctx.messages.Add(ReadSimSetupFile(setup.c_str(), ctx.doc).messages);
  }
  return code;
}

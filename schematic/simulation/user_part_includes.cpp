/*
 * Writes a model file into a netlist, either as an .INC line or, for a user part file, as the
 * model text it contains. The file name's extension alone decides which, after outer blanks and
 * quotes are set aside.
 */
#include "schematic/simulation/user_part_includes.h"

#include <cstring>
#include <string>

#include "common/ascii_text.h"
#include "common/text_lines.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/user_part_file.h"
#include "schematic/model/user_part_paths.h"
#include "schematic/simulation/netlist_output.h"

bool IsUserPartFileName(const char* text) {
  if (!text) return false;
  std::string_view name = qv::TrimBlanks(text);
  if (!name.empty() && name.front() == '"') name.remove_prefix(1);
  if (!name.empty() && name.back() == '"') name.remove_suffix(1);
  // The length test asks for at least one character before the extension, so ".qvp" alone does not
  // count.
  return name.size() > 4 && qv::EqualsNoCase(name.substr(name.size() - 4), ".qvp");
}

void WriteModelInclude(std::FILE* netlist, const char* text) {
  if (!IsUserPartFileName(text)) {
    NetPrintf(netlist, std::strchr(text, ' ') ? ".INC \"%s\"\n" : ".INC %s\n", text);
    return;
  }
  std::string path(qv::TrimBlanks(text));
  if (!path.empty() && path.front() == '"') path.erase(0, 1);
  if (!path.empty() && path.back() == '"') path.pop_back();
  path = ResolveUserPartPath(path);
  UserPart part;
  if (!ReadUserPartFile(path, UserPartPaths::kAsWritten, &part)) {
    // The failure is left as a comment in the netlist, and no model text is written.
    NetPrintf(netlist, "* User part file %s cannot be read\n", path.c_str());
    return;
  }
  NetPrintf(netlist, "* User part %s from %s\n", part.partNumber.c_str(), path.c_str());
  // The line goes through "%s" so that a percent sign in the model text is not taken as a format.
  for (const std::string& line : qv::SplitLines(part.modelText)) NetPrintf(netlist, "%s\n", line.c_str());
  NetPrintf(netlist, "* End of user part %s\n", part.partNumber.c_str());
}

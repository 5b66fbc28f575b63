/*
 * Turns the id of a pressed button into a program start or a document opening and returns the
 * dialog's result. Both functions read the program paths or folder from gLauncherState and note a
 * start there, in appsStarted or helpStarted. The flag is set before 1 is returned, since Close
 * gives 1 too and only the flag tells the two apart.
 */
#include "launcher/apps_help_commands.h"

#include "launcher/launcher_ids.h"
#include "launcher/launcher_state.h"
#include "launcher/program_starts.h"
#include "launcher/project_opens.h"

namespace qv::launcher {

int AppsDialogCommand(int id) {
  LauncherState& s = gLauncherState;
  switch (id) {
    case kIdAppSchematicEditor:
    case kIdAppCircuitEditor: {
      // Only a result of exactly 1 counts as a start; any other keeps the dialog open and leaves
      // appsStarted as it was.
      const bool started = id == kIdAppSchematicEditor ? StartLauncherProgram(s.schematicProgram, {}, true) == 1
                                                        : StartLauncherProgram(s.editorProgram, {"-qvs"}, true) == 1;
      if (!started) return kKeepDialogOpen;
      s.appsStarted = true;
      return 1;
    }
    case kIdAppViewer: return StartLauncherProgram(s.viewerProgram, {}, true) == 1 ? 1 : kKeepDialogOpen;
    case kIdAppModelDatabase: return StartLauncherProgram(s.modelDatabaseProgram, {}, true) == 1 ? 1 : kKeepDialogOpen;
    case kIdCloseDialog: return 1;
    default: return kKeepDialogOpen;
  }
}

int HelpDialogCommand(int id, FileChooser& chooser) {
  LauncherState& s = gLauncherState;
  const std::string& folder = s.programFolder;
  switch (id) {
    case kIdHelpSupport: OpenWebLink(folder, "support.htm"); break;
    case kIdHelpUsersGuide: OpenPdfFile(folder, "UsersGuide.pdf"); break;
    case kIdHelpSimulatorReference: OpenPdfFile(folder, "simref.pdf"); break;
    case kIdHelpSchematicEditor: OpenPdfFile(folder, "helpschematic.pdf"); break;
    case kIdHelpViewer: OpenPdfFile(folder, "helporlenta.pdf"); break;
    case kIdHelpReadme: OpenWebLink(folder, "readme.htm", BrowserFallback::kHtmlText); break;
    case kIdHelpExampleList: OpenFileInShell(folder, "examples.txt", BrowserFallback::kText); break;
    case kIdHelpOpenExample:
      // Any result but 1 leaves helpStarted alone and reaches the shared kKeepDialogOpen return,
      // as the document buttons do.
      if (OpenExample(chooser) != 1) break;
      s.helpStarted = true;
      return 1;
    case kIdCloseDialog: return 1;
    default: break;
  }
  return kKeepDialogOpen;
}

}  // namespace qv::launcher

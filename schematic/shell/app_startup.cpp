#include "schematic/shell/app_startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "common/command_line_token.h"
#include "common/program_start.h"
#include "modeldb/model_database_folder.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_folders.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/title_block.h"
#include "schematic/model/undo.h"
#include "schematic/shell/auto_save.h"
#include "schematic/shell/configuration.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/find.h"
#include "schematic/shell/paste_buffer.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/unasked_save.h"
#include "schematic/simulation/model_database.h"
#include "schematic/simulation/model_selection.h"

namespace {

template <std::size_t N>
void Copy(char (&buffer)[N], const std::string& text) {
  std::snprintf(buffer, N, "%s", text.c_str());
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The user's own data folder of the suite: $XDG_DATA_HOME/quorvane, else
// ~/.local/share/quorvane. The program's folder is not the user's to write
// in on an installed system.
std::string UserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/quorvane";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share/quorvane";
  return std::string();
}

void SetProgramFolders() {
  Copy(Session().gProgramFolder, WithSlash(qv::SuiteProgramFolder()));
  Copy(Session().gLibraryPath, Session().gProgramFolder);
  Copy(Session().gSymbolsFolder, WithSlash(SuiteSymbolsFolder()));
  std::string data = UserDataFolder();
  Copy(Session().gPartsFolder, data.empty() ? std::string(Session().gProgramFolder) + "Parts" : data + "/Parts");
  // The default statistics come with the model database: on an installed
  // system nothing but programs lives beside the programs.
  Copy(Session().gStatisticsIncludePath, DefaultStatisticsPath());
}

}  // namespace

void SkipBlanks(std::string_view& cursor) { qv::SkipCommandLineBlanks(cursor); }

int ReadCommandToken(std::string_view& cursor, std::string& token) {
  qv::NextCommandLineToken(cursor, token);
  if (token.size() > kMaxCommandToken) token.resize(kMaxCommandToken);
  return static_cast<int>(token.size());
}

namespace {

void TakeCommandToken(CommandLineOptions& options, const std::string& token) {
  if (token[0] == '-') {
    // The suite's programs pass -qvs to each other; other switches are
    // ignored without a word.
    if (strcasecmp(token.c_str(), "-qvs") == 0) options.qvs = true;
    if (strcasecmp(token.c_str(), "-showMax") == 0) options.showMax = true;
  } else if (options.file.empty() && options.extraFiles == 0) {
    options.file = token;
  } else {
    ++options.extraFiles;
  }
}

}  // namespace

CommandLineOptions ParseCommandLine(std::string_view commandLine) {
  CommandLineOptions options;
  std::string_view cursor = commandLine;
  std::string token;
  for (;;) {
    SkipBlanks(cursor);
    if (ReadCommandToken(cursor, token) == 0) break;
    TakeCommandToken(options, token);
  }
  return options;
}

CommandLineOptions ParseCommandLineArguments(const std::vector<std::string>& args) {
  CommandLineOptions options;
  for (std::string token : args) {
    if (token.empty()) continue;
    if (token.size() > kMaxCommandToken) token.resize(kMaxCommandToken);
    TakeCommandToken(options, token);
  }
  return options;
}

void ParseStartupOptions(const CommandLineOptions& options) {
  SetProgramFolders();
  ResetSymbolLibraryRecord();
  LocateConfigFile();
  LoadConfiguration();
  if (options.showMax) Session().gShowMaximized = 1;
  if (!options.file.empty()) {
    SetSchematicPath(options.file.c_str());
    Session().gStartupFileGiven = 1;
  }
  if (options.extraFiles > 0) WarningBox("Invalid command line option(s) ignored");
}

void ParseStartupOptions(const char* commandLine) {
  ParseStartupOptions(commandLine ? ParseCommandLine(commandLine) : CommandLineOptions{});
}

void SelectSimulatorProgram() {
  const char* program = Session().gDefaultSimulatorProgram;
  switch (Session().gSimulatorOption) {
    case 1: program = Session().gXspiceProgram; break;
    case 2: program = Session().gLtspiceProgram; break;
    case 3: program = Session().gSimulationCommand; break;
    default: break;
  }
  std::snprintf(Session().gSimulatorCommand, sizeof Session().gSimulatorCommand, "%s", program);
}

int AppInit(const CommandLineOptions& options, void*) {
  Session().gPlatformSetting = 1;
  View().gDrawState.printerPenWidth = -1;
  View().gDrawState.overrides = ColourOverrides{};
  ResetDefaultFont();
  View().gPlacementBox.state = 0;
  InitPasteBuffer();
  ResetPageTable();
  InitSimulationSetup();
  ResetFindOptions();
  ResetBiasDisplay();
  ResetHierarchyState();
  ParseStartupOptions(options);
  SelectSimulatorProgram();
  if (!Session().gProjectFolder[0]) {
    // The last project's folder; else the home folder, where an untitled
    // schematic can be saved (the program's folder seldom can).
    const char* home = std::getenv("HOME");
    if (Doc().gSchematicFolder[0])
      Copy(Session().gProjectFolder, Doc().gSchematicFolder);
    else if (home && home[0])
      Copy(Session().gProjectFolder, WithSlash(home));
    else
      Copy(Session().gProjectFolder, Session().gProgramFolder);
  }
  ClearModelDatabaseState();
  DeleteModelSelectionFile(Doc().gSchematicFolder);
  RestoreWindowPlacement();
  return 1;
}

int AppStart() {
  LoadApplicationSymbols();
  if (!OpenDefaultSymbolLibrary()) WarningBox("Default symbols not available");
  InitPart(&View().gPendingPart);
  SymbolTableInit(0);
  NewTopLevelCircuit();
  InitTitleBlock();
  ResetSimulationSetup();
  ResetUndoState();
  SetDrawingDefaults();
  ApplySavedFont();
  CurrentShellWindows().FocusSheet();
  if (Session().gStartupFileGiven) {
    // A file that cannot be read was reported by the reader; the editor
    // runs on with what it left.
    // A .hsc file opens as a hierarchy schematic, as from the Open dialog.
    const bool hierarchy = HasHierarchyExtension(Doc().gSchematicPath);
    ReadDocumentOfKind(Doc().gSchematicPath, hierarchy, OpenFailureReport::kSilent);
  } else {
    ChangeToFolder(Session().gProjectFolder);
    SetSchematicPath("untitled.sch");
  }
  View().gPaintEnabled = 1;
  UpdateStatusBar();
  InvalidateSheet();
  ShowCursorPosition();
  Doc().gLabelPinPartCount = 0;
  // The last run may have ended without being asked and put its changes
  // beside a file it could not write over: the user learns where.
  ShowUnaskedSaveNote();
  return 0;
}

void AppExit() {
  CloseSymbolLibrary();
  ClearSchematicPaths();
  CloseModelDatabase();
}

void SetEditIdle() {
  View().gEditState = -1;
  AutoSaveIfPending();
}

/*
 * Carries the editor's settings between QUORVANE.INI and the shared gEditorState. OpenSuiteIni has
 * to come first, because reading and saving both use the path it stores in configPath.
 * ReadEditorSettings fills in the program commands and settles on an engine that can be used;
 * WriteJobStatus later writes that choice back, together with the circuit just closed.
 */
#include "texteditor/suite_settings.h"

#include "common/find_file.h"
#include "common/ini_file.h"
#include "common/write_failure.h"
#include "texteditor/editor_command_line.h"
#include "texteditor/editor_messages.h"
#include "texteditor/editor_state.h"

namespace qv::texteditor {

namespace {

constexpr std::size_t kTitleLimit = 511;

// A program path with blanks keeps them when switches are added behind it.
std::string QuotedProgram(const std::string& program) {
  // Text that already holds a quote is returned as it is, so a command quoted in the configuration
  // is not quoted twice.
  if (program.find(' ') == std::string::npos || program.find('"') != std::string::npos) return program;
  return "\"" + program + "\"";
}

}  // namespace

void OpenSuiteIni() {
  std::string path;
  // A failure does not end the start: configPath still takes whatever path holds afterwards.
  if (!LocateSuiteIni(path)) ErrorBox(0, "Cannot write to QUORVANE.INI configuration file");
  gEditorState.configPath = path;
}

void ReadEditorSettings() {
  IniDocument ini;
  ini.Load(gEditorState.configPath);
  EditorState& s = gEditorState;

  s.simulationCommand = ini.GetString(kSuiteSection, "SimulationCommand", s.simulationCommand, 512);
  std::string value = ini.GetString(kSuiteSection, "XSPICECommand", "", 256);
  if (!value.empty()) {
    s.xspiceProgram = value;
    s.xspiceAvailable = 1;
  }
  value = ini.GetString(kSuiteSection, "LTspiceCommand", "", 256);
  if (!value.empty()) {
    s.ltspiceProgram = value;
    s.ltspiceAvailable = 1;
  }
  if (EqualsNoCase(ini.GetString(kSuiteSection, "LTspiceCommandMode", ""), "batch")) s.ltspiceBatchMode = 1;
  s.viewerCommand = ini.GetString(kSuiteSection, "PostProcessorCommand", "mirvo32d.exe");
  s.fileBrowserCommand = ini.GetString(kSuiteSection, "BrowseFileCommand", "falbrune.exe");
  // Read after the commands, whose presence only supplies the default here: with XSPICECommand set
  // and XSpiceOption=0 the engine ends up unavailable.
  s.xspiceAvailable = ini.GetInt(kSuiteSection, "XSpiceOption", s.xspiceAvailable);
  s.ltspiceAvailable = ini.GetInt(kSuiteSection, "LTspiceOption", s.ltspiceAvailable);
  s.engineOption = ini.GetInt(kSuiteSection, "SimulatorOption", s.engineOption);

  // The suite engine is not tested for, as the fallback yields it anyway; an unknown option number
  // ends there too.
  const bool usable = (s.engineOption == kEngineXspice && s.xspiceAvailable) ||
                      (s.engineOption == kEngineLtspice && s.ltspiceAvailable) ||
                      (s.engineOption == kEngineOther && !s.simulationCommand.empty());
  if (!usable) s.engineOption = kEngineSuite;
  switch (s.engineOption) {
    case kEngineXspice: s.engineProgram = s.xspiceProgram; break;
    // The switches come with the menu command only.
    case kEngineLtspice: s.engineProgram = s.ltspiceProgram; break;
    case kEngineOther: s.engineProgram = s.simulationCommand; break;
    default: s.engineProgram = kSuiteEngineProgram; break;
  }

  s.calculatorCommand = ini.GetString(kSuiteSection, "CalculatorCommand", "CALC");
  s.flatNetlistProgram = ini.GetString(kSuiteSection, "FlatNetlistCommand", kDefaultFlatNetlistProgram);
}

std::string EngineProgramForMenu(int engineOption) {
  const EditorState& s = gEditorState;
  switch (engineOption) {
    case kEngineXspice: return s.xspiceProgram;
    case kEngineLtspice:
      // In batch mode "/opt/LT spice/lt" gives the quoted path followed by -ascii -b; without the
      // quotes the path would break at its blank.
      return QuotedProgram(s.ltspiceProgram) + " -ascii" + (s.ltspiceBatchMode ? " -b" : "");
    case kEngineOther: return s.simulationCommand;
    default: return kSuiteEngineProgram;
  }
}

void WriteJobStatus(const std::string& documentPath, const std::string& title) {
  if (!gEditorState.suiteMode) return;
  IniDocument ini;
  // Starts from the file's present contents, since Save writes this document back to the same
  // path.
  ini.Load(gEditorState.configPath);
  const PathParts parts = SplitEditorPath(documentPath);
  if (!documentPath.empty() && EqualsNoCase(parts.extension, ".cir")) {
    gEditorState.projectFolder = parts.folder;
    ini.Set(kJobStatusSection, "WorkType", std::string("1"));
    ini.Set(kJobStatusSection, "LastPath", parts.folder);
    ini.Set(kJobStatusSection, "LastFile", documentPath);
    // A title the file cannot hold (a line break cannot reach here, a NUL
    // can) is written empty rather than leaving the last project's title.
    std::string cut = title.substr(0, std::min(title.size(), kTitleLimit));
    if (!ini.Set(kJobStatusSection, "LastTitle", cut)) ini.Set(kJobStatusSection, "LastTitle", std::string());
    // With circuitFile empty HasCurrentCircuit turns false, so the run, plot and browse commands
    // refuse until a circuit is named again.
    if (EqualsNoCase(documentPath, gEditorState.circuitFile)) gEditorState.circuitFile.clear();
  }
  // This may be the fallback ReadEditorSettings chose, which then replaces the engine named in the
  // file.
  ini.SetInt(kSuiteSection, "SimulatorOption", gEditorState.engineOption);
  std::string reason;
  if (!ini.Save(gEditorState.configPath, &reason))
    ErrorBox(0, "%s",
             qv::WriteFailureMessage("Cannot write to QUORVANE.INI configuration file", gEditorState.configPath, reason)
                 .c_str());
}

}  // namespace qv::texteditor

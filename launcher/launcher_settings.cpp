/*
 * Carries settings between QUORVANE.INI and the launcher's shared state, gLauncherState and
 * gRecentProjects. OpenSuiteIni has to run first, because the reads and writes here use the path
 * it stores. Both read functions load the file anew on each call. Only the work type and the
 * recent projects are written back; the last project is just read.
 */
#include "launcher/launcher_settings.h"

#include <string>

#include "common/ini_file.h"
#include "launcher/examples.h"
#include "launcher/launcher_messages.h"
#include "launcher/launcher_state.h"

namespace qv::launcher {

namespace {

std::string ReadText(const IniDocument& ini, const char* section, const char* key, const std::string& current) {
  return ini.GetString(section, key, current, kLauncherTextBuffer);
}

std::string RecentKey(const char* stem, int n) { return stem + std::to_string(n); }

}  // namespace

void OpenSuiteIni() {
  std::string path;
  // Code 0 only reports the failure, and the start goes on with the path as the call left it.
  if (!LocateSuiteIni(path)) ErrorBox(0, "Cannot write to QUORVANE.INI configuration file");
  gLauncherState.configPath = path;
}

void ReadLauncherSettings() {
  LauncherState& s = gLauncherState;
  IniDocument ini;
  ini.Load(s.configPath);
  s.editorProgram = ReadText(ini, kSuiteSection, "EditFileCommand", s.editorProgram);
  s.schematicProgram = ReadText(ini, kSuiteSection, "SchematicCommand", s.schematicProgram);
  s.viewerProgram = ReadText(ini, kSuiteSection, "PostProcessorCommand", s.viewerProgram);
  s.examplesPath = ReadText(ini, kSuiteSection, "ExamplesPath", s.examplesPath);
  s.projectFolder = ReadText(ini, kSuiteSection, "ProjectFolder", s.projectFolder);
  s.startMaximizedSchematic = ini.GetInt(kSuiteSection, "StartMaximizedSchematic", s.startMaximizedSchematic);
  // A viewer path with blanks stays one program name when the file is added.
  const std::string pdf = ReadText(ini, kSuiteSection, "PDFViewCommand", s.pdfViewCommand);
  // A value such as /opt/my tools/view gets quotes around it; one that already starts with a quote
  // is kept, so reading twice does not quote twice. An empty value stays empty, which OpenPdfFile
  // takes as no viewer configured.
  s.pdfViewCommand = pdf.empty() || pdf.front() == '"' ? pdf : "\"" + pdf + "\"";
  // Needs programFolder, which therefore has to be set before the settings are read.
  if (s.examplesPath.empty()) s.examplesPath = FindExamplesFolder(s.programFolder);
}

void ReadJobStatus() {
  LauncherState& s = gLauncherState;
  IniDocument ini;
  ini.Load(s.configPath);
  s.workType = ini.GetInt(kJobStatusSection, "WorkType", s.workType);
  // A ProjectFolder read by ReadLauncherSettings takes precedence, so that function has to run
  // earlier.
  if (s.projectFolder.empty()) s.projectFolder = ReadText(ini, kJobStatusSection, "ProjectPath", s.projectFolder);
  s.lastPath = ReadText(ini, kJobStatusSection, "LastPath", s.lastPath);
  s.lastFile = ReadText(ini, kJobStatusSection, "LastFile", "");
  s.lastTitle = ReadText(ini, kJobStatusSection, "LastTitle", "");

  // The list in memory may already hold the last project pushed on top of
  // the file's list; reading the file's entries over it would leave that
  // list's tail twice.
  gRecentProjects.Clear();
  // Keys count from 1 and slots from 0: LastFile3 belongs to slot 2.
  for (int n = 1; n <= kRecentProjectSlots; ++n) {
    const std::string path = ReadText(ini, kJobStatusSection, RecentKey("LastFile", n).c_str(), "");
    // A skipped entry leaves its slot empty: when LastFile2 repeats LastFile1, slot 1 stays free
    // until Compact closes the gap.
    if (path.empty() || gRecentProjects.Find(path) >= 0) continue;
    gRecentProjects.Set(n - 1, path, ReadText(ini, kJobStatusSection, RecentKey("LastTitle", n).c_str(), ""));
  }
  gRecentProjects.Compact();
}

void WriteWorkType() {
  WriteProfileInt(gLauncherState.configPath, kJobStatusSection, "WorkType", gLauncherState.workType);
}

void WriteRecentProjects() {
  IniDocument ini;
  // Saving without a loaded document would put the recent list in place of the file's other keys.
  if (!ini.Load(gLauncherState.configPath)) return;
  for (int n = 1; n <= kRecentProjectSlots; ++n) {
    const RecentEntry& e = gRecentProjects.At(n - 1);
    // With three projects in memory, LastFile4 to LastFile10 keep what the file held.
    if (e.path.empty()) continue;
    ini.Set(kJobStatusSection, RecentKey("LastFile", n), e.path);
    ini.Set(kJobStatusSection, RecentKey("LastTitle", n), e.title);
  }
  if (ini.HasChanges()) ini.Save(gLauncherState.configPath);
}

}  // namespace qv::launcher

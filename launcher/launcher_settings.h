// The launcher's keys of QUORVANE.INI: the program commands and folders of
// [Quorvane], and in [JobStatus] the work type, the last project the editors
// recorded and the ten recent projects.
#pragma once

namespace qv::launcher {

inline constexpr const char* kSuiteSection = "Quorvane";
inline constexpr const char* kJobStatusSection = "JobStatus";

// Finds QUORVANE.INI the way the other programs do (program folder, else the
// per-user folder) into gLauncherState.configPath; says so when neither can
// be used.
void OpenSuiteIni();

// Reads the [Quorvane] keys (EditFileCommand, SchematicCommand,
// PostProcessorCommand, ExamplesPath, ProjectFolder, StartMaximizedSchematic,
// PDFViewCommand), each with its current value as default. Without an
// ExamplesPath the examples that come with the suite are used.
void ReadLauncherSettings();

// Reads [JobStatus]: WorkType, ProjectPath (only while there is no project
// folder), LastPath, LastFile and LastTitle (emptied when missing), and the
// recent list from LastFile1/LastTitle1 .. LastFile10/LastTitle10. The list
// is taken from the file as it stands each time, so filling the dialog again
// never repeats an entry; an entry the file holds twice is kept once.
void ReadJobStatus();

// [JobStatus] WorkType.
void WriteWorkType();
// [JobStatus] LastFile%d and LastTitle%d of every non-empty recent slot;
// keys of empty slots are left as they are.
void WriteRecentProjects();

}  // namespace qv::launcher

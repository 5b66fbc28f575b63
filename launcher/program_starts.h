// How the launcher starts the suite's programs and opens documents.
//
// Every program gets an argument list through the suite's program-start
// layer (the Windows names of the configuration map to the suite's own
// programs) and is never awaited. Programs work in gLauncherState's working
// folder.
#pragma once

#include <string>
#include <vector>

namespace qv::launcher {

// Starts the command text program (it may carry switches of its own) with
// args; 1 when it runs, else 0 after "Command: %s failed.\nError code %d".
// A maximised start tells the program with its own switch, put before the
// args: "-showMax" for the schematic editor, the circuit text editor and the
// waveform viewer, "-showmax" for the model database browser; another
// program is started as it is.
int StartLauncherProgram(const std::string& program, const std::vector<std::string>& args, bool maximised = false);

// The schematic editor with "-qvs" and the file (maximised as asked, else
// by StartMaximizedSchematic); the circuit text editor with "-qvs -showmax"
// and the file; the program of a work type. An empty file starts the
// program without one. 1 when it runs.
enum class SchematicShow { kBySetting, kMaximised };
int StartSchematicEditor(const std::string& file, SchematicShow show = SchematicShow::kBySetting);
int StartCircuitEditor(const std::string& file);
int StartProjectProgram(int workType, const std::string& file, SchematicShow show = SchematicShow::kBySetting);
// The waveform viewer on a file (none when empty), maximised.
int StartViewer(const std::string& file);

// Hands the command-line file to its program: a schematic to the schematic
// editor, a circuit to the circuit text editor with "-qvs", an output file to
// the waveform viewer. 1 when it runs, else 0 after "Cannot open file:\n\n%s".
int OpenCommandLineFile();

// Documents of the help dialog, name in folder (matched ignoring case; an
// empty folder is the current one). Each gives 1 when opened, else -1 after
// its message. A PDF goes to the configured viewer (PDFViewCommand), else, or
// when that fails, to the desktop's application.
// Where the desktop opens no program for a document, the suite's document
// browser ("falbrune") may show it instead: a text file as text (kText), an
// HTML page as its text (kHtmlText).
enum class BrowserFallback { kNone, kText, kHtmlText };
int OpenFileInShell(const std::string& folder, const std::string& name,
                    BrowserFallback fallback = BrowserFallback::kNone);
int OpenWebLink(const std::string& folder, const std::string& name, BrowserFallback fallback = BrowserFallback::kNone);
int OpenPdfFile(const std::string& folder, const std::string& name);

}  // namespace qv::launcher

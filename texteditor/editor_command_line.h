// The editor's command line: the file to open and the switches of the suite.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::texteditor {

// Reads the command line text into gEditorState: the first token that does
// not start with '-' is the circuit file (later ones are ignored), "-qvs"
// turns on suite mode and "-SHOWMAX" shows the main window maximised (both in
// any case); other switches are ignored. programFolder is the folder of the
// program file. In suite mode the circuit's derived names are made; a named
// file that cannot be read is created empty, so the editor opens it as a new
// circuit.
// Each argument is taken whole as given (a name may hold blanks and quotes).
void ParseEditorCommandLine(const std::vector<std::string>& args, const std::string& programFolder);
// The same for a command line text, split into its tokens.
void ParseEditorCommandLine(std::string_view commandLine, const std::string& programFolder);

// The current circuit's derived names from path: a name ending in a bare "."
// gets ".CIR"; the project folder (the current folder for a bare name), the
// output file with ".out", and the circuit name length. An empty path only
// sets the length to 0.
void MakeCircuitFileNames(const std::string& path);

// Path parts the editor works with: the folder (with its final '/', empty for
// a bare name), the name, and the extension from the last '.' of the name on.
struct PathParts {
  std::string folder;
  std::string name;
  std::string extension;
};
PathParts SplitEditorPath(std::string_view path);

// The current folder with a final '/'.
std::string CurrentFolder();

}  // namespace qv::texteditor

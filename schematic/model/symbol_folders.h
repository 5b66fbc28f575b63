// Where the editor finds symbol libraries.
//
// The suite's own libraries (app.sym, default.sym, Digital.sym and the
// model database's symbols) are installed beside the programs under
// share/quorvane/symbols; a build that was not installed finds them in the
// source tree. Those folders are often read-only, so the libraries a user
// makes or copies live in a folder of the user's own. A library named
// "[Symbols]\<file>" (the form the editor keeps and the schematic files
// store) means that file in the user's folder when it is there, else the
// suite's.
#pragma once

#include <string>

// The folder of the suite's libraries: gSuiteSymbolsFolder when set, else
// <program folder>/../share/quorvane/symbols when it exists, else the source
// tree's resources/symbols. No trailing slash.
std::string SuiteSymbolsFolder();
// The user's own libraries: gUserSymbolsFolder when set, else
// $XDG_DATA_HOME/quorvane/symbols (~/.local/share/quorvane/symbols). The
// folder may not exist yet. No trailing slash.
std::string UserSymbolsFolder();
// A file of the symbols folder: the user's copy when it exists (its name
// matched ignoring case, as libraries written on Windows may differ in
// case), else the suite's (likewise), else the user's folder with the name
// as given (where a new library of that name would go).
std::string SymbolsFolderFile(const std::string& fileName);
// The library of box and two-port symbols (QUINTABE.SYM) comes with the model
// database and lives in its folder (ModelDatabaseFolder), where the
// installation puts it; its name is matched ignoring case.
constexpr const char* kBoxSymbolLibrary = "QUINTABE.SYM";
std::string SuiteBoxSymbolLibrary();
// 1 when path names a file in one of the suite's own folders: its symbols
// folder or the model database folder. Index files of the suite's libraries
// are kept in memory, not written there: the folders belong to the
// installation (or, in a build that was not installed, to the source tree).
int InSuiteSymbolsFolder(const std::string& path);
// 1 when the path's folder part is "[Symbols]" (either case, either slash);
// fileOut then receives the rest.
int IsSymbolsFolderName(const char* path, std::string* fileOut);

// The current schematic's path and every file name derived from it.
//
// Everything the editor writes or starts for a schematic is named after the
// schematic file: netlist, map, backup, simulator output and log, set-up
// files. SetSchematicPath derives all of them in one place and makes the
// schematic's folder the current directory, so the names kept without a
// folder (.MIS, .CMD, .ALT, .PPD) resolve beside the schematic.
#pragma once

#include <cstddef>

// Size of every path buffer of the editor. Linux paths reach PATH_MAX; a cut
// path would name another file.
constexpr std::size_t kMaxPath = 4096;

// Makes path the current schematic's: derives every name, changes the current
// directory to the schematic's folder, sets the main window's title and
// deletes a stale model hand-off file there. A relative path is made absolute
// first (the current directory changes). An empty or null path clears the
// names (title "Quorvane Schematic - (new)"). Returns 1 for a hierarchy
// schematic (extension .hsc in any case), else 0.
int SetSchematicPath(const char* path);
// Whether path names a hierarchy schematic (extension .hsc in any case).
bool HasHierarchyExtension(const char* path);
// Empties every path and name above except gRunsPath.
void ClearSchematicPaths();

// The main window's title as SetSchematicPath made it; the shell registers a
// listener that puts it on the window.
const char* MainWindowTitle();
void SetMainWindowTitleListener(void (*listener)(const char* title));

// The absolute path of name (out holds outSize characters); on failure the
// name is copied unchanged and 0 returned.
int GetFullPath(const char* name, char* out, std::size_t outSize = kMaxPath);
// out = the path's file name with extension.
void FileNameAndExtension(const char* path, char* out, std::size_t outSize = kMaxPath);
// out = gSchematicFolder followed by the path's file name and extension.
void SchematicFolderFileName(const char* path, char* out, std::size_t outSize = kMaxPath);
// Replace the extension (given with or without its point) / the file name
// (keeping folder and extension) in place; path holds pathSize characters.
void ChangeFileExtension(char* path, const char* extension, std::size_t pathSize = kMaxPath);
void ChangeFileName(char* path, const char* name, std::size_t pathSize = kMaxPath);
// out = the file name without folder and extension; returns its length.
int GetFileTitle(const char* path, char* out, std::size_t outSize = kMaxPath);
// When the path lies in gSchematicFolder, out = its bare file name and 1;
// otherwise out = the path and 0. A null or empty path gives 0, out untouched.
int MakeRelativeToSchematic(const char* path, char* out, std::size_t outSize = kMaxPath);
// 1 when the file can be opened for reading.
int FileExists(const char* path);
// Copies source to target, expanding a file compressed by the classic
// compress tool; 1 on success, 0 when either file cannot be opened or the
// compressed data are damaged.
int CopyFileExpanded(const char* source, const char* target);
// Copies the n-th (from 1) blank-separated token of a command line into out
// (at most max-1 characters); double quotes group blanks into a token and
// are not copied. Past the last token, out holds the last token, or nothing
// when the text ends with a blank. Returns the token's length.
int GetNthToken(const char* text, int n, char* out, int max);

// Changes the current directory, remembering the previous one; 0 on success.
int ChangeToFolder(const char* folder);
void RestorePreviousFolder();

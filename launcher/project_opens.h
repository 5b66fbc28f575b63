// The launch dialog's ways into a project: a new one, the last one, a saved
// schematic or circuit file, an example. Each ends in a program start; the
// chosen file becomes the last project in memory (the editors record it in
// QUORVANE.INI when they close it) and the work type is written at once.
#pragma once

#include <string>

namespace qv::launcher {

class FileChooser;

// Kinds of ChooseProjectFile.
enum ProjectFileKind { kChooseSchematic = 0, kChooseCircuit = 1, kChooseAny = 2 };

// New Circuit: asks for a new or existing file in the project folder and
// starts the editor of its kind on it. When the dialog fails, "Open
// error:\nGetOpenFileName error 0x%lx" and the editor of the current work
// type starts without a file. 1 when a program started.
int NewProject(FileChooser& chooser);

// Open Last Project: the editor of the work type on LastFile (a schematic's
// netlist with ".CIR" when the work type is SPICE text). 1 when it started.
int OpenLastProject();

// Asks for an existing project file of a kind and takes it as the last
// project. A ".out" file goes to the waveform viewer instead. 1 when a project
// file was taken; 0 for a cancel, a failed dialog (after "GetOpenFileName
// error 0x%lx" captioned "Open error") or an output file.
int ChooseProjectFile(FileChooser& chooser, const std::string& title, const std::string& initialFolder, int kind);

// Open Saved Schematic, Open Saved SPICE (text) File and the help dialog's
// Open Example File. 1 when a program started.
int OpenSavedSchematic(FileChooser& chooser);
int OpenSavedCircuitFile(FileChooser& chooser);
int OpenExample(FileChooser& chooser);

// An example picked from the launch dialog's list: taken as Open Example
// takes a chosen file. 1 when a program started.
int OpenExampleProject(const std::string& path);

}  // namespace qv::launcher

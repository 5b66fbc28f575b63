// The schematic editor's keys of QUORVANE.INI: the suite's program
// commands in [Quorvane], the editor's own settings in [Schematic], and the
// hand-off of the last project to the launcher in [JobStatus]. Read once at
// start, written when the main window closes; the other programs' keys and
// sections are left as they are.
#pragma once

// gIniPath: QUORVANE.INI in the program folder when it is there, else in the
// user's configuration folder (created by the first write).
void LocateConfigFile();
// Reads [Quorvane], [Schematic] (fonts and recent files included) and
// [JobStatus] LastPath from gIniPath.
void LoadConfiguration();
// Writes the keys kept at close: [JobStatus], the chosen engine, the
// [Schematic] modes, fonts, auto save and recent files.
void SaveConfiguration();
// WindowShowMode and WindowShowPos from the main window's placement.
void SaveWindowPlacement();
// Applies WindowShowMode and WindowShowPos: a normal window gets its
// rectangle back (and is not maximised), a maximised one is maximised again.
void RestoreWindowPlacement();

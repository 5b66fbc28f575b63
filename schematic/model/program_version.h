// The schematic editor's version, as its files and the map header show it.
#pragma once

// Copies the version text "8.78c " (with its trailing blank) into buffer,
// which holds at least 8 characters, and returns the version number 878.
int GetProgramVersion(char* buffer);

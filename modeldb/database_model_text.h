// Database models as SPICE text.
//
// A part whose model comes from the model library database links "library
// model [position]"; where an engine needs the model's text itself, it is
// produced here from the model's record. A protected model's text is never
// shown in clear: in banner mode it becomes the protected-model banner, and
// otherwise it is bracketed by ".PROTECT" and ".ENDPROT" for an engine that
// hides such text itself.
#pragma once

#include <cstdio>
#include <string>

// Finds a model and appends its text to out:
//   1 written; 0 not found; -1 empty model name, main index or library
//   unreadable; -2 the library is not in the main index; -3 found but its
//   record failed (an error comment is written instead); -4 an index of an
//   unsupported format version.
// letterText: its first character is the element letter (empty: none);
// libraryName: as FindLibraryByFileName takes it (empty: every library);
// position: the model's index position hint (-1: none). Sets the banner mode
// to !fullText.
int IncludeDatabaseModel(const std::string& folder, const std::string& letterText, const std::string& modelName,
                         const std::string& libraryName, int position, std::string* out, int fullText);
int IncludeDatabaseModel(const std::string& folder, const std::string& letterText, const std::string& modelName,
                         const std::string& libraryName, int position, std::FILE* out, int fullText);
// The text of the model at an index position of the open library: 1 written,
// 0 the record could not be read (nothing written).
int WriteModelText(int position, std::string* out);
// As IncludeDatabaseModel with the full text, appended to the file at path;
// -1 also for an empty path, -3 when the file cannot be opened or written
// (it then stays as it was). The banner mode is left as it is.
int SaveDatabaseModel(const std::string& folder, const std::string& letterText, const std::string& modelName,
                      const std::string& path, const std::string& libraryName, int position);
// The same text as a list of lines (at most 16000): 1 built, 0 not found or
// failed, negative codes as IncludeDatabaseModel.
int BuildModelTextLines(const std::string& folder, const std::string& letterText, const std::string& modelName,
                        const std::string& libraryName, int position);
// 1 and the next line of the list; -1 when every line was returned; 0 when
// the list is empty.
int NextModelTextLine(std::string* line);
void ClearModelTextLines();

// The clear text of the model at an index position of the open library, for
// the suite's own engine, which reads it from a private input file that no
// one is shown: the record in full whatever its protection. 1 written, 0 the
// record could not be read.
int WriteEngineModelText(int position, std::string* out);
// Finds a model as IncludeDatabaseModel does (same results) and appends its
// engine text (WriteEngineModelText) to out.
int EngineDatabaseModelText(const std::string& folder, const std::string& letterText, const std::string& modelName,
                            const std::string& libraryName, int position, std::string* out);
// What a negative IncludeDatabaseModel result, or 0, means, for messages.
const char* DatabaseModelFailureText(int result);

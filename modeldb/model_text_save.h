// Saving the shown model's text: Save writes it to the document's save
// path, replacing the file or appending to it (several models collected in
// one library file); Save As chooses that file; closing asks about unsaved
// edits.
//
// By default every model is saved to a file named after it; after a Save As
// that chose appending, every model shown is appended to the chosen file.
#pragma once

#include <functional>
#include <string>

class SpiceLibDoc;

// The model name made usable as a file name: characters other than letters,
// digits, '-', '_', '+' and '.' become '_', and a name that would be empty or
// start with '.' (a hidden file, or a path such as "..") is given a leading
// '_'. Database model names are SPICE names, but a name is still never
// allowed to reach another folder.
std::string SafeModelFileName(const std::string& modelName);

// The file Save writes for the shown model: with appending on, the
// remembered name; otherwise the model's safe name with the remembered
// name's extension (".TXT" by default) in the remembered name's folder,
// which becomes the remembered name.
void ComputeSavePath(SpiceLibDoc& doc);

// Writes the shown text to the save path, lines ended by CR LF, appending
// or replacing the file as the document says. True when every byte was
// written; the modified flag is cleared only then. On failure an error box
// names the file, a replaced file keeps its old contents and the edits stay
// unsaved.
bool SaveModelText(SpiceLibDoc& doc);

// What the user answers when the file chosen in Save As exists.
enum class ExistingFileAnswer { kReplace, kAppend, kCancel };
// Asked with the chosen path and the preset answer (true: append).
using ExistingFileQuestion = std::function<ExistingFileAnswer(const std::string& path, bool append)>;

// Save As to chosenPath (the Save dialog's answer; empty when cancelled):
// the save path, remembered name, title and default extension follow the
// choice; appending is the rule except for single-model files (.TXT, .MOD,
// .INC, .SUB), and an existing file asks. True when the text was saved; a
// failed write gives the document back its earlier names.
bool SaveModelAs(SpiceLibDoc& doc, const std::string& chosenPath, const ExistingFileQuestion& askExisting);

// The question before the program closes: true when it may close (nothing
// unsaved, the user saved successfully or chose not to save).
bool SaveModifiedModel(SpiceLibDoc& doc);

// The Save dialog's filters, in the order shown.
extern const char* const kModelSaveFilters;

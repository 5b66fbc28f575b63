// The document's life: File > New, Open, Save, Save As and the recent
// files, the question asked before a changed document is dropped, and the
// backup copies made at the first save after a read.
//
// A document is replaced only after ConfirmSaveChanges answered 1 or 0; -1
// (Cancel, or a save that failed) keeps it. After a successful read or save
// the document is unchanged (gModifiedCount 0).
#pragma once

#include <string>

#include <cstddef>

// gLabelPinPartCount, which a clear of the document resets.
#include "schematic/model/schematic_checks.h"
#include "schematic/model/schematic_reader.h"
// ClearSchematic and NewSchematic, which the file commands use.
#include "schematic/model/document_clear.h"

// File > Open (after the question): the open dialog, then the chosen file
// is read (the second filter reads any file as a hierarchy schematic, the
// first a .hsc file too).
void OpenSchematicDialog(void* owner);
// Puts what ReadSchematicFile gave back into the program's state, the one
// place a read reaches it: the document read becomes the open document (the
// editing state idle, the sheet sized, the selection counted), and a read
// that failed leaves the document as its failureEffect says. 1 when the
// document was read, 0 otherwise.
int StoreSchematicRead(SchematicReadResult result);
// Reads path as the open document (StoreSchematicRead) and remembers the
// file as it was read, so that a save over it that another program changed
// meanwhile asks first. 1 when read.
int ReadDocumentFile(const char* path, SchematicReadMode mode,
                     OpenFailureReport report = OpenFailureReport::kReport);
// Reads path as the document, a hierarchy schematic when hierarchy is set
// (its flags set after the read), else a plain one. 1 when read.
int ReadDocumentOfKind(const char* path, bool hierarchy, OpenFailureReport report);
// Reads path as the document: a hierarchy schematic when kind is 1 or the
// extension is .hsc (whatever the kind: the file keeps what makes it one),
// else a plain schematic. 1 when read, 0 when the read failed.
int OpenSchematicPath(const char* path, int kind);
// Whether a schematic file can be opened (path holds pathSize characters).
// With search set, also tries the bare file name in the current folder and
// then in the current schematic's folder, putting the one that opened into
// path. When nothing opens and report is 1: "Cannot open %s". 1 or 0.
int CheckSchematicFile(char* path, std::size_t pathSize, int report, int search);
// Before the document is closed or replaced: back to the top level, the
// subcircuit view closed, and for a changed document the question "save?".
// 1 saved or unchanged, 0 not saved (No), -1 keep the document (Cancel, or
// the save failed). Nothing is deleted before the answer.
int ConfirmSaveChanges(void* owner);
// Before an end nobody could be asked about (a session end, a kill from
// the terminal, a terminal that went away): nothing is asked and no dialog
// opens (an open subcircuit block is closed as it stands, its symbol made
// at its next close); a changed document is saved as the automatic save
// does (unasked_save.h: never over a file it did not read, in the home
// folder when its own folder refuses it; the next start says where it
// went); the first save after a read keeps the file it replaces as the
// backup; then the document's scratch files go, as after the question. 1
// when nothing is left unsaved, 0 when no write worked (the log says why;
// the scratch files stay).
int SaveChangesBeforeUnaskedEnd();
// File > Save: 1 when the document was written, 0 when not (write failed,
// or a new document's Save As was cancelled or failed). A document read from
// a file only in part is saved over that file only when the user says so;
// Yes to the question saves it under another name.
int SaveSchematic(void* owner);
// Whether saving would replace a file that was read only in part (a read
// that kept what it got before an error): auto save leaves such a file.
bool SavingReplacesPartlyReadFile();
// Whether saving would replace a file at the document's name that the
// document was neither read from nor saved to.
bool SavingReplacesAnotherFile();
// File > Save As: 1 when the document was written under the chosen name; 0
// after Cancel or a failed write (the document keeps its old name then).
int SaveSchematicAsDialog(void* owner);
// Backup (first save after a read, until one succeeds), write, report: 1,
// or 0 after "Error writing to schematic file:\n%s" with the system's reason
// of the write that failed (the document stays changed). A file that
// another program changed since this document read or saved it is written
// over only when the user says Yes to the question; No gives 0 without
// writing.
int SaveSchematicToPath(const char* path);
// Copies the file at path to <path>.bks and, for two or more pages, the
// sheet files of older versions (.sNN) to .bNN; missing files copy nothing.
// A copy that fails is said ("Error writing backup file:" with the backup's
// name and the system's reason); false then, and the save that called it
// leaves the backup to the next save. With failure given, the text of the
// first failure goes there instead of into a box, for the save to say once.
bool BackupOnFirstSave(const char* path, int pages, std::string* failure = nullptr);
// Opens the recent file of menu item id (115-119): taken out of the list,
// the document being replaced listed first.
void OpenRecentFile(int id);

// Saves of the schematic that nobody chose: the automatic save and the save
// before an end nobody could be asked about (a session end, a kill from the
// terminal, a terminal that went away).
//
// Such a save never replaces a file the document did not read or save: an
// untitled.sch another run left in the folder, a file another program
// changed since, a file read only in part. The document is written under a
// new name beside it instead (untitled1.sch, circuit1.sch, ...), and keeps
// that name. Nothing waits for an answer at a session end: the boxes of the
// save go to the log, a folder that refuses the write gives way to the home
// folder, and the next start says where the changes went.
#pragma once

#include <memory>
#include <string>

// The name the document at path is written under by a save nobody chose:
// path itself, or the first free <title><n>.<extension> beside it.
std::string UnaskedSavePath(const char* path);

// Writes the changed document under UnaskedSavePath of its name, which it
// then keeps. 1 when written (savedInstead holds the new name when the file
// at the document's name was left as it was, else ""), 0 when the write
// failed (the writer said so) or the document has no name.
int SaveWithoutAsking(std::string* savedInstead);
// The same under a free name of the document's in the user's home folder,
// for the end of a session when the document's own folder refused the
// write (full, read-only, gone).
int SaveInHomeFolder(std::string* savedInstead);

// While it lives nobody is asked anything: every box goes to the log
// (standard error) and is answered with what changes nothing (No, or Cancel
// where offered), and a subcircuit block closed makes no symbol.
class NobodyToAsk {
 public:
  NobodyToAsk();
  ~NobodyToAsk();
  NobodyToAsk(const NobodyToAsk&) = delete;
  NobodyToAsk& operator=(const NobodyToAsk&) = delete;

 private:
  struct Kept;
  std::unique_ptr<Kept> kept_;
};

// Remembers in the settings that a session end wrote the changes of
// original under saved, so that the next start can say so.
void NoteUnaskedSave(const std::string& original, const std::string& saved);
// At the start: tells the user where the last end put the changes it could
// not write over a file, once.
void ShowUnaskedSaveNote();

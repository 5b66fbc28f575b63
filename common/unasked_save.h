// Saves that nobody chose, at an end nobody could be asked about (a session
// end, a kill from the terminal, a terminal that went away): the programs
// that hold unsaved text keep it under a name of its own, tell where on
// standard error, and say so once at their next start.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "common/message_box.h"

namespace qv {

// The first free <stem><n><extension> beside path (n from 1: deck.cir gives
// deck1.cir), so that no file is written over; "" when none is free.
std::string FreeNameBeside(const std::string& path);
// path itself while no file has that name, else FreeNameBeside (path).
std::string UnusedName(const std::string& path);
// UnusedName of fileName in the user's home folder: where a text goes when
// its own folder refuses it; "" without a home folder.
std::string UnusedNameInHome(const std::string& fileName);

// Remembers in the INI file, in section, that an end nobody was asked about
// wrote the changes of original under saved (both made full paths).
void NoteUnaskedSave(const std::string& iniPath, const char* section, const std::string& original,
                     const std::string& saved);
// The note an earlier end left in section, taken out of the file so that it
// is said once: {original, saved}, saved empty when there is none.
std::pair<std::string, std::string> TakeUnaskedSaveNote(const std::string& iniPath, const char* section);
// What the next start says of that note: "The <program> was ended without
// being asked ... while <document> had changes", where they were saved and
// that original stayed as it was last saved; a note without an original is
// of a document that never had a file, and names none.
std::string UnaskedSaveNoteText(const std::string& program, const std::string& document, const std::string& original,
                                const std::string& saved);

// While it lives nobody is asked anything: every box goes to standard error
// after "program: " and is answered with what changes nothing (No, or
// Cancel where offered).
class LoggedBoxes {
 public:
  explicit LoggedBoxes(std::string program);
  ~LoggedBoxes();
  LoggedBoxes(const LoggedBoxes&) = delete;
  LoggedBoxes& operator=(const LoggedBoxes&) = delete;

 private:
  class Ui;
  std::unique_ptr<Ui> ui_;
  MessageUi* previous_ = nullptr;
};

}  // namespace qv

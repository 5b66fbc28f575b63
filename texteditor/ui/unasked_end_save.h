// The editor's texts at an end nobody could be asked about (a session end,
// a kill from the terminal, a terminal that went away): each changed
// document is written under a name of its own beside its file (deck1.cir
// for deck.cir; an untitled one in the current folder), in the home folder
// when that folder refuses it. No file is written over; standard error and
// the next start say where the text went.
#pragma once

namespace qv::texteditor {

// Writes every changed document as above and marks it unchanged; true when
// nothing is left unsaved.
bool SaveTextsBeforeUnaskedEnd();
// At the start: says where the last such end put a text, once.
void ShowUnaskedSaveNote();

}  // namespace qv::texteditor

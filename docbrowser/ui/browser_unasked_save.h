// The browser's document at an end nobody could be asked about (a session
// end, a kill from the terminal, a terminal that went away): an edited
// document is written as a copy under a name of its own beside its file
// (run1.out for run.out; an untitled one in the current folder), in the
// home folder when that folder refuses it. The file itself stays as it is;
// standard error and the next start say where the copy went.
#pragma once

namespace qv::docbrowser {

class BrowserFrame;

// True when nothing is left unsaved.
bool SaveDocumentBeforeUnaskedEnd(BrowserFrame& frame);
// At the start: says where the last such end put the document, once.
void ShowBrowserUnaskedSaveNote();

}  // namespace qv::docbrowser

// What the system clipboard offers, asked of its owner without waiting.
//
// Asking the clipboard for its formats runs the event loop until the
// program that owns it answers; a menu whose Paste item asked so opened
// only when that program answered, never while it was stopped. The
// formats are asked for when the clipboard changes hands and the answer is
// kept; a menu reads the answer it has at once.
#pragma once

#include <string>

namespace qv {

// Starts listening to the clipboard and asks it at once, so that an answer
// is there before the first menu opens (at the program's start).
void WatchClipboard();
// Whether the clipboard offers text, as last heard.
bool ClipboardOffersText();
// Whether the clipboard offers the format of that name, as last heard.
bool ClipboardOffersFormat(const std::string& name);
// This program has just put data on the clipboard: the format it put there
// counts at once, and the clipboard is asked again.
void NoteClipboardFormatPut(const std::string& name);
// This program has just put text on the clipboard.
void NoteClipboardTextPut();

}  // namespace qv

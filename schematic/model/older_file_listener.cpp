/*
 * Keeps the installed listener and passes the readers' calls on to it; with none installed the
 * silent default answers, so the pointer is never null.
 */
#include "schematic/model/older_file_listener.h"

namespace {

OlderFileListener gSilentListener;
OlderFileListener* gListener = &gSilentListener;

}  // namespace

OlderFileListener* SetOlderFileListener(OlderFileListener* listener) {
  OlderFileListener* previous = gListener == &gSilentListener ? nullptr : gListener;
  gListener = listener ? listener : &gSilentListener;
  return previous;
}

void NotifyOlderFileRead() { gListener->OlderFileRead(); }

bool MeasureOlderText(const TextRecord& text, int* width, int* height) {
  return gListener->MeasureText(text, width, height);
}

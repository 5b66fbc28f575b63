/*
 * Passes the free screen functions on to whichever listener a global pointer names, at first a
 * silent base-class object, and formats status text before handing it over.
 */
#include "schematic/model/screen_listener.h"

#include <cstdarg>
#include <string>

#include "common/message_box.h"
#include "schematic/model/schematic_state.h"

namespace {

ScreenListener gSilentScreen;
ScreenListener* gScreen = &gSilentScreen;

}  // namespace

ScreenListener* SetScreenListener(ScreenListener* listener) {
  // The silent default is reported as null, so passing the result back later restores the same
  // state.
  ScreenListener* previous = gScreen == &gSilentScreen ? nullptr : gScreen;
  gScreen = listener ? listener : &gSilentScreen;
  return previous;
}

void InvalidateSheet() { gScreen->InvalidateSheet(); }
void RefreshSheetOverlays() { gScreen->RefreshSheetOverlays(); }
int SetStatusText(int field, const char* text, int value) { return gScreen->SetStatusText(field, text, value); }
void UpdateStatusBar() { gScreen->UpdateStatusBar(); }
void ShowWaitCursor(bool on) { gScreen->ShowWaitCursor(on); }

void ShowStatusMessage(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string text = qv::FormatMessageV(kStatusTextSize, fmt, args);
  va_end(args);
  gScreen->ShowStatusMessage(text.c_str());
}

void CloseStatusMessage() { gScreen->CloseStatusMessage(); }

void RedrawSheet() {
  // Set before the invalidation, so the flag is already up when the repaint comes.
  View().gCursorPending = 1;
  InvalidateSheet();
}

/*
 * Keeps windows alive while a test waits, and turns what they show into images and PNG files.
 * PumpUntil is the one place that runs events; the saving helpers go through it to let windows
 * paint before reading their pixels, and end in SaveBitmap, where an empty path means failure.
 */
#include "tests/support/gui_test_support.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/window.h>

#ifndef QV_SCREENSHOT_DIR
#define QV_SCREENSHOT_DIR "screenshots"
#endif

namespace qvtest {

void PumpEvents(int ms) {
  // The condition is never met, so the full time is spent.
  PumpUntil([] { return false; }, ms);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Asked before the clock, so even a timeout of 0 tests the condition once.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    if (wxTheApp) {
      wxEventLoopBase* loop = wxEventLoopBase::GetActive();
      if (loop) {
        while (loop->Pending()) loop->Dispatch();
      }
      wxTheApp->ProcessPendingEvents();
      // Idle work includes the toolkit's deferred updates, which would otherwise wait since no
      // main loop runs.
      wxTheApp->ProcessIdle();
    }
    // Keeps the wait from using a whole processor core.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string ScreenshotDir() {
  std::filesystem::create_directories(QV_SCREENSHOT_DIR);
  return QV_SCREENSHOT_DIR;
}

std::string SaveBitmap(const wxBitmap& bitmap, const std::string& name) {
  std::string path = ScreenshotDir() + "/" + name + ".png";
  if (!bitmap.IsOk() || !bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG)) return std::string();
  return path;
}

std::string SaveWindowScreenshot(wxWindow* window, const std::string& name) {
  if (!window) return std::string();
  window->Raise();
  window->Refresh();
  window->Update();
  // Gives the raise and the repaint time to reach the screen.
  PumpEvents(200);
  const wxImage image = CaptureWindowNow(window);
  if (!image.IsOk()) return std::string();
  return SaveBitmap(wxBitmap(image), name);
}

wxImage CaptureWindowNow(wxWindow* window) {
  wxSize size = window->GetSize();
  if (size.x <= 0 || size.y <= 0) return wxImage();
  // The window's own DC: under GTK 3 a screen DC keeps returning its first
  // capture, so a second look would show stale pixels.
  wxBitmap bmp(size.x, size.y, 24);
  {
    // Both DCs end with this block, so the bitmap is released before it is converted.
    wxWindowDC source(window);
    wxMemoryDC mem(bmp);
    if (!mem.Blit(0, 0, size.x, size.y, &source, 0, 0)) return wxImage();
  }
  return bmp.ConvertToImage();
}

std::string SaveStackedScreenshot(const std::vector<wxWindow*>& parts, const std::string& name) {
  PumpEvents(200);
  int width = 0, height = 0;
  // Widest part by summed heights: parts of 800x30, 800x500 and 600x20 need 800x550.
  for (wxWindow* w : parts) {
    width = std::max(width, w->GetSize().x);
    height += w->GetSize().y;
  }
  if (width <= 0 || height <= 0) return std::string();
  wxBitmap whole(width, height, 24);
  {
    wxMemoryDC target(whole);
    // Shows to the right of parts narrower than the widest.
    target.SetBackground(*wxLIGHT_GREY_BRUSH);
    target.Clear();
    int y = 0;
    for (wxWindow* w : parts) {
      w->Refresh();
      w->Update();
      // Lets this part finish painting before its pixels are copied.
      PumpEvents(50);
      wxWindowDC source(w);
      target.Blit(0, y, w->GetSize().x, w->GetSize().y, &source, 0, 0);
      y += w->GetSize().y;
    }
  }
  return SaveBitmap(whole, name);
}

}  // namespace qvtest

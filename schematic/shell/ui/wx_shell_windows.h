// The shell logic's windows over the main frame and its drawing window.
#pragma once

#include "schematic/shell/shell_windows.h"

class MainFrame;

// Borrows the frame and never deletes it. Whoever destroys the frame must call Detach, because the
// null test on frame_ is all that tells the methods that the frame is gone; a stale pointer would
// pass that test and be used.
class WxShellWindows : public ShellWindows {
 public:
  explicit WxShellWindows(MainFrame* frame) : frame_(frame) {}
  // The frame is gone (it was destroyed): every call does nothing from here.
  void Detach() { frame_ = nullptr; }
  // Null after Detach, so a caller has to test it before use.
  MainFrame* Frame() const { return frame_; }

  void InvalidateSheet() override;
  void RefreshSheetOverlays() override;
  void SetStatusPart(int part, const std::string& text) override;
  void ShowStatusMessageWindow(const std::string& text) override;
  void CloseStatusMessageWindow() override;
  void SetScrollBar(int axis, int maximum, int position, bool redraw) override;
  void SetScrollPosition(int axis, int position) override;
  void SetSheetCursor(SheetCursor cursor) override;
  void ShowWaitCursor(bool on) override;
  void StartEdgeScrollTimer() override;
  void StopEdgeScrollTimer() override;
  bool StartAutoSaveTimer(int minutes) override;
  void StopAutoSaveTimer() override;
  bool PointerPosition(int* x, int* y) override;
  void MovePointer(int x, int y) override;
  void FocusSheet() override;
  bool ShowContextMenu(int x, int y) override;
  bool MainWindowPlacement(WindowPlacement* placement) override;
  void SetMainWindowRect(int left, int top, int right, int bottom) override;
  void PostCloseMainWindow() override;

 private:
  // Not owned; null means that there is no frame to act on.
  MainFrame* frame_;
};

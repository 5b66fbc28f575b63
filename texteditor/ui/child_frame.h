// A document window: the document menus of the mode, always maximised in the
// main window, its client area the view's panes.
#pragma once

#include <wx/docmdi.h>

namespace qv::texteditor {

class CMainFrame;

class CChildFrame : public wxDocMDIChildFrame {
 public:
  CChildFrame(wxDocument* doc, wxView* view, CMainFrame* parent);
  ~CChildFrame() override;

 private:
  wxMenu* recentFiles_ = nullptr;
};

}  // namespace qv::texteditor

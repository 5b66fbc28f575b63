// The format bar under the toolbar of a rich-text document: font name and
// size boxes, bold, italic, underline, the colour popup, the alignments and
// bullets, all acting on the rich view's selection.
#pragma once

#include <wx/toolbar.h>

class wxComboBox;
class wxRichTextCtrl;

namespace qv::docbrowser {

class BrowserView;

enum FormatBarCommands : int {
  kCmdBold = 22799,
  kCmdItalic = 22800,
  kCmdColor = 22801,
  kCmdUnderline = 22802,
  kCmdAlignLeft = 22803,
  kCmdAlignCenter = 22804,
  kCmdAlignRight = 22805,
  kCmdBullets = 22777,
  // The colour popup's commands, the old numbers less 10000.
  kCmdFirstColour = 22782,
};

class FormatBar : public wxToolBar {
 public:
  FormatBar(wxWindow* parent, BrowserView& view);

  wxComboBox* FaceBox() const { return face_; }
  wxComboBox* SizeBox() const { return size_; }
  // The boxes and buttons show the selection's format (not while the user
  // types in a box).
  void SyncFromSelection();
  // The colour popup below the Color button; the chosen colour goes to the
  // selection.
  void ShowColourPopup();
  void ApplyColourCommand(int command);
  // The typed face and size go to the selection.
  void ApplyFace();
  void ApplySize();

 private:
  wxRichTextCtrl* Rich() const;
  void OnTool(wxCommandEvent& event);

  BrowserView& view_;
  wxComboBox* face_ = nullptr;
  wxComboBox* size_ = nullptr;
  int lastSize_ = 200;
};

}  // namespace qv::docbrowser

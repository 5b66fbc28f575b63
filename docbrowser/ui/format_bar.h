// The format bar under the toolbar of a rich-text document: font name and
// size boxes, bold, italic, underline, the colour popup, the alignments and
// bullets, all acting on the rich view's selection.
#pragma once

#include <wx/toolbar.h>

class wxBitmapButton;
class wxComboBox;
class wxKeyEvent;
class wxPopupTransientWindow;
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
  wxBitmapButton* ColourButton() const { return colour_; }
  // The colour popup while it is open, else null.
  wxPopupTransientWindow* ColourPopup() const { return popup_; }
  // The boxes and buttons show the selection's format (not while the user
  // types in a box).
  void SyncFromSelection();
  // The colour popup below the Color button; the chosen colour goes to the
  // selection.
  void ShowColourPopup();
  void ApplyColourCommand(int command);
  // The typed face and size go to the selection; with returnToView the
  // view takes the focus back.
  void ApplyFace(bool returnToView = true);
  void ApplySize(bool returnToView = true);

 private:
  wxRichTextCtrl* Rich() const;
  void OnTool(wxCommandEvent& event);
  // The face and size boxes show the selection's face and size.
  void ShowSelectionFont();
  void OnBoxKey(wxKeyEvent& event, wxComboBox* box);
  void ReturnToView();

  BrowserView& view_;
  wxComboBox* face_ = nullptr;
  wxComboBox* size_ = nullptr;
  wxBitmapButton* colour_ = nullptr;
  wxPopupTransientWindow* popup_ = nullptr;
  // Typed into since the box last showed the selection or was applied.
  bool faceEdited_ = false;
  bool sizeEdited_ = false;
};

}  // namespace qv::docbrowser

// The ruler under the format bar: the printable width in the current unit,
// the paragraph's indents and tab stops as markers that the mouse drags;
// what is dragged becomes the selected paragraphs' format.
#pragma once

#include <wx/control.h>

#include "docbrowser/indent_ruler_model.h"

namespace qv::docbrowser {

class BrowserView;

class IndentRuler : public wxControl {
 public:
  IndentRuler(wxWindow* parent, BrowserView& view);

  IndentRulerModel& Model() { return model_; }
  // Takes the view's page, the unit in use and the selection's paragraph
  // format (not while a marker is dragged); redraws when something changed.
  void FollowView(int printableWidth);
  // The ruler's pixel column of a position in twips, and back.
  int PixelOf(int twips) const;
  int TwipsOf(int pixel) const;

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void OnPaint(wxPaintEvent&);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent&);
  // Shows the drag line at a position, or takes it away for -1.
  void DrawDragLine(int twips);

  BrowserView& view_;
  IndentRulerModel model_;
  int origin_ = 0;  // pixel of the left margin
  int dragLine_ = -1;
  wxWindow* dragLineWindow_ = nullptr;
  ParagraphSelection shown_;
};

}  // namespace qv::docbrowser

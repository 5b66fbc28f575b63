// The cursor position (CURSOR_POS_DLG) and shape (CURSOR_SHAPE_DLG) dialogs
// on wx.
#pragma once

#include "viewer/plot/cursors.h"

class wxWindow;

namespace qv::viewer {

inline constexpr const char* kCursorPositionDialogName = "CURSOR_POS_DLG";
inline constexpr const char* kCursorShapeDialogName = "CURSOR_SHAPE_DLG";

class WxCursorDialogUi : public CursorDialogUi {
 public:
  explicit WxCursorDialogUi(wxWindow* owner) : owner_(owner) {}
  bool RunCursorPosition(CursorPositionForm& form) override;
  bool RunCursorShape(int shapes[2], bool* save) override;

 private:
  wxWindow* owner_;
};

}  // namespace qv::viewer

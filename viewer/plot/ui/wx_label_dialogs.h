// The label dialogs on wx: "Add/Edit Label" (INPUT_TEXT_DLG) and
// "Edit Labels" (LABELS_EDIT_DLG) of Titles and Captions.
#pragma once

#include "viewer/plot/label_editing.h"

class wxWindow;

namespace qv::viewer {

inline constexpr const char* kInputTextDialogName = "INPUT_TEXT_DLG";
inline constexpr const char* kLabelsEditDialogName = "LABELS_EDIT_DLG";
// Control ids of the dialogs.
inline constexpr int kLabelTextEdit = 101;
inline constexpr int kTitleEdit = 101, kSubtitleEdit = 102, kCommentEdit = 103, kXCaptionEdit = 104,
                     kYCaptionEdit = 105, kFirstPlotButton = 106;

class WxLabelDialogUi : public LabelDialogUi {
 public:
  explicit WxLabelDialogUi(wxWindow* owner) : owner_(owner) {}
  int EditLabelText(std::string* text) override;
  int EditLabels(LabelsEditFields* fields) override;

 private:
  wxWindow* owner_;
};

}  // namespace qv::viewer

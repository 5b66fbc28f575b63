// The label mouse modes and the two text dialogs: a user label added where
// the mouse is clicked, deleted, moved by dragging its text, or edited; and
// Titles and Captions, which edits the page's title, subtitle and comment
// and the axis captions. The window side shows the dialogs through
// LabelDialogUi; tests install a scripted one.
#pragma once

#include <string>

#include "common/draw_target.h"
#include "viewer/plot/plot_records.h"

namespace qv::viewer {

// The longest label text the dialog edits, and the longest axis caption.
inline constexpr std::size_t kMaxLabelText = 255;
inline constexpr std::size_t kMaxAxisCaption = 63;

// What Titles and Captions edits: the Y caption of every plot (the one of
// currentPlot shown first) and the others of the page.
struct LabelsEditFields {
  std::string title;
  std::string subtitle;
  std::string comment;
  std::string xCaption;
  std::string yCaptions[kMaxPlots];
  int plotCount = 1;
  int currentPlot = 0;
};

class LabelDialogUi {
 public:
  virtual ~LabelDialogUi() = default;
  // "Add/Edit Label": the text in and out; false on Cancel. -1 when the
  // dialog cannot be shown.
  virtual int EditLabelText(std::string* text) = 0;
  // "Edit Labels": the fields in and out; false on Cancel.
  virtual int EditLabels(LabelsEditFields* fields) = 0;
};

// Installs ui (not owned; null: none). Returns the old one.
LabelDialogUi* SetLabelDialogUi(LabelDialogUi* ui);

// Mouse mode 3: asks for a text and adds a label at the device point; true
// when one was added.
bool AddLabelAtPoint(int deviceX, int deviceY);
// Mode 4: deletes the label under the point; true when one went.
bool DeleteLabelAtPoint(int deviceX, int deviceY);
// Mode 6 and a double click: edits the text of the label under the point.
bool EditLabelAtPoint(int deviceX, int deviceY);

// Mode 5 and a drag from the idle mode: a press on a label starts the drag
// (true); the rectangle of its text follows the mouse with its left-bottom
// corner, and on release the label moves there.
bool StartLabelDrag(int deviceX, int deviceY);
void MoveLabelDrag(int deviceX, int deviceY);
bool EndLabelDrag(int deviceX, int deviceY);
bool LabelDragging();
// The rectangle being dragged (device units).
DeviceRect LabelDragRect();
// How far the mouse moves from a press in the idle mode before it drags.
int LabelDragThreshold();

// Labels > Titles and Captions.
void ShowLabelsEditDialog();

// View > Transparent Labeling.
void ToggleOpaqueLabels();

}  // namespace qv::viewer

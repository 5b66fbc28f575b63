/*
 * Turns clicks, drags and dialog answers into changes of the user labels, titles and axis
 * captions, and then has the picture drawn again. A click is hit-tested to a label index, which is
 * used at once to delete the label or edit its text. A drag runs through StartLabelDrag,
 * MoveLabelDrag and EndLabelDrag, with its progress in the shared LabelState, and the label itself
 * changes only at the end. The dialogs are reached through the installed interface, and without
 * one the text functions change nothing.
 */
#include "viewer/plot/label_editing.h"

#include <algorithm>

#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_labels.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {

namespace {

LabelDialogUi* gUi = nullptr;

LabelState& State() { return Plots().gLabels; }

// The labels changed: the picture is made again.
void RedrawLabels() {
  PlotScreen* screen = CurrentPlotScreen();
  if (!screen) return;
  if (Session().gRenderMode == 1 && Plots().gPlotScreen.plotScreenReady) screen->RecreatePlotBitmap();
  screen->InvalidatePlotWindow();
}

// The label dialog on text; false on Cancel or when it cannot be shown.
bool AskLabelText(std::string* text) {
  if (!gUi) return false;
  const int answer = gUi->EditLabelText(text);
  // A negative answer means the dialog could not be shown and is reported; zero is a plain Cancel
  // and passes silently.
  if (answer < 0) ShowDialogFailedBox();
  if (answer <= 0) return false;
  if (text->size() > kMaxLabelText) text->resize(kMaxLabelText);
  // Kept, already cut to length, as the text offered for the next label that is added.
  State().lastText = *text;
  return true;
}

std::string Cut(const std::string& text, std::size_t length) { return text.substr(0, std::min(text.size(), length)); }

}  // namespace

LabelDialogUi* SetLabelDialogUi(LabelDialogUi* ui) {
  LabelDialogUi* old = gUi;
  gUi = ui;
  return old;
}

bool AddLabelAtPoint(int deviceX, int deviceY) {
  const PagePoint p = DeviceToPage(deviceX, deviceY);
  std::string text = State().lastText;
  if (!AskLabelText(&text)) return false;
  AddUserLabel(p.x, p.y, text);
  RedrawLabels();
  return true;
}

bool DeleteLabelAtPoint(int deviceX, int deviceY) {
  const int hit = LabelHitTest(deviceX, deviceY);
  if (hit < 0) return false;
  DeleteUserLabel(hit);
  RedrawLabels();
  return true;
}

bool EditLabelAtPoint(int deviceX, int deviceY) {
  const int hit = LabelHitTest(deviceX, deviceY);
  if (hit < 0) return false;
  // Works on a copy, so Cancel leaves the label as it was.
  std::string text = Plots().gGraphInfo.userLabels[static_cast<std::size_t>(hit)].text;
  if (!AskLabelText(&text)) return false;
  EditUserLabel(hit, -1, -1, text);
  RedrawLabels();
  return true;
}

bool StartLabelDrag(int deviceX, int deviceY) {
  const int hit = LabelHitTest(deviceX, deviceY);
  if (hit < 0) return false;
  const LabelBox& b = State().userBoxes[static_cast<std::size_t>(hit)];
  State().dragLabel = hit;
  // A box is held by its left-bottom corner and y grows downwards, so the top is y less the
  // height. A box at 100, 200 that is 50 wide and 12 high gives the rectangle 100, 188, 150, 200.
  State().dragRect = {b.x, b.y - b.height, b.x + b.width, b.y};
  State().dragState = 1;
  return true;
}

void MoveLabelDrag(int deviceX, int deviceY) {
  if (State().dragState != 1) return;
  DeviceRect& r = State().dragRect;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  r = {deviceX, deviceY - height, deviceX + width, deviceY};
}

bool EndLabelDrag(int deviceX, int deviceY) {
  if (State().dragState != 1) return false;
  // Must come before the state changes, as MoveLabelDrag does nothing unless the state is 1.
  MoveLabelDrag(deviceX, deviceY);
  State().dragState = 2;
  const int index = State().dragLabel;
  State().dragLabel = -1;
  // The index dates from the press, so it is checked against the list as it stands at the release.
  if (index < 0 || index >= static_cast<int>(Plots().gGraphInfo.userLabels.size())) return false;
  const DeviceRect& r = State().dragRect;
  EditUserLabel(index, r.left, r.bottom, Plots().gGraphInfo.userLabels[static_cast<std::size_t>(index)].text);
  RedrawLabels();
  return true;
}

bool LabelDragging() { return State().dragState == 1; }

DeviceRect LabelDragRect() { return State().dragRect; }

int LabelDragThreshold() { return State().dragThreshold; }

void ShowLabelsEditDialog() {
  if (!gUi) return;
  GraphInfo& g = Plots().gGraphInfo;
  LabelsEditFields f;
  f.title = g.captions[0];
  f.subtitle = g.captions[1];
  f.comment = g.captions[2];
  f.xCaption = g.bottomAxis.caption.text;
  // Keeps at least one plot, and the current plot among those counted, whatever the page record
  // holds.
  f.plotCount = std::clamp(g.plotCount, 1, kMaxPlots);
  f.currentPlot = std::clamp(g.currentPlot, 0, f.plotCount - 1);
  // Fills every caption, not just those of the plots in use, because the loop after the dialog
  // writes all of them back and would blank any left empty here.
  for (int i = 0; i < kMaxPlots; ++i) f.yCaptions[i] = Plots().gPlots[i].leftAxis.caption.text;
  const int answer = gUi->EditLabels(&f);
  if (answer < 0) ShowDialogFailedBox();
  if (answer <= 0) return;
  g.captions[0] = Cut(f.title, kMaxLabelText);
  g.captions[1] = Cut(f.subtitle, kMaxLabelText);
  g.captions[2] = Cut(f.comment, kMaxLabelText);
  CopyField(g.bottomAxis.caption.text, Cut(f.xCaption, kMaxAxisCaption));
  for (int i = 0; i < kMaxPlots; ++i) {
    AxisCaption& caption = Plots().gPlots[i].leftAxis.caption;
    const std::string text = Cut(f.yCaptions[i], kMaxAxisCaption);
    // Compared before the copy below overwrites the old text. A caption left alone keeps its mark
    // as it was.
    if (text != caption.text) caption.byUser = true;
    CopyField(caption.text, text);
  }
  if (PlotScreen* screen = CurrentPlotScreen()) screen->SetStatusText(2, g.captions[2]);
  RedrawLabels();
}

void ToggleOpaqueLabels() {
  Session().gOpaqueLabels = !Session().gOpaqueLabels;
  RedrawLabels();
}

}  // namespace qv::viewer

/*
 * Keeps one global pointer to the installed dialogs; setting it hands back the old one.
 */
#include "viewer/plot/selection_ui.h"

namespace qv::viewer {
namespace {
SelectionUi* gSelectionUi = nullptr;
}

SelectionUi* SetSelectionUi(SelectionUi* ui) {
  SelectionUi* old = gSelectionUi;
  gSelectionUi = ui;
  return old;
}

SelectionUi* CurrentSelectionUi() { return gSelectionUi; }

}  // namespace qv::viewer

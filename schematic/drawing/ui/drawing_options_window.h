// The Drawing Options window (DRAW_OPTS_DLG): border, symbol scale and
// sheet size as radio buttons, grid dots and title block as check boxes.
#pragma once

#include <wx/dialog.h>

#include "schematic/drawing/drawing_options.h"

class DrawingOptionsWindow : public wxDialog {
 public:
  explicit DrawingOptionsWindow(wxWindow* owner);
  void Load(const DrawingOptionsState& state);
  void Store(DrawingOptionsState* state) const;
};

// The runner of the dialog (owner is a wxWindow* or null).
int RunDrawingOptionsWindow(void* owner, DrawingOptionsState* state);
// Makes Options > Drawing use this window.
void InstallDrawingOptionsWindow();

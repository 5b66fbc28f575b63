/*
 * Lets the user pick the drawing font by translating a LogFont into a toolkit font, showing the
 * font dialog, and translating the choice back. The LogFont is written only after OK and a valid
 * font, so a false result leaves it unchanged.
 */
#include "schematic/drawing/ui/font_chooser.h"

#include <wx/fontdlg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/ui/wx_draw_target.h"

bool ChooseFontWithDialog(void* owner, LogFont* font) {
  wxFontData data;
  // The stored height may be negative, so its size is used, with 1 as the least pixel height.
  int pixels = std::max(1, std::abs(font->height));
  wxFont initial(wxFontInfo(wxSize(0, pixels))
                     .FaceName(qv::WxDrawTarget::ResolveFace(font->faceName))
                     .Italic(font->italic != 0)
                     .Underlined(font->underline != 0)
                     .Strikethrough(font->strikeOut != 0));
  if (initial.IsOk()) {
    initial.SetNumericWeight(font->weight > 0 ? font->weight : 400);
    data.SetInitialFont(initial);
  }
  data.EnableEffects(true);
  wxFontDialog dialog(static_cast<wxWindow*>(owner), data);
  if (dialog.ShowModal() != wxID_OK) return false;
  wxFont chosen = dialog.GetFontData().GetChosenFont();
  if (!chosen.IsOk()) return false;
  // The dialog speaks in points; the drawing font in device pixels.
  wxSize px = chosen.GetPixelSize();
  // Without a pixel height the point size is converted at 96 dots per inch: 12 points give 16
  // pixels, stored below as -16.
  int height = px.GetHeight() > 0 ? px.GetHeight()
                                  : static_cast<int>(std::lround(chosen.GetFractionalPointSize() * 96.0 / 72.0));
  font->height = -height;
  font->width = 0;
  font->weight = chosen.GetNumericWeight();
  font->italic = chosen.GetStyle() != wxFONTSTYLE_NORMAL ? 1 : 0;
  font->underline = chosen.GetUnderlined() ? 1 : 0;
  font->strikeOut = chosen.GetStrikethrough() ? 1 : 0;
  // A face name longer than the field is cut short but stays terminated.
  std::snprintf(font->faceName, sizeof font->faceName, "%s", chosen.GetFaceName().utf8_str().data());
  return true;
}

void InstallFontChooser() { SetFontChooser(&ChooseFontWithDialog); }

/*
 * Lets the user pick the plots' typeface through the toolkit's font dialog, or go back to the
 * default one. Either way the drawing font is set first, then the copy in the viewer
 * configuration, and the plots are refreshed last.
 */
#include "viewer/plot/ui/wx_plot_font.h"

#include <wx/fontdlg.h>

#include <string>

#include "common/ui/wx_draw_target.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/viewer_config_values.h"

namespace qv::viewer {

bool ChoosePlotFont(wxWindow* owner) {
  const FontSpec& current = RenderFontSpec();
  wxFontData data;
  // The 10 points only seed the dialog, as the size picked is never read back. The weight is
  // seeded as bold or not: 600 opens as normal, 700 as bold.
  wxFont initial(wxFontInfo(10)
                     .FaceName(WxDrawTarget::ResolveFace(current.face))
                     .Bold(current.weight >= 700)
                     .Italic(current.italic));
  data.SetInitialFont(initial);
  data.EnableEffects(true);
  wxFontDialog dialog(owner, data);
  if (dialog.ShowModal() != wxID_OK) return false;
  wxFont chosen = dialog.GetFontData().GetChosenFont();
  if (!chosen.IsOk()) return false;
  // The size is the plot's own (it follows the device); the face, weight and
  // slant are the user's. 15 is the classic default height.
  const std::string face = std::string(chosen.GetFaceName().utf8_str());
  const int weight = chosen.GetNumericWeight();
  const bool italic = chosen.GetStyle() == wxFONTSTYLE_ITALIC;
  ApplySavedFont(face, 15, weight, italic);
  ViewerFontSettings& saved = Session().gViewerConfig.font;
  saved.present = true;
  saved.isDefault = false;
  saved.faceName = face;
  saved.height = 15;
  saved.weight = weight;
  saved.italic = italic ? 1 : 0;
  RefreshPlotScreen();
  return true;
}

void SetDefaultPlotFont(wxWindow*) {
  InitDefaultFont();
  Session().gViewerConfig.font.isDefault = true;
  // The face, weight and slant saved earlier stay in the settings; only these two flags change.
  Session().gViewerConfig.font.present = false;
  RefreshPlotScreen();
}

}  // namespace qv::viewer

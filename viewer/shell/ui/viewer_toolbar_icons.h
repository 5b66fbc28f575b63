// The pictures of the viewer's tool bar.
#pragma once

#include <wx/bitmap.h>

namespace qv::viewer {

enum ViewerIcon : int {
  kIconOpen,
  kIconPrint,
  kIconAutoPlot,
  kIconProbe,
  kIconAddTrace,
  kIconDeleteTrace,
  kIconZoomArea,
  kIconZoomAll,
  kIconCursor,
  kIconAddLabel,
  kIconHelp,
  kViewerIconCount
};

// A 16 x 16 picture with a transparent background.
wxBitmap ViewerToolbarIcon(ViewerIcon icon);

}  // namespace qv::viewer

// Help > About.
#pragma once

class wxWindow;

namespace qv::texteditor {

void ShowAboutDialog(wxWindow* parent);

}  // namespace qv::texteditor

/*
 * Colours SPICE text in the editing control and gives the control its font. ApplyEditorStyles sets
 * up one style per colour index and turns on container lexing. StyleSpiceText then works line by
 * line from where styling stopped: the state ColorizeLine returns for one line is stored in the
 * control and handed to the next, so lines must be coloured from the top down.
 */
#include "texteditor/ui/spice_lexer.h"

#include <wx/settings.h>
#include <wx/stc/stc.h>

#include <string>
#include <vector>

#include "texteditor/editor_font.h"
#include "texteditor/spice_colouring.h"

namespace qv::texteditor {

namespace {

// Style numbers are the colour indices themselves.
constexpr int kColourIndices[] = {kColourNormal,    kColourDotCommand, kColourComment,
                                  kColourString,    kColourDirective,  kColourKeyword};

}  // namespace

wxFont MakeScreenFont(const EditorFont& font) {
  wxFontInfo info;
  // A height of zero or less selects the default point size; a width of 0 in the pixel size leaves
  // the character width to the system.
  const int pixels = ScreenPixelHeight(font);
  if (pixels > 0)
    info = wxFontInfo(wxSize(0, pixels));
  else
    info = wxFontInfo(kDefaultEditorPointSize);
  info.Family(wxFONTFAMILY_TELETYPE).FaceName(wxString::FromUTF8(ScreenFaceName(font)));
  wxFont screen(info);
  if (!screen.IsOk()) screen = wxFont(wxFontInfo(kDefaultEditorPointSize).Family(wxFONTFAMILY_TELETYPE));
  return screen;
}

void ApplyEditorStyles(wxStyledTextCtrl& control, const wxFont& font) {
  const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  control.StyleSetFont(wxSTC_STYLE_DEFAULT, font);
  control.StyleSetForeground(wxSTC_STYLE_DEFAULT, text);
  control.StyleSetBackground(wxSTC_STYLE_DEFAULT, window);
  // This copies the default style over every other style, so the default must be complete before
  // it and the separate colours must be set after it.
  control.StyleClearAll();
  for (int index : kColourIndices) {
    const ColourRgb rgb = ColourOfIndex(index);
    control.StyleSetForeground(index, rgb.hasColour ? wxColour(rgb.red, rgb.green, rgb.blue) : text);
  }
  control.SetLexer(wxSTC_LEX_CONTAINER);
}

void StyleSpiceText(wxStyledTextCtrl& control, int endPosition) {
  const int lineCount = control.GetLineCount();
  // Work restarts at the beginning of the line where styling stopped, because a state is kept only
  // per whole line; the first line starts from state 0.
  int line = control.LineFromPosition(control.GetEndStyled());
  const int lastLine = std::min(control.LineFromPosition(endPosition), lineCount - 1);
  unsigned cookie = line > 0 ? static_cast<unsigned>(control.GetLineState(line - 1)) : 0u;
  std::vector<ColourBlock> blocks;
  std::string styles;
  for (; line <= lastLine; ++line) {
    const int start = control.PositionFromLine(line);
    const int end = control.GetLineEndPosition(line);
    const int next = line + 1 < lineCount ? control.PositionFromLine(line + 1) : control.GetLength();
    std::string_view text;
    wxCharBuffer raw;
    if (end > start) {
      raw = control.GetTextRangeRaw(start, end);
      text = std::string_view(raw.data(), static_cast<std::size_t>(end - start));
    }
    cookie = ColorizeLine(cookie, line, text, &blocks);
    const std::vector<int> colours = ExpandColourBlocks(blocks, text.size());
    // The array also covers the line end characters: "R1" with a two-byte line end needs 4 styles,
    // the last two normal. Without them styling would stop short of the next line.
    styles.assign(static_cast<std::size_t>(next - start), static_cast<char>(kColourNormal));
    for (std::size_t i = 0; i < colours.size(); ++i) styles[i] = static_cast<char>(colours[i]);
    control.StartStyling(start);
    if (!styles.empty()) control.SetStyleBytes(static_cast<int>(styles.size()), styles.data());
    control.SetLineState(line, static_cast<int>(cookie));
  }
}

}  // namespace qv::texteditor

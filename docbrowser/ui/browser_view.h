// The browser's view: plain text in a styled-text control that stays fast on
// listings of tens of megabytes, rich text in a rich-text control; one of
// the two shows at a time, as the document's type says.
#pragma once

#include <memory>
#include <string>

#include <wx/panel.h>

#include "docbrowser/error_search.h"
#include "docbrowser/rich_document.h"

class wxStyledTextCtrl;
class wxRichTextCtrl;

namespace qv::docbrowser {
class FillProgress;
}

namespace qv::docbrowser {

extern const char* const kRichFontFace;  // "Times New Roman"
extern const char* const kTextFontFace;  // "Courier New"

class BrowserView : public wxPanel {
 public:
  explicit BrowserView(wxWindow* parent);
  ~BrowserView() override;

  bool rich() const { return rich_; }
  void ClearContents(bool textFont);
  // Lines too long to show whole are shown cut (common/long_lines.h): the
  // text is then kept whole for ContentsAsText, and the view is read-only.
  void ShowText(std::string text);
  bool HoldsCutLines() const { return !fileText_.empty(); }
  // False when progress stopped the layout (the view is then empty).
  bool ShowRich(const RichDocument& document, FillProgress* progress = nullptr);
  std::string ContentsAsText();
  RichDocument ContentsAsRich();
  void SetRichMode(bool rich);

  int WrapMode() const { return wrap_; }
  void SetWrapMode(int mode);
  bool IsModified() const;
  void SetModified(bool modified);
  void SetAutoWordSelection(bool on);

  // F9, F10 and the jump after loading.
  bool FindNextError();
  bool FindNextWarning();
  void SelectFirstError();
  // Scroll by the line count less 20 lines; the caret stays.
  void EndOfFile();
  void TopOfFile();

  // Find and Replace: searches from the selection in the given direction
  // and selects the hit; false when there is none.
  bool FindAndSelect(const std::string& what, bool down, bool matchCase, bool wholeWord);
  // Replaces the selection when it is a hit, then finds the next one.
  bool ReplaceAndFind(const std::string& what, const std::string& with, bool down, bool matchCase, bool wholeWord);
  int ReplaceAll(const std::string& what, const std::string& with, bool matchCase, bool wholeWord);

  // The selection's 0-based line (text view) or paragraph (rich view).
  int SelectionLine() const;
  std::string SelectedText() const;
  void ReplaceSelection(const std::string& text);

  wxStyledTextCtrl* textCtrl() const { return text_; }
  wxRichTextCtrl* richCtrl() const { return richCtrl_; }
  wxWindow* ActiveControl() const;
  SearchView& Search();

 private:
  void ShowControl();

  wxStyledTextCtrl* text_ = nullptr;
  wxRichTextCtrl* richCtrl_ = nullptr;
  bool rich_ = false;
  int wrap_ = 0;
  bool forcedModified_ = false;
  std::string fileText_;  // the text shown, whole, while lines of it are cut
  MessageSearch search_;
  std::unique_ptr<SearchView> textSearch_;
  std::unique_ptr<SearchView> richSearch_;
};

}  // namespace qv::docbrowser

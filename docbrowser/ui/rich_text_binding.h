// Moves a rich document into a wxRichTextCtrl and back. The control measures
// indents and tabs in tenths of a millimetre and sizes in whole points; the
// exact twips and half points of the document ride along as properties of
// the control's objects, so a document that was only viewed saves back as
// it was read.
#pragma once

#include "docbrowser/paragraph_fields.h"
#include "docbrowser/rich_document.h"

class wxRichTextCtrl;
class wxRichTextAttr;
class wxRichTextRange;

namespace qv::docbrowser {

// Watches the control laying out a long document: told how much of the text
// is measured, now and then; answers true when the user asked to stop.
class FillProgress {
 public:
  virtual ~FillProgress() = default;
  virtual bool Formatting(int percent) = 0;
};

// Replaces the control's contents; runs without a face take defaultFace.
// False when progress asked to stop: the control is then left empty.
bool FillRichTextCtrl(wxRichTextCtrl& ctrl, const RichDocument& document, const std::string& defaultFace,
                      FillProgress* progress = nullptr);
RichDocument ReadRichTextCtrl(wxRichTextCtrl& ctrl);

// The paragraph formats of the paragraphs the selection (or the caret) touches.
std::vector<ParaFormat> SelectedParagraphFormats(wxRichTextCtrl& ctrl);
// Applies change to every paragraph the selection (or the caret) touches.
void ApplyParagraphChange(wxRichTextCtrl& ctrl, const ParagraphSelection& change);

// The character format at a position, with its exact size.
CharFormat CharFormatAt(wxRichTextCtrl& ctrl, long position);
// Gives the characters of range the size of halfPoints: the control shows
// it in whole points, the runs keep the exact size for the document.
void ApplyCharacterSize(wxRichTextCtrl& ctrl, const wxRichTextRange& range, int halfPoints);

int TwipsToTenthsMm(int twips);
int TenthsMmToTwips(int tenths);

}  // namespace qv::docbrowser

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

namespace qv::docbrowser {

// Replaces the control's contents; runs without a face take defaultFace.
void FillRichTextCtrl(wxRichTextCtrl& ctrl, const RichDocument& document, const std::string& defaultFace);
RichDocument ReadRichTextCtrl(wxRichTextCtrl& ctrl);

// The paragraph formats of the paragraphs the selection (or the caret) touches.
std::vector<ParaFormat> SelectedParagraphFormats(wxRichTextCtrl& ctrl);
// Applies change to every paragraph the selection (or the caret) touches.
void ApplyParagraphChange(wxRichTextCtrl& ctrl, const ParagraphSelection& change);

int TwipsToTenthsMm(int twips);
int TenthsMmToTwips(int tenths);

}  // namespace qv::docbrowser

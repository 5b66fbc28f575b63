#include "texteditor/ui/sample_doc.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stc/stc.h>

#include <cerrno>
#include <cstring>

#include "common/atomic_file.h"
#include "common/file_set.h"
#include "common/text_lines.h"
#include "common/ui/wx_stc_text.h"
#include "texteditor/editor_command_ids.h"
#include "texteditor/editor_messages.h"
#include "texteditor/editor_state.h"
#include "texteditor/suite_settings.h"
#include "texteditor/ui/editor_app.h"
#include "texteditor/ui/wx_command_ids.h"
#include "texteditor/ui/main_frame.h"

namespace qv::texteditor {

namespace {

constexpr std::size_t kTitleLimit = 511;

int ScintillaEolMode(LineEndStyle style) {
  switch (style) {
    case LineEndStyle::kUnix: return wxSTC_EOL_LF;
    case LineEndStyle::kMac: return wxSTC_EOL_CR;
    default: return wxSTC_EOL_CRLF;
  }
}

}  // namespace

// --- text buffer ------------------------------------------------------------

CSampleDoc::CSampleTextBuffer::CSampleTextBuffer(CSampleDoc* owner) : owner_(owner) {
  // The text lives in an editing control that is never shown; every window
  // of the document shows the same text through it.
  wxWindow* parent = EditorMainFrame() ? static_cast<wxWindow*>(EditorMainFrame()) : wxTheApp->GetTopWindow();
  auto* text = new wxStyledTextCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 100));
  text->Hide();
  text->SetUseHorizontalScrollBar(false);
  text->SetUseVerticalScrollBar(false);
  text->SetUndoCollection(true);
  text->Bind(wxEVT_STC_SAVEPOINTLEFT, &CSampleTextBuffer::OnSavePoint, this);
  text->Bind(wxEVT_STC_SAVEPOINTREACHED, &CSampleTextBuffer::OnSavePoint, this);
  text_ = text;
  InitNew();
}

CSampleDoc::CSampleTextBuffer::~CSampleTextBuffer() {
  if (text_) {
    text_->Unbind(wxEVT_STC_SAVEPOINTLEFT, &CSampleTextBuffer::OnSavePoint, this);
    text_->Unbind(wxEVT_STC_SAVEPOINTREACHED, &CSampleTextBuffer::OnSavePoint, this);
    text_->Destroy();
  }
}

void CSampleDoc::CSampleTextBuffer::OnSavePoint(wxStyledTextEvent& event) {
  if (owner_) owner_->Modify(event.GetEventType() == wxEVT_STC_SAVEPOINTLEFT);
}

void CSampleDoc::CSampleTextBuffer::SetText(const std::string& text) {
  if (!text_) return;
  const bool readOnly = text_->GetReadOnly();
  text_->SetReadOnly(false);
  ReplaceTextRaw(*text_, text);
  text_->SetEOLMode(ScintillaEolMode(style_));
  text_->SetSavePoint();
  text_->SetReadOnly(readOnly);
}

void CSampleDoc::CSampleTextBuffer::InitNew() {
  style_ = LineEndStyle::kDos;
  ForgetFileBytes();
  SetText(std::string());
}

void CSampleDoc::CSampleTextBuffer::ForgetFileBytes() {
  if (!HoldsFileBytes()) return;
  cutLines_ = {};
  std::string().swap(fileBytes_);
  if (text_) text_->SetReadOnly(false);
}

bool CSampleDoc::CSampleTextBuffer::LoadFromFile(const std::string& path) {
  std::string bytes;
  if (!ReadFileText(path, bytes)) return false;
  style_ = DetectLineEndStyle(bytes);
  ForgetFileBytes();
  cutLines_ = FindLongLines(bytes);
  if (cutLines_.count == 0) {
    SetText(ApplyLineEndStyle(bytes, style_));
    return true;
  }
  // The control lays out the whole line on every paint and caret move: the
  // lines are shown cut, and nothing can be edited that a save would then
  // write without them.
  SetText(ApplyLineEndStyle(CutLongLines(bytes), style_));
  fileBytes_ = std::move(bytes);
  if (text_) text_->SetReadOnly(true);
  return true;
}

bool CSampleDoc::CSampleTextBuffer::SaveToFile(const std::string& path, std::string* reason) {
  std::string edited;
  if (!HoldsFileBytes()) edited = ApplyLineEndStyle(Text(), style_);
  const std::string& bytes = HoldsFileBytes() ? fileBytes_ : edited;
  if (!WriteFileAtomically(path, bytes, WriteSafety::Durable, reason)) return false;
  if (text_) text_->SetSavePoint();
  return true;
}

void CSampleDoc::CSampleTextBuffer::FreeAll() { InitNew(); }

void* CSampleDoc::CSampleTextBuffer::DocPointer() const { return text_ ? text_->GetDocPointer() : nullptr; }

std::string CSampleDoc::CSampleTextBuffer::Text() const {
  if (!text_) return std::string();
  const int length = text_->GetLength();
  if (length <= 0) return std::string();
  wxCharBuffer raw = text_->GetTextRangeRaw(0, length);
  return std::string(raw.data(), static_cast<std::size_t>(length));
}

std::string CSampleDoc::CSampleTextBuffer::Line(int line) const {
  if (!text_ || line < 0 || line >= text_->GetLineCount()) return std::string();
  const int start = text_->PositionFromLine(line);
  const int end = text_->GetLineEndPosition(line);
  if (end <= start) return std::string();
  wxCharBuffer raw = text_->GetTextRangeRaw(start, end);
  return std::string(raw.data(), static_cast<std::size_t>(end - start));
}

bool CSampleDoc::CSampleTextBuffer::IsReadOnly() const { return text_ && text_->GetReadOnly(); }

void CSampleDoc::CSampleTextBuffer::SetReadOnly(bool readOnly) {
  if (text_) text_->SetReadOnly(readOnly);
}

bool CSampleDoc::CSampleTextBuffer::IsModified() const { return text_ && text_->GetModify(); }

void CSampleDoc::CSampleTextBuffer::SetModified(bool modified) {
  if (text_ && !modified) text_->SetSavePoint();
}

// --- document -----------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(CSampleDoc, wxDocument);

CSampleDoc::CSampleDoc()
    : buffer_(this), font_(MakeEditorFont(gEditorState.fontFaceIndex, gEditorState.fontSizeIndex)) {
  Bind(wxEVT_MENU, &CSampleDoc::OnReadOnly, this, WxId(kCmdEditReadOnly));
}

CSampleDoc::~CSampleDoc() = default;

std::string CSampleDoc::DocumentPath() const {
  if (!GetDocumentSaved()) return std::string();
  return std::string(GetFilename().utf8_str());
}

bool CSampleDoc::DeleteContents() {
  wxDocument::DeleteContents();
  buffer_.FreeAll();
  return true;
}

bool CSampleDoc::OnNewDocument() {
  closed_ = false;
  if (!wxDocument::OnNewDocument()) return false;
  buffer_.InitNew();
  ready_ = true;
  return true;
}

bool CSampleDoc::DoOpenDocument(const wxString& file) {
  closed_ = false;
  const std::string path(file.utf8_str());
  // A netlist and its map, or a listing and its data file, are replaced as
  // one set known by the netlist or the listing: one a killed writer left
  // half in place is finished before it is read.
  qv::ResolveFileSet(path);
  if (buffer_.LoadFromFile(path)) {
    if (buffer_.HoldsFileBytes())
      InfoBox("%s", LongLinesWarning(std::string(wxFileName(file).GetFullName().utf8_str()), buffer_.CutLines()).c_str());
    return true;
  }
  ErrorBox(0, "Failed to open document:\n%s\n\n%s", path.c_str(), std::strerror(errno));
  return false;
}

bool CSampleDoc::SaveTo(const std::string& path) {
  std::string reason;
  if (buffer_.SaveToFile(path, &reason)) return true;
  // Nothing was written: the file on disk is as it was, and the document
  // stays modified so the changes are not lost when the window closes.
  ErrorBox(0, "Failed to save document:\n%s\n\n%s\nThe changes have not been saved.", path.c_str(), reason.c_str());
  return false;
}

bool CSampleDoc::DoSaveDocument(const wxString& file) { return SaveTo(std::string(file.utf8_str())); }

bool CSampleDoc::OnSaveDocument(const wxString& filename) {
  if (!wxDocument::OnSaveDocument(filename)) {
    Modify(true);
    return false;
  }
  return true;
}

bool CSampleDoc::OnCloseDocument() {
  // The framework closes a document once for the document and once more for
  // its last window: the last project is the document as it was.
  if (closed_) return true;
  closed_ = true;
  if (gEditorState.suiteMode) {
    std::string title = buffer_.Line(0);
    if (title.size() > kTitleLimit) title.resize(kTitleLimit);
    WriteJobStatus(DocumentPath(), title);
  }
  return wxDocument::OnCloseDocument();
}

bool CSampleDoc::RestoreFrom(const std::string& backupPath, const std::string& circuitPath) {
  if (!buffer_.LoadFromFile(backupPath)) {
    InfoBox("Error opening back up file:\n%s", backupPath.c_str());
    return false;
  }
  const bool saved = SaveTo(circuitPath);
  Modify(!saved);
  UpdateAllViews();
  return saved;
}

void CSampleDoc::OnReadOnly(wxCommandEvent&) {
  if (buffer_.HoldsFileBytes()) {
    // Edits to the cut lines would be lost, or the cut written, on save.
    InfoBox("%s", LongLinesWarning(std::string(GetUserReadableName().utf8_str()), buffer_.CutLines()).c_str());
    return;
  }
  const bool readOnly = !buffer_.IsReadOnly();
  buffer_.SetReadOnly(readOnly);
  UpdateAllViews();
  if (readOnly) InfoBox("Document now read-only!");
}

}  // namespace qv::texteditor

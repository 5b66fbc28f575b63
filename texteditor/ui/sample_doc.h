// The editor's document: a text file in a buffer that every window of the
// document shows, with the line-end style it was read with, kept when it is
// written back.
#pragma once

#include <wx/docview.h>
#include <wx/weakref.h>

#include <string>

#include "common/long_lines.h"
#include "texteditor/editor_font.h"
#include "texteditor/line_end_style.h"

class wxStyledTextCtrl;
class wxStyledTextEvent;

namespace qv::texteditor {

class CSampleDoc : public wxDocument {
 public:
  // The text buffer: the text of the document, which the windows of the
  // document share, and its modified state, which it passes on to the
  // document so the framework's save questions follow the buffer.
  class CSampleTextBuffer {
   public:
    explicit CSampleTextBuffer(CSampleDoc* owner);
    ~CSampleTextBuffer();
    CSampleTextBuffer(const CSampleTextBuffer&) = delete;
    CSampleTextBuffer& operator=(const CSampleTextBuffer&) = delete;

    // Empty, with DOS line ends.
    void InitNew();
    // The file's bytes as they are, its line ends made one style (the style
    // of its first line end). False when the file cannot be read. Lines too
    // long to show whole are shown cut; the file's bytes are then kept, the
    // buffer is read-only and a save writes those bytes.
    bool LoadFromFile(const std::string& path);
    // The lines the last file read had too long to show whole.
    const LongLines& CutLines() const { return cutLines_; }
    bool HoldsFileBytes() const { return cutLines_.count != 0; }
    // Writes the text in the buffer's line-end style, replacing the file only
    // once the new contents are complete. False (buffer still modified) when
    // it cannot.
    // false with the reason when the file could not be written.
    bool SaveToFile(const std::string& path, std::string* reason);
    void FreeAll();

    void* DocPointer() const;
    std::string Text() const;
    std::string Line(int line) const;  // without its line end
    LineEndStyle Style() const { return style_; }
    bool IsReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool IsModified() const;
    void SetModified(bool modified);

   private:
    void SetText(const std::string& text);
    void ForgetFileBytes();
    void OnSavePoint(wxStyledTextEvent& event);

    CSampleDoc* owner_;
    wxWeakRef<wxStyledTextCtrl> text_;
    LineEndStyle style_ = LineEndStyle::kDos;
    LongLines cutLines_;
    std::string fileBytes_;  // the file as read, while lines of it are cut
  };

  CSampleDoc();
  ~CSampleDoc() override;

  CSampleTextBuffer& Buffer() { return buffer_; }
  const EditorFont& DocumentFont() const { return font_; }
  // The file path, "" while the document was never saved.
  std::string DocumentPath() const;
  // The document was made new or read from its file: before that, while it
  // is being opened, it has no name yet.
  bool Ready() const { return ready_ || GetDocumentSaved(); }

  // Restore Original File: the backup's text becomes the document's and is
  // written to circuitPath; the document keeps its name.
  bool RestoreFrom(const std::string& backupPath, const std::string& circuitPath);

  bool DeleteContents() override;
  bool OnNewDocument() override;
  bool OnSaveDocument(const wxString& filename) override;
  bool OnCloseDocument() override;

 protected:
  bool DoOpenDocument(const wxString& file) override;
  bool DoSaveDocument(const wxString& file) override;

 private:
  // Writes the text to path; a failure is reported, naming the file.
  bool SaveTo(const std::string& path);
  void OnReadOnly(wxCommandEvent& event);

  CSampleTextBuffer buffer_;
  EditorFont font_;
  bool closed_ = false;
  bool ready_ = false;

  wxDECLARE_DYNAMIC_CLASS(CSampleDoc);
};

}  // namespace qv::texteditor

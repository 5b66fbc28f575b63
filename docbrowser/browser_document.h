// The browser's one document: its type, how it is opened and saved through
// the type table, and the bar layouts and wrap mode that follow its type.
// The view, the frame and the file dialog are reached through DocumentHost,
// so the rules run headless in tests.
#pragma once

#include <memory>
#include <string>

#include "docbrowser/doc_file.h"
#include "docbrowser/rich_document.h"
#include "docbrowser/text_codepages.h"

namespace qv::docbrowser {

extern const char* const kMsgFailedToOpen;       // "Failed to open document."
extern const char* const kMsgFailedToSave;       // "Failed to save document."
extern const char* const kMsgCannotLoadType;     // "Can not load %1 files."
extern const char* const kMsgOpenStopped;        // "Opening %1 was stopped. ..."
extern const char* const kMsgCannotSaveFormat;   // "Can not save this file in its current format. ..."
extern const char* const kMsgWord6Lossy;         // "This document was created by Word 6.0. ..."
extern const char* const kUntitled;              // "Untitled"

class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  // The view: empties it and sets its default font (the text font or the
  // rich-text font).
  virtual void ClearContents(bool textFont) = 0;
  // Replaces the contents; caret at the start, nothing to undo, not modified.
  virtual void ShowText(std::string text) = 0;
  // False when the user stopped the control's layout of a long document
  // (Escape): the view is then empty.
  virtual bool ShowRich(const RichDocument& document) = 0;
  virtual std::string ContentsAsText() = 0;
  virtual RichDocument ContentsAsRich() = 0;
  // Shows the contents as plain or as rich text, converting what is shown.
  virtual void SetRichMode(bool rich) = 0;
  virtual int WrapMode() const = 0;
  virtual void SetWrapMode(int mode) = 0;
  virtual bool IsModified() const = 0;
  virtual void SetModified(bool modified) = 0;
  // After loading with the command-line "error" flag.
  virtual void SelectFirstError() = 0;
  // The frame: store the bars' state into the primary layout of the options
  // type, or show the bars as that layout says.
  virtual void StoreBarLayout(int optionsType) = 0;
  virtual void ApplyBarLayout(int optionsType) = 0;
  virtual void PathChanged(const std::string& path) = 0;
  virtual StatusSink* Status() = 0;
  // The open or save dialog; true on OK with name and type set.
  virtual bool PromptForFileName(std::string& name, const std::string& title, bool open, int& type) = 0;
};

// "Can not load %1 files.", "Unable to read from %1, ..." and the like for a
// failed open or save; defaultMessage for causes without a message of their own.
std::string SaveLoadMessage(const FileError& error, bool saving, const std::string& defaultMessage);

class BrowserDocument {
 public:
  explicit BrowserDocument(DocumentHost& host) : host_(host) {}

  int type() const { return type_; }
  int loadType() const { return loadType_; }
  bool richText() const { return richText_; }
  const std::string& path() const { return path_; }
  // The encoding a text document was read in, and is written in.
  TextEncoding textEncoding() const { return textEncoding_; }
  std::string Title() const;

  bool OnNewDocument();
  bool OnOpenDocument(const std::string& path);
  // path empty: Save As; replace false: Save Copy As.
  bool DoSave(const std::string& path, bool replace);
  bool Save() { return DoSave(path_, true); }
  void OnCloseDocument() { SaveBarLayout(type_); }

  // Makes type current; with noRestore only records it, else the bars and
  // wrap mode of the old type are stored and those of the new one applied.
  void SetDocType(int type, bool noRestore);
  int OptionsTypeFor(int type) const;
  void SaveBarLayout(int type);
  void RestoreBarLayout(int type);

  // The file object through which the document's bytes pass (null on
  // failure, with error set).
  std::unique_ptr<DocFile> GetFile(const std::string& path, FileMode mode, FileError& error);

 private:
  void ReportSaveLoadException(const FileError& error, bool saving, const std::string& defaultMessage);
  bool WriteContents(const std::string& path);

  DocumentHost& host_;
  int type_ = -1;
  int loadType_ = -1;
  bool richText_ = true;
  TextEncoding textEncoding_ = TextEncoding::kUtf8;
  std::string path_;
};

// The New dialog's entries, and the type each gives ("Word 6 Document"
// gives a text document; "Rich Text Document" also clears the force-text flag).
extern const char* const kNewDocumentEntries[3];
int NewDocumentTypeForChoice(int position);

}  // namespace qv::docbrowser

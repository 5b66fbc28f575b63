/*
 * Opens, creates and saves the single document, turning file bytes into text or rich contents and
 * back. Opening settles the type first, reads everything through the file object GetFile picks,
 * and only then touches the view; saving settles name and type, writes, and only then updates the
 * document's state. The current type steers both: it selects the converter, decides between plain
 * and rich contents, and names the options under which bars and wrap mode are kept. Since type
 * changes have effects on the window, failed or partial operations must put the old type back
 * without triggering them.
 */
#include "docbrowser/browser_document.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "common/long_lines.h"

#include "docbrowser/browser_globals.h"
#include "docbrowser/browser_messages.h"
#include "docbrowser/doc_detect.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/rtf_reader.h"
#include "docbrowser/rtf_writer.h"
#include "docbrowser/text_codepages.h"
#include "docbrowser/text_converter.h"

namespace qv::docbrowser {

const char* const kMsgFailedToOpen = "Failed to open document.";
const char* const kMsgFailedToSave = "Failed to save document.";
const char* const kMsgCannotLoadType = "Can not load %1 files.";
const char* const kMsgOpenStopped = "Opening %1 was stopped. The document is empty and untitled.";
const char* const kMsgCannotSaveFormat =
    "Can not save this file in its current format.  Do you wish to save this file in a different format?";
const char* const kMsgWord6Lossy =
    "This document was created by Word 6.0. Quorvane File Browser does not support all of the features "
    "provided by Word 6.0. Therefore, you may lose information by saving this file as a Word file with "
    "the same name.";
const char* const kUntitled = "Untitled";
// The index in this list is the position NewDocumentTypeForChoice receives, so reordering the
// entries changes what each one creates.
const char* const kNewDocumentEntries[3] = {"Word 6 Document", "Rich Text Document", "Text Document"};

namespace {

// Replaces the first %1 only and does not scan the inserted value, so a file name that itself
// contains %1 comes out intact. Text without the mark is returned unchanged.
std::string Substitute(std::string text, const std::string& value) {
  std::size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// Any other value counts as rich, including the -1 that stands for no type yet.
bool IsTextType(int type) { return type == kDocTypeText || type == kDocTypeOemText; }

// The document keeps its file's full name: the recent-file list and the
// other browsers it is compared with must find it from any folder.
std::string FullPath(const std::string& path) {
  // The file need not exist, and symbolic links are not resolved. From the folder /home/a,
  // "../b/x.txt" becomes "/home/b/x.txt". If the current folder can't be determined, the path is
  // kept as given.
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

}  // namespace

// Clearing forceText is a lasting change to the global state: later opens detect the type by
// content again. Positions other than 1, out of range ones included, give text.
int NewDocumentTypeForChoice(int position) {
  if (position == 1) {
    gBrowserApp.forceText = false;
    return kDocTypeRtf;
  }
  return kDocTypeText;
}

std::string SaveLoadMessage(const FileError& e, bool saving, const std::string& defaultMessage) {
  const std::string& name = e.fileName;
  switch (e.cause) {
    case FileCause::kFileNotFound:
    case FileCause::kBadPath:
      return Substitute("%1\nCannot find this file.\nPlease verify that the correct path and file name are given.",
                        name);
    case FileCause::kTooManyOpenFiles:
      return Substitute("Unable to open %1.  There are too many files already open.", name);
    case FileCause::kAccessDenied:
      // Write protection is told apart only within access denied, and takes precedence over the
      // choice between the reading and writing texts.
      if (e.writeProtected) {
        return Substitute(
            "Unable to write to %1.\nThe disk is write-protected.\nA file cannot be saved on a write-protected disk.",
            name);
      }
      return Substitute(saving ? "Unable to write to %1, it is read-only or opened by someone else."
                               : "Unable to read from %1, it is opened by someone else.",
                        name);
    case FileCause::kDirectoryFull:
      return Substitute(
          "Unable to create %1. This folder is full. Use another folder or delete some files from this folder.",
          name);
    case FileCause::kSharingViolation:
      return Substitute("The document %1 is in use by another application and cannot be accessed.", name);
    case FileCause::kDiskFull:
      // Which file did not fit is said too: the message alone leaves the
      // user guessing what was lost.
      return Substitute("%1\nDestination disk drive is full.", name);
    case FileCause::kGeneric:
    case FileCause::kInvalidFile:
    case FileCause::kBadSeek:
    case FileCause::kHardIO:
    case FileCause::kLockViolation:
      return Substitute(saving ? "An unexpected error occurred while writing %1."
                               : "An unexpected error occurred while reading %1.",
                        name);
    default:
      return defaultMessage;
  }
}

std::string BrowserDocument::Title() const {
  if (path_.empty()) return kUntitled;
  // Only the part after the last slash is shown: "/home/a/list.txt" gives "list.txt".
  std::size_t slash = path_.rfind('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

void BrowserDocument::ReportSaveLoadException(const FileError& error, bool saving,
                                              const std::string& defaultMessage) {
  BrowserMessage(SaveLoadMessage(error, saving, defaultMessage), BoxIcon::Warning);
}

// Several document types share one set of options, so OEM text and plain text have the same bars
// and wrap mode.
int BrowserDocument::OptionsTypeFor(int type) const {
  if (type == kDocTypeOemText) return kDocTypeText;
  if (type == kDocTypeEmbedded) return kDocTypeRtf;  // never active in place here
  return type;
}

void BrowserDocument::SaveBarLayout(int type) {
  // Before the first document there is no type, and so no layout to store.
  if (type == -1) return;
  int t = OptionsTypeFor(type);
  host_.StoreBarLayout(t);
  DocTypeOptionsFor(gBrowserOptions, t).wrap = host_.WrapMode();
}

void BrowserDocument::RestoreBarLayout(int type) {
  if (type == -1) return;
  int t = OptionsTypeFor(type);
  host_.ApplyBarLayout(t);
  int wrap = DocTypeOptionsFor(gBrowserOptions, t).wrap;
  // The host is asked to change the wrap mode only when it differs from the stored one.
  if (wrap != host_.WrapMode()) host_.SetWrapMode(wrap);
}

void BrowserDocument::SetDocType(int type, bool noRestore) {
  // An unchanged type does nothing at all, not even store the bars. DoSave has to work around this
  // after a Save As.
  if (type == type_) return;
  // This follows the type even with noRestore, because WriteContents uses it to choose what to
  // write.
  richText_ = !IsTextType(type);
  if (noRestore) {
    type_ = type;
    return;
  }
  // The bars on screen still belong to the old type, so they are stored before type_ changes and
  // the new layout replaces them.
  SaveBarLayout(type_);
  type_ = type;
  RestoreBarLayout(type_);
}

bool BrowserDocument::OnNewDocument() {
  int type = gBrowserApp.newDocType;
  host_.ClearContents(IsTextType(type));
  SetDocType(type, false);
  host_.SetRichMode(richText_);
  textEncoding_ = TextEncoding::kUtf8;
  // With an empty path, Title falls back to "Untitled" and Save leads to the dialog.
  path_.clear();
  host_.PathChanged(path_);
  host_.SetModified(false);
  return true;
}

std::unique_ptr<DocFile> BrowserDocument::GetFile(const std::string& path, FileMode mode, FileError& error) {
  FindConverterFiles();
  // A read uses loadType_ and a write uses type_, so the caller must set the right one before
  // calling.
  int t = mode == FileMode::kWrite ? type_ : loadType_;
  int row = DocTypeRowFor(t);
  std::unique_ptr<DocFile> file;
  if (row >= 0 && gDocumentTypeTable[row].converter) {
    file = std::make_unique<TextConverterFile>(gDocumentTypeTable[row].converter, host_.Status());
  } else if (t == kDocTypeOemText) {
    file = std::make_unique<OemTextFile>(host_.Status());
  } else {
    file = std::make_unique<ProgressFile>(host_.Status());
  }
  if (!file->Open(path, mode, error)) return nullptr;
  return file;
}

bool BrowserDocument::OnOpenDocument(const std::string& path) {
  // 1. The type the file is read as.
  int loadType;
  // Forcing text skips detection, so forceOem has no effect then.
  if (gBrowserApp.forceText) {
    loadType = kDocTypeText;
  } else {
    FileError error;
    loadType = DetectDocumentType(path, error);
    if (loadType < 0) {
      ReportSaveLoadException(error, false, kMsgFailedToOpen);
      return false;
    }
    if (loadType == kDocTypeText && gBrowserApp.forceOem) loadType = kDocTypeOemText;
  }
  // 2. The type must be readable; a program file has no row and is refused.
  FindConverterFiles();
  // DocTypeRowFor gives a negative row for a type without one; that test comes first so the table
  // is never indexed with it.
  int row = DocTypeRowFor(loadType);
  if (row < 0 || !gDocumentTypeTable[row].readable) {
    BrowserMessage(Substitute(kMsgCannotLoadType, DocTypeName(loadType)), BoxIcon::Information);
    return false;
  }
  // 3. The whole file is read before the view changes, so a failed read
  // leaves the previous document on screen.
  int previousLoadType = loadType_;
  // GetFile picks its converter from loadType_, so it is set before the call, and the failure
  // paths below put the previous value back.
  loadType_ = loadType;
  FileError error;
  std::unique_ptr<DocFile> file = GetFile(path, FileMode::kRead, error);
  if (!file) {
    loadType_ = previousLoadType;
    ReportSaveLoadException(error, false, kMsgFailedToOpen);
    return false;
  }
  bool rich = !IsTextType(loadType);
  TextEncoding encoding = TextEncoding::kUtf8;
  std::string text;
  RichDocument document;
  try {
    std::string bytes = ReadWholeFile(*file);
    file->Finish();
    file.reset();
    if (rich) {
      // Unreadable RTF is thrown as an invalid file, so it shares the cleanup and the message of a
      // failed read.
      RtfReadResult r = ReadRtf(bytes);
      if (!r.ok) {
        FileError bad;
        bad.cause = FileCause::kInvalidFile;
        bad.fileName = path;
        throw FileException(bad);
      }
      document = std::move(r.document);
    } else if (loadType == kDocTypeOemText) {
      // No encoding is detected here: the encoding stays UTF-8, and GetFile supplies an
      // OemTextFile for reading as well as for writing this type.
      text = std::move(bytes);
    } else {
      // The encoding must be found first, since the next line moves the bytes away.
      encoding = DetectTextEncoding(bytes);
      text = TextBytesToUtf8(std::move(bytes), encoding);
    }
  } catch (const FileException& e) {
    file.reset();
    loadType_ = previousLoadType;
    ReportSaveLoadException(e.error(), false, kMsgFailedToOpen);
    return false;
  }
  host_.ClearContents(!rich);
  SetDocType(loadType, false);
  if (rich && !host_.ShowRich(document)) {
    // Stopped while the view laid the text out: what shows is not the
    // file, so it must not keep the file's name (a Save would write the
    // empty view over it). The window goes on with a new, empty document.
    loadType_ = previousLoadType;
    OnNewDocument();
    BrowserMessage(Substitute(kMsgOpenStopped, FullPath(path)), BoxIcon::Information);
    return false;
  }
  // The long lines are counted before ShowText takes the text, which is moved from afterwards.
  const LongLines cut = rich ? LongLines() : FindLongLines(text);
  if (!rich) host_.ShowText(std::move(text));
  textEncoding_ = encoding;
  path_ = FullPath(path);
  host_.PathChanged(path_);
  host_.SetModified(false);
  // The view shows such lines cut and read-only (the text kept whole).
  if (cut.count)
    BrowserMessage(LongLinesWarning(std::filesystem::path(path).filename().string(), cut), BoxIcon::Warning);
  // 4. The first error of a listing opened with the "error" flag.
  if (gBrowserApp.firstError) {
    // The flag is cleared before use, so only the first successful open jumps to an error.
    gBrowserApp.firstError = false;
    host_.SelectFirstError();
  }
  return true;
}

bool BrowserDocument::WriteContents(const std::string& path) {
  FileError error;
  std::unique_ptr<DocFile> file = GetFile(path, FileMode::kWrite, error);
  if (!file) {
    ReportSaveLoadException(error, true, kMsgFailedToSave);
    return false;
  }
  try {
    // Text goes back in the encoding it was read in.
    std::string bytes =
        richText_ ? WriteRtf(host_.ContentsAsRich()) : Utf8ToTextBytes(host_.ContentsAsText(), textEncoding_);
    // Finish belongs inside the try: an error it throws must count as a failed save too.
    file->Write(bytes.data(), bytes.size());
    file->Finish();
  } catch (const FileException& e) {
    ReportSaveLoadException(e.error(), true, kMsgFailedToSave);
    return false;
  }
  return true;
}

// The type is switched before writing because GetFile and WriteContents depend on it, but with
// noRestore, so the bars stay put until the write has succeeded.
bool BrowserDocument::DoSave(const std::string& pathIn, bool replace) {
  const int oldType = type_;
  const bool wasModified = host_.IsModified();
  FindConverterFiles();
  std::string name = pathIn;
  bool dialog = name.empty();
  if (!dialog) {
    int row = DocTypeRowFor(type_);
    bool writable = row >= 0 && gDocumentTypeTable[row].writable;
    if (!writable) {
      if (type_ == kDocTypeWord6Original) {
        ChoiceRequest choice;
        choice.caption = kAppTitle;
        choice.text = kMsgWord6Lossy;
        choice.buttons = {"&Save", "Save &As...", "Cancel"};
        choice.icon = BoxIcon::Question;
        choice.defaultButton = 0;
        choice.cancelButton = 2;
        int answer = ChoiceBox(choice);
        // Saving in place changes the type to kDocTypeWord6, which a failed write undoes. Cancel
        // returns before anything has changed.
        if (answer == 0) {
          SetDocType(kDocTypeWord6, true);
        } else if (answer == 1) {
          dialog = true;
        } else {
          return false;
        }
      } else {
        if (BrowserMessage(kMsgCannotSaveFormat, BoxIcon::Question, BoxButtons::YesNo) != BoxAnswer::Yes) {
          return false;
        }
        dialog = true;
      }
    }
  }
  if (dialog) {
    std::string proposed = path_;
    // Only an untitled document saved by Save As gets a proposal, "Untitled" plus the extension of
    // its type. Save Copy As of an untitled document starts with an empty name.
    if (proposed.empty() && replace) {
      std::string title = Title();
      std::size_t cut = title.find_first_of(" #%;/\\");
      if (cut != std::string::npos) title.erase(cut);
      proposed = title + DefaultExtensionFor(DocTypeRowFor(type_));
    }
    int chosenType = type_;
    if (!host_.PromptForFileName(proposed, replace ? "Save As" : "Save Copy As", false, chosenType)) {
      SetDocType(oldType, true);
      return false;
    }
    SetDocType(chosenType, true);
    name = proposed;
  }
  const int newType = type_;
  // The bytes go to a temporary file that replaces the target only when
  // complete: a failed save leaves an existing file untouched.
  if (!WriteContents(name)) {
    SetDocType(oldType, true);
    return false;
  }
  if (replace) {
    // Going back first is what makes the second call work: type_ already equals newType, so
    // SetDocType would return at once. Saving RTF as text thus stores the bars under RTF, then
    // applies those for text.
    SetDocType(oldType, true);
    SetDocType(newType, false);
    host_.SetRichMode(richText_);
    path_ = FullPath(name);
    host_.PathChanged(path_);
    host_.SetModified(false);
  } else {
    // A copy leaves the document with its own type, path and modified flag, whatever format the
    // copy was written in.
    SetDocType(oldType, true);
    host_.SetModified(wasModified);
  }
  return true;
}

}  // namespace qv::docbrowser

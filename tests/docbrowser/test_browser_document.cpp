/*
 * Drives a document through opening, creating and saving, with real files in a temporary folder
 * and a fake host in place of the window. The document works out the file's type, hands text or
 * rich contents to the host and asks it for them again when saving. Tests set gBrowserApp flags or
 * the host's prompt answer first, make the call, then compare the host's fields, the scripted
 * message boxes and the bytes on disk. The base fixture resets the flags, so each test starts from
 * the defaults.
 */
#include <gtest/gtest.h>

#include "docbrowser/browser_document.h"
#include "docbrowser/rtf_reader.h"
#include "docbrowser/text_converter.h"
#include "tests/common/full_disk.h"
#include "tests/docbrowser/browser_test_fixture.h"

namespace qv::docbrowser {
namespace {

// Records what the document asks of its view, frame and dialogs.
class FakeHost : public DocumentHost {
 public:
  // Empties both forms of the contents but leaves rich alone; the ShowText or ShowRich call that
  // follows decides the mode.
  void ClearContents(bool textFont) override {
    textFont_ = textFont;
    text_.clear();
    rich_ = RichDocument{};
  }
  void ShowText(std::string text) override {
    rich = false;
    text_ = std::move(text);
  }
  bool ShowRich(const RichDocument& d) override {
    rich = true;
    rich_ = d;
    return true;
  }
  // Only one of text_ and rich_ is current, and rich says which. The other may be stale, so
  // contents are converted on request.
  std::string ContentsAsText() override { return rich ? rich_.PlainText() : text_; }
  // Plain text becomes rich text in Courier New, the face that the save-as test later finds in the
  // written file.
  RichDocument ContentsAsRich() override {
    if (rich) return rich_;
    CharFormat f;
    f.face = "Courier New";
    return RichDocumentFromText(text_, f);
  }
  // The contents are converted before the flag changes, because both ContentsAs methods read rich
  // to find their source. With the flag set first, ContentsAsRich would hand back the old rich_
  // and the text would be lost.
  void SetRichMode(bool r) override {
    if (r == rich) return;
    if (r) rich_ = ContentsAsRich();
    else text_ = ContentsAsText();
    rich = r;
  }
  int WrapMode() const override { return wrap; }
  void SetWrapMode(int mode) override { wrap = mode; }
  bool IsModified() const override { return modified; }
  void SetModified(bool m) override { modified = m; }
  void SelectFirstError() override { ++firstErrorCalls; }
  void StoreBarLayout(int t) override { stored.push_back(t); }
  void ApplyBarLayout(int t) override { applied.push_back(t); }
  void PathChanged(const std::string& p) override { shownPath = p; }
  StatusSink* Status() override { return nullptr; }
  // The proposed name is recorded before the answer overwrites it. An empty promptAnswer plays a
  // cancelled dialog: it returns false and leaves name and type untouched.
  bool PromptForFileName(std::string& name, const std::string& title, bool, int& type) override {
    prompts.push_back(title + ":" + name);
    if (promptAnswer.empty()) return false;
    name = promptAnswer;
    type = promptType;
    return true;
  }

  bool rich = false;
  bool textFont_ = false;
  std::string text_;
  RichDocument rich_;
  int wrap = 0;
  bool modified = false;
  int firstErrorCalls = 0;
  std::vector<int> stored, applied;
  std::string shownPath;
  std::vector<std::string> prompts;
  std::string promptAnswer;
  int promptType = 5;
};

class BrowserDocumentTest : public BrowserTest {
 protected:
  // doc_ is built on host_, so host_ must be declared first; it is then also destroyed last.
  FakeHost host_;
  BrowserDocument doc_{host_};
  TempFolder folder_;
};

TEST_F(BrowserDocumentTest, OpensListingsAsTextAndRtfAsRichText) {
  std::string listing = folder_.Write("run.out", "Circuit: x\r\n*ERROR*: bad\r\n");
  ASSERT_TRUE(doc_.OnOpenDocument(listing));
  EXPECT_EQ(doc_.type(), kDocTypeText);
  EXPECT_FALSE(doc_.richText());
  EXPECT_FALSE(host_.rich);
  EXPECT_TRUE(host_.textFont_);
  EXPECT_EQ(host_.text_, "Circuit: x\r\n*ERROR*: bad\r\n");
  EXPECT_EQ(host_.shownPath, listing);
  EXPECT_EQ(host_.firstErrorCalls, 0);
  // The text type's bars and wrap mode came with it.
  EXPECT_EQ(host_.applied, (std::vector<int>{kDocTypeText}));

  // The name ends in .txt but the bytes start with {\rtf1, and the document must come out as RTF:
  // here the contents decide, not the extension.
  std::string rtf = folder_.Write("notes.txt", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b bold\\par}");
  ASSERT_TRUE(doc_.OnOpenDocument(rtf));
  EXPECT_EQ(doc_.type(), kDocTypeRtf);
  EXPECT_TRUE(host_.rich);
  ASSERT_FALSE(host_.rich_.paragraphs.empty());
  EXPECT_TRUE(host_.rich_.paragraphs[0].runs.at(0).format.bold);
  EXPECT_EQ(host_.wrap, kWrapToWindow);
  // Two opens leave one stored layout, that of the text type which the RTF document replaced.
  EXPECT_EQ(host_.stored, (std::vector<int>{kDocTypeText}));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(BrowserDocumentTest, CommandLineFlagsForceTextAndSelectTheFirstError) {
  // Both flags must be set before the open that reads them. forceText wins over the RTF signature,
  // so the markup itself is shown as text.
  gBrowserApp.forceText = true;
  gBrowserApp.firstError = true;
  ASSERT_TRUE(doc_.OnOpenDocument(folder_.Write("a.rtf", "{\\rtf1 *ERROR*: x}")));
  EXPECT_EQ(doc_.type(), kDocTypeText);
  EXPECT_EQ(host_.text_, "{\\rtf1 *ERROR*: x}");
  EXPECT_EQ(host_.firstErrorCalls, 1);
  EXPECT_FALSE(gBrowserApp.firstError);  // consumed by the first document
  // The second open of the same file must not select an error again, so the count stays at 1.
  ASSERT_TRUE(doc_.OnOpenDocument(folder_.File("a.rtf")));
  EXPECT_EQ(host_.firstErrorCalls, 1);
}

TEST_F(BrowserDocumentTest, MsDosTextIsReadThroughCodePage437) {
  gBrowserApp.forceOem = true;
  ASSERT_TRUE(doc_.OnOpenDocument(folder_.Write("dos.txt", "\x81\x9C box \xC4\xC4")));
  EXPECT_EQ(doc_.type(), kDocTypeOemText);
  // Byte 0x81 is u with diaeresis in code page 437 and becomes C3 BC, 0x9C is the pound sign and
  // becomes C2 A3, and 0xC4 is a horizontal box line and becomes E2 94 80.
  EXPECT_EQ(host_.text_, "\xC3\xBC\xC2\xA3 box \xE2\x94\x80\xE2\x94\x80");
  EXPECT_EQ(host_.applied, (std::vector<int>{kDocTypeText}));  // MS-DOS text has the text options
}

TEST_F(BrowserDocumentTest, UnopenableAndUnreadableFilesKeepThePreviousDocument) {
  ASSERT_TRUE(doc_.OnOpenDocument(folder_.Write("keep.out", "kept")));
  const std::string missing = folder_.File("missing.out");
  EXPECT_FALSE(doc_.OnOpenDocument(missing));
  // The literal is converted as a C string and ends at its zero byte, so the file holds three
  // bytes: M, Z and 0x90. Those are enough for it to be refused as a program.
  EXPECT_FALSE(doc_.OnOpenDocument(folder_.Write("prog", "MZ\x90\x00")));
  // Both failed opens must leave path and contents as the first open set them.
  EXPECT_EQ(doc_.path(), folder_.File("keep.out"));
  EXPECT_EQ(host_.text_, "kept");
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[0], missing + "\nCannot find this file.\nPlease verify that the correct path and file name are given.");
  EXPECT_EQ(messages_.ui().Shown()[0].icon, BoxIcon::Warning);
  EXPECT_EQ(Texts()[1], "Can not load Executable files.");
  EXPECT_EQ(messages_.ui().Shown()[1].icon, BoxIcon::Information);
  // Without its converter a Write file is text (not UTF-8: read as code page 1252).
  ASSERT_TRUE(doc_.OnOpenDocument(folder_.Write("w.wri", std::string("\x31\xBE\x00", 3))));
  EXPECT_EQ(doc_.type(), kDocTypeText);
  // Three bytes become four: 0x31 stays "1", 0xBE is the three-quarters sign and grows to C2 BE,
  // and the zero byte is kept. The explicit length stops the comparison from ending at that zero.
  EXPECT_EQ(host_.text_, std::string("1\xC2\xBE\x00", 4));
}

TEST_F(BrowserDocumentTest, FileErrorMessagesByCause) {
  FileError e;
  e.fileName = "f.out";
  struct Case {
    FileCause cause;
    bool saving;
    const char* text;
  };
  // The same cause can read differently for loading and saving, as kAccessDenied does. A cause
  // with no wording of its own returns the caller's default text.
  const Case cases[] = {
      {FileCause::kTooManyOpenFiles, false, "Unable to open f.out.  There are too many files already open."},
      {FileCause::kAccessDenied, false, "Unable to read from f.out, it is opened by someone else."},
      {FileCause::kAccessDenied, true, "Unable to write to f.out, it is read-only or opened by someone else."},
      {FileCause::kDiskFull, true, "f.out\nDestination disk drive is full."},
      {FileCause::kSharingViolation, false,
       "The document f.out is in use by another application and cannot be accessed."},
      {FileCause::kGeneric, false, "An unexpected error occurred while reading f.out."},
      {FileCause::kHardIO, true, "An unexpected error occurred while writing f.out."},
      {FileCause::kRemoveCurrentDir, true, "default"},
      {FileCause::kEndOfFile, false, "default"},
  };
  for (const Case& c : cases) {
    e.cause = c.cause;
    EXPECT_EQ(SaveLoadMessage(e, c.saving, "default"), c.text);
  }
  e.cause = FileCause::kAccessDenied;
  // Write protection takes precedence: the same cause while saving gave the "read-only or opened
  // by someone else" text in the table above.
  e.writeProtected = true;
  EXPECT_EQ(SaveLoadMessage(e, true, "default"),
            "Unable to write to f.out.\nThe disk is write-protected.\nA file cannot be saved on a write-protected disk.");
}

TEST_F(BrowserDocumentTest, SaveAsRtfRoundTripsAndSwitchesTheView) {
  ASSERT_TRUE(doc_.OnOpenDocument(folder_.Write("plain.txt", "line one\nline two")));
  // Set by hand so that the check for a cleared flag after the save means something.
  host_.modified = true;
  host_.promptAnswer = folder_.File("plain.rtf");
  host_.promptType = kDocTypeRtf;
  // The empty name brings up the dialog, and true makes the saved file the current document, so
  // type, path and view all move to the RTF file.
  ASSERT_TRUE(doc_.DoSave("", true));
  EXPECT_EQ(host_.prompts, (std::vector<std::string>{"Save As:" + folder_.File("plain.txt")}));
  EXPECT_EQ(doc_.type(), kDocTypeRtf);
  EXPECT_TRUE(host_.rich);
  EXPECT_FALSE(host_.modified);
  EXPECT_EQ(doc_.path(), folder_.File("plain.rtf"));
  // Reads the file back through the RTF reader instead of comparing markup, so the writer may
  // change its formatting as long as the text and face survive.
  RtfReadResult back = ReadRtf(ReadFileBytes(folder_.File("plain.rtf")));
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.document.PlainText(), "line one\nline two");
  EXPECT_EQ(back.document.paragraphs[0].runs[0].format.face, "Courier New");
}

TEST_F(BrowserDocumentTest, SaveCopyAsKeepsTypePathAndModifiedFlag) {
  ASSERT_TRUE(doc_.OnOpenDocument(folder_.Write("a.out", "text")));
  host_.modified = true;
  host_.promptAnswer = folder_.File("copy.rtf");
  host_.promptType = kDocTypeRtf;
  // With false only a copy is written. The document keeps its own type and path and still counts
  // as modified, since its own file was not saved.
  ASSERT_TRUE(doc_.DoSave("", false));
  EXPECT_EQ(host_.prompts[0], "Save Copy As:" + folder_.File("a.out"));
  EXPECT_EQ(doc_.type(), kDocTypeText);
  EXPECT_EQ(doc_.path(), folder_.File("a.out"));
  EXPECT_TRUE(host_.modified);
  // rfind limited to position 0 is a starts-with test: it gives 0 only if the file begins with the
  // RTF signature.
  EXPECT_EQ(ReadFileBytes(folder_.File("copy.rtf")).rfind("{\\rtf1", 0), 0u);
}

TEST_F(BrowserDocumentTest, UntitledSaveProposesTheTitleWithTheTypesExtension) {
  gBrowserApp.newDocType = kDocTypeText;
  ASSERT_TRUE(doc_.OnNewDocument());
  // promptAnswer is empty here, so the dialog is cancelled and the save reports false, but the
  // proposed name has been recorded.
  EXPECT_FALSE(doc_.DoSave("", true));  // cancelled
  EXPECT_EQ(host_.prompts, (std::vector<std::string>{"Save As:Untitled.out"}));
  EXPECT_EQ(doc_.type(), kDocTypeText);
}

// A save that fails half-way over an existing file leaves that file as it
// was and leaves no temporary file behind.
TEST_F(BrowserDocumentTest, FailedSaveNeverDamagesTheExistingFile) {
  std::string target = folder_.Write("big.out", "the original listing");
  ASSERT_TRUE(doc_.OnOpenDocument(target));
  // 1 << 20 is 1,048,576 characters against the 4096-byte limit below, so the write starts and
  // then fails part-way.
  host_.text_ = std::string(1 << 20, 'x');
  host_.modified = true;
  // A file-size limit makes the write fail for every user, root included.
  bool saved = false;
  {
    // The limit lasts only for this block, so it is gone before the checks run.
    qvtest::FileSizeLimit limit(4096);
    saved = doc_.Save();
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadFileBytes(target), "the original listing");
  // Counts the folder's entries: one is the original listing, and a leftover temporary file would
  // make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], target + "\nDestination disk drive is full.");
  EXPECT_TRUE(host_.modified);
  EXPECT_EQ(doc_.type(), kDocTypeText);
}

TEST_F(BrowserDocumentTest, SavingThroughALinkReplacesTheLinkedFile) {
  std::string real = folder_.Write("real.out", "old");
  std::filesystem::create_symlink(real, folder_.File("link.out"));
  ASSERT_TRUE(doc_.OnOpenDocument(folder_.File("link.out")));
  host_.text_ = "new";
  ASSERT_TRUE(doc_.Save());
  // Both checks are needed. Renaming a new file over the link's own path would store "new" too,
  // but would turn the link into an ordinary file and leave real.out old.
  EXPECT_TRUE(std::filesystem::is_symlink(folder_.File("link.out")));
  EXPECT_EQ(ReadFileBytes(real), "new");
}

TEST_F(BrowserDocumentTest, UnwritableTypeAsksForAnotherFormat) {
  // Installed before the open, because the converter's presence decides the type: the same leading
  // bytes were read as text in the test without it.
  InstallConverterLibrary("WRITE32.WPC", [] {
    auto lib = std::make_unique<ConverterLibrary>();
    lib->isFormatCorrect = [](const std::string&, std::string&) { return 1; };
    // The copy writes through t.begin(), so the buffer must already have room for the 18
    // characters. The callback is then told how many of them are valid.
    lib->foreignToRtf = [](const std::string&, std::vector<char>& t, const ConverterOutputCallback& out) {
      std::string rtf = "{\\rtf1 from write}";
      std::copy(rtf.begin(), rtf.end(), t.begin());
      return out(static_cast<int>(rtf.size()), 100);
    };
    return lib;
  });
  std::string path = folder_.Write("old.wri", std::string("\x31\xBE\x00\x00", 4));
  ASSERT_TRUE(doc_.OnOpenDocument(path));
  EXPECT_EQ(doc_.type(), kDocTypeWrite);
  EXPECT_EQ(host_.rich_.PlainText(), "from write");
  // Queued before the save, since the box is answered while Save() runs. No must end the save with
  // no file dialog and the file's bytes unchanged.
  messages_->QueueAnswer(BoxAnswer::No);
  EXPECT_FALSE(doc_.Save());
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(messages_.ui().Shown()[0].buttons, BoxButtons::YesNo);
  EXPECT_TRUE(host_.prompts.empty());
  EXPECT_EQ(ReadFileBytes(path), std::string("\x31\xBE\x00\x00", 4));

  host_.promptAnswer = folder_.File("new.rtf");
  host_.promptType = kDocTypeRtf;
  EXPECT_TRUE(doc_.Save());  // Yes: goes on to the dialog
  EXPECT_EQ(doc_.type(), kDocTypeRtf);
  EXPECT_EQ(ReadRtf(ReadFileBytes(folder_.File("new.rtf"))).document.PlainText(), "from write");
}

TEST_F(BrowserDocumentTest, NewDocumentChoices) {
  // Starts as true so that a choice that clears it can be seen. Choice 0 leaves it set; after the
  // RTF choice it is false.
  gBrowserApp.forceText = true;
  EXPECT_EQ(NewDocumentTypeForChoice(0), kDocTypeText);  // "Word 6 Document" gives text
  EXPECT_TRUE(gBrowserApp.forceText);
  EXPECT_EQ(NewDocumentTypeForChoice(2), kDocTypeText);
  EXPECT_EQ(NewDocumentTypeForChoice(1), kDocTypeRtf);
  EXPECT_FALSE(gBrowserApp.forceText);
}

}  // namespace
}  // namespace qv::docbrowser

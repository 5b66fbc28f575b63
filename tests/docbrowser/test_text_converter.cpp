/*
 * Checks TextConverterFile, which passes a foreign document through a converter library, against a
 * fake library that records its input and produces set RTF. A test that needs the fake installs it
 * before constructing the file object, then reads or writes a file in a temporary folder.
 * FakeState links the two sides: the test sets the output and failure point before reading, and
 * looks at the recorded input once the conversion is over. The cases run from whole conversions to
 * empty, failing and abandoned ones and an absent library.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "docbrowser/text_converter.h"
#include "tests/docbrowser/browser_test_fixture.h"

namespace qv::docbrowser {
namespace {

// What a fake converter saw and is to produce.
struct FakeState {
  std::mutex mutex;
  std::string initName;
  std::vector<int> chunksIn;      // sizes handed to the converter when writing
  std::string bytesIn;
  std::string rtfOut;             // what reading produces
  // Compared with a count that starts at 0 and grows, so -1 never matches and the conversion runs
  // to its end.
  int failAfterChunks = -1;       // reading: fail after this many chunks
  bool conversionRan = false;
};

// The returned lambdas hold a reference to state, not a copy, so it must outlive the library and
// whatever conversion still runs on it.
ConverterFactory FakeConverter(FakeState& state) {
  return [&state] {
    auto lib = std::make_unique<ConverterLibrary>();
    lib->initConverter = [&state](const std::string& name) { state.initName = name; };
    lib->foreignToRtf = [&state](const std::string&, std::vector<char>& transfer,
                                 const ConverterOutputCallback& out) {
      state.conversionRan = true;
      std::size_t pos = 0;
      int chunks = 0;
      while (pos < state.rtfOut.size()) {
        if (chunks == state.failAfterChunks) return 7;
        // A text of 5008 bytes goes out as five chunks of 1000 and one of 8, with 19 as the first
        // percentage and 100 as the last. The copy needs a transfer buffer of at least 1000 bytes.
        std::size_t n = std::min<std::size_t>(1000, state.rtfOut.size() - pos);
        std::copy_n(state.rtfOut.data() + pos, n, transfer.data());
        pos += n;
        ++chunks;
        // A non-zero answer from the callback stops the conversion; without this check an
        // abandoned read would go on to the end.
        if (out(static_cast<int>(n), static_cast<int>(pos * 100 / state.rtfOut.size())) != 0) return 9;
      }
      return 0;
    };
    lib->rtfToForeign = [&state](const std::string& path, std::vector<char>& transfer,
                                 const ConverterInputCallback& in) {
      std::string all;
      for (;;) {
        int n = in(0, 0);
        if (n <= 0) break;
        std::lock_guard<std::mutex> lock(state.mutex);
        state.chunksIn.push_back(n);
        all.append(transfer.data(), static_cast<std::size_t>(n));
      }
      state.bytesIn = all;
      std::ofstream(path, std::ios::binary) << "converted:" << all;
      return 0;
    };
    return lib;
  };
}

class BrowserTextConverterTest : public BrowserTest {
 protected:
  FakeState state_;
  TempFolder folder_;
};

TEST_F(BrowserTextConverterTest, WriteArrivesInChunksOfTheTransferBufferInOrder) {
  InstallConverterLibrary("MSWD6_32.WPC", FakeConverter(state_));
  std::string data(10000, 'x');
  // The repeating alphabet exposes swapped chunks: 4096 % 26 is 14, so the second chunk starts
  // with 'o' where the first starts with 'a'.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
  std::string target = folder_.Write("out.doc", "old contents");
  {
    TextConverterFile file("MSWD6_32.WPC", nullptr);
    EXPECT_EQ(state_.initName, "QUORVANE FILE BROWSER");
    FileError error;
    ASSERT_TRUE(file.Open(target, FileMode::kWrite, error));
    file.Write(data.data(), data.size());
    // Nothing reaches the target before the conversion is finished.
    EXPECT_EQ(ReadFileBytes(target), "old contents");
    file.Finish();
  }
  EXPECT_EQ(state_.chunksIn, (std::vector<int>{4096, 4096, 1808}));
  EXPECT_EQ(state_.bytesIn, data);
  EXPECT_EQ(ReadFileBytes(target), "converted:" + data);
  // The one entry is out.doc itself, so no intermediate file may stay behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(BrowserTextConverterTest, ReadDeliversTheConvertersOutput) {
  InstallConverterLibrary("MSWD6_32.WPC", FakeConverter(state_));
  state_.rtfOut = "{\\rtf1 " + std::string(5000, 'q') + "}";
  std::string path = folder_.Write("in.doc", "foreign");
  TextConverterFile file("MSWD6_32.WPC", nullptr);
  FileError error;
  ASSERT_TRUE(file.Open(path, FileMode::kRead, error));
  EXPECT_EQ(ReadWholeFile(file), state_.rtfOut);
  EXPECT_EQ(file.Read(nullptr, 10), 0u);
}

TEST_F(BrowserTextConverterTest, EmptyFileStartsNoConversion) {
  InstallConverterLibrary("MSWD6_32.WPC", FakeConverter(state_));
  std::string path = folder_.Write("empty.doc", "");
  TextConverterFile file("MSWD6_32.WPC", nullptr);
  FileError error;
  ASSERT_TRUE(file.Open(path, FileMode::kRead, error));
  EXPECT_FALSE(file.workerStarted());
  char buffer[16];
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  EXPECT_FALSE(state_.conversionRan);
}

TEST_F(BrowserTextConverterTest, FailingConverterRaisesAGenericFileError) {
  InstallConverterLibrary("MSWD6_32.WPC", FakeConverter(state_));
  state_.rtfOut = std::string(5000, 'r');
  // Two chunks, 2000 of the 5000 bytes, are delivered before the fake returns 7. Opening still
  // succeeds, and the error has to come out of a read.
  state_.failAfterChunks = 2;
  std::string path = folder_.Write("bad.doc", "foreign");
  TextConverterFile file("MSWD6_32.WPC", nullptr);
  FileError error;
  ASSERT_TRUE(file.Open(path, FileMode::kRead, error));
  try {
    ReadWholeFile(file);
    FAIL() << "no error raised";
  } catch (const FileException& e) {
    EXPECT_EQ(e.error().cause, FileCause::kGeneric);
  }
}

TEST_F(BrowserTextConverterTest, AbandonedConversionsEndCleanly) {
  InstallConverterLibrary("MSWD6_32.WPC", FakeConverter(state_));
  state_.rtfOut = std::string(50000, 's');
  std::string path = folder_.Write("big.doc", "foreign");
  {
    TextConverterFile file("MSWD6_32.WPC", nullptr);
    FileError error;
    ASSERT_TRUE(file.Open(path, FileMode::kRead, error));
    char buffer[100];
    EXPECT_EQ(file.Read(buffer, sizeof buffer), sizeof buffer);
  }  // destroyed mid-way: must neither hang nor crash
  std::string target = folder_.Write("keep.doc", "kept");
  {
    TextConverterFile file("MSWD6_32.WPC", nullptr);
    FileError error;
    ASSERT_TRUE(file.Open(target, FileMode::kWrite, error));
    file.Write("abc", 3);
  }  // never finished: the target stays as it was
  EXPECT_EQ(ReadFileBytes(target), "kept");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 2);
}

TEST_F(BrowserTextConverterTest, WithoutTheLibraryNothingOpens) {
  TextConverterFile file("MSWD6_32.WPC", nullptr);
  EXPECT_FALSE(file.loaded());
  FileError error;
  // The file exists and has content, so the refusal comes from the absent library. The next check
  // relies on x.doc being written here.
  EXPECT_FALSE(file.Open(folder_.Write("x.doc", "data"), FileMode::kRead, error));
  EXPECT_FALSE(ConverterAcceptsFile("MSWD6_32.WPC", folder_.File("x.doc")));
}

}  // namespace
}  // namespace qv::docbrowser

/*
 * Builds small wave files in memory, byte by byte, writes them to the test's own folder and checks
 * what ReadWaveFile makes of them: its return code, the message boxes and the vectors left in the
 * listing class. The byte helpers nest: Chunk frames a body, FmtBody fills the fmt chunk, Riff
 * wraps the chunks and Wave joins the usual pair. Table rows that call ReadWaveFile first clear
 * the store and the boxes, since both last for the whole test. Later tests go through the loader,
 * sox and qvdump, and the last two are skipped where the program is absent.
 */
#include "viewer/data/wave_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "common/text_lines.h"
#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_file_loading.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF stores its numbers; bits above the sixteenth are dropped, so 0x12345
// goes in as 45 23.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low half goes first: a rate of 8000 (0x1F40) becomes 40 1F 00 00.
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutText(Bytes& b, const char* t) { b.insert(b.end(), t, t + std::strlen(t)); }

// A chunk: its id, the size its header gives (kActualSize: the body's) and
// its body; odd bodies are padded as the format wants.
constexpr std::uint32_t kActualSize = 0xFFFFFFFF;
Bytes Chunk(const char* id, const Bytes& body, std::uint32_t size = kActualSize) {
  Bytes b;
  PutText(b, id);
  // A size passed in goes into the header as it is, so a test can claim more bytes than the body
  // holds.
  Put32(b, size == kActualSize ? static_cast<std::uint32_t>(body.size()) : size);
  b.insert(b.end(), body.begin(), body.end());
  // The pad byte is not counted in the size: a body of 3 bytes has size 3 but takes 8 + 4 = 12
  // bytes in the file.
  if (body.size() & 1) b.push_back(0);
  return b;
}

// The header fields of a test file. The tables name only what differs from 8-bit mono PCM at 8000
// Hz, and designated initialisers have to keep the order declared here.
struct Fmt {
  int tag = 1;
  int channels = 1;
  std::uint32_t rate = 8000;
  int bits = 8;
  int blockAlign = -1;  // -1: channels x bits / 8
  bool extensible = false;
};

Bytes FmtBody(const Fmt& f) {
  Bytes b;
  // An extensible header carries 0xFFFE here and moves the real tag into the extension below.
  Put16(b, f.extensible ? 0xFFFE : f.tag);
  Put16(b, f.channels);
  Put32(b, f.rate);
  // The division drops fractions: 12-bit mono would give 12 / 8 = 1 and 4-bit mono 0, so the rows
  // with such widths set the alignment themselves.
  const int align = f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8;
  Put32(b, f.rate * align);
  Put16(b, align);
  Put16(b, f.bits);
  if (f.extensible) {
    // Counts the bytes of the extension after it: 2 + 4 + 2 + 14 = 22, which makes the body 40
    // bytes long instead of 16.
    Put16(b, 22);
    Put16(b, f.bits);
    Put32(b, 0);
    Put16(b, f.tag);  // the sub-format identifier begins with the tag
    const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), rest, rest + 14);
  }
  return b;
}

// RIFF "WAVE" around the chunks.
Bytes Riff(const std::vector<Bytes>& chunks, const char* form = "WAVE") {
  // The form belongs to the body, so its four bytes count in the RIFF size: a 16-byte fmt body and
  // 4 bytes of samples give 4 + 24 + 12 = 40, and a file of 48 bytes.
  Bytes body;
  PutText(body, form);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  return Chunk("RIFF", body);
}

Bytes Wave(const Fmt& f, const Bytes& samples) { return Riff({Chunk("fmt ", FmtBody(f)), Chunk("data", samples)}); }

Bytes Le(std::initializer_list<std::int64_t> values, int bytes) {
  Bytes b;
  for (std::int64_t v : values) {
    // The shift works on the unsigned value, so negative numbers come out in two's complement at
    // any width: -8388608 in 3 bytes is 00 00 80.
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
  }
  return b;
}
Bytes Floats(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    std::uint32_t bits;
    // Copies the bit pattern, not the number: 0.25f is 0x3E800000 and is stored as 00 00 80 3E.
    std::memcpy(&bits, &v, 4);
    Put32(b, bits);
  }
  return b;
}
Bytes Doubles(std::initializer_list<double> values) {
  Bytes b;
  for (double v : values) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    // The low half has to go first, so that the eight bytes as a whole run from lowest to highest.
    Put32(b, static_cast<std::uint32_t>(bits));
    Put32(b, static_cast<std::uint32_t>(bits >> 32));
  }
  return b;
}

class WaveFileTest : public qvtest::ViewerStoreTest {
 protected:
  std::string WriteFile(const std::string& name, const Bytes& bytes) {
    const std::string path = TempPath(name);
    // Opening with "wb" empties an existing file, so rows can reuse one name without the end of a
    // longer earlier file staying behind.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& b : boxes().Shown()) texts.push_back(b.text);
    return texts;
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    // Follows the class's linked list from its head, so comparing the result checks the order of
    // the vectors too.
    for (DataVector* v = Data().gDataClasses[kListingDataClass].first; v; v = v->next) names.push_back(v->name);
    return names;
  }
  static std::vector<double> Values(const char* name) {
    std::vector<double> out;
    DataVector* v = FindDataVector(name, kListingDataClass, -1, -1, -1, 0);
    // An unknown name gives an empty result, so a missing vector shows up as a failed comparison
    // in the test.
    if (v) ReadDataVector(v, &out);
    return out;
  }
};

// An 8-bit sample v is expected as (v - 127) / 128, so 191 gives 64 / 128 = 0.5; a 16-bit one as v
// / 32768, so 32767 stays just below 1. Division by a power of two is exact here, which is why the
// values are compared without a tolerance.
TEST_F(WaveFileTest, MonoPcmSamplesReadScaled) {
  const struct {
    const char* what;
    Fmt fmt;
    Bytes samples;
    std::vector<double> values;
  } cases[] = {
      // 8-bit samples are unsigned around 127: 127 is 0 and 255 is 1.
      {"8-bit", {.bits = 8}, {127, 255, 0, 191}, {0, 1, -127 / 128.0, 0.5}},
      {"16-bit", {.bits = 16}, Le({0, -32768, 16384, 32767}, 2), {0, -1, 0.5, 32767 / 32768.0}},
      // The block alignment is not what the samples are read by.
      {"16-bit, odd alignment", {.bits = 16, .blockAlign = 4}, Le({1, 2}, 2), {1 / 32768.0, 2 / 32768.0}},
  };
  for (const auto& c : cases) {
    ClearLoadedDataClasses();
    boxes().Clear();
    const DataRead read = ReadWaveFile(WriteFile("in.wav", Wave(c.fmt, c.samples)));
    const int n = static_cast<int>(c.values.size());
    EXPECT_EQ(read.code, n) << c.what << "\n" << BoxTexts();
    // Has to end the test on failure, because the VAUDIO vector looked up below is dereferenced
    // without a check.
    ASSERT_EQ(Names(), (std::vector<std::string>{"TIME", "VAUDIO"})) << c.what;
    std::vector<double> time;
    // The times are compared exactly, so the reader's must equal i / 8000.0 to the last bit;
    // adding up steps of 1 / 8000 could drift away from that.
    for (int i = 0; i < n; ++i) time.push_back(i / 8000.0);
    EXPECT_EQ(Values("TIME"), time) << c.what;
    EXPECT_EQ(Values("VAUDIO"), c.values) << c.what;
    DataVector* audio = FindDataVector("VAUDIO", kListingDataClass, -1, -1, -1, 0);
    EXPECT_EQ(audio->analysisKind, kAnalysisTransient) << c.what;
    ASSERT_NE(audio->xVector, nullptr) << c.what;
    EXPECT_STREQ(audio->xVector->name, "TIME") << c.what;
  }
}

// Only mono PCM of 8 or 16 bits is read: other files are described, then
// refused, and leave no vectors.
TEST_F(WaveFileTest, OtherFormatsAreDescribedAndRefused) {
  const char* const kNotSupported = "Wavefile format not supported or bad";
  const char* const kCannotRead = "Cannot read input wavefile";
  const struct {
    const char* what;
    Fmt fmt;
    Bytes samples;
    const char* format;  // the format type the description gives
    const char* message;
  } cases[] = {
      {"16-bit stereo", {.channels = 2, .bits = 16}, Le({100, -16384, 8192, 0}, 2), "PCM Stereo", kNotSupported},
      {"8-bit, 6 channels", {.channels = 6, .bits = 8}, Bytes(12, 127), "PCM 6 Channels", kNotSupported},
      {"24-bit mono", {.bits = 24}, Le({-8388608, 4194304}, 3), "PCM Mono", kCannotRead},
      {"32-bit mono", {.bits = 32}, Le({-2147483648LL, 1073741824}, 4), "PCM Mono", kCannotRead},
      {"12-bit mono", {.bits = 12, .blockAlign = 2}, Le({1}, 2), "PCM Mono", kCannotRead},
      {"float mono", {.tag = 3, .bits = 32}, Floats({0.25f, -2.0f}), "Float Mono", kNotSupported},
      {"double mono", {.tag = 3, .bits = 64}, Doubles({0.1, -0.3}), "Float Mono", kNotSupported},
      {"16-bit extensible", {.bits = 16, .extensible = true}, Le({1, 2}, 2), "0xFFFE Mono", kNotSupported},
      {"ADPCM", {.tag = 2, .bits = 4, .blockAlign = 1}, {1, 2}, "0x0002 Mono", kNotSupported},
  };
  for (const auto& c : cases) {
    ClearLoadedDataClasses();
    boxes().Clear();
    EXPECT_EQ(ReadWaveFile(WriteFile("in.wav", Wave(c.fmt, c.samples))).code, 0) << c.what;
    // Ends the test unless there are exactly two boxes, as both are indexed below.
    ASSERT_EQ(Texts().size(), 2u) << c.what << "\n" << BoxTexts();
    EXPECT_NE(Texts()[0].find(std::string("Format Type: \t") + c.format + "\n"), std::string::npos)
        << c.what << "\n" << Texts()[0];
    EXPECT_EQ(Texts()[1], c.message) << c.what;
    EXPECT_TRUE(Names().empty()) << c.what;
  }
}

// The chunks are walked by their sizes, odd ones padded; other chunks are
// passed over, and a data chunk longer than the file gives the whole
// frames the file has.
TEST_F(WaveFileTest, ChunksAreFoundAmongOthersAndAShortDataChunkGivesWhatTheFileHas) {
  // The 3-byte body makes this chunk padded. A walk that forgot the pad byte would land one byte
  // early and miss the fmt chunk, and after the second copy the data chunk.
  const Bytes list = Chunk("LIST", {'a', 'b', 'c'});
  // The data header claims 4000 bytes but 6 follow, which is 6 / 2 = 3 whole samples.
  const std::string path = WriteFile(
      "extra.wav", Riff({list, Chunk("fmt ", FmtBody({.bits = 16})), list, Chunk("data", Le({1, 2, 3}, 2), 4000)}));
  EXPECT_EQ(ReadWaveFile(path).code, 3) << BoxTexts();
  EXPECT_EQ(Values("VAUDIO"), (std::vector<double>{1 / 32768.0, 2 / 32768.0, 3 / 32768.0}));
  EXPECT_NE(BoxTexts().find("Number Samples: \t3\n"), std::string::npos) << BoxTexts();
}

TEST_F(WaveFileTest, TheFormatIsShownBeforeItIsChecked) {
  // Four 16-bit values in two channels are 8 / 4 = 2 frames, and 2 / 44100 s is the length shown.
  ReadWaveFile(WriteFile("stereo.wav", Wave({.channels = 2, .rate = 44100, .bits = 16}, Le({1, 2, 3, 4}, 2))));
  EXPECT_EQ(Texts().at(0),
            "WAVEFILE: " + TempPath("stereo.wav") +
                "\nFormat Type: \tPCM Stereo\nChannel Numbers: \t2\nSample Rate: \t44100 Hz\nBits Per Sample: \t16\n"
                "Number Samples: \t2\nAudio Length: \t4.53515e-05 secs\n");
  EXPECT_EQ(Texts().at(1), "Wavefile format not supported or bad");
}

TEST_F(WaveFileTest, DamagedFilesAreRefusedWithTheirReason) {
  const Bytes fmt = Chunk("fmt ", FmtBody({.bits = 16}));
  const Bytes data = Chunk("data", Le({1, 2}, 2));
  Bytes cutInFmt = Riff({fmt, data});
  // Keeps the 12 bytes up to the form, the fmt chunk's 8-byte header and 10 of its 16 body bytes;
  // the sizes in the headers stay as they were.
  cutInFmt.resize(12 + 8 + 10);
  Bytes cutInSample = Riff({fmt, data});
  // Leaves 3 of the 4 sample bytes. Whole samples before the end do not save such a file: it is
  // refused, unlike one whose data stops between two samples.
  cutInSample.pop_back();
  const struct {
    const char* what;
    Bytes file;
    const char* message;
  } cases[] = {
      {"empty", {}, "Cannot read wavefile: EOF, RIFF not found"},
      {"no RIFF", Chunk("LIST", {'W', 'A', 'V', 'E'}), "Cannot read wavefile: EOF, RIFF not found"},
      {"not WAVE", Riff({fmt, data}, "AVI "), "Cannot read wavefile: file is not WAVE"},
      {"no fmt", Riff({data}), "Input wavefile bad format: no FMT chunk"},
      {"chunk past the end", Riff({Chunk("LIST", {1, 2}, 1000), fmt, data}), "Input wavefile bad format: no FMT chunk"},
      {"fmt too small", Riff({Chunk("fmt ", Bytes(14, 1)), data}), "Input wavefile bad format: FMT chunk too small"},
      {"cut in fmt", cutInFmt, "Cannot read wavefile: PCM size, possible truncated file"},
      {"no data", Riff({fmt}), "Input wavefile bad format: data chunk not found"},
      {"rate 0", Wave({.rate = 0, .bits = 16}, Le({1}, 2)), "Wavefile format not supported or bad"},
      {"no channels", Wave({.channels = 0, .bits = 16}, {}), "Wavefile format not supported or bad"},
      {"no bits", Wave({.bits = 0, .blockAlign = 2}, Le({1}, 2)), "Cannot read input wavefile"},
      {"cut in a sample", cutInSample, "Cannot read input wavefile"},
      {"odd data size", Wave({.bits = 16}, {1, 2, 3}), "Cannot read input wavefile"},
  };
  for (const auto& c : cases) {
    ClearLoadedDataClasses();
    boxes().Clear();
    EXPECT_EQ(ReadWaveFile(WriteFile("bad.wav", c.file)).code, 0) << c.what;
    ASSERT_FALSE(Texts().empty()) << c.what;
    // The reason is looked for in the last box, since a description of the format can come before
    // it.
    EXPECT_EQ(Texts().back(), c.message) << c.what;
    EXPECT_TRUE(Names().empty()) << c.what;
  }
  // The list of boxes is compared as a whole below, so the last row's texts have to go first.
  boxes().Clear();
  EXPECT_EQ(ReadWaveFile(TempPath("missing.wav")).code, 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Cannot open audio wavefile:\n" + TempPath("missing.wav")});
}

// The loader reads a .wav by its extension and remembers it as the audio
// file; a file that gives no samples is not remembered.
TEST_F(WaveFileTest, TheLoaderReadsAndRemembersWaveFiles) {
  StoreReadActions actions;
  // The capital letters check that the extension is matched whatever its case.
  const std::string good = WriteFile("tone.WAV", Wave({.bits = 8}, {127, 255}));
  NameDataFile(good);
  // The steps build on each other: the file is named, then loaded, then the load is stored, and
  // the state is checked only after that.
  DataFileLoad load = LoadDataFile(Data().gDataFileName, kKindFromExtension, true, actions);
  StoreDataFileLoad(load);
  EXPECT_EQ(load.result, 2) << BoxTexts();
  EXPECT_EQ(Data().gDataFileKind, kKindWave);
  EXPECT_EQ(Data().gAudioFileName, Data().gDataFileName);
  EXPECT_EQ(Values("VAUDIO"), (std::vector<double>{0, 1}));

  // Runs on the state the first load left, so there is a remembered audio file to drop.
  NameDataFile(WriteFile("silent.wav", Wave({.bits = 8}, {})));
  load = LoadDataFile(Data().gDataFileName, kKindFromExtension, true, actions);
  StoreDataFileLoad(load);
  EXPECT_EQ(load.result, 0);
  EXPECT_EQ(Data().gAudioFileName, "");
}

// Files written by another encoder: sox turns a table of known samples into
// a 16-bit mono wave file, which reads back its samples, and into 24-bit
// (an extensible header) and float ones, which are refused.
TEST_F(WaveFileTest, FilesWrittenBySoxReadOrAreRefused) {
  const std::string sox = "/usr/bin/sox";
  if (!fs::exists(sox)) GTEST_SKIP() << "sox is not installed";
  const std::vector<double> samples = {0, 0.5, -0.25, 0.75, -1};
  const std::string table = TempPath("in.dat");
  std::FILE* f = std::fopen(table.c_str(), "w");
  std::fputs("; Sample Rate 1000\n; Channels 1\n", f);
  // Each line holds a time and a value; at 1000 Hz the five samples run from 0 to 4 / 1000 = 0.004
  // s, the last TIME checked below.
  for (std::size_t i = 0; i < samples.size(); ++i) std::fprintf(f, "%g %g\n", i / 1000.0, samples[i]);
  std::fclose(f);
  const struct {
    std::vector<std::string> encoding;
    bool read;
  } cases[] = {
      {{"-b", "16"}, true},
      {{"-b", "24"}, false},
      {{"-e", "floating-point", "-b", "32"}, false},
  };
  for (const auto& c : cases) {
    ClearLoadedDataClasses();
    boxes().Clear();
    const std::string wav = TempPath("sox.wav");
    // With -D sox adds no dither, which would change the samples at random. The encoding options
    // have to stand between the two file names, as sox applies them to the file that follows.
    std::vector<std::string> argv = {sox, "-D", table};
    argv.insert(argv.end(), c.encoding.begin(), c.encoding.end());
    argv.push_back(wav);
    // The rows share one output path, so going on after a failed run could read the file of the
    // row before.
    ASSERT_EQ(qv::RunProgramAndWait(argv, {}).exitCode, 0) << c.encoding.back();
    EXPECT_EQ(ReadWaveFile(wav).code, c.read ? 5 : 0) << c.encoding.back() << "\n" << BoxTexts();
    if (!c.read) {
      EXPECT_EQ(Texts().back(), "Wavefile format not supported or bad") << c.encoding.back();
      EXPECT_TRUE(Names().empty()) << c.encoding.back();
      continue;
    }
    const std::vector<double> v = Values("VAUDIO");
    ASSERT_EQ(v.size(), samples.size());
    // One step of a 16-bit sample is allowed for sox's rounding.
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(v[i], samples[i], 1 / 32768.0) << "sample " << i;
    EXPECT_DOUBLE_EQ(Values("TIME").back(), 0.004);
  }
}

// qvdump lists the vectors of a wave file and prints its samples.
TEST_F(WaveFileTest, QvdumpListsAndPrintsTheSamples) {
  const std::string qvdump = std::string(QV_BIN_DIR) + "/qvdump";
  if (!fs::exists(qvdump)) GTEST_SKIP() << "qvdump is not built";
  // A rate of 4 gives times that print briefly, 0, 0.25 and 0.5, and the sample 63 gives (63 -
  // 127) / 128 = -0.5.
  const std::string wav = WriteFile("tone.wav", Wave({.rate = 4, .bits = 8}, {127, 255, 63}));
  const struct {
    std::vector<std::string> args;
    const char* text;
  } cases[] = {
      {{wav}, "1\tTRANSIENT\tVAUDIO\t1\t3\treal\n"},
      {{"--csv", "VAUDIO", wav}, "TIME,VAUDIO\n0,0\n0.25,1\n0.5,-0.5\n"},
  };
  for (const auto& c : cases) {
    qv::StartOptions options;
    // The output goes to files, which are read back once the program has ended.
    options.stdoutPath = TempPath("out.txt");
    options.stderrPath = TempPath("err.txt");
    std::vector<std::string> argv = {qvdump};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const qv::RunResult r = qv::RunProgramAndWait(argv, options);
    std::string out, err;
    qv::ReadFileText(options.stdoutPath, out);
    qv::ReadFileText(options.stderrPath, err);
    EXPECT_EQ(r.exitCode, 0) << err;
    EXPECT_NE(out.find(c.text), std::string::npos) << out << err;
  }
}

}  // namespace

// The suite broadcast between real processes: this test process on one side,
// the qvbus tool on the other.
#include "common/suite_bus.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "tests/common/bus_peer_process.h"

namespace fs = std::filesystem;
using qv::BusFrameKind;
using qv::BusMessage;
using qvtest::BusPeerProcess;
using Clock = std::chrono::steady_clock;

namespace {

long ElapsedMs(Clock::time_point since) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Collects what the bus's listener thread delivers.
class Inbox {
 public:
  // Called on the bus's listener thread, while the test's thread waits or reads.
  void Add(const BusMessage& m) {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(m);
    cv_.notify_all();
  }
  // Returns true as soon as at least n messages are there, even if they came before the call.
  // Tests that need an exact number check the size of All afterwards.
  bool WaitForCount(std::size_t n, int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return messages_.size() >= n; });
  }
  // Hands out a copy made under the lock, because the listener may append while the test is still
  // reading.
  std::vector<BusMessage> All() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<BusMessage> messages_;
};

// Each test gets its own bus folder through QV_BUS_DIR; the qvbus processes
// inherit it.
class SuiteBusTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/qvbus-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // Set before a test starts its first peer, since a process receives its environment when it is
    // started.
    setenv("QV_BUS_DIR", dir_.c_str(), 1);
    ASSERT_TRUE(fs::exists(qvtest::QvbusPath())) << qvtest::QvbusPath();
  }
  void TearDown() override {
    // Stopped while the fixture is still whole: inbox_ is declared after bus_ and so is destroyed
    // before it, yet the message handler writes into it. The endpoint also lies in the folder
    // removed below.
    bus_.Stop();
    unsetenv("QV_BUS_DIR");
    // With an error code, remove_all reports a failure instead of throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void StartBus(const std::string& program) {
    // Installed before the start, so that the first message already finds its handler.
    bus_.SetMessageHandler([this](const BusMessage& m) { inbox_.Add(m); });
    ASSERT_TRUE(bus_.Start(program)) << bus_.LastError();
  }

  std::string dir_;
  qv::SuiteBus bus_;
  Inbox inbox_;
};

// Connects to a socket file and writes raw bytes; returns the connection.
int SendRaw(const std::string& path, const std::string& bytes) {
  // The caller owns the returned descriptor and must close it. On failure it is closed here and -1
  // is returned.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // One byte less than the field is copied, and the zeroed structure supplies the terminator.
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  // Without MSG_NOSIGNAL a receiver that has already hung up would end this test process with
  // SIGPIPE. A partial send counts as a failure.
  if (!bytes.empty() && send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) {
    close(fd);
    return -1;
  }
  return fd;
}

// Built from iterators, so zero bytes inside the frame survive. A refused message gives an empty
// text.
std::string FrameText(BusFrameKind kind, const BusMessage& m) {
  std::vector<std::uint8_t> bytes = qv::EncodeBusFrame(kind, m);
  return std::string(bytes.begin(), bytes.end());
}

BusMessage Msg(const std::string& name, long wParam, const std::string& payload, const std::string& program = "") {
  BusMessage m;
  m.name = name;
  m.wParam = wParam;
  m.payload = payload;
  m.senderProgram = program;
  return m;
}

// ---- frame format ----

TEST(SuiteBusFrame, RoundTripsEveryKind) {
  for (BusFrameKind kind : {BusFrameKind::Message, BusFrameKind::Request}) {
    // The explicit length of 4 keeps the zero byte and what follows it; without it the payload
    // would end after the a. The negative wParam checks that the sign survives.
    BusMessage m = Msg("QV_TASKDONENOTIFY", -300, std::string("a\0b\xff", 4), "mirvo32");
    std::vector<std::uint8_t> bytes = qv::EncodeBusFrame(kind, m);
    ASSERT_FALSE(bytes.empty());
    auto decoded = qv::DecodeBusFrame(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->kind, kind);
    EXPECT_EQ(decoded->message.name, m.name);
    EXPECT_EQ(decoded->message.wParam, -300);
    EXPECT_EQ(decoded->message.payload, m.payload);
    EXPECT_EQ(decoded->message.senderProgram, "mirvo32");
  }
  // An answer carries only its payload: the name stays empty, and an answer with a name is refused
  // by the encoder.
  std::vector<std::uint8_t> answer = qv::EncodeBusFrame(BusFrameKind::Answer, Msg("", 0, "yes"));
  auto decoded = qv::DecodeBusFrame(answer.data(), answer.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->kind, BusFrameKind::Answer);
  EXPECT_EQ(decoded->message.payload, "yes");
  // Header layout: magic, version, kind, reserved, body length.
  EXPECT_EQ(std::string(answer.begin(), answer.begin() + 4), "QVBM");
  EXPECT_EQ(answer[4], 1);
  EXPECT_EQ(answer[5], 3);
  // The body length is stored low byte first. Comparing its two low bytes is enough for a frame
  // this short.
  EXPECT_EQ(answer[8] | (answer[9] << 8), static_cast<int>(answer.size() - qv::kBusFrameHeaderSize));
}

// The refused messages have an empty name, a name with a blank, a sender program that contains a
// path, a name of 65 characters, a body over the limit and an answer with a name. A refusal shows
// as an empty byte vector.
TEST(SuiteBusFrame, EncoderRefusesWhatADecoderWouldDrop) {
  EXPECT_TRUE(qv::EncodeBusFrame(BusFrameKind::Message, Msg("", 1, "")).empty());
  EXPECT_TRUE(qv::EncodeBusFrame(BusFrameKind::Message, Msg("QVM SIMULATION", 1, "")).empty());
  EXPECT_TRUE(qv::EncodeBusFrame(BusFrameKind::Message, Msg("QVM_SIMULATION", 1, "", "../etc")).empty());
  EXPECT_TRUE(qv::EncodeBusFrame(BusFrameKind::Message, Msg(std::string(65, 'A'), 1, "")).empty());
  // The payload alone already has the size of the largest body, so the name and the other fields
  // push it over.
  EXPECT_TRUE(qv::EncodeBusFrame(BusFrameKind::Message, Msg("X", 1, std::string(qv::kBusFrameMaxBody, 'x'))).empty());
  EXPECT_TRUE(qv::EncodeBusFrame(BusFrameKind::Answer, Msg("X", 0, "yes")).empty());
}

TEST(SuiteBusFrame, MalformedFramesAreRefused) {
  const std::vector<std::uint8_t> good = qv::EncodeBusFrame(BusFrameKind::Message, Msg("QVM_SIMULATION", 1, "x", "a"));
  // Returns a copy of the valid frame with one byte replaced, so each such case differs from it in
  // a single place.
  auto with = [&](std::size_t offset, std::uint8_t value) {
    std::vector<std::uint8_t> b = good;
    b[offset] = value;
    return b;
  };
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
  std::vector<std::uint8_t> extra = good;
  extra.push_back(0);
  // Byte 11 is the highest of the four length bytes: 0x40 there means 0x40000000, or 1,073,741,824
  // bytes.
  std::vector<std::uint8_t> huge = with(11, 0x40);  // body length of 1 GB
  // The name's characters begin at offset 10 of the body, so this puts a blank, which a name may
  // not contain, at its start.
  std::vector<std::uint8_t> badName = with(qv::kBusFrameHeaderSize + 10, ' ');
  // Offset 8 of the body belongs to the name's length. A value of 200 reaches beyond the end of
  // this short frame.
  std::vector<std::uint8_t> nameTooLong = with(qv::kBusFrameHeaderSize + 8, 200);
  std::vector<std::uint8_t> payloadTooLong = with(good.size() - 2, 9);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n', '!'}},
      {"magic", with(0, 'X')},
      {"version", with(4, 2)},
      {"kind 0", with(5, 0)},
      {"kind 5", with(5, 5)},
      {"reserved", with(6, 1)},
      {"huge", huge},
      {"truncated", truncated},
      {"extra byte", extra},
      {"bad name", badName},
      {"name past body", nameTooLong},
      {"payload past body", payloadTooLong},
  };
  for (const Case& c : cases) EXPECT_FALSE(qv::DecodeBusFrame(c.bytes.data(), c.bytes.size())) << c.what;
  // The unchanged frame still decodes, which shows that the refusals above come from the altered
  // bytes.
  EXPECT_TRUE(qv::DecodeBusFrame(good.data(), good.size()));
}

// ---- folder and credentials ----

TEST(SuiteBusDirectoryTest, ChosenFromEnvironment) {
  // The environment belongs to the whole process, so the old values are kept for the tests that
  // run later.
  std::string oldBus = getenv("QV_BUS_DIR") ? getenv("QV_BUS_DIR") : "";
  std::string oldRun = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
  setenv("QV_BUS_DIR", "/tmp/bus-here", 1);
  setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
  // QV_BUS_DIR is taken as it stands and wins over the others. Next comes a quorvane folder below
  // XDG_RUNTIME_DIR, and last a folder in /tmp that carries the effective user number, which keeps
  // users apart.
  EXPECT_EQ(qv::SuiteBusDirectory(), "/tmp/bus-here");
  unsetenv("QV_BUS_DIR");
  EXPECT_EQ(qv::SuiteBusDirectory(), "/run/user/1000/quorvane");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(qv::SuiteBusDirectory(), "/tmp/quorvane-" + std::to_string(geteuid()));
  // Both variables are unset by now, so only a value that existed before has to be put back.
  if (!oldBus.empty()) setenv("QV_BUS_DIR", oldBus.c_str(), 1);
  if (!oldRun.empty()) setenv("XDG_RUNTIME_DIR", oldRun.c_str(), 1);
}

TEST_F(SuiteBusTest, FolderIsPrivateToTheUser) {
  std::string error;
  std::string sub = dir_ + "/bus";
  ASSERT_TRUE(qv::PrepareSuiteBusDirectory(sub, &error)) << error;
  // The mask leaves just the nine permission bits: the owner may do everything, group and others
  // nothing.
  EXPECT_EQ(fs::status(sub).permissions() & fs::perms::all, fs::perms::owner_all);

  // A folder of ours left open is tightened.
  chmod(sub.c_str(), 0755);
  ASSERT_TRUE(qv::PrepareSuiteBusDirectory(sub, &error)) << error;
  EXPECT_EQ(fs::status(sub).permissions() & fs::perms::all, fs::perms::owner_all);

  // A link or a file standing in for the folder is refused.
  std::string link = dir_ + "/link";
  // The link leads to a folder that was accepted a moment ago, so the refusal must come from
  // looking at the entry itself and not at its target.
  fs::create_directory_symlink(sub, link);
  EXPECT_FALSE(qv::PrepareSuiteBusDirectory(link, &error));
  std::string file = dir_ + "/file";
  std::ofstream(file) << "x";
  EXPECT_FALSE(qv::PrepareSuiteBusDirectory(file, &error));

  // Giving a folder to another user takes root, so this part runs only there.
  if (geteuid() == 0) {
    // Another user's folder (made first in a shared /tmp) is refused.
    ASSERT_EQ(chown(sub.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(qv::PrepareSuiteBusDirectory(sub, &error));
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
  }
}

TEST(SuiteBusCredentials, SameUserPeerIsAccepted) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  int pid = 0;
  EXPECT_TRUE(qv::PeerIsSameUser(pair[0], &pid));
  // Both ends of the pair were made by this process, so the peer's process number is its own.
  EXPECT_EQ(pid, getpid());
  close(pair[0]);
  close(pair[1]);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  EXPECT_FALSE(qv::PeerIsSameUser(pipeFds[0]));  // not a socket: no credentials, no trust
  close(pipeFds[0]);
  close(pipeFds[1]);
}

// ---- lifecycle ----

TEST_F(SuiteBusTest, StartCreatesOneEndpointStopRemovesIt) {
  // The program name becomes part of the socket's file name, so one with a slash is refused. The
  // bus can still be started afterwards.
  EXPECT_FALSE(bus_.Start("bad/name"));
  StartBus("galder32");
  std::string expected = dir_ + "/galder32." + std::to_string(getpid()) + ".sock";
  EXPECT_EQ(bus_.EndpointPath(), expected);
  struct stat st;
  // lstat examines the entry itself, so a link to a socket would not pass.
  ASSERT_EQ(lstat(expected.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(bus_.Start("galder32"));  // already running
  bus_.Stop();
  EXPECT_FALSE(fs::exists(expected));
  // Stop must leave nothing at all in the folder, not merely remove the socket.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);

  // A folder whose socket path would not fit an address is reported, not cut short.
  std::string deep = dir_ + "/" + std::string(100, 'd');
  setenv("QV_BUS_DIR", deep.c_str(), 1);
  EXPECT_FALSE(bus_.Start("galder32"));
  EXPECT_NE(bus_.LastError().find("too long"), std::string::npos) << bus_.LastError();
  setenv("QV_BUS_DIR", dir_.c_str(), 1);
}

// ---- between processes ----

TEST_F(SuiteBusTest, BroadcastReachesTheOtherProgramsButNotItself) {
  StartBus("galder32");
  BusPeerProcess viewer;
  ASSERT_TRUE(viewer.StartListener({"mirvo32"}));

  // The result counts the peers reached: the viewer alone, without this process.
  EXPECT_EQ(bus_.Broadcast(qv::kMsgSimulation, 1, "run 1"), 1);
  std::string line;
  ASSERT_TRUE(viewer.WaitForLine("message ", 3000, &line));
  // The listener prints name, number, sending program, its process number and payload, so one
  // comparison covers every field of the message.
  EXPECT_EQ(line, "message QVM_SIMULATION 1 galder32 " + std::to_string(getpid()) + " run 1");

  // The other way round, from a program that exits right after sending.
  std::string out;
  BusPeerProcess sender;
  ASSERT_TRUE(sender.Start({"broadcast", "--as", "mirvo32", qv::kMsgTaskDone, "300"}));
  sender.CloseInput();
  ASSERT_TRUE(inbox_.WaitForCount(1, 3000));
  EXPECT_EQ(sender.Wait(5000), 0);
  // The two are this process and the viewer. The viewer runs under the sender's program name, so
  // sharing a name does not exclude a peer; only the sending process is left out.
  EXPECT_NE(sender.Output().find("reached 2"), std::string::npos) << sender.Output();
  std::vector<BusMessage> got = inbox_.All();
  ASSERT_EQ(got.size(), 1u);  // never its own broadcast
  EXPECT_EQ(got[0].name, "QV_TASKDONENOTIFY");
  EXPECT_EQ(got[0].wParam, 300);
  EXPECT_EQ(got[0].senderProgram, "mirvo32");
  // The process number must be that of the real sender, which the test knows from having started
  // it.
  EXPECT_EQ(got[0].senderPid, sender.pid());
  EXPECT_TRUE(got[0].payload.empty());
}

TEST_F(SuiteBusTest, RequestGoesToTheInstancesOfOneProgram) {
  StartBus("falbrune");
  BusPeerProcess first, second, viewer;
  ASSERT_TRUE(first.StartListener({"falbrune", "--answer-for", "/proj/a.out", "yes"}));
  ASSERT_TRUE(second.StartListener({"falbrune", "--answer-for", "/proj/b.out", "yes"}));
  ASSERT_TRUE(viewer.StartListener({"mirvo32", "--answer", "wrong program"}));

  // Only one of the two instances has this document. The refusal of the other must not hide the
  // yes, whichever comes first.
  EXPECT_EQ(bus_.Request("falbrune", "BrisvelOpenMessage", "/proj/a.out", 3000), "yes");
  EXPECT_EQ(bus_.Request("falbrune", "BrisvelOpenMessage", "/proj/b.out", 3000), "yes");
  // Nobody shows it: every instance says so at once, the asker does not sit out the time-out.
  auto start = Clock::now();
  EXPECT_FALSE(bus_.Request("falbrune", "BrisvelOpenMessage", "/proj/c.out", 3000));
  // Half the allowed 3000 ms, so the result cannot come from the time-out running out.
  EXPECT_LT(ElapsedMs(start), 1500);
  // No instance of this program runs, so there is nobody to ask and the result is empty.
  EXPECT_FALSE(bus_.Request("quintabe", "BrisvelOpenMessage", "/proj/a.out", 3000));

  std::string line;
  ASSERT_TRUE(first.WaitForLine("request ", 2000, &line));
  EXPECT_EQ(line, "request BrisvelOpenMessage falbrune " + std::to_string(getpid()) + " /proj/a.out");
  // The viewer was never asked: the first line it prints is the broadcast below.
  bus_.Broadcast("QVM_SIMULATION", 1);
  ASSERT_TRUE(viewer.ReadLine(&line, 3000));
  EXPECT_EQ(line.rfind("message ", 0), 0u) << line;
}

TEST_F(SuiteBusTest, RequestTimesOutOnAnInstanceThatDoesNotAnswer) {
  BusPeerProcess slow;
  ASSERT_TRUE(slow.StartListener({"falbrune", "--answer", "yes", "--answer-delay", "1500"}));
  auto start = Clock::now();
  EXPECT_FALSE(bus_.Request("falbrune", "BrisvelOpenMessage", "/proj/a.out", 300));  // works without Start too
  long took = ElapsedMs(start);
  // Slightly under the 300 ms asked for, to allow for timer rounding. The upper bound is the
  // peer's delay, so the late answer cannot have been waited for.
  EXPECT_GE(took, 250);
  EXPECT_LT(took, 1500);
}

TEST_F(SuiteBusTest, OtherProcessAsksThisOne) {
  StartBus("falbrune");
  // An empty result declines the request. The asker is told so at once, which the time check at
  // the end relies on.
  bus_.SetRequestHandler([](const BusMessage& m) -> std::optional<std::string> {
    if (m.name == "BrisvelOpenMessage" && m.payload == "/proj/a.out") return std::string("yes");
    return std::nullopt;
  });
  std::string out;
  EXPECT_EQ(qvtest::RunQvbus({"request", "falbrune", "BrisvelOpenMessage", "/proj/a.out", "3000"}, &out), 0);
  EXPECT_EQ(out, "answer yes\n");
  auto start = Clock::now();
  // The tool ends with 1 and prints "no answer" when the request is declined, and with 0 when an
  // answer arrives.
  EXPECT_EQ(qvtest::RunQvbus({"request", "falbrune", "BrisvelOpenMessage", "/proj/z.out", "3000"}, &out), 1);
  EXPECT_EQ(out, "no answer\n");
  EXPECT_LT(ElapsedMs(start), 1500);
}

TEST_F(SuiteBusTest, MalformedInputIsDroppedAndTheReceiverGoesOn) {
  StartBus("mirvo32");
  const std::string path = bus_.EndpointPath();
  std::string good = FrameText(BusFrameKind::Message, Msg("QVM_SIMULATION", 1, "x"));
  std::string huge = good;
  // Sets the highest length byte, announcing a body of 1 GB that never follows.
  huge[11] = 0x40;
  std::string version = good;
  version[4] = 9;
  std::vector<std::string> junk = {
      "hello world\n",
      std::string(5000, '\xff'),
      huge,
      version,
      good.substr(0, good.size() - 3),                                  // cut short, then closed
      FrameText(BusFrameKind::Answer, Msg("", 0, "an answer nobody asked for")),
  };
  // Every piece of junk gets a connection of its own that is closed right after sending.
  for (const std::string& bytes : junk) {
    int fd = SendRaw(path, bytes);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  // A peer that connects and then says nothing holds the receiver only for
  // its read time-out.
  int silent = SendRaw(path, "");
  ASSERT_GE(silent, 0);
  auto start = Clock::now();
  std::string out;
  EXPECT_EQ(qvtest::RunQvbus({"broadcast", "--as", "galder32", "QVM_SIMULATION", "1", "after junk"}, &out), 0);
  ASSERT_TRUE(inbox_.WaitForCount(1, 5000));
  EXPECT_LT(ElapsedMs(start), qv::kBusReceiveTimeoutMs + 1500);
  close(silent);
  std::vector<BusMessage> got = inbox_.All();
  // Exactly one message: nothing of the junk was delivered, not even the well-formed answer that
  // nobody had asked for.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].payload, "after junk");
}

TEST_F(SuiteBusTest, PeersOfAnotherUserAreRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
  StartBus("galder32");
  const std::string path = bus_.EndpointPath();
  // Encoded before the fork, so the child only has to make system calls.
  const std::vector<std::uint8_t> frame =
      qv::EncodeBusFrame(BusFrameKind::Message, Msg("QVM_SIMULATION", 1, "from nobody", "mirvo32"));
  // Open the folder and the socket to everyone, so that only the credential
  // check stands between the other user and this program.
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  // Connecting to a Unix socket needs write permission on its file, which the bus grants to its
  // owner alone.
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);

  // A sender running as nobody: its frame gets through the file system but is dropped.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed first, because after giving up root the process could no longer do it.
    // The distinct exit codes tell the parent which step failed.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) _exit(11);
    // The receiver may already have hung up on this peer after its credential
    // check, so a failed send is a refusal too, not a failure to reach it.
    (void)send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the other user could not even reach the socket";

  // A listener running as nobody in the same folder is never sent to.
  int ready[2];
  // The child writes to this pipe once it listens, so the broadcast cannot run before the foreign
  // endpoint exists.
  ASSERT_EQ(pipe(ready), 0);
  std::string foreign = dir_ + "/mirvo32.";
  child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The name carries the child's own process number, so it looks like the endpoint of a running
    // mirvo32.
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s%d.sock", foreign.c_str(), static_cast<int>(getpid()));
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0) _exit(11);
    if (write(ready[1], "r", 1) != 1) _exit(12);
    pollfd p{fd, POLLIN, 0};
    // No connection within two seconds means that nothing was sent, which is the wanted result.
    if (poll(&p, 1, 2000) <= 0) _exit(0);
    int conn = accept(fd, nullptr, nullptr);
    char c;
    pollfd q{conn, POLLIN, 0};
    // Connecting is possible; a frame arriving is the fault.
    _exit(poll(&q, 1, 1000) > 0 && read(conn, &c, 1) == 1 ? 1 : 0);
  }
  // With the parent's write end closed, a child that dies early makes the read below return 0
  // instead of blocking for ever.
  close(ready[1]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  EXPECT_EQ(bus_.Broadcast("QVM_SIMULATION", 1, "to nobody"), 0);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Status 0 means that no byte arrived. A received byte gives 1, and a child that failed to set
  // itself up gives 10 or more.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  // The receiver still takes frames of its own user.
  std::string out;
  EXPECT_EQ(qvtest::RunQvbus({"broadcast", "QVM_SIMULATION", "1", "from root"}, &out), 0);
  ASSERT_TRUE(inbox_.WaitForCount(1, 3000));
  std::vector<BusMessage> got = inbox_.All();
  // The frame sent earlier by the other user would have made this two.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].payload, "from root");
}

TEST_F(SuiteBusTest, SocketOfADeadProgramIsRemoved) {
  BusPeerProcess viewer;
  ASSERT_TRUE(viewer.StartListener({"mirvo32"}));
  std::string stale = dir_ + "/mirvo32." + std::to_string(viewer.pid()) + ".sock";
  ASSERT_TRUE(fs::exists(stale));
  viewer.Kill(SIGKILL);  // dies without removing its endpoint
  // A death by signal is reported as -1. Once the child is collected its process number no longer
  // belongs to a running program, while the socket file remains.
  ASSERT_EQ(viewer.Wait(3000), -1);
  ASSERT_TRUE(fs::exists(stale));

  // Files that only look like endpoints are left alone.
  std::string notSocket = dir_ + "/pelrot32.12345.sock";
  std::ofstream(notSocket) << "not a socket";

  StartBus("galder32");
  // The dead viewer is not counted as reached. By the time the broadcast returns its socket must
  // be gone, while this program's own endpoint stays.
  EXPECT_EQ(bus_.Broadcast(qv::kMsgSimulation, 1), 0);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(notSocket));
  EXPECT_TRUE(fs::exists(bus_.EndpointPath()));
}

}  // namespace

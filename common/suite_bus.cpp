#include "common/suite_bus.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace qv {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSocketSuffix = ".sock";

// One endpoint found in the folder.
struct Endpoint {
  std::string path;
  std::string program;
  int pid = 0;
  ino_t inode = 0;
};

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  int get() const { return fd_; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

int MsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    int n = poll(&p, 1, MsLeft(deadline));
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

bool ReadFull(int fd, std::uint8_t* out, std::size_t n, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < n) {
    ssize_t got = read(fd, out + done, n - done);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got == 0) {
      return false;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitFor(fd, POLLIN, deadline)) return false;
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

bool WriteFull(int fd, const std::vector<std::uint8_t>& bytes, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL: a peer that went away must not end this program with SIGPIPE.
    ssize_t put = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

// Reads one whole frame; nothing when the peer sends anything else or is too slow.
std::optional<DecodedBusFrame> ReadFrame(int fd, Clock::time_point deadline) {
  std::vector<std::uint8_t> bytes(kBusFrameHeaderSize);
  if (!ReadFull(fd, bytes.data(), kBusFrameHeaderSize, deadline)) return std::nullopt;
  std::optional<std::size_t> body = BusFrameBodyLength(bytes.data());
  if (!body) return std::nullopt;
  bytes.resize(kBusFrameHeaderSize + *body);
  if (!ReadFull(fd, bytes.data() + kBusFrameHeaderSize, *body, deadline)) return std::nullopt;
  return DecodeBusFrame(bytes.data(), bytes.size());
}

bool FillAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// "<program>.<pid>.sock" -> program and pid.
bool ParseEndpointName(const std::string& file, std::string* program, int* pid) {
  std::size_t suffix = std::strlen(kSocketSuffix);
  if (file.size() <= suffix || file.compare(file.size() - suffix, suffix, kSocketSuffix) != 0) return false;
  std::string stem = file.substr(0, file.size() - suffix);
  std::size_t dot = stem.rfind('.');
  if (dot == std::string::npos || dot + 1 >= stem.size() || stem.size() - dot > 10) return false;
  long value = 0;
  for (std::size_t i = dot + 1; i < stem.size(); ++i) {
    if (stem[i] < '0' || stem[i] > '9') return false;
    value = value * 10 + (stem[i] - '0');
  }
  if (value <= 0 || value > 0x7fffffff) return false;
  *program = stem.substr(0, dot);
  *pid = static_cast<int>(value);
  return IsValidBusProgramName(*program);
}

// Every endpoint in the folder but this process's own; only those of
// `program` when it is not empty.
std::vector<Endpoint> ListEndpoints(const std::string& dir, const std::string& program) {
  std::vector<Endpoint> found;
  DIR* d = opendir(dir.c_str());
  if (!d) return found;
  int self = static_cast<int>(getpid());
  while (dirent* e = readdir(d)) {
    Endpoint ep;
    if (!ParseEndpointName(e->d_name, &ep.program, &ep.pid)) continue;
    if (ep.pid == self || (!program.empty() && ep.program != program)) continue;
    ep.path = dir + "/" + e->d_name;
    struct stat st;
    if (lstat(ep.path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    ep.inode = st.st_ino;
    found.push_back(std::move(ep));
  }
  closedir(d);
  return found;
}

// A socket file nobody listens on belongs to a program that died without
// removing it. It is removed only while it is still the same file, so an
// endpoint that a new process just put under the same name survives.
void RemoveStaleEndpoint(const Endpoint& ep) {
  struct stat st;
  if (lstat(ep.path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == ep.inode)
    unlink(ep.path.c_str());
}

// Connects to one endpoint within the send time-out; checks that the
// listener runs as this user.
Fd ConnectEndpoint(const Endpoint& ep, Clock::time_point deadline) {
  sockaddr_un addr;
  if (!FillAddress(ep.path, &addr)) return Fd();
  Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.get() < 0) return Fd();
  for (;;) {
    if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) break;
    if (errno == EINTR) continue;
    if (errno == ECONNREFUSED) {
      RemoveStaleEndpoint(ep);
      return Fd();
    }
    // A full backlog: the listener is busy with another frame.
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && MsLeft(deadline) > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    return Fd();
  }
  if (!PeerIsSameUser(fd.get())) return Fd();
  return fd;
}

bool SendFrame(const Endpoint& ep, const std::vector<std::uint8_t>& frame, Fd* keep) {
  auto deadline = Clock::now() + std::chrono::milliseconds(kBusSendTimeoutMs);
  Fd fd = ConnectEndpoint(ep, deadline);
  if (fd.get() < 0 || !WriteFull(fd.get(), frame, deadline)) return false;
  if (keep) *keep = std::move(fd);
  return true;
}

// Collects the bytes of an answer frame from one asked instance.
struct PendingAnswer {
  Fd fd;
  std::vector<std::uint8_t> bytes;
  std::size_t need = kBusFrameHeaderSize;
  bool headerDone = false;
};

// Reads what is there; true while the frame is incomplete and the peer is
// still worth waiting for. A complete, valid frame is left in *frame.
bool ReadAnswer(PendingAnswer& p, std::optional<DecodedBusFrame>* frame) {
  for (;;) {
    std::uint8_t buf[4096];
    std::size_t want = std::min(sizeof buf, p.need - p.bytes.size());
    ssize_t got = read(p.fd.get(), buf, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (got <= 0) return false;
    p.bytes.insert(p.bytes.end(), buf, buf + got);
    if (p.bytes.size() < p.need) continue;
    if (!p.headerDone) {
      std::optional<std::size_t> body = BusFrameBodyLength(p.bytes.data());
      if (!body) return false;
      p.headerDone = true;
      p.need = kBusFrameHeaderSize + *body;
      if (p.bytes.size() < p.need) continue;
    }
    *frame = DecodeBusFrame(p.bytes.data(), p.bytes.size());
    return false;
  }
}

}  // namespace

std::string SuiteBusDirectory() {
  if (const char* dir = std::getenv("QV_BUS_DIR"); dir && *dir) return dir;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run == '/') return std::string(run) + "/quorvane";
  return "/tmp/quorvane-" + std::to_string(static_cast<unsigned long>(geteuid()));
}

bool PrepareSuiteBusDirectory(const std::string& dir, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (dir.empty()) return fail("no folder for the suite's message sockets");
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    return fail("cannot create " + dir + ": " + std::strerror(errno));
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0) return fail("cannot read " + dir + ": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return fail(dir + " is not a folder");
  // In a shared /tmp another user could have made the folder first to
  // receive this user's messages or plant sockets of their own.
  if (st.st_uid != geteuid()) return fail(dir + " belongs to another user");
  if ((st.st_mode & 0777) != 0700 && chmod(dir.c_str(), 0700) != 0)
    return fail("cannot restrict " + dir + ": " + std::strerror(errno));
  return true;
}

bool PeerIsSameUser(int socketFd, int* peerPid) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
  if (peerPid) *peerPid = static_cast<int>(cred.pid);
  return cred.uid == geteuid();
}

SuiteBus::~SuiteBus() {
  Stop();
}

bool SuiteBus::Start(const std::string& programName) {
  if (running_) {
    error_ = "the suite bus already runs as " + program_;
    return false;
  }
  if (!IsValidBusProgramName(programName)) {
    error_ = "invalid program name for the suite bus: " + programName;
    return false;
  }
  std::string dir = SuiteBusDirectory();
  if (!PrepareSuiteBusDirectory(dir, &error_)) return false;

  std::string pid = std::to_string(static_cast<long>(getpid()));
  std::string path = dir + "/" + programName + "." + pid + kSocketSuffix;
  // Bound under a hidden name and renamed once listening: a socket file
  // under its final name always has a listener unless its program died, so
  // senders may take a refused connection as a stale file.
  std::string temp = dir + "/." + programName + "." + pid + ".tmp";
  sockaddr_un addr;
  if (!FillAddress(path, &addr) || !FillAddress(temp, &addr)) {
    error_ = "socket path too long: " + path;
    return false;
  }
  Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.get() < 0) {
    error_ = std::string("cannot create socket: ") + std::strerror(errno);
    return false;
  }
  unlink(temp.c_str());
  struct stat st;
  if (bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || chmod(temp.c_str(), 0600) != 0 ||
      listen(fd.get(), 32) != 0 || lstat(temp.c_str(), &st) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
    error_ = "cannot listen on " + path + ": " + std::strerror(errno);
    unlink(temp.c_str());
    return false;
  }
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    error_ = std::string("cannot create pipe: ") + std::strerror(errno);
    unlink(path.c_str());
    return false;
  }
  program_ = programName;
  dir_ = dir;
  path_ = path;
  pathInode_ = st.st_ino;
  error_.clear();
  listenFd_ = fd.Release();
  wakeRead_ = wake[0];
  wakeWrite_ = wake[1];
  running_ = true;
  listener_ = std::thread([this] { ListenLoop(); });
  return true;
}

void SuiteBus::Stop() {
  if (!running_) return;
  running_ = false;
  char byte = 1;
  while (write(wakeWrite_, &byte, 1) < 0 && errno == EINTR) {
  }
  if (listener_.joinable()) listener_.join();
  // Only our own file: a sender may have taken it for stale and a new
  // process of the same pid put its own there since.
  struct stat now;
  if (lstat(path_.c_str(), &now) == 0 && now.st_ino == pathInode_) unlink(path_.c_str());
  close(listenFd_);
  close(wakeRead_);
  close(wakeWrite_);
  listenFd_ = wakeRead_ = wakeWrite_ = -1;
  path_.clear();
}

void SuiteBus::SetMessageHandler(BusMessageHandler handler) {
  std::lock_guard<std::mutex> lock(handlerMutex_);
  onMessage_ = std::move(handler);
}

void SuiteBus::SetRequestHandler(BusRequestHandler handler) {
  std::lock_guard<std::mutex> lock(handlerMutex_);
  onRequest_ = std::move(handler);
}

void SuiteBus::ListenLoop() {
  for (;;) {
    pollfd p[2] = {{listenFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (p[1].revents) return;
    if (!(p[0].revents & POLLIN)) continue;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) continue;
    Serve(fd);
    close(fd);
  }
}

void SuiteBus::Serve(int fd) {
  int peerPid = 0;
  if (!PeerIsSameUser(fd, &peerPid)) return;
  auto deadline = Clock::now() + std::chrono::milliseconds(kBusReceiveTimeoutMs);
  std::optional<DecodedBusFrame> frame = ReadFrame(fd, deadline);
  if (!frame) return;
  frame->message.senderPid = peerPid;

  if (frame->kind == BusFrameKind::Message) {
    BusMessageHandler handler;
    {
      std::lock_guard<std::mutex> lock(handlerMutex_);
      handler = onMessage_;
    }
    // A failing handler must not take the listener (and with it the bus) down.
    if (handler) {
      try {
        handler(frame->message);
      } catch (...) {
      }
    }
  } else if (frame->kind == BusFrameKind::Request) {
    BusRequestHandler handler;
    {
      std::lock_guard<std::mutex> lock(handlerMutex_);
      handler = onRequest_;
    }
    std::optional<std::string> answer;
    if (handler) {
      try {
        answer = handler(frame->message);
      } catch (...) {
        answer.reset();
      }
    }
    BusMessage reply;
    reply.senderProgram = program_;
    if (answer) reply.payload = *answer;
    std::vector<std::uint8_t> bytes = EncodeBusFrame(answer ? BusFrameKind::Answer : BusFrameKind::NoAnswer, reply);
    if (bytes.empty()) {  // an answer too long for a frame
      reply.payload.clear();
      bytes = EncodeBusFrame(BusFrameKind::NoAnswer, reply);
    }
    WriteFull(fd, bytes, Clock::now() + std::chrono::milliseconds(kBusSendTimeoutMs));
  }
}

int SuiteBus::Broadcast(const std::string& name, long wParam, const std::string& payload) {
  BusMessage message;
  message.name = name;
  message.wParam = wParam;
  message.payload = payload;
  message.senderProgram = program_;
  std::vector<std::uint8_t> frame = EncodeBusFrame(BusFrameKind::Message, message);
  if (frame.empty()) return 0;
  int reached = 0;
  for (const Endpoint& ep : ListEndpoints(running_ ? dir_ : SuiteBusDirectory(), std::string()))
    if (SendFrame(ep, frame, nullptr)) ++reached;
  return reached;
}

std::optional<std::string> SuiteBus::Request(const std::string& program, const std::string& name,
                                             const std::string& payload, int timeoutMs) {
  BusMessage message;
  message.name = name;
  message.payload = payload;
  message.senderProgram = program_;
  std::vector<std::uint8_t> frame = EncodeBusFrame(BusFrameKind::Request, message);
  if (frame.empty() || !IsValidBusProgramName(program)) return std::nullopt;

  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
  // Every instance is asked at once, so one that hangs costs no more than
  // the time-out and the others still answer.
  std::vector<PendingAnswer> pending;
  for (const Endpoint& ep : ListEndpoints(running_ ? dir_ : SuiteBusDirectory(), program)) {
    PendingAnswer p;
    if (SendFrame(ep, frame, &p.fd)) pending.push_back(std::move(p));
  }
  while (!pending.empty()) {
    std::vector<pollfd> fds;
    for (const PendingAnswer& p : pending) fds.push_back({p.fd.get(), POLLIN, 0});
    int n = poll(fds.data(), fds.size(), MsLeft(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    for (std::size_t i = pending.size(); i-- > 0;) {
      if (!fds[i].revents) continue;
      std::optional<DecodedBusFrame> answer;
      if (ReadAnswer(pending[i], &answer)) continue;
      if (answer && answer->kind == BusFrameKind::Answer) return answer->message.payload;
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return std::nullopt;
}

SuiteBus& TheSuiteBus() {
  static SuiteBus bus;
  return bus;
}

}  // namespace qv

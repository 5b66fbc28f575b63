// The suite broadcast: the messages the programs of the suite send each other
// (a simulation is about to start, a program has ended) and the one-to-one
// requests of the single-instance rules.
//
// Each running program listens on a Unix domain socket "<program>.<pid>.sock"
// in a per-user folder (SuiteBusDirectory). A broadcast connects to every
// other socket there and sends one frame; a request goes to every other
// instance of one program and returns the first answer. Both sides accept
// only peers of the same user, and a receiver drops every frame that is not
// well formed (common/suite_bus_frame.h). Sockets left behind by programs
// that died are removed by the next sender that finds them.
//
// Handlers run on the bus's own listener thread; programs with windows use
// common/ui/wx_suite_bus.h, which hands them to the event loop.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/suite_bus_frame.h"

namespace qv {

// Names of the suite's broadcast messages. wParam values: QVM_SIMULATION 1 (a
// simulation run starts); QV_TASKDONENOTIFY 100 (the schematic editor ended),
// 300 (the waveform viewer ended).
constexpr const char* kMsgSimulation = "QVM_SIMULATION";
constexpr const char* kMsgTaskDone = "QV_TASKDONENOTIFY";

// How long a receiver waits for the rest of a frame once a peer connected.
constexpr int kBusReceiveTimeoutMs = 500;
// How long a sender waits to hand its frame to one peer.
constexpr int kBusSendTimeoutMs = 250;

// The folder of the endpoints: $QV_BUS_DIR when set (tests), else
// $XDG_RUNTIME_DIR/quorvane, else /tmp/quorvane-<uid>.
std::string SuiteBusDirectory();

// Creates the folder with mode 0700 when it is missing, tightens the mode of
// an existing one of ours, and refuses a folder that is not a real directory
// owned by this user (a symbolic link, another user's folder).
bool PrepareSuiteBusDirectory(const std::string& dir, std::string* error);

// True when the process at the other end of a connected Unix socket runs as
// this process's effective user.
bool PeerIsSameUser(int socketFd, int* peerPid = nullptr);

using BusMessageHandler = std::function<void(const BusMessage&)>;
// Answers a request, or returns nothing when this instance is not the one
// asked for (the asker then waits for the other instances).
using BusRequestHandler = std::function<std::optional<std::string>(const BusMessage&)>;

class SuiteBus {
 public:
  SuiteBus() = default;
  ~SuiteBus();
  SuiteBus(const SuiteBus&) = delete;
  SuiteBus& operator=(const SuiteBus&) = delete;

  // Opens this process's endpoint under the program name and starts
  // listening. False (see LastError) when the folder or the socket cannot be
  // set up or the bus already runs.
  bool Start(const std::string& programName);
  // Stops listening and removes the endpoint. Never call it from a handler.
  void Stop();
  bool IsRunning() const { return running_; }
  const std::string& ProgramName() const { return program_; }
  const std::string& EndpointPath() const { return path_; }
  const std::string& LastError() const { return error_; }

  // Both handlers run on the listener thread, one frame at a time.
  void SetMessageHandler(BusMessageHandler handler);
  void SetRequestHandler(BusRequestHandler handler);

  // Sends a message to every other program of the suite; returns how many
  // received it. Never reaches this process itself. Works before Start too
  // (the message then names no sender program).
  int Broadcast(const std::string& name, long wParam, const std::string& payload = {});

  // Sends a request to every other running instance of `program` and returns
  // the first answer, or nothing when none answers within timeoutMs.
  std::optional<std::string> Request(const std::string& program, const std::string& name,
                                     const std::string& payload, int timeoutMs);

 private:
  void ListenLoop();
  void Serve(int fd);

  std::string program_;
  std::string dir_;
  std::string path_;
  unsigned long pathInode_ = 0;
  std::string error_;
  int listenFd_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::atomic<bool> running_{false};
  std::thread listener_;
  std::mutex handlerMutex_;
  BusMessageHandler onMessage_;
  BusRequestHandler onRequest_;
};

// The bus of this process.
SuiteBus& TheSuiteBus();

}  // namespace qv

// qvbus: talks to the running programs of the suite from a terminal.
//
//   qvbus listen PROGRAM [--answer TEXT] [--answer-for PAYLOAD TEXT]... [--answer-delay MS]
//       joins the suite as PROGRAM and prints one line per message or request
//       ("message NAME WPARAM SENDER PID PAYLOAD", "request NAME SENDER PID PAYLOAD")
//       until its input ends; answers requests with TEXT, or with the TEXT given
//       for the request's payload, else not at all.
//   qvbus broadcast [--as PROGRAM] NAME WPARAM [PAYLOAD]
//       prints "reached N".
//   qvbus request [--as PROGRAM] PROGRAM NAME PAYLOAD TIMEOUT_MS
//       prints "answer TEXT" (exit 0) or "no answer" (exit 1).
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/suite_bus.h"
#include "common/tool_usage.h"

namespace {

std::mutex gOutputMutex;

void PrintLine(const std::string& line) {
  std::lock_guard<std::mutex> lock(gOutputMutex);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

constexpr char kUsage[] =
    "usage: qvbus listen PROGRAM [--answer TEXT] [--answer-for PAYLOAD TEXT]... [--answer-delay MS]\n"
    "       qvbus broadcast [--as PROGRAM] NAME WPARAM [PAYLOAD]\n"
    "       qvbus request [--as PROGRAM] PROGRAM NAME PAYLOAD TIMEOUT_MS\n";

int Usage() { return qv::ToolUsageError(kUsage); }

bool ParseNumber(const char* text, long* value) {
  char* end = nullptr;
  errno = 0;
  *value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0';
}

// Takes "--as PROGRAM" from the front of the arguments and joins the bus under it.
bool JoinAs(std::vector<std::string>& args) {
  if (args.size() < 2 || args[0] != "--as") return true;
  std::string program = args[1];
  args.erase(args.begin(), args.begin() + 2);
  if (!qv::TheSuiteBus().Start(program)) {
    std::fprintf(stderr, "qvbus: %s\n", qv::TheSuiteBus().LastError().c_str());
    return false;
  }
  return true;
}

int Listen(std::vector<std::string> args) {
  if (args.empty()) return Usage();
  std::string program = args[0];
  bool answerAll = false;
  std::string answer;
  std::map<std::string, std::string> answerFor;
  long delayMs = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--answer" && i + 1 < args.size()) {
      answerAll = true;
      answer = args[++i];
    } else if (args[i] == "--answer-for" && i + 2 < args.size()) {
      answerFor[args[i + 1]] = args[i + 2];
      i += 2;
    } else if (args[i] == "--answer-delay" && i + 1 < args.size()) {
      if (!ParseNumber(args[++i].c_str(), &delayMs)) return Usage();
    } else {
      return Usage();
    }
  }
  qv::SuiteBus& bus = qv::TheSuiteBus();
  bus.SetMessageHandler([](const qv::BusMessage& m) {
    PrintLine("message " + m.name + " " + std::to_string(m.wParam) + " " + m.senderProgram + " " +
              std::to_string(m.senderPid) + " " + m.payload);
  });
  bus.SetRequestHandler([=](const qv::BusMessage& m) -> std::optional<std::string> {
    PrintLine("request " + m.name + " " + m.senderProgram + " " + std::to_string(m.senderPid) + " " + m.payload);
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    auto it = answerFor.find(m.payload);
    if (it != answerFor.end()) return it->second;
    if (answerAll) return answer;
    return std::nullopt;
  });
  if (!bus.Start(program)) {
    std::fprintf(stderr, "qvbus: %s\n", bus.LastError().c_str());
    return 1;
  }
  PrintLine("ready " + std::to_string(static_cast<long>(getpid())) + " " + bus.EndpointPath());
  char buf[256];
  while (read(STDIN_FILENO, buf, sizeof buf) > 0) {
  }
  bus.Stop();
  return 0;
}

int Broadcast(std::vector<std::string> args) {
  if (!JoinAs(args)) return 1;
  long wParam = 0;
  if (args.size() < 2 || args.size() > 3 || !ParseNumber(args[1].c_str(), &wParam)) return Usage();
  if (!qv::IsValidBusMessageName(args[0])) {
    std::fprintf(stderr, "qvbus: invalid message name %s\n", args[0].c_str());
    return 2;
  }
  int reached = qv::TheSuiteBus().Broadcast(args[0], wParam, args.size() == 3 ? args[2] : std::string());
  PrintLine("reached " + std::to_string(reached));
  return 0;
}

int Request(std::vector<std::string> args) {
  if (!JoinAs(args)) return 1;
  long timeoutMs = 0;
  if (args.size() != 4 || !ParseNumber(args[3].c_str(), &timeoutMs)) return Usage();
  std::optional<std::string> answer =
      qv::TheSuiteBus().Request(args[0], args[1], args[2], static_cast<int>(timeoutMs));
  PrintLine(answer ? "answer " + *answer : "no answer");
  return answer ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qv::AsksForHelp(argc, argv)) return qv::ShowToolHelp(kUsage);
  if (argc < 2) return Usage();
  std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "listen") return Listen(args);
  if (command == "broadcast") return Broadcast(args);
  if (command == "request") return Request(args);
  return Usage();
}

// A warning or error of a run, as the listing shows it.
#pragma once

#include <string>
#include <vector>

namespace qv {

enum class EngineMessageKind { Warning, Error };

struct EngineMessage {
  EngineMessageKind kind = EngineMessageKind::Error;
  std::string text;  // without the "Warning: " / "*ERROR*: " prefix
  // A warning of results the run lacks: said on standard error too.
  bool onErrorOutput = false;
};

inline bool HasEngineErrors(const std::vector<EngineMessage>& messages) {
  for (const EngineMessage& m : messages) {
    if (m.kind == EngineMessageKind::Error) return true;
  }
  return false;
}

}  // namespace qv

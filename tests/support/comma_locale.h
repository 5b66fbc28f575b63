// Switches the process to a locale whose decimal separator is a comma for
// the lifetime of a test scope, so tests can show that no number written or
// read depends on the user's locale.
#pragma once

#include <clocale>
#include <string>

namespace qv_test {

class CommaDecimalLocale {
 public:
  CommaDecimalLocale() {
    const char* old = std::setlocale(LC_ALL, nullptr);
    saved_ = old ? old : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_ALL, name)) {
        active_ = std::localeconv()->decimal_point[0] == ',';
        if (active_) return;
      }
    }
    std::setlocale(LC_ALL, saved_.c_str());
  }
  ~CommaDecimalLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  // False when the system has no comma-decimal locale; the caller skips then.
  bool active() const { return active_; }
  static const char* SkipReason() {
    return "no comma-decimal locale installed (generate one with: localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
  }

 private:
  std::string saved_;
  bool active_ = false;
};

}  // namespace qv_test

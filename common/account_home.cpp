/*
 * Looks up the real user's passwd entry and accepts its folder only when absolute.
 */
#include "common/account_home.h"

#include <pwd.h>
#include <unistd.h>

namespace qv {

std::string AccountHomeFolder() {
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return std::string();
}

}  // namespace qv

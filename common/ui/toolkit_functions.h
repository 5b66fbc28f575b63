// Functions of the toolkit the program runs on, found at run time: the
// build has none of its headers.
#pragma once

#include <dlfcn.h>

namespace qv {

// Sets *function to the named function of the running toolkit; null when
// the toolkit has none of that name.
template <typename F>
void FindToolkitFunction(F* function, const char* name) {
  *function = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace qv

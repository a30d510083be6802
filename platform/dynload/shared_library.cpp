/*
 * Wraps dlopen, dlsym and dlerror; dlerror forgets its message once read, so a repeated
 * LastLoadError call reports no error.
 */
#include "platform/dynload/shared_library.h"

#include <dlfcn.h>

namespace plat {

void* OpenSharedLibrary(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

const char* LastLoadError() {
  const char* error = dlerror();
  return error != nullptr ? error : "no error reported";
}

void* FindSymbol(void* library, const char* name) { return dlsym(library, name); }

}  // namespace plat

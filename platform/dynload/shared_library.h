// Shared libraries opened while the program runs, and their calls looked up
// by name: a module whose library most programs never need (sound, media)
// opens it when first used instead of linking it into every program.
#pragma once

namespace plat {

// Opens the library by its versioned name (as "libSDL2-2.0.so.0"), its
// symbols resolved now and kept to itself. It stays loaded for the life of
// the process: the calls looked up in it are kept in tables. nullptr when it
// cannot be loaded; LastLoadError() then says why.
void* OpenSharedLibrary(const char* soname);

// The loader's message for the last open that failed.
const char* LastLoadError();

// The address of the library's symbol `name`, or nullptr when it has none.
void* FindSymbol(void* library, const char* name);

// Sets *out to the library's call `name`, typed as the caller declares it
// (the call's own declaration, as decltype(&call)); false when it has none.
template <typename Function>
bool Resolve(void* library, const char* name, Function* out) {
  *out = reinterpret_cast<Function>(FindSymbol(library, name));
  return *out != nullptr;
}

}  // namespace plat

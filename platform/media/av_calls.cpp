/*
 * Fills one process-wide table of FFmpeg function pointers from shared libraries opened at run
 * time. LoadAvCalls does the work on its first call and repeats that answer afterwards, failure
 * included; Av returns the table, whose entries are null until then. The FEN_AV_CALLS list
 * produces both the members and their lookups, so a new call is added there alone.
 */
#include "platform/media/av_calls.h"

#include <cstdio>

#include "platform/dynload/shared_library.h"

namespace plat::media {
namespace {

AvCalls gAvCalls;

// The libraries by their versioned names (the build's own FFmpeg), in the
// order of their dependencies. Each stays loaded for the life of the process.
struct AvLibrary {
  const char* soname;
  void* handle = nullptr;
};
struct AvLibraries {
  AvLibrary avutil{FEN_AVUTIL_SONAME};
  AvLibrary swresample{FEN_SWRESAMPLE_SONAME};
  AvLibrary swscale{FEN_SWSCALE_SONAME};
  AvLibrary avcodec{FEN_AVCODEC_SONAME};
  AvLibrary avformat{FEN_AVFORMAT_SONAME};
};

bool Open(AvLibrary& library) {
  library.handle = OpenSharedLibrary(library.soname);
  if (library.handle != nullptr) return true;
  std::fprintf(stderr, "media: cannot load %s: %s\n", library.soname, LastLoadError());
  return false;
}

template <typename Function>
bool ResolveAvCall(const AvLibrary& library, const char* name, Function* out) {
  if (Resolve(library.handle, name, out)) return true;
  std::fprintf(stderr, "media: %s has no %s\n", library.soname, name);
  return false;
}

bool Load() {
  static AvLibraries libraries;
  if (!Open(libraries.avutil) || !Open(libraries.swresample) || !Open(libraries.swscale) ||
      !Open(libraries.avcodec) || !Open(libraries.avformat)) {
    return false;
  }
  bool complete = true;
// The lookup stands before the &&, so it runs for each call even after one has failed, and each
// missing name is printed.
#define FEN_AV_CALL_RESOLVE(library, name) complete = ResolveAvCall(libraries.library, #name, &gAvCalls.name) && complete;
  FEN_AV_CALLS(FEN_AV_CALL_RESOLVE)
#undef FEN_AV_CALL_RESOLVE
  return complete;
}

}  // namespace

bool LoadAvCalls() {
  static const bool loaded = Load();
  return loaded;
}

const AvCalls& Av() { return gAvCalls; }

}  // namespace plat::media

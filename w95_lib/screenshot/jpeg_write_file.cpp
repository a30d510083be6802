#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

// jpeglib.h expects FILE and size_t to be declared before it.
#include <jpeglib.h>

#include "platform/fs/file.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "w95_lib/screenshot/screen_shot.h"

namespace {

// The library reports errors through this record; a jump back to the encoder
// replaces its default of ending the process.
struct ErrorTrap {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

void TrapError(j_common_ptr info) {
  ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(info->err);
  longjmp(trap->jump, 1);
}

void KeepSilent(j_common_ptr, int) {}

// Encodes into memory that the library allocates with malloc; the caller frees
// *out. Only plain data lives in this frame, so the jump skips no destructor.
bool Encode(const uint8_t* picture, int width, int height, unsigned char** out, unsigned long* size) {
  jpeg_compress_struct info;
  ErrorTrap trap;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = TrapError;
  trap.manager.emit_message = KeepSilent;
  *out = nullptr;
  *size = 0;
  if (setjmp(trap.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  // Rows are packed: width x 3 bytes each, as the picture buffer holds them.
  const size_t stride = static_cast<size_t>(width) * 3;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(picture + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

bool JpegWriteFile(const std::filesystem::path& folder, std::string_view name, const uint8_t* picture, int width,
                   int height) {
  if (picture == nullptr || width <= 0 || height <= 0) {
    errno = EINVAL;
    return false;
  }
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  const bool encoded = Encode(picture, width, height, &bytes, &size);
  std::string jpeg;
  if (encoded) jpeg.assign(reinterpret_cast<const char*>(bytes), size);
  std::free(bytes);
  if (!encoded) {
    errno = EIO;
    return false;
  }

  // Created only when no file of that name exists, so a shot never replaces
  // anything, even a file that appeared after the name was chosen.
  plat::fs::File file = plat::fs::CreateNewFile(folder, name);
  if (!file) return false;
  const bool written = file.WriteAll(jpeg);
  const bool closed = file.Close();
  if (written && closed) return true;
  const int error = errno;
  plat::fs::Remove(folder, name);  // a cut-off picture is no use to anyone
  errno = error;
  return false;
}

// The sprite loaders: files, open files, archive members and memory, packed
// and unpacked. They share one shape: read the header, refuse sizes the
// source cannot hold before allocating, read the data into a new slot, and
// keep the slot only when its data checks.
#include <cstring>

#include "platform/fs/file.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/sprite_store.h"

namespace {

// `read(buffer, n)` delivers the next n bytes or fails; `available` bounds
// the bytes the source can still deliver, the header included.
template <class Read>
int32_t LoadRle(Read&& read, uint64_t available) {
  uint8_t head[sizeof(SpriteHeader)];
  if (available < sizeof head || !read(head, sizeof head)) return -1;
  const SpriteHeader header = plat::LoadRecordAt<SpriteHeader>(head);
  // The test above ensures that `available` covers the header, so the unsigned subtraction cannot
  // wrap. A negative dataSize is refused before the cast would make it huge.
  if (header.dataSize < 0 || static_cast<uint64_t>(header.dataSize) > available - sizeof head) return -1;
  int32_t index = -1;
  uint8_t* data = nullptr;
  if (!SpriteStoreAlloc(static_cast<size_t>(header.dataSize), index, data)) return -1;
  // The slot already counts as taken here, so a failed read or check has to truncate. The index
  // was the count before the allocation, so only this slot goes.
  if (!read(data, static_cast<size_t>(header.dataSize)) ||
      !SpriteStoreFinish(index, header, SpriteDataKind::kRle)) {
    SpriteStoreTruncate(index);
    return -1;
  }
  return index;
}

// The unpacked counterpart of LoadRle: the data size is computed as width x height, so a 10 x 4
// picture needs 40 bytes after its header. A SpriteHeader is built from the raw one, and fields
// not copied stay zero.
template <class Read>
int32_t LoadRaw(Read&& read, uint64_t available) {
  uint8_t head[sizeof(SpriteRawHeader)];
  if (available < sizeof head || !read(head, sizeof head)) return -1;
  const SpriteRawHeader raw = plat::LoadRecordAt<SpriteRawHeader>(head);
  const uint64_t size = uint64_t{raw.width} * raw.height;
  if (size > available - sizeof head) return -1;
  int32_t index = -1;
  uint8_t* data = nullptr;
  if (!SpriteStoreAlloc(static_cast<size_t>(size), index, data)) return -1;
  SpriteHeader header{};
  header.width = raw.width;
  header.height = raw.height;
  header.rx = raw.rx;
  header.ry = raw.ry;
  header.vx = raw.vx;
  header.vy = raw.vy;
  // The cast keeps the value, because SpriteStoreAlloc has already refused sizes above INT32_MAX.
  header.dataSize = static_cast<int32_t>(size);
  if (!read(data, static_cast<size_t>(size)) || !SpriteStoreFinish(index, header, SpriteDataKind::kRaw)) {
    SpriteStoreTruncate(index);
    return -1;
  }
  return index;
}

// Reads from a span, advancing through it.
struct MemoryRead {
  std::span<const uint8_t> bytes;
  size_t position = 0;
  bool operator()(void* out, size_t n) {
    // The position never passes the end, so this subtraction cannot wrap, whereas position + n
    // could. A refused read leaves the position where it was.
    if (n > bytes.size() - position) return false;
    if (n != 0) std::memcpy(out, bytes.data() + position, n);
    position += n;
    return true;
  }
};

// Adapts the reader to the read(buffer, n) form. It holds a reference, so the reader must outlive
// the callable, and a length beyond 32 bits is refused rather than cut short by the cast.
auto ReaderRead(ArchiveReader& reader) {
  return [&reader](void* out, size_t n) {
    return n <= UINT32_MAX && reader.Read(out, static_cast<uint32_t>(n));
  };
}

}  // namespace

int32_t SpriteLoadFromHandle(plat::fs::File& file) {
  const long long size = file.Size();
  const long long at = file.Tell();
  if (size < 0 || at < 0 || at > size) return -1;
  // Only what lies after the current position is available: at position 100 of a 500-byte file,
  // 400 bytes are left for header and data together.
  return LoadRle([&file](void* out, size_t n) { return file.ReadExact(out, n); }, static_cast<uint64_t>(size - at));
}

int32_t SpriteLoadFile(std::string_view path) {
  plat::fs::File file = plat::fs::OpenRead(GameFolder(), path);
  if (!file) return -1;
  return SpriteLoadFromHandle(file);
}

int32_t SpriteLoadFromReader(ArchiveReader& reader) {
  if (!reader.IsOpen()) return -1;
  // The bound is the member's whole unpacked size, not what remains after the reader's position,
  // so it is an upper limit and the reads themselves decide the rest.
  return LoadRle(ReaderRead(reader), reader.Entry().unpackedSize);
}

int32_t SpriteLoadArchiveEntry(std::string_view archivePath, uint32_t member) {
  if (!ArchiveLoadEntry(archivePath, member)) return -1;
  const int32_t index = SpriteLoadFromReader(gArchiveReader);
  ArchiveClose();
  return index;
}

int32_t SpriteLoadFromMemory(std::span<const uint8_t> bytes, size_t* used) {
  MemoryRead read{bytes};
  // `read` is passed as an lvalue, so LoadRle advances this very object and its position ends just
  // after the sprite. On failure `used` is not written.
  const int32_t index = LoadRle(read, bytes.size());
  if (index >= 0 && used != nullptr) *used = read.position;
  return index;
}

int32_t SpriteLoadRawArchiveEntry(std::string_view archivePath, uint32_t member) {
  if (!ArchiveLoadEntry(archivePath, member)) return -1;
  const int32_t index = LoadRaw(ReaderRead(gArchiveReader), gArchiveReader.Entry().unpackedSize);
  ArchiveClose();
  return index;
}

int32_t SpriteLoadRawFromMemory(std::span<const uint8_t> bytes) { return LoadRaw(MemoryRead{bytes}, bytes.size()); }

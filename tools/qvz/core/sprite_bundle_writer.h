// Writes sprite bundles (sprite_bundle_format.h): a new bundle, or more
// sprites appended to one that exists, growing its directory when the new
// sprites do not fit. Offsets count from the data start, so growing leaves
// every stored offset as it is.
//
// A pack is all or nothing, like the archive writer's adds: the new bundle is
// built in a temporary file beside the target (the old sprites copied over
// first) and replaces the target in one rename at Commit. Any failure, or a
// writer dropped before Commit, removes the temporary file and leaves the
// target byte for byte as it was.
//
// Paths are Windows-style names below the game folder. Messages are the
// packer's own texts; Reason() adds the system's error text where there is one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fs/file.h"
#include "tools/qvz/core/sprite_bundle_format.h"

inline constexpr char kBundleCreateFailedText[] = "Not enought disk space or file create failed..";
inline constexpr char kSpriteMemoryText[] = "Not enough spz memory !";

class SpriteBundleWriter {
 public:
  // What became of one sprite file.
  enum class AddResult {
    kAdded,    // in the next slot
    kSkipped,  // the file could not be opened or is no sprite file; nothing written
    kStop,     // no memory for its data: the pack ends here, what was added stays
    kFailed,   // a write failed: the pack is abandoned
  };

  SpriteBundleWriter() = default;
  ~SpriteBundleWriter() { Abandon(); }
  SpriteBundleWriter(const SpriteBundleWriter&) = delete;
  SpriteBundleWriter& operator=(const SpriteBundleWriter&) = delete;

  // Starts a pack of up to `rows` sprites into `path`: appended to the bundle
  // there in append mode (a missing or empty file starts a new one), a new
  // bundle otherwise. False, with Message() and Reason(), when the target is
  // no bundle or the new one cannot be made.
  bool Begin(std::string_view path, bool append, uint32_t rows);
  // Adds the sprite file at `spritePath` (its 32-byte header and data) as
  // the next sprite.
  AddResult Add(std::string_view spritePath);
  // Writes the header and puts the new bundle in place of the target.
  bool Commit();
  // Drops the pack; the target stays as it was.
  void Abandon();

  const std::string& Message() const { return message_; }
  const std::string& Reason() const { return reason_; }
  const SpriteBundleHeader& Header() const { return header_; }

 private:
  bool Fail(std::string message, bool withErrno = true);

  std::string target_;
  plat::fs::File file_;
  std::string tempName_;
  SpriteBundleHeader header_{};
  long long end_ = 0;  // the temporary file's length
  std::string message_;
  std::string reason_;
};

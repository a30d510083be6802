/*
 * Loads the avatar block in two steps, so that a failed read leaves the block as it was: Stage
 * fills a private buffer, then Commit loads it into the block or Discard drops it.
 */
#include "online/avatars/avatar_member_owner.h"

#include <vector>

#include "game/session/map_members.h"
#include "online/avatars/avatar_block.h"

namespace {

class AvatarBlockMemberOwner : public MapMemberOwner {
 public:
  bool Stage(const MapStageView& view, std::string& reason) override {
    staged_.assign(sizeof(AvatarBlock), 0);
    const uint32_t index = view.source.Indexed(MAP_MEMBER_AVATARS);
    if (!view.source.ReadBlock(index, AVATAR_MEMBER_NAME, staged_.data(), sizeof(AvatarBlock), false, reason)) {
      staged_.clear();
      return false;
    }
    // Cut to the size read, so Commit does not take the buffer's zero padding for member data.
    staged_.resize(view.source.ReadSize());
    return true;
  }
  void Commit() override {
    AvatarBlockLoadBytes(staged_);
    staged_.clear();
  }
  void Discard() override { staged_.clear(); }
  bool Write(std::string_view archivePath) override { return AvatarBlockSave(archivePath, AVATAR_MEMBER_NAME); }

 private:
  std::vector<uint8_t> staged_;
};

}  // namespace

MapMemberOwner& AvatarMemberOwner() {
  static AvatarBlockMemberOwner owner;
  return owner;
}

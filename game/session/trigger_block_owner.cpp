/*
 * Loads the trigger block in two steps and writes it back on a save. Stage reads the member into a
 * private buffer and leaves gTriggerBlock alone, so a failed read does not change it; Commit then
 * copies the buffer over the live block, and Discard drops it.
 */
#include "game/session/trigger_block_owner.h"

#include <cstddef>
#include <cstring>

#include "game/session/map_members.h"
#include "scripting/triggers/trigger_block.h"

namespace {

class TriggerBlockOwner : public MapMemberOwner {
 public:
  bool Stage(const MapStageView& view, std::string& reason) override {
    const MapMember& m = kMapMembers[MAP_MEMBER_TRIGGERS];
    // A shorter member is read over a new block: past its end every trigger
    // is enabled and all else is zero.
    staged_.assign(TRIGGER_BLOCK_SIZE, 0);
    if (!view.source.ReadBlock(view.source.Indexed(MAP_MEMBER_TRIGGERS), m.name, staged_.data(), TRIGGER_BLOCK_SIZE,
                               false, reason))
      return false;
    const size_t given = view.source.ReadSize();
    for (int i = 0; i < TRIGGER_COUNT; ++i) {
      const size_t at = offsetof(TriggerBlock, triggers) + i * sizeof(TriggerRecord) + offsetof(TriggerRecord, enabled);
      if (at >= given) staged_[at] = 1;
    }
    return true;
  }
  void Commit() override {
    // The buffer is empty unless something was staged, so a commit without a stage leaves the live
    // block as it is.
    if (staged_.size() == TRIGGER_BLOCK_SIZE) std::memcpy(&gTriggerBlock, staged_.data(), TRIGGER_BLOCK_SIZE);
    staged_.clear();
  }
  void Discard() override { staged_.clear(); }
  bool Write(std::string_view path) override { return TriggerBlockSave(path); }

 private:
  std::vector<uint8_t> staged_;
};

}  // namespace

MapMemberOwner& TriggerBlockMemberOwner() {
  static TriggerBlockOwner owner;
  return owner;
}

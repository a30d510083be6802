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
    const uint32_t index = view.source.Indexed(MAP_MEMBER_TRIGGERS);
    // The block read first checks the size the directory claims; the whole
    // read then gives the member's own length.
    staged_.assign(TRIGGER_BLOCK_SIZE, 0);
    if (!view.source.ReadBlock(index, m.name, staged_.data(), TRIGGER_BLOCK_SIZE, false, reason)) return false;
    std::vector<uint8_t> bytes;
    std::string name;
    if (!view.source.ReadWhole(index, bytes, name, reason)) return false;
    std::fill(staged_.begin(), staged_.end(), 0);
    for (int i = 0; i < TRIGGER_COUNT; ++i)
      staged_[offsetof(TriggerBlock, triggers) + i * sizeof(TriggerRecord) + offsetof(TriggerRecord, enabled)] = 1;
    std::memcpy(staged_.data(), bytes.data(), std::min<size_t>(bytes.size(), TRIGGER_BLOCK_SIZE));
    return true;
  }
  void Commit() override {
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

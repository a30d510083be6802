/*
 * Turns session and player records into message bytes and back, and cuts whole frames out of a
 * received stream. Records carry no field tags, so the writing and the reading of each must go
 * through the same fields in the same order. A reader that fails once stays failed, so a caller
 * can read a whole record and check ok() once at the end.
 */
#include "platform/netplay/wire.h"

namespace plat::wire {

Writer& Writer::Session(const SessionInfo& s) {
  U32(s.flags).Guid(s.instance).Guid(s.application).U32(s.maxPlayers).U32(s.currentPlayers).Text(s.name);
  for (uint32_t u : s.user) U32(u);
  return *this;
}

Writer& Writer::Player(const PlayerInfo& p) {
  return U32(p.id).Text(p.name).Blob(p.data.data(), p.data.size()).U32(p.ip).U16(p.port).Bytes(p.rejoinKey);
}

std::vector<uint8_t> Writer::Frame() const {
  std::vector<uint8_t> out(4 + bytes_.size());
  uint32_t length = static_cast<uint32_t>(bytes_.size());
  std::memcpy(out.data(), &length, 4);
  std::memcpy(out.data() + 4, bytes_.data(), bytes_.size());
  return out;
}

std::vector<uint8_t> Reader::Blob(size_t limit) {
  uint32_t n = U32();
  // The length is checked before the vector is made, so a false one costs no memory.
  if (!ok_ || n > limit || n > n_) {
    ok_ = false;
    return {};
  }
  std::vector<uint8_t> out(p_, p_ + n);
  p_ += n;
  n_ -= n;
  return out;
}

std::string Reader::Text(size_t limit) {
  // The whole blob is consumed even when the name is cut: the four bytes a, b, NUL, c give "ab",
  // and reading goes on after the c.
  std::vector<uint8_t> b = Blob(limit);
  std::string s(b.begin(), b.end());
  // A name is one C string: nothing after an embedded terminator.
  s.resize(std::strlen(s.c_str()));
  return s;
}

SessionInfo Reader::Session() {
  SessionInfo s;
  s.flags = U32();
  s.instance = Guid();
  s.application = Guid();
  s.maxPlayers = U32();
  s.currentPlayers = U32();
  s.name = Text(kMaxName);
  for (uint32_t& u : s.user) u = U32();
  return s;
}

PlayerInfo Reader::Player() {
  PlayerInfo p;
  p.id = U32();
  p.name = Text(kMaxName);
  p.data = Blob(kMaxPlayerData);
  p.ip = U32();
  p.port = U16();
  p.rejoinKey = Bytes<auth::PublicKey>();
  if (p.id == 0) ok_ = false;  // id 0 names the system, never a player
  return p;
}

int TakeFrame(ByteQueue& stream, std::vector<uint8_t>* frame) {
  if (stream.size() < 4) return 0;
  uint32_t length;
  std::memcpy(&length, stream.data(), 4);
  if (length == 0 || length > kMaxFrame) return -1;
  // An incomplete frame stays in the queue with its length, to be tried again when more bytes have
  // arrived.
  if (stream.size() < 4 + static_cast<size_t>(length)) return 0;
  frame->assign(stream.data() + 4, stream.data() + 4 + length);
  stream.Consume(4 + static_cast<size_t>(length));
  return 1;
}

}  // namespace plat::wire

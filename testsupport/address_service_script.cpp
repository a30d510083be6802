/*
 * Answers address queries on a loopback UDP socket from a thread of its own. The constructor binds
 * the socket and learns its port before the thread starts; the thread answers until the destructor
 * sets stop_, and the socket is closed only after the join.
 */
#include "testsupport/address_service_script.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace testsupport {

namespace {
constexpr uint32_t kQueryHead[3] = {2, 35, 28};
}

AddressServiceScript::AddressServiceScript(std::optional<std::string> reported, bool silent)
    : reported_(std::move(reported)), silent_(silent) {
  fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // The bind asked for port 0, which lets the system pick a free one, so the port has to be read
  // back.
  socklen_t size = sizeof a;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

AddressServiceScript::~AddressServiceScript() {
  stop_ = true;
  thread_.join();
  ::close(fd_);
}

void AddressServiceScript::Serve() {
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    // The 20 ms limit lets the loop notice stop_ when no query comes.
    if (::poll(&p, 1, 20) <= 0) continue;
    uint8_t buffer[64];
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
    if (n != 28 || std::memcmp(buffer, kQueryHead, sizeof kQueryHead) != 0) continue;
    ++queries_;
    // A silent service still counts the query.
    if (silent_) continue;
    sockaddr_in seen = from;
    if (reported_) ::inet_pton(AF_INET, reported_->c_str(), &seen.sin_addr);
    // The record as the game lays it out: family, port and address in
    // network order, eight zero bytes.
    uint8_t record[16] = {};
    const uint16_t family = AF_INET;
    std::memcpy(record, &family, 2);
    std::memcpy(record + 2, &seen.sin_port, 2);
    std::memcpy(record + 4, &seen.sin_addr.s_addr, 4);
    // Bytes 0 to 11 stay as received, so 12 + 16 makes the 28 sent.
    std::memcpy(buffer + 12, record, 16);
    ::sendto(fd_, buffer, 28, 0, reinterpret_cast<sockaddr*>(&from), sizeof from);
  }
}

}  // namespace testsupport

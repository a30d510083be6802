/*
 * Runs one non-blocking stream socket between two fixed buffers. Connect creates the socket,
 * registers window notifications and starts connecting; after that the owner calls Receive, reads
 * the waiting bytes and removes them with Consume, while Send queues bytes and Flush hands over
 * what the system will take. Would-block counts as success in Connect, Receive and Flush, and
 * bytes not taken stay queued for a later Flush. Failed buffer operations leave their reason in
 * lastError_. LobbyConnection adds a checksum and a lock around its sends.
 */
#include "multiplayer/net/tcp_socket.h"

#include <cstring>

#include "multiplayer/net/lobby_packet.h"

using namespace plat;

namespace {

constexpr uint16_t kWinsockVersion = 0x0002;   // 2.0
constexpr uint32_t kConnectEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;

bool InRange(int32_t length) { return length >= 0 && length <= kTcpBufferBytes; }

}  // namespace

TcpSocket::TcpSocket() { ResetCounters(); }

bool TcpSocket::Startup() {
  WSADATA data;
  if (WSAStartup(kWinsockVersion, &data) != 0) return false;
  // Counted before the version check, because Cleanup refuses to run at a count of zero and a
  // start with the wrong version must still be ended.
  ++startups_;
  if (data.wVersion != kWinsockVersion) {
    Cleanup();
    return false;
  }
  return true;
}

bool TcpSocket::Cleanup() {
  if (startups_ <= 0) return false;
  --startups_;
  return WSACleanup() == 0;
}

bool TcpSocket::CreateSocket() {
  socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  return socket_ != INVALID_SOCKET;
}

// Resetting first drops unread and unsent bytes even when no socket is open. startups_ is left
// alone, so the socket service keeps running until Cleanup.
void TcpSocket::Close() {
  ResetCounters();
  if (socket_ == INVALID_SOCKET) return;
  shutdown(socket_, SD_SEND);
  closesocket(socket_);
  socket_ = INVALID_SOCKET;
}

bool TcpSocket::AsyncSelect(HWND window, uint32_t message, uint32_t events) {
  return WSAAsyncSelect(socket_, window, message, events) != SOCKET_ERROR;
}

bool TcpSocket::GetLocalHost(std::string* name, std::string* address) const {
  char host[129] = {};
  if (gethostname(host, sizeof host) == SOCKET_ERROR) return false;
  HostEntry entry;
  if (!GetHostByName(host, &entry) || entry.addresses.empty()) return false;
  if (name) *name = host;
  if (address) *address = inet_ntoa(entry.addresses.front());
  return true;
}

bool TcpSocket::GetSockName(sockaddr_in* address) const {
  return socket_ != INVALID_SOCKET && getsockname(socket_, address) != SOCKET_ERROR;
}

bool TcpSocket::GetPeer(std::string* name, std::string* address, uint16_t* port) const {
  if (socket_ == INVALID_SOCKET || peer_.sin_family != AF_INET) return false;
  const std::string dotted = inet_ntoa(peer_.sin_addr);
  HostEntry entry;
  if (!GetHostByName(dotted.c_str(), &entry) || entry.addresses.empty()) return false;
  if (name) *name = entry.name.empty() ? dotted : entry.name;
  if (address) *address = inet_ntoa(entry.addresses.front());
  if (port) *port = ntohs(peer_.sin_port);
  return true;
}

void TcpSocket::ResetCounters() {
  lastError_ = kTcpOk;
  receiveHead_ = 0;
  receivedLength_ = 0;
  sendLength_ = 0;
}

bool TcpSocket::Receive() {
  if (!InRange(receivedLength_)) {
    lastError_ = kTcpReceiveLengthBad;
    return false;
  }
  // recv writes at receivedLength_, which is the end of the waiting bytes only when they start at
  // 0. With head 4 and length 6 they fill bytes 4 to 9, and a write at 6 could destroy four of
  // them.
  Compact();
  const int got = recv(socket_, receiveBuffer_ + receivedLength_, kTcpBufferBytes - receivedLength_, 0);
  if (got == SOCKET_ERROR) {
    if (WSAGetLastError() == WSAEWOULDBLOCK) return true;
    lastError_ = kTcpReceiveFailed;
    return false;
  }
  receivedLength_ += got;
  return true;
}

bool TcpSocket::Consume(int32_t n) {
  if (n < 0) {
    lastError_ = kTcpConsumeNegative;
    return false;
  }
  if (n == 0) return true;
  // A count past what waits fails and leaves the buffer as it was, so the
  // connection's later receives still work.
  if (n > receivedLength_ || !InRange(receivedLength_)) {
    lastError_ = kTcpConsumeTooMany;
    return false;
  }
  receivedLength_ -= n;
  // An emptied buffer goes back to head 0, so the next Compact has nothing to move. From 10
  // waiting bytes, consuming 4 gives head 4 and length 6, and consuming 6 more gives 0 and 0.
  receiveHead_ = receivedLength_ ? receiveHead_ + n : 0;
  return true;
}

void TcpSocket::Compact() {
  if (receiveHead_ == 0) return;
  std::memmove(receiveBuffer_, receiveBuffer_ + receiveHead_, static_cast<size_t>(receivedLength_));
  receiveHead_ = 0;
}

// False does not always mean the bytes were refused: if Append worked and Flush failed they are
// still queued, and sending them again would queue them twice. *sent can include older bytes that
// were waiting.
bool TcpSocket::Send(const void* data, int32_t n, int32_t* sent) {
  if (sent) *sent = 0;
  return Append(data, n) && Flush(sent);
}

bool TcpSocket::Append(const void* data, int32_t n) {
  if (!InRange(sendLength_)) {
    lastError_ = kTcpSendLengthBad;
    return false;
  }
  if (n < 1 || n > kTcpBufferBytes) {
    lastError_ = kTcpSendCountBad;
    return false;
  }
  // Both terms are at most 16,384, so the sum cannot overflow. With 100 waiting, 16,284 more bytes
  // fit and 16,285 are refused whole.
  if (sendLength_ + n > kTcpBufferBytes) {
    lastError_ = kTcpSendOverflow;
    return false;
  }
  std::memcpy(sendBuffer_ + sendLength_, data, static_cast<size_t>(n));
  sendLength_ += n;
  return true;
}

bool TcpSocket::Flush(int32_t* sent) {
  if (sent) *sent = 0;
  if (sendLength_ == 0) return true;
  if (!InRange(sendLength_)) {
    lastError_ = kTcpFlushLengthBad;
    return false;
  }
  const int taken = send(socket_, sendBuffer_, sendLength_, 0);
  if (taken == SOCKET_ERROR) {
    if (WSAGetLastError() == WSAEWOULDBLOCK) return true;
    lastError_ = kTcpSendFailed;
    return false;
  }
  // A stream send may take only a part. With 100 queued and 60 taken, the last 40 move to the
  // start, so the order is kept and the next flush begins with them.
  sendLength_ -= taken;
  std::memmove(sendBuffer_, sendBuffer_ + taken, static_cast<size_t>(sendLength_));
  if (sent) *sent = taken;
  return true;
}

void TcpSocket::PutChecksum(uint8_t* packet, int32_t length) const {
  if (length > 0) LobbyPutChecksum(packet, static_cast<size_t>(length));
}

bool TcpSocket::VerifyChecksum(const uint8_t* packet, int32_t length) const {
  return length > 0 && LobbyVerifyChecksum(packet, static_cast<size_t>(length));
}

bool TcpSocket::SetSendBufferSize(int32_t bytes) {
  return bytes < 0 || setsockopt(socket_, SOL_SOCKET, SO_SNDBUF, bytes) != SOCKET_ERROR;
}

bool TcpSocket::SetReceiveBufferSize(int32_t bytes) {
  return bytes < 0 || setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, bytes) != SOCKET_ERROR;
}

sockaddr_in TcpSocket::FillAddress(sockaddr_in* out, const char* dotted, uint16_t port) const {
  sockaddr_in a;
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr = dotted ? inet_addr(dotted) : INADDR_ANY;
  if (out) *out = a;
  return a;
}

bool TcpSocket::Connect(HWND window, uint32_t message, const char* host, uint16_t port, uint8_t* started,
                        int32_t sendBufferSize, int32_t receiveBufferSize) {
  if (!host) return false;
  if (started && *started == 0) {
    if (!Startup()) return false;
    *started = 1;
  }
  if (!CreateSocket()) return false;
  SetSendBufferSize(sendBufferSize);
  SetReceiveBufferSize(receiveBufferSize);
  // Registered before connect so that the outcome is posted to the window. This also makes the
  // socket non-blocking, which is why connect may report would-block below.
  if (!AsyncSelect(window, message, kConnectEvents)) {
    Close();
    return false;
  }
  sockaddr_in to = FillAddress(nullptr, host, port);
  if (to.sin_addr == INADDR_NONE) {
    HostEntry entry;
    if (!GetHostByName(host, &entry) || entry.addresses.empty()) {
      Close();
      return false;
    }
    to.sin_addr = entry.addresses.front();
  }
  peer_ = to;
  if (connect(socket_, &to) == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK) {
    Close();
    return false;
  }
  return true;
}

TcpClient::~TcpClient() {
  while (startups_ > 0) Cleanup();
}

bool LobbyConnection::Send(const void* data, int32_t n, int32_t* sent) {
  const std::lock_guard<std::mutex> hold(sendLock_);
  if (sent) *sent = 0;
  const int32_t at = sendLength_;
  if (!Append(data, n)) return false;
  // Stamped on the queued copy before a flush can send it; the caller's bytes stay unchanged.
  PutChecksum(sendBuffer_ + at, n);
  // The base Flush is named outright because the override would lock sendLock_ again, and
  // std::mutex is not recursive.
  return TcpSocket::Flush(sent);
}

bool LobbyConnection::Flush(int32_t* sent) {
  const std::lock_guard<std::mutex> hold(sendLock_);
  return TcpSocket::Flush(sent);
}

uint32_t TcpSocket::LocalAddress() const {
  plat::sockaddr_in own{};
  if (socket_ == plat::INVALID_SOCKET || plat::getsockname(socket_, &own) != 0) return 0;
  uint8_t bytes[4];
  std::memcpy(bytes, &own.sin_addr, sizeof bytes);  // stored in network order
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// The game's TCP connections to the lobby and update servers: one non-blocking
// stream socket with a fixed receive buffer and a fixed send buffer, driven by
// socket notifications posted to a window. Nothing here blocks or runs on a
// thread of its own; nothing shows a message (the windows do).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/net/winsock.h"
#include "platform/win/win_types.h"

// Why the last buffer operation failed; kept until ResetCounters.
enum TcpLastError : int32_t {
  kTcpOk = 0,
  kTcpReceiveLengthBad = 1,   // received length out of range before a read
  kTcpReceiveFailed = 2,      // the socket's receive failed
  kTcpConsumeNegative = 3,    // a negative consume count
  kTcpConsumeTooMany = 4,     // consuming more than waits
  kTcpSendLengthBad = 5,      // send length out of range before an append
  kTcpSendCountBad = 6,       // a send of 0 or more than the buffer's bytes
  kTcpSendOverflow = 7,       // the append would overflow the send buffer
  kTcpFlushLengthBad = 8,     // send length out of range before a flush
  kTcpSendFailed = 9,         // the socket's send failed
};

inline constexpr int32_t kTcpBufferBytes = 16384;

class TcpSocket {
 public:
  TcpSocket();
  virtual ~TcpSocket() = default;   // leaves the socket as it is
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // Starts the socket service asking for version 2.0; each success is matched
  // by one Cleanup.
  virtual bool Startup();
  // Ends one Startup; false when none is left to end.
  virtual bool Cleanup();
  // An IPv4 stream socket. A failure leaves the socket service running, so a
  // connection that fails never ends the service other connections use.
  virtual bool CreateSocket();
  // Resets the counters; shuts down and closes the socket when one is open.
  virtual void Close();
  virtual bool AsyncSelect(plat::HWND window, uint32_t message, uint32_t events);
  virtual plat::SOCKET GetSocket() const { return socket_; }
  virtual void SetSocket(plat::SOCKET s) { socket_ = s; }
  // The local host's name and the dotted form of its first address; either
  // output may be null.
  virtual bool GetLocalHost(std::string* name, std::string* address) const;
  virtual bool GetSockName(plat::sockaddr_in* address) const;
  // The peer this socket was connected to: its host name, dotted address and port.
  virtual bool GetPeer(std::string* name, std::string* address, uint16_t* port) const;
  virtual void ResetCounters();
  virtual bool Receive();
  virtual int32_t ReceivedLength() const { return receivedLength_; }
  virtual const uint8_t* ReceiveBuffer() const { return receiveBuffer_ + receiveHead_; }
  virtual bool Consume(int32_t n);
  // Appends n bytes to the send buffer and flushes; *sent gets what the
  // socket took in this call.
  virtual bool Send(const void* data, int32_t n, int32_t* sent = nullptr);
  virtual bool Flush(int32_t* sent = nullptr);
  virtual void PutChecksum(uint8_t* packet, int32_t length) const;
  virtual bool VerifyChecksum(const uint8_t* packet, int32_t length) const;
  // The system's buffer sizes; a negative size leaves the option as it is.
  virtual bool SetSendBufferSize(int32_t bytes);
  virtual bool SetReceiveBufferSize(int32_t bytes);
  // Family, port in network order, the dotted address (any when null).
  virtual plat::sockaddr_in FillAddress(plat::sockaddr_in* out, const char* dotted, uint16_t port) const;

  // Opens a connection whose notifications (read, write, connect, close)
  // reach `window` as `message`. `started` is the caller's record that
  // Startup has run. A connect still in progress counts as success.
  bool Connect(plat::HWND window, uint32_t message, const char* host, uint16_t port, uint8_t* started,
               int32_t sendBufferSize = -1, int32_t receiveBufferSize = -1);

  // This end's IPv4 address, in host order; 0 while no socket is open.
  uint32_t LocalAddress() const;

  int32_t LastError() const { return lastError_; }
  int32_t SendLength() const { return sendLength_; }
  const uint8_t* SendBuffer() const { return sendBuffer_; }
  int32_t Startups() const { return startups_; }

 protected:
  // Appends to the send buffer without flushing; the checks of Send.
  bool Append(const void* data, int32_t n);
  // Moves the waiting received bytes down to the buffer's start.
  void Compact();

  int32_t lastError_ = kTcpOk;
  plat::SOCKET socket_ = plat::INVALID_SOCKET;
  // The waiting bytes start at receiveHead_: a consume only moves the head,
  // and the next receive moves what waits down to the buffer's start, so a
  // run of packets taken one by one is copied once.
  uint8_t receiveBuffer_[kTcpBufferBytes];
  int32_t receiveHead_ = 0;
  int32_t receivedLength_ = 0;
  uint8_t sendBuffer_[kTcpBufferBytes];
  int32_t sendLength_ = 0;
  int32_t startups_ = 0;
  plat::sockaddr_in peer_{};   // where Connect went
};

// A socket that ends the socket service it started when it is destroyed.
class TcpClient : public TcpSocket {
 public:
  TcpClient() = default;
  ~TcpClient() override;
};

// The lobby server's connection: every request it sends carries its checksum.
// The game thread reports a game's result while the window thread may flush
// waiting requests: both sides of the send buffer are taken under one lock.
class LobbyConnection : public TcpClient {
 public:
  bool Send(const void* data, int32_t n, int32_t* sent = nullptr) override;
  bool Flush(int32_t* sent = nullptr) override;
  // Set once the server's notice has arrived; cleared whenever the
  // connection is given up.
  bool connected = false;

 private:
  std::mutex sendLock_;
};

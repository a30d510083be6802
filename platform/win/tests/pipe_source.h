// A wait source for tests over the read end of a pipe: it watches while
// `watching` holds and posts kReadyMessage (wParam: the tag) to `window` for
// each readable descriptor, on the window thread.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/wait_source.h"

namespace wintest {

using plat::DescriptorWait;
using plat::HWND;
using plat::WaitDescriptor;
using plat::WaitSource;

constexpr uint32_t kReadyMessage = plat::WM_USER + 40;

struct PipeSource {
  int fds[2] = {-1, -1};
  HWND window = 0;
  // Atomic because a test can flip it from another thread while Collect reads it on the window
  // thread.
  std::atomic<bool> watching{true};
  std::atomic<int> collects{0};
  std::atomic<int> readies{0};
  std::atomic<int> detaches{0};
  std::thread::id readyOn;

  PipeSource() { EXPECT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0); }
  ~PipeSource() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  // Hands out the address of this object, so it must stay in place and alive until the source is
  // cleared or detached.
  WaitSource Source() { return WaitSource{this, Collect, Ready, Detached}; }
  void Write() { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
  // The read end is non-blocking, so the loop ends with a failed read once the pipe is empty
  // instead of hanging.
  void Drain() {
    char buffer[16];
    while (::read(fds[0], buffer, sizeof buffer) > 0) {
    }
  }

  // Generation 1 stands for the watched list and 2 for the empty one. After `watching` turns
  // false, a wait still at 1 differs from 2, so its items are cleared and true is returned; the
  // next call finds 2 and returns false, leaving the list alone.
  static bool Collect(void* self, DescriptorWait& wait) {
    auto* p = static_cast<PipeSource*>(self);
    ++p->collects;
    const uint64_t generation = p->watching ? 1 : 2;
    if (wait.generation == generation) return false;
    wait.generation = generation;
    wait.items.clear();
    if (p->watching) {
      WaitDescriptor item;
      item.fd = p->fds[0];
      item.tag = 7;
      item.wantRead = true;
      wait.items.push_back(item);
    }
    return true;
  }
  // Counts a call even when no item is readable, so a test can match the count against `collects`.
  static void Ready(void* self, const DescriptorWait& wait) {
    auto* p = static_cast<PipeSource*>(self);
    ++p->readies;
    p->readyOn = std::this_thread::get_id();
    for (const WaitDescriptor& item : wait.items) {
      if (item.readable) plat::PostMessage(p->window, kReadyMessage, item.tag, 0);
    }
  }
  static void Detached(void* self) { ++static_cast<PipeSource*>(self)->detaches; }
};

}  // namespace wintest

// The window thread's waits over a wait source's descriptors: a pipe that
// another thread writes ends the wait, the source hears of it on the window
// thread and posts, and the pump takes the post without any other thread
// having touched the queue.
#include <gtest/gtest.h>

#include <thread>

#include "platform/win/tests/pipe_source.h"
#include "platform/win/tests/win_fixture.h"

namespace {

using namespace plat;
using wintest::kReadyMessage;
using wintest::PipeSource;

class WaitSources : public wintest::WinFixture {
 protected:
  void SetUp() override {
    WinFixture::SetUp();
    source.window = TargetWindow();
    ASSERT_TRUE(SetWaitSource(source.Source()));
  }
  void TearDown() override {
    ClearWaitSource(&source);
    WinFixture::TearDown();
  }
  static HWND TargetWindow() {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "WaitSourceTarget";
    RegisterClass(wc);
    return CreateWindowEx(0, "WaitSourceTarget", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  }
  PipeSource source;
};

TEST_F(WaitSources, ADescriptorMadeReadyByAnotherThreadEndsGetMessageWithTheSourcesPost) {
  std::thread writer([&] {
    backend.WaitUntilWindowThreadWaits();
    source.Write();
  });
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  writer.join();
  EXPECT_EQ(msg.message, kReadyMessage);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(source.readyOn, std::this_thread::get_id());
}

TEST_F(WaitSources, ALookIntoTheQueueWithoutWaitingFindsWhatIsReady) {
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  source.Write();
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, kReadyMessage);
  // Level-triggered: ready again until drained, and quiet after.
  source.Drain();
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
  }
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(WaitSources, AChangeFromAnotherThreadMakesTheWaitCollectAgain) {
  // The source stops watching while the window thread waits on it: the data
  // that comes later must end no wait, and the change itself ends this one.
  const int before = source.collects;
  std::thread other([&] {
    backend.WaitUntilWindowThreadWaits();
    source.watching = false;
    WaitSourceChanged();
  });
  EXPECT_TRUE(WaitMessage());
  other.join();
  EXPECT_EQ(source.collects, before + 1);
  source.Write();
  backend.WaitForEvents(30);  // times out: nothing watched is ready
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(source.collects, before + 3);
  EXPECT_EQ(source.readies.load(), source.collects.load()) << "every collect is answered once";
}

TEST_F(WaitSources, OneSourceAtATimeAndItIsDetachedWhenTheServiceEnds) {
  PipeSource other;
  EXPECT_FALSE(SetWaitSource(other.Source()));
  ClearWaitSource(&other);  // not the registered one: nothing happens
  EndMessageService();
  EXPECT_EQ(source.detaches, 1);
  EXPECT_FALSE(SetWaitSource(other.Source())) << "no service, no source";
  // Without a source a wait watches nothing of it.
  source.Write();
  const int collects = source.collects;
  backend.WaitForEvents(0);
  EXPECT_EQ(source.collects, collects);
}

}  // namespace

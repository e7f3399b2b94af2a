// The busy animation: a clip of square frames loops while playing and
// stops at its first frame, also when asked from another thread.
#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <thread>

#include "platform/base/resources.h"
#include "platform/ui/controls/animate_control.h"
#include "platform/ui/program_resources.h"
#include "rigs/test_window.h"

namespace {

using orvo::test::PumpUntil;
using orvo::test::TestWindow;

constexpr UINT kClip = 202;

// Four 10 x 10 frames.
QImage Clip() {
  QImage image(40, 10, QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

const orvo::ui::ImageResource kBitmaps[] = {{kClip, &Clip}};
const orvo::platform::ProgramResources kResources{nullptr, 0, nullptr, 0, kBitmaps, 1};

// Runs `ask` on another thread while this one serves the messages it sends.
template <class Ask>
void FromAnotherThread(Ask ask) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    ask();
    done = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
  worker.join();
}

TEST(AnimateControl, LoopsItsFramesUntilAPlayOfNoRepeatStopsIt) {
  const auto* previous = orvo::platform::FromHandle(AfxGetInstanceHandle());
  const OrvoStringTable* previousStrings = previous->strings;
  const orvo::platform::ProgramResources* previousProgram = previous->program;
  orvo::platform::RegisterProgramModule(nullptr, &kResources);
  {
    TestWindow parent;
    CAnimateCtrl busy;
    ASSERT_TRUE(busy.Create(WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 115));
    EXPECT_FALSE(busy.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1)));  // nothing opened
    ASSERT_TRUE(busy.Open(kClip));
    EXPECT_EQ(busy.FrameCount(), 4);

    // From another thread, as the views ask.
    FromAnotherThread([&] { busy.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1)); });
    ASSERT_TRUE(busy.IsPlaying());
    // It wraps round: frame 3, then frame 0 again.
    ASSERT_TRUE(PumpUntil([&] { return busy.CurrentFrame() == 3; }));
    ASSERT_TRUE(PumpUntil([&] { return busy.CurrentFrame() == 0; }));
    EXPECT_TRUE(busy.IsPlaying());

    FromAnotherThread([&] { busy.Play(0, 0, 0); });
    EXPECT_FALSE(busy.IsPlaying());
    EXPECT_EQ(busy.CurrentFrame(), 0);
  }
  orvo::platform::RegisterProgramModule(previousStrings, previousProgram);
}

}  // namespace

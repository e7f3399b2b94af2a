/*
 * Tests the BLT video renderer through RenderRig, which sets it up from an encoded unit and shows
 * units in a window. They cover pictures reaching the window and CopySurface, scaling and the
 * frame, the motion mask, zoom, the buffer queue's counting and statuses, the drawing lock, and
 * overlay setters that must not block behind a draw. The VideoRenderSlot tests cover renderers
 * replaced while still in use, a new renderer taking over the old one's drawing resources, and
 * values set during an install. Three subclasses override DrawBuffer to probe the lock, hold a
 * draw, or count live instances.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "peers/wait_bound.h"
#include "platform/media/ddraw/display.h"
#include "player/video/blt_video_driver.h"
#include "player/video/iva_metadata_store.h"
#include "player/video/video_render_slot.h"
#include "rigs/render_rig.h"

using namespace orvo::test;

namespace {

// Lets a three-byte colour array, taken by reference, be passed where a pointer is wanted.
const uint8_t* Yuv(const uint8_t (&c)[3]) { return c; }

// Encodes `frames` pictures of the given size, painted by `paint`, into H.264 access units, three
// by default.
std::vector<AccessUnit> Stream(int width, int height, PaintFrame paint, int frames = 3) {
  EncoderOptions options;
  options.width = width;
  options.height = height;
  options.frames = frames;
  return EncodeH264(options, std::move(paint));
}

// Checks, on every draw, whether another thread could take the drawing
// lock meanwhile.
class LockProbeRender : public UMC::BLTVideoRender {
 public:
  int draws = 0;
  int drawsWithoutTheLock = 0;

 protected:
  UMC::Status DrawBuffer(int index) override {
    ++draws;
    // The try_lock runs on another thread, which is waited for. It tries the lock as any other
    // caller would, so a draw that runs without the lock is counted.
    const bool taken = std::async(std::launch::async, [this] {
                         if (!drawMutex_.try_lock()) return false;
                         drawMutex_.unlock();
                         return true;
                       }).get();
    if (taken) ++drawsWithoutTheLock;
    return UMC::BLTVideoRender::DrawBuffer(index);
  }
};

// Holds its first draw, with the drawing lock, until the test lets it go.
class HeldDrawRender : public UMC::BLTVideoRender {
 public:
  std::promise<void> drawing;
  std::promise<void> release;

 protected:
  // REQUIRES states that the base calls this with drawMutex_ held. Any caller wanting that lock
  // therefore blocks for as long as the hold lasts.
  UMC::Status DrawBuffer(int index) REQUIRES(drawMutex_) override {
    // Only the first draw is held; later draws, such as ShowLastFrame's, go straight through.
    if (!held_) {
      held_ = true;
      // Tells the test that the draw has begun and holds the lock.
      drawing.set_value();
      // Longer than a test waits for a call: a call that waits for this
      // draw is seen waiting, not let through when the hold runs out.
      releasing_.wait_for(2 * kConditionWait);
    }
    return UMC::BLTVideoRender::DrawBuffer(index);
  }

 private:
  bool held_ = false;
  // release is declared above this member, so it already exists when its future is taken here.
  // set_value on release ends the wait.
  std::shared_future<void> releasing_ = release.get_future().share();
};

// Counts the renderers alive.
class CountedRender : public UMC::BLTVideoRender {
 public:
  // Counted up here and down in the destructor, so alive holds the number of live instances.
  explicit CountedRender(std::atomic<int>& alive) : alive_(alive) { ++alive_; }
  ~CountedRender() override { --alive_; }

 private:
  std::atomic<int>& alive_;
};

TEST(VideoRender, DecodedPicturesReachTheWindowAndTheSnapshot) {
  RenderRig rig(64, 48);
  const auto units = Stream(64, 48, SolidColour(kRedYuv[0], kRedYuv[1], kRedYuv[2]));
  ASSERT_EQ(rig.SetUp(units[0]), UMC::kStatusOk);
  for (const auto& unit : units) ASSERT_EQ(rig.Show(unit), UMC::kStatusOk);

  // Red YUV, decoded and shown, comes out near red at the window's centre.
  EXPECT_TRUE(Near(rig.WindowPixel(32, 24), qRgb(255, 0, 0)));
  int w = 0, h = 0, bpp = 0;
  ASSERT_EQ(rig.renderer.GetSurfaceInfo(&w, &h, &bpp), UMC::kStatusOk);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  EXPECT_EQ(bpp, 4);

  std::vector<uint8_t> rgb(64 * 48 * 3), bgr(64 * 48 * 3), bgr0(64 * 48 * 4);
  // The last argument 1 gives bytes read as R, G, B. With 0, the 24-bit and 32-bit copies are read
  // as B, G, R, and the 32-bit one's fourth byte must be 0.
  ASSERT_EQ(rig.renderer.CopySurface(rgb.data(), UMC::kCopyBgr24, 1), UMC::kStatusOk);
  ASSERT_EQ(rig.renderer.CopySurface(bgr.data(), UMC::kCopyBgr24, 0), UMC::kStatusOk);
  ASSERT_EQ(rig.renderer.CopySurface(bgr0.data(), UMC::kCopyBgr32, 0), UMC::kStatusOk);
  // Index of pixel (32, 24) in a 64-wide picture stored row by row: 24 × 64 + 32 = 1568.
  const size_t mid = (24 * 64 + 32);
  EXPECT_TRUE(Near(qRgb(rgb[mid * 3], rgb[mid * 3 + 1], rgb[mid * 3 + 2]), qRgb(255, 0, 0)));
  EXPECT_TRUE(Near(qRgb(bgr[mid * 3 + 2], bgr[mid * 3 + 1], bgr[mid * 3]), qRgb(255, 0, 0)));
  EXPECT_TRUE(Near(qRgb(bgr0[mid * 4 + 2], bgr0[mid * 4 + 1], bgr0[mid * 4]), qRgb(255, 0, 0)));
  EXPECT_EQ(bgr0[mid * 4 + 3], 0);
  std::vector<uint8_t> small(10);
  // A 10-byte buffer, far below 64 × 48 × 3, is refused with kStatusFailed.
  EXPECT_EQ(rig.renderer.CopySurface(small.data(), UMC::kCopyBgr24, 0, small.size()), UMC::kStatusFailed);
  EXPECT_EQ(rig.renderer.ShowLastFrame(), UMC::kStatusOk);
}

TEST(VideoRender, PictureScalesToTheWindowAndTheFrameKeepsItsPixels) {
  struct Case {
    int window;      // width; height is 3/4 of it
    int frameWidth;  // pixels of the red frame on the window's left edge
  };
  // A smaller window shrinks the picture before the overlays; a larger one
  // enlarges picture and overlays together.
  const Case cases[] = {{64, 2}, {256, 4}};
  // Grey on the left, blue on the right, at 128 × 96. Windows 64 and 256 wide are half and twice
  // the picture's width.
  const auto units = Stream(128, 96, SplitColours(Yuv(kGreyYuv), Yuv(kBlueYuv)));
  for (const Case& c : cases) {
    RenderRig rig(c.window, c.window * 3 / 4);
    ASSERT_EQ(rig.SetUp(units[0]), UMC::kStatusOk);
    // Selection draws the red frame on the window's left edge.
    rig.renderer.SetSelected(1);
    ASSERT_EQ(rig.Show(units[0]), UMC::kStatusOk);
    const int midY = c.window * 3 / 8;
    EXPECT_TRUE(Near(rig.WindowPixel(c.window / 4, midY), qRgb(128, 128, 128))) << c.window;
    EXPECT_TRUE(Near(rig.WindowPixel(c.window * 3 / 4, midY), qRgb(0, 0, 255), 20)) << c.window;
    // At 64 wide the frame is 2 pixels. At 256, twice the picture, picture and overlays are
    // enlarged together, so the frame is 4 pixels. Column frameWidth - 1 is red and frameWidth + 1
    // is not.
    EXPECT_TRUE(Near(rig.WindowPixel(c.frameWidth - 1, midY), qRgb(255, 0, 0), 40)) << c.window;
    EXPECT_FALSE(Near(rig.WindowPixel(c.frameWidth + 1, midY), qRgb(255, 0, 0), 40)) << c.window;
  }
}

TEST(VideoRender, MotionAreaMaskReplacesTheOtherOverlays) {
  RenderRig rig(64, 48);
  const auto units = Stream(64, 48, SolidColour(kGreyYuv[0], kGreyYuv[1], kGreyYuv[2]));
  ASSERT_EQ(rig.SetUp(units[0]), UMC::kStatusOk);
  rig.renderer.SetSelected(1);
  // Only bit 0 of the first byte is set, so only cell 0 is marked.
  const uint8_t mask[2] = {0x01, 0x00};
  rig.renderer.SetMotionAreaMask(mask);
  ASSERT_EQ(rig.Show(units[0]), UMC::kStatusOk);
  EXPECT_TRUE(Near(rig.WindowPixel(63, 24), qRgb(128, 128, 128))) << "no red frame";
  EXPECT_TRUE(Near(rig.WindowPixel(8, 8), qRgb(128, 128, 255))) << "cell 0 in blue";
}

TEST(VideoRender, ZoomFillsTheWindowWithThePartWithoutOverlays) {
  RenderRig rig(64, 48);
  const auto units = Stream(64, 48, SplitColours(Yuv(kRedYuv), Yuv(kBlueYuv)));
  ASSERT_EQ(rig.SetUp(units[0]), UMC::kStatusOk);
  // The zoom rectangle is the left half of the 64-wide picture, the red half.
  rig.renderer.SetZoomRect(0, 0, 32, 48);
  rig.renderer.EnableZoom(1);
  // A text line and flag 6 are set so that, if drawn, they would change pixels. All four sampled
  // columns staying red shows they are left out while zoomed and the red half fills the window.
  rig.renderer.SetTextLine(5, L"hidden while zoomed");
  rig.renderer.SetOverlayFlag(6, 1);
  ASSERT_EQ(rig.Show(units[0]), UMC::kStatusOk);
  for (int x : {2, 31, 50, 61}) EXPECT_TRUE(Near(rig.WindowPixel(x, 24), qRgb(255, 0, 0), 20)) << x;
}

TEST(VideoRender, FailingDrawsGiveNoBufferBack) {
  RenderRig rig(64, 48);
  const auto units = Stream(64, 48, SolidColour(kGreyYuv[0], kGreyYuv[1], kGreyYuv[2]), 8);
  ASSERT_EQ(rig.SetUp(units[0]), UMC::kStatusOk);
  ASSERT_EQ(rig.Show(units[0]), UMC::kStatusOk);  // buffer 0 drawn: 6 free of 8
  // Buffer 1 becomes current; its draws fail once the window is gone.
  ASSERT_EQ(rig.renderer.LockInputBuffer(&rig.output), UMC::kStatusOk);
  ASSERT_EQ(rig.renderer.UnLockInputBuffer(&rig.output), UMC::kStatusOk);
  double time;
  ASSERT_EQ(rig.renderer.GetRenderFrame(&time), UMC::kStatusOk);
  rig.window.DestroyWindow();
  // Five failed draws of the same current buffer; none of them may hand it back to the decoder.
  for (int retry = 0; retry < 5; ++retry) EXPECT_EQ(rig.renderer.RenderFrame(1), UMC::kStatusFailed);
  // Of the N - 2 = 6 buffers the decoder may hold, the current one keeps
  // its place until it is drawn: 5 more, however often the draw failed.
  int locked = 0;
  UMC::Status status;
  // Locks until the queue times out. The bound of 8 stops the loop if the count runs away.
  while ((status = rig.renderer.LockInputBuffer(&rig.output)) == UMC::kStatusOk) {
    ++locked;
    rig.renderer.UnLockInputBuffer(&rig.output);
    ASSERT_LE(locked, 8);
  }
  EXPECT_EQ(locked, 5);
  EXPECT_EQ(status, UMC::kStatusTimeout);
}

// The buffers keep the decoded pictures instead of copies, but only the
// one they may still show: a buffer going back to the decoder lets its
// picture go.
TEST(VideoRender, KeepsOnlyTheDecodedPictureItMayStillShow) {
  constexpr int kWidth = 64, kHeight = 48;
  RenderRig rig(kWidth, kHeight);
  const auto units = Stream(kWidth, kHeight, SolidColour(kGreyYuv[0], kGreyYuv[1], kGreyYuv[2]), 1);
  ASSERT_EQ(rig.SetUp(units[0]), UMC::kStatusOk);
  UMC::VideoProcessing conversion;
  std::vector<std::weak_ptr<std::vector<uint8_t>>> pictures;
  for (int n = 0; n < 5; ++n) {
    // Each picture's planes live in one shared vector of 64 × 48 × 3/2 = 4608 bytes, tied to the
    // VideoData by SetPlaneOwner. The test keeps only a weak_ptr to it.
    auto memory = std::make_shared<std::vector<uint8_t>>(kWidth * kHeight * 3 / 2, kGreyYuv[0]);
    UMC::VideoData decoded;
    decoded.Init(kWidth, kHeight, UMC::YUV420);
    // 4:2:0 plane offsets: Y at 0, U at 64 × 48 = 3072, V at 3072 + 768 = 3840, which is 64 × 48 ×
    // 5/4.
    const int offsets[3] = {0, kWidth * kHeight, kWidth * kHeight * 5 / 4};
    for (int p = 0; p < 3; ++p) {
      decoded.SetPlanePointer(memory->data() + offsets[p], p);
      decoded.SetPlanePitch(p == 0 ? kWidth : kWidth / 2, p);
    }
    decoded.SetPlaneOwner(memory);
    pictures.push_back(memory);
    // Dropping the local reference leaves only what the renderer keeps to hold the memory alive.
    memory.reset();
    ASSERT_EQ(rig.renderer.LockInputBuffer(&rig.output), UMC::kStatusOk);
    ASSERT_EQ(conversion.GetFrame(&decoded, &rig.output), UMC::kStatusOk);
    ASSERT_EQ(rig.renderer.UnLockInputBuffer(&rig.output), UMC::kStatusOk);
    double time;
    ASSERT_EQ(rig.renderer.GetRenderFrame(&time), UMC::kStatusOk);
    ASSERT_EQ(rig.renderer.RenderFrame(1), UMC::kStatusOk);
  }
  // After five pictures the first four are let go even though buffers remain. Only the last one
  // drawn, which ShowLastFrame shows again below, keeps its picture.
  for (int n = 0; n < 4; ++n) EXPECT_TRUE(pictures[n].expired()) << n;
  EXPECT_FALSE(pictures[4].expired()) << "the last picture drawn stays in its buffer";
  EXPECT_EQ(rig.renderer.ShowLastFrame(), UMC::kStatusOk);
}

TEST(VideoRender, AnUnlockWithoutItsLockHandsNoPictureOn) {
  RenderRig rig(64, 48);
  const auto units = Stream(64, 48, SolidColour(kGreyYuv[0], kGreyYuv[1], kGreyYuv[2]), 1);
  ASSERT_EQ(rig.SetUp(units[0]), UMC::kStatusOk);
  double time = 0;
  // An unlock with no lock before it returns Ok but queues nothing.
  EXPECT_EQ(rig.renderer.UnLockInputBuffer(&rig.output), UMC::kStatusOk);
  EXPECT_EQ(rig.renderer.GetRenderFrame(&time), UMC::kStatusTimeout) << "no buffer was filled";

  ASSERT_EQ(rig.renderer.LockInputBuffer(&rig.output), UMC::kStatusOk);
  // The time set on the locked picture is what GetRenderFrame gives back.
  rig.output.SetTime(7.5);
  ASSERT_EQ(rig.renderer.UnLockInputBuffer(&rig.output), UMC::kStatusOk);
  EXPECT_EQ(rig.renderer.UnLockInputBuffer(&rig.output), UMC::kStatusOk) << "a second unlock of the same lock";
  ASSERT_EQ(rig.renderer.GetRenderFrame(&time), UMC::kStatusOk);
  EXPECT_EQ(time, 7.5);
  EXPECT_EQ(rig.renderer.GetRenderFrame(&time), UMC::kStatusTimeout) << "one lock, one picture";
}

TEST(VideoRender, APictureThatDoesNotFitIsDescribedAtTheBuffersShape) {
  struct Case {
    int width, height;
    UMC::ColorFormat format;
    int expectedWidth, expectedHeight;
  };
  // A picture larger than 64 × 48 in either dimension is described at 64 × 48, always in YV12.
  const Case cases[] = {
      {128, 96, UMC::YV12, 64, 48},
      {65, 48, UMC::YV12, 64, 48},
      {64, 49, UMC::YV12, 64, 48},
      {32, 24, UMC::YUV420, 32, 24},  // another format: the buffers' format at its own size
  };
  RenderRig rig(64, 48);
  const auto units = Stream(64, 48, SolidColour(kGreyYuv[0], kGreyYuv[1], kGreyYuv[2]), 1);
  ASSERT_EQ(rig.SetUp(units[0]), UMC::kStatusOk);
  for (const Case& c : cases) {
    UMC::VideoData picture;
    picture.Init(c.width, c.height, c.format);
    ASSERT_EQ(rig.renderer.LockInputBuffer(&picture), UMC::kStatusOk) << c.width;
    EXPECT_EQ(picture.GetWidth(), c.expectedWidth);
    EXPECT_EQ(picture.GetHeight(), c.expectedHeight);
    EXPECT_EQ(picture.GetColorFormat(), UMC::YV12);
    // A decoder writes every row of every plane it was described.
    for (int p = 0; p < picture.GetNumPlanes(); ++p) {
      // Writes pitch × plane height for every plane. A description larger than the buffer would
      // write past it here.
      std::memset(picture.GetPlanePointer(p), 0x80,
                  static_cast<size_t>(picture.GetPlanePitch(p)) * picture.GetPlaneHeight(p));
    }
    ASSERT_EQ(rig.renderer.UnLockInputBuffer(&picture), UMC::kStatusOk);
    double time = 0;
    ASSERT_EQ(rig.renderer.GetRenderFrame(&time), UMC::kStatusOk);
    EXPECT_EQ(rig.renderer.RenderFrame(1), UMC::kStatusOk);
  }
}

TEST(VideoRender, EveryDrawHoldsTheDrawingLock) {
  orvo::test::BasicRenderRig<LockProbeRender> rig(64, 48);
  const auto units = Stream(64, 48, SolidColour(kGreyYuv[0], kGreyYuv[1], kGreyYuv[2]), 1);
  ASSERT_EQ(rig.SetUp(units[0]), UMC::kStatusOk);
  ASSERT_EQ(rig.Show(units[0]), UMC::kStatusOk);
  // Show draws once and ShowLastFrame draws once, giving the 2 draws. Each must find the lock
  // taken from the probe's thread.
  ASSERT_EQ(rig.renderer.ShowLastFrame(), UMC::kStatusOk);
  EXPECT_EQ(rig.renderer.draws, 2);
  EXPECT_EQ(rig.renderer.drawsWithoutTheLock, 0);
}

// The view's window thread sets the overlay after every picture (event
// word, temperature and statistics lines, icons, battery) and paints the
// view: with 16 tiles it must not wait for each tile's decode thread to
// finish drawing.
TEST(VideoRender, OverlaySettersDoNotWaitForAPictureBeingDrawn) {
  orvo::test::BasicRenderRig<HeldDrawRender> rig(64, 48);
  const auto units = Stream(64, 48, SolidColour(kGreyYuv[0], kGreyYuv[1], kGreyYuv[2]), 1);
  ASSERT_EQ(rig.SetUp(units[0]), UMC::kStatusOk);
  auto drawing = rig.renderer.drawing.get_future();
  // Show runs on its own thread and stops inside the held draw, holding the drawing lock.
  std::thread decode([&] { EXPECT_EQ(rig.Show(units[0]), UMC::kStatusOk); });
  // The held draw must begin within kConditionWait.
  ASSERT_EQ(drawing.wait_for(kConditionWait), std::future_status::ready);

  static const uint8_t mask[2] = {0x01, 0x00};
  UMC::VideoRender& r = rig.renderer;
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"SetEventWord", [&] { r.SetEventWord(0x20); }},
      {"SetTextLine", [&] { r.SetTextLine(1, L"25.0 C"); }},
      {"SetFaceName", [&] { r.SetFaceName(L"Sans"); }},
      {"SetBatteryState", [&] { r.SetBatteryState(3, 1); }},
      {"SetBatteryIcons", [&] { r.SetBatteryIcons(nullptr, nullptr); }},
      {"SetTemperatureIcon", [&] { r.SetTemperatureIcon(nullptr); }},
      {"SetMotionAreaMask", [&] { r.SetMotionAreaMask(mask); }},
      {"SetOverlayFlag", [&] { r.SetOverlayFlag(2, 1); }},
      {"GetOverlayFlag", [&] { r.GetOverlayFlag(2); }},
      {"SetSelected", [&] { r.SetSelected(1); }},
      {"SetZoomRect", [&] { r.SetZoomRect(0, 0, 10, 10); }},
      {"OverlaySnapshot", [&] { r.OverlaySnapshot(); }},
      {"ShowLastFrameUnlessDrawing", [&] { r.ShowLastFrameUnlessDrawing(); }},
  };
  std::vector<std::future<void>> done;
  // Each call runs on its own thread, so one blocked call cannot keep the others from being
  // checked.
  for (const auto& call : calls) done.push_back(std::async(std::launch::async, call.second));
  // One deadline for all thirteen calls: each must finish within kConditionWait, while the draw
  // holds for up to twice that.
  const auto deadline = std::chrono::steady_clock::now() + kConditionWait;
  for (size_t i = 0; i < done.size(); ++i)
    EXPECT_EQ(done[i].wait_until(deadline), std::future_status::ready) << calls[i].first << " waited for the draw";
  // The draw is released only after the check. get() then rethrows anything a call threw.
  rig.renderer.release.set_value();
  decode.join();
  for (auto& call : done) call.get();
  // The event word set during the held draw is kept.
  EXPECT_EQ(rig.renderer.OverlaySnapshot().eventWord, 0x20u);
}

// A view's paint while the decode thread draws the first picture leaves
// the window to that picture: painting the view's background instead would
// wait for the surface the drawing holds, then cover the picture.
TEST(VideoRender, APaintLeavesTheWindowToTheFirstPictureBeingDrawn) {
  orvo::test::BasicRenderRig<HeldDrawRender> rig(64, 48);
  const auto units = Stream(64, 48, SolidColour(kGreyYuv[0], kGreyYuv[1], kGreyYuv[2]), 1);
  ASSERT_EQ(rig.SetUp(units[0]), UMC::kStatusOk);
  EXPECT_EQ(rig.renderer.ShowLastFrameUnlessDrawing(), UMC::kStatusNotInitialized) << "no picture yet";
  auto drawing = rig.renderer.drawing.get_future();
  std::thread decode([&] { EXPECT_EQ(rig.Show(units[0]), UMC::kStatusOk); });
  ASSERT_EQ(drawing.wait_for(kConditionWait), std::future_status::ready);
  // While the first picture is being drawn, this returns Ok without waiting for the held draw.
  EXPECT_EQ(rig.renderer.ShowLastFrameUnlessDrawing(), UMC::kStatusOk);
  rig.renderer.release.set_value();
  decode.join();
}

TEST(VideoRenderSlot, AReplacedRendererLivesUntilItsLastUserLetsGo) {
  std::atomic<int> alive{0};
  VideoRenderSlot slot;
  EXPECT_EQ(slot.Get(), nullptr);
  slot.Replace(std::make_shared<CountedRender>(alive));
  auto painting = slot.Get();
  slot.Replace(std::make_shared<CountedRender>(alive));
  EXPECT_EQ(alive, 2) << "the window thread still paints with the first";
  EXPECT_NE(slot.Get(), painting);
  // Dropping the window thread's reference ends the first renderer, leaving 1.
  painting.reset();
  EXPECT_EQ(alive, 1);
  // Replace(nullptr) drops the slot's own reference, the last one.
  slot.Replace(nullptr);
  EXPECT_EQ(alive, 0);

  // A decode thread installing renderers while the window thread uses
  // whichever is current.
  std::atomic<bool> installed{false};
  std::thread decode([&] {
    // 200 installs, each ending the renderer before it unless the loop below still holds that one.
    for (int i = 0; i < 200; ++i) slot.Replace(std::make_shared<CountedRender>(alive));
    installed = true;
  });
  while (!installed) {
    // The shared_ptr held here keeps this renderer alive across both calls even if the decode
    // thread replaces it meanwhile, so the snapshot shows the text just set.
    if (const auto renderer = slot.Get()) {
      renderer->SetTextLine(0, L"camera");
      EXPECT_STREQ(renderer->OverlaySnapshot().textLine[0], L"camera");
    }
  }
  decode.join();
  // Only the last installed renderer is left.
  EXPECT_EQ(alive, 1);
  slot.Replace(nullptr);
  EXPECT_EQ(alive, 0);
}

// Copies the window's surface under its lock, so a draw cannot change it halfway through the copy.
QImage WindowImage(const RenderRig& rig) {
  auto surface = orvo::ui::SurfaceOf(rig.hwnd());
  std::lock_guard lock(surface->lock());
  return surface->image().copy();
}

// The slot's renderers are the rigs' own.
VideoRenderSlot::Renderer Unowned(UMC::VideoRender& renderer) {
  // The empty deleter leaves destroying the renderer to its rig.
  return VideoRenderSlot::Renderer(&renderer, [](UMC::VideoRender*) {});
}

// A stream's renderer is made again at every parameter-set record: the new
// one takes over what the one it replaces built up for drawing (scalers,
// text renderings, fonts) instead of making its own, and draws what a
// renderer of its own draws, also with another camera name or at another
// size (shrunk, or enlarged with the overlays at the picture's scale). The
// one replaced draws on as before.
TEST(VideoRenderSlot, ARendererTakingOverFromTheOneBeforeDrawsWhatAFreshOneDraws) {
  struct Case {
    const char* name;
    int window;  // width; height is 3/4 of it
    const wchar_t* camera;
  };
  const Case cases[] = {
      {"the same", 128, L"Gate"},
      {"another name", 128, L"Door"},
      {"a smaller window", 96, L"Gate"},
      {"a larger window", 192, L"Gate"},
  };
  const auto units = Stream(128, 96, SplitColours(Yuv(kGreyYuv), Yuv(kBlueYuv)));
  const auto setUp = [&](RenderRig& rig, const wchar_t* camera) {
    ASSERT_EQ(rig.SetUp(units[0]), UMC::kStatusOk);
    rig.renderer.SetOverlayFlag(1, 1);
    rig.renderer.SetTextLine(0, camera);
    rig.renderer.SetSelected(1);
  };
  for (const Case& c : cases) {
    // fresh draws with resources of its own and is the picture next must match.
    RenderRig fresh(c.window, c.window * 3 / 4);
    setUp(fresh, c.camera);
    ASSERT_EQ(fresh.Show(units[0]), UMC::kStatusOk) << c.name;

    RenderRig before(128, 96);
    setUp(before, L"Gate");
    ASSERT_EQ(before.Show(units[0]), UMC::kStatusOk) << c.name;
    // What the renderer about to be replaced shows before the hand-over.
    const QImage shownBefore = WindowImage(before);
    VideoRenderSlot slot;
    slot.Replace(Unowned(before.renderer));

    RenderRig next(c.window, c.window * 3 / 4);
    setUp(next, c.camera);
    // DrawingKitsMadeForTesting counts the drawing kits made. An unchanged count after next draws
    // means next used the one it took over.
    const long kits = UMC::BltVideoDriver::DrawingKitsMadeForTesting();
    slot.Replace(Unowned(next.renderer));
    ASSERT_EQ(next.Show(units[0]), UMC::kStatusOk) << c.name;
    EXPECT_EQ(UMC::BltVideoDriver::DrawingKitsMadeForTesting(), kits) << c.name << ": taken over";
    EXPECT_TRUE(WindowImage(next) == WindowImage(fresh)) << c.name;

    // The replaced renderer draws its last frame again after the hand-over and must show the very
    // same image.
    ASSERT_EQ(before.renderer.ShowLastFrame(), UMC::kStatusOk) << c.name;
    EXPECT_TRUE(WindowImage(before) == shownBefore) << c.name << ": the one replaced";
    slot.Clear();
  }
}

// The operator changes an option, the selection and the analytics while
// the decode thread installs a renderer made for new parameter sets (its
// hand-over waits for the picture the current one is drawing): the new
// renderer shows the view's values, not the ones its set-up read before.
TEST(VideoRenderSlot, WhatTheViewSetsWhileARendererIsBeingInstalledReachesIt) {
  orvo::test::BasicRenderRig<HeldDrawRender> current(64, 48);
  const auto units = Stream(64, 48, SolidColour(kGreyYuv[0], kGreyYuv[1], kGreyYuv[2]), 1);
  ASSERT_EQ(current.SetUp(units[0]), UMC::kStatusOk);
  constexpr int kFrameRate = 2;  // one of the view's overlay flags
  VideoRenderSlot slot;
  slot.Replace(Unowned(current.renderer));
  auto drawing = current.renderer.drawing.get_future();
  // The decode thread holds current's first draw, so the Replace below has to wait for it.
  std::thread decode([&] { EXPECT_EQ(current.Show(units[0]), UMC::kStatusOk); });
  ASSERT_EQ(drawing.wait_for(kConditionWait), std::future_status::ready);

  RenderRig next(64, 48);
  ASSERT_EQ(next.SetUp(units[0]), UMC::kStatusOk);
  // next starts with the opposite values: the frame-rate flag off, not selected, and no analytics
  // store.
  next.renderer.SetOverlayFlag(kFrameRate, 0);
  next.renderer.SetSelected(0);
  next.renderer.SetAnalyticsStore(nullptr);
  // Replace runs on its own thread because it waits for current's held draw.
  std::thread install([&] { slot.Replace(Unowned(next.renderer)); });
  IvaMetadataStore analytics;
  // Set on the slot while the install waits. The checks below show these values reach next.
  slot.SetOverlayFlag(kFrameRate, 1);
  slot.SetSelected(1);
  slot.SetAnalyticsStore(&analytics);
  // Releasing the draw lets the install finish.
  current.renderer.release.set_value();
  install.join();
  decode.join();

  ASSERT_EQ(slot.Get().get(), &next.renderer);
  const RenderOverlayState shown = next.renderer.OverlaySnapshot();
  EXPECT_TRUE(shown.Flag(kFrameRate));
  EXPECT_EQ(shown.selected, 1);
  EXPECT_EQ(shown.analyticsStore, &analytics);
  slot.Clear();
}

TEST(VideoRender, StatusesOfTheQueue) {
  RenderRig rig(64, 48);
  UMC::VideoData picture;
  picture.Init(64, 48, UMC::YV12);
  double time = 0;
  // Before SetUp, every queue call reports kStatusNotInitialized.
  EXPECT_EQ(rig.renderer.LockInputBuffer(&picture), UMC::kStatusNotInitialized);
  EXPECT_EQ(rig.renderer.GetRenderFrame(&time), UMC::kStatusNotInitialized);
  EXPECT_EQ(rig.renderer.RenderFrame(1), UMC::kStatusNotInitialized);
  UMC::MediaData notAPicture;
  // A MediaData that is not a picture gets kStatusNullPointer.
  EXPECT_EQ(rig.renderer.LockInputBuffer(&notAPicture), UMC::kStatusNullPointer);

  const auto units = Stream(64, 48, SolidColour(kGreyYuv[0], kGreyYuv[1], kGreyYuv[2]), 1);
  ASSERT_EQ(rig.SetUp(units[0]), UMC::kStatusOk);
  EXPECT_EQ(rig.renderer.GetRenderFrame(nullptr), UMC::kStatusNullPointer);
  EXPECT_EQ(rig.renderer.RenderFrame(1), UMC::kStatusNotInitialized) << "no current buffer";
  EXPECT_EQ(rig.renderer.GetRenderFrame(&time), UMC::kStatusTimeout);
  rig.renderer.Interrupt();
  // After Interrupt, GetRenderFrame fails and sets time to -1.
  EXPECT_EQ(rig.renderer.GetRenderFrame(&time), UMC::kStatusFailed);
  EXPECT_EQ(time, -1.0);
  rig.renderer.Stop();
  // After Stop, locking a buffer fails.
  EXPECT_EQ(rig.renderer.LockInputBuffer(&rig.output), UMC::kStatusFailed);
  EXPECT_TRUE(rig.renderer.IsKindOf("VideoRender"));
  EXPECT_TRUE(rig.renderer.IsClass("BLTVideoRender"));
}

TEST(VideoRender, InitRefusesWhatItCannotRender) {
  RenderRig rig(64, 48);
  UMC::VideoRenderParams notForAWindow;
  // Plain VideoRenderParams, not DXVideoRenderParams, are refused with kStatusNullPointer.
  EXPECT_EQ(rig.renderer.Init(&notForAWindow), UMC::kStatusNullPointer);

  UMC::DXVideoRenderParams params;
  params.window = rig.hwnd();
  params.info.Init(64, 48, UMC::YUV420);
  // YUV420 is refused; Init succeeds below with YV12.
  EXPECT_EQ(rig.renderer.Init(&params), UMC::kStatusUnsupportedFormat);
  params.info.Init(64, 48, UMC::YV12);
  params.window = nullptr;
  EXPECT_EQ(rig.renderer.Init(&params), UMC::kStatusFailed);
  params.window = rig.hwnd();
  // Forcing both display capabilities false makes Init report kStatusNotInitialized. nullopt then
  // restores the real display.
  orvo::ddraw::SetDisplayCapabilitiesForTesting(orvo::ddraw::DisplayCapabilities{false, false});
  EXPECT_EQ(rig.renderer.Init(&params), UMC::kStatusNotInitialized);
  orvo::ddraw::SetDisplayCapabilitiesForTesting(std::nullopt);
  EXPECT_EQ(rig.renderer.Init(&params), UMC::kStatusOk);
  EXPECT_EQ(rig.renderer.Init(&params), UMC::kStatusOk) << "again, on an initialised renderer";
}

TEST(VideoRender, OverlaySettersKeepTheirValues) {
  UMC::BLTVideoRender renderer;
  EXPECT_EQ(renderer.GetOverlayFlag(2), 0);
  renderer.SetOverlayFlag(2, 1);
  // Any nonzero value sets the flag, so GetOverlayFlag(5) gives back 1 for the 7.
  renderer.SetOverlayFlag(5, 7);
  EXPECT_EQ(renderer.GetOverlayFlag(2), 1);
  renderer.SetOverlayFlag(2, 0);
  EXPECT_EQ(renderer.GetOverlayFlag(2), 0);
  EXPECT_EQ(renderer.GetOverlayFlag(5), 1);
  // A 200-character line is kept as its first 127 characters.
  renderer.SetTextLine(0, std::wstring(200, L'x').c_str());
  const RenderOverlayState state = renderer.OverlaySnapshot();
  EXPECT_EQ(std::wstring(state.textLine[0]).size(), 127u);
  // Defaults: face name Arial, battery level -1 and first counting line -1.
  EXPECT_STREQ(state.faceName, L"Arial");
  EXPECT_EQ(state.batteryLevel, -1);
  EXPECT_EQ(state.countingLine[0], -1);
}

}  // namespace

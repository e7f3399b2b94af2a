// CPictureEx: the loading popup's picture control. It shows a GIF picture
// and animates it frame by frame with the frames' delays and disposal
// methods; any other picture the image readers know is shown still.
//
// Every frame is decoded once, when the picture is loaded. The animation
// runs on the window's own thread from a window timer: the back buffer is
// drawn and painted by that thread alone, so no other thread ever touches
// it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/sys/global_memory.h"
#include "platform/ui/controls/text_static.h"
#include "platform/ui/gdi/gdi_objects.h"

class QImage;

struct GifFrame {
  std::shared_ptr<QImage> picture;  // this frame alone, its own size
  int width = 0, height = 0, left = 0, top = 0;
  int delay = -1;  // hundredths of a second; -1 without a graphic control extension
  int disposal = 0;
};

class CPictureEx : public CTextStatic {
 public:
  static constexpr UINT_PTR kAnimationTimer = 1;

  CPictureEx();
  ~CPictureEx() override;

  // GIF resource 309 of the program; nonzero when it loaded.
  BOOL LoadFromResource();
  // A picture in a memory block of `size` bytes (the caller keeps the
  // block); nonzero when it loaded.
  BOOL LoadFromMemory(HGLOBAL block, DWORD size);
  // Starts the animation, or draws the single picture.
  BOOL Play();
  void StopAnimation();
  void ReleaseAll();

  bool IsGif() const { return isGif_; }
  bool IsPlaying() const { return playing_; }
  std::size_t FrameCount() const { return frames_.size(); }
  int CurrentFrame() const { return current_; }
  SIZE PictureSize() const { return {width_, height_}; }
  // The colour of a pixel of the back buffer (tests and pictures).
  COLORREF BufferPixel(int x, int y) const;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool LoadFrames(const BYTE* data, std::size_t size);
  bool CreateBackBuffer(int width, int height);
  void DrawFrame();
  void Dispose();
  void ScheduleNext();
  void OnAnimationTimer();
  void Paint();

  std::vector<GifFrame> frames_;
  std::shared_ptr<QImage> single_;
  int width_ = 0, height_ = 0;
  COLORREF background_ = RGB(255, 255, 255);
  CBitmap backBuffer_;
  std::shared_ptr<QImage> saved_;  // the area under a frame with disposal 3
  CRect paintRect_;
  bool isGif_ = false;
  bool ready_ = false;
  bool playing_ = false;
  int current_ = 0;
};

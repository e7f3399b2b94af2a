/*
 * Loads a picture into a back buffer and paints it from there, animating multi-frame GIFs. A load
 * goes through LoadFromResource or LoadFromMemory to LoadFrames. LoadFrames either decodes a still
 * picture once or cuts the GIF into one-frame GIFs and decodes each, and CreateBackBuffer then
 * sizes the buffer and the window. Play draws the still picture, or starts the cycle of Dispose,
 * DrawFrame and ScheduleNext that the window timer repeats through OnAnimationTimer. ReleaseAll
 * returns every member to its empty state at each load and at destruction, and Paint only copies
 * the buffer to the screen.
 */
#include "devicemanager/windows/picture_ex.h"

#include <cstring>

#include <QImage>
#include <QPainter>

#include "devicemanager/resources/loading_gif.h"
#include "devicemanager/resources/resource.h"
#include "devicemanager/windows/parsers/gif_reader.h"
#include "platform/base/debug_output.h"
#include "platform/ui/controls/window_geometry.h"
#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/gdi/window_dc.h"

namespace {

// The system's face colour, which the picture's background becomes.
constexpr COLORREF kButtonFace = RGB(240, 240, 240);

QColor ToQColor(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

// A null format lets Qt detect the format from the data, and a failed decode becomes a null
// pointer. Each decoded image is converted to premultiplied ARGB32, so every frame reaches
// QPainter in one pixel format.
std::shared_ptr<QImage> Decode(const BYTE* data, std::size_t size, const char* format) {
  auto image = std::make_shared<QImage>(QImage::fromData(data, static_cast<int>(size), format));
  if (image->isNull()) return nullptr;
  *image = image->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return image;
}

}  // namespace

CPictureEx::CPictureEx() = default;

CPictureEx::~CPictureEx() {
  if (m_hWnd) DestroyWindow();
  ReleaseAll();
}

// The built-in bytes are copied into a movable global block, the form LoadFromMemory reads. The
// block is freed whatever the result, since every frame is decoded into its own QImage before
// LoadFromMemory returns.
BOOL CPictureEx::LoadFromResource() {
  const auto* bytes = orvo::devmgr::FindGifResource(IDR_LOADING_GIF);
  if (!bytes || bytes->empty()) return FALSE;
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
  if (!block) return FALSE;
  void* at = GlobalLock(block);
  if (!at) {
    GlobalFree(block);
    return FALSE;
  }
  std::memcpy(at, bytes->data(), bytes->size());
  GlobalUnlock(block);
  const BOOL loaded = LoadFromMemory(block, static_cast<DWORD>(bytes->size()));
  GlobalFree(block);
  return loaded;
}

BOOL CPictureEx::LoadFromMemory(HGLOBAL block, DWORD size) {
  // The old picture goes first, so a failed load leaves the control empty instead of showing the
  // old one.
  ReleaseAll();
  // A block smaller than the stated size is refused, so reading size bytes stays inside it.
  if (!block || size == 0 || GlobalSize(block) < size) return FALSE;
  const auto* data = static_cast<const BYTE*>(GlobalLock(block));
  if (!data) return FALSE;
  const bool loaded = LoadFrames(data, size);
  GlobalUnlock(block);
  if (!loaded) {
    // LoadFrames may have filled frames or the buffer before failing; this clears them again.
    ReleaseAll();
    return FALSE;
  }
  return TRUE;
}

bool CPictureEx::LoadFrames(const BYTE* data, std::size_t size) {
  // Data that does not start with "GIF" is decoded as a still picture at its own size, and isGif_
  // stays false.
  if (size < 3 || std::memcmp(data, "GIF", 3) != 0) {
    single_ = Decode(data, size, nullptr);
    if (!single_) return false;
    return CreateBackBuffer(single_->width(), single_->height());
  }
  isGif_ = true;
  GifStructure gif;
  if (!ReadGifStructure(data, size, gif)) return false;
  background_ = gif.background;
  // A one-frame GIF is decoded whole and shown still, on a buffer the size of the logical screen.
  if (gif.frames.size() == 1) {
    single_ = Decode(data, size, "GIF");
    if (!single_) return false;
    return CreateBackBuffer(gif.screenWidth, gif.screenHeight);
  }
  for (std::size_t i = 0; i < gif.frames.size(); ++i) {
    const GifFrameInfo& info = gif.frames[i];
    const std::vector<BYTE> one = BuildSingleFrameGif(data, gif, i);
    const auto decoded = Decode(one.data(), one.size(), "GIF");
    // A frame Qt cannot decode is skipped, so frames_ can hold fewer frames than the file.
    if (!decoded) continue;
    // The reader gives the frame on the logical screen; keep its own
    // rectangle only.
    GifFrame frame;
    // A 20x10 frame at (5,5) on a 100x100 screen is copied as (5,5,20,10), and DrawFrame puts it
    // back at (5,5).
    frame.picture = std::make_shared<QImage>(decoded->copy(info.left, info.top, info.width, info.height));
    frame.width = info.width;
    frame.height = info.height;
    frame.left = info.left;
    frame.top = info.top;
    frame.delay = info.delay;
    frame.disposal = info.disposal;
    frames_.push_back(std::move(frame));
  }
  // Fails only when not one frame decoded.
  if (frames_.empty()) return false;
  return CreateBackBuffer(gif.screenWidth, gif.screenHeight);
}

// Sizes of zero or less are refused. Otherwise the window is resized if it exists, and a fresh
// bitmap is filled with the face colour.
bool CPictureEx::CreateBackBuffer(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  width_ = width;
  height_ = height;
  if (m_hWnd) orvo::ui::ResizeInPlace(this, width, height);
  backBuffer_.DeleteObject();
  if (!backBuffer_.CreateCompatibleBitmap(nullptr, width, height)) return false;
  // background_ becomes the face colour here, after LoadFrames stored the GIF's background.
  // Disposal 2 and the restart of each loop therefore fill with the face colour.
  background_ = kButtonFace;
  backBuffer_.GetSafeHandle()->pixels->fill(ToQColor(kButtonFace));
  ready_ = true;
  return true;
}

BOOL CPictureEx::Play() {
  if (!ready_) return FALSE;
  if (frames_.size() > 1) {
    // A second Play while playing changes nothing and sets no second timer.
    if (playing_) return TRUE;
    playing_ = true;
    // A restarted animation first tidies the frame it stopped on.
    Dispose();
    // current_ is kept across StopAnimation, so playing resumes at the frame it stopped on.
    DrawFrame();
    ScheduleNext();
    return TRUE;
  }
  // The still picture is scaled into the buffer's full rectangle; for a one-frame GIF that is the
  // logical screen.
  if (single_) {
    QPainter p(backBuffer_.GetSafeHandle()->pixels.get());
    p.drawImage(QRect(0, 0, width_, height_), *single_);
    p.end();
    Invalidate(FALSE);
  }
  return TRUE;
}

void CPictureEx::DrawFrame() {
  const GifFrame& frame = frames_[static_cast<std::size_t>(current_)];
  if (!frame.picture) return;
  QImage* buffer = backBuffer_.GetSafeHandle()->pixels.get();
  const QRect area(frame.left, frame.top, frame.width, frame.height);
  // For disposal 3 the area under the frame is saved before drawing, so Dispose can put it back.
  if (frame.disposal == 3) saved_ = std::make_shared<QImage>(buffer->copy(area));
  QPainter p(buffer);
  p.drawImage(area.topLeft(), *frame.picture);
  p.end();
  // FALSE asks for a repaint without erasing, since Paint covers the picture's area itself.
  Invalidate(FALSE);
}

// Runs on the shown frame before the next one is drawn. Disposal 2 fills its rectangle with
// background_ and disposal 3 restores the saved area. Any other value leaves the frame for the
// next to draw over.
void CPictureEx::Dispose() {
  const GifFrame& frame = frames_[static_cast<std::size_t>(current_)];
  QImage* buffer = backBuffer_.GetSafeHandle()->pixels.get();
  const QRect area(frame.left, frame.top, frame.width, frame.height);
  if (frame.disposal == 2) {
    QPainter p(buffer);
    p.fillRect(area, ToQColor(background_));
  } else if (frame.disposal == 3 && saved_) {
    QPainter p(buffer);
    // Source mode copies the saved pixels as they are, transparent ones included, instead of
    // blending them over the frame.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft(), *saved_);
    p.end();
    saved_.reset();
  }
}

void CPictureEx::ScheduleNext() {
  // The same timer id is re-armed with the duration of the frame just drawn: delay 8 gives 80 ms.
  // Without a window no timer is set, and the animation does not advance.
  const int duration = GifFrameDurationMs(frames_[static_cast<std::size_t>(current_)].delay);
  if (m_hWnd) SetTimer(kAnimationTimer, static_cast<UINT>(duration));
}

void CPictureEx::OnAnimationTimer() {
  if (!playing_ || frames_.size() < 2) return;
  Dispose();
  // After the last frame, the buffer is cleared to background_ before frame 0, so nothing of the
  // previous cycle shows.
  if (++current_ >= static_cast<int>(frames_.size())) {
    current_ = 0;
    backBuffer_.GetSafeHandle()->pixels->fill(ToQColor(background_));
  }
  DrawFrame();
  ScheduleNext();
}

void CPictureEx::StopAnimation() {
  playing_ = false;
  if (m_hWnd) KillTimer(kAnimationTimer);
}

void CPictureEx::ReleaseAll() {
  StopAnimation();
  single_.reset();
  frames_.clear();
  saved_.reset();
  backBuffer_.DeleteObject();
  paintRect_ = CRect();
  isGif_ = ready_ = false;
  width_ = height_ = 0;
  current_ = 0;
  background_ = RGB(255, 255, 255);
}

COLORREF CPictureEx::BufferPixel(int x, int y) const {
  const HBITMAP bitmap = backBuffer_.GetSafeHandle();
  // CLR_INVALID when there is no buffer, or the point lies outside it.
  if (!bitmap || !bitmap->pixels || !bitmap->pixels->valid(x, y)) return CLR_INVALID;
  const QRgb rgb = bitmap->pixels->pixel(x, y);
  return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

void CPictureEx::Paint() {
  CPaintDC dc(this);
  if (!ready_) return;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(&backBuffer_);
  // A nonempty paintRect_ limits the copy to that rectangle. Otherwise the whole picture is copied
  // from the top-left corner.
  if (paintRect_.Width() > 0) {
    dc.BitBlt(paintRect_.left, paintRect_.top, paintRect_.Width(), paintRect_.Height(), &memory, paintRect_.left,
              paintRect_.top, SRCCOPY);
  } else {
    dc.BitBlt(0, 0, width_, height_, &memory, 0, 0, SRCCOPY);
  }
  // The old bitmap is selected back before the memory DC is destroyed.
  memory.SelectObject(old);
}

LRESULT CPictureEx::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_TIMER:
      // A WM_TIMER of any id ends here and never reaches the base.
      if (wParam == kAnimationTimer) OnAnimationTimer();
      return 0;
    case WM_DESTROY:
      // Stops the animation and still lets the base see the destruction.
      StopAnimation();
      return CTextStatic::DefWindowProc(message, wParam, lParam);
    default:
      return CTextStatic::DefWindowProc(message, wParam, lParam);
  }
}

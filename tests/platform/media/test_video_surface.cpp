#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "platform/media/ddraw/video_surface.h"

namespace {

using orvo::ddraw::LockResult;
using orvo::ddraw::SurfaceLock;
using orvo::ddraw::VideoSurface;

// Resident pages of the `bytes` at `address`.
size_t ResidentPages(const uint8_t* address, size_t bytes) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t start = reinterpret_cast<uintptr_t>(address) & ~(page - 1);
  const size_t length = reinterpret_cast<uintptr_t>(address) + bytes - start;
  std::vector<unsigned char> resident((length + page - 1) / page);
  EXPECT_EQ(mincore(reinterpret_cast<void*>(start), length, resident.data()), 0);
  size_t count = 0;
  for (unsigned char r : resident) count += r & 1;
  return count;
}

// A 1080p surface: Y, V, U.
constexpr int kWidth = 1920, kHeight = 1080;
constexpr size_t kBytes = static_cast<size_t>(kWidth) * kHeight * 3 / 2;

void ExpectBlack(VideoSurface& surface) {
  SurfaceLock lock;
  ASSERT_EQ(surface.LockRead(&lock), LockResult::Ok);
  uint8_t* planes[3];
  int pitches[3];
  surface.Planes(lock.address, planes, pitches);
  for (int y : {0, kHeight - 1}) {
    EXPECT_EQ(planes[0][y * pitches[0]], 16);
    EXPECT_EQ(planes[0][y * pitches[0] + kWidth - 1], 16);
  }
  for (int p : {1, 2}) {
    EXPECT_EQ(planes[p][0], 128);
    EXPECT_EQ(planes[p][(kHeight / 2 - 1) * pitches[p] + kWidth / 2 - 1], 128);
  }
  surface.UnlockRead();
}

TEST(VideoSurface, OwnMemoryTakesNoPagesUntilWrittenAndReadsBlackUnwritten) {
  // Read before any writer: black.
  ExpectBlack(*VideoSurface::Create(kWidth, kHeight, UMC::YV12));

  // A writer that takes a decoded picture's planes over leaves the own
  // memory untouched; shown again unwritten, it is black.
  auto surface = VideoSurface::Create(kWidth, kHeight, UMC::YV12);
  std::vector<uint8_t> picture(kBytes, 99);
  uint8_t* planes[3] = {picture.data(), picture.data() + kWidth * kHeight,
                        picture.data() + kWidth * kHeight + kWidth * kHeight / 4};
  const int pitches[3] = {kWidth, kWidth / 2, kWidth / 2};
  for (int round = 0; round < 3; ++round) {
    SurfaceLock lock;
    ASSERT_EQ(surface->LockWrite(&lock), LockResult::Ok);
    EXPECT_EQ(ResidentPages(lock.address, kBytes), 0u) << round;
    ASSERT_TRUE(surface->AdoptPlanes(planes, pitches, kWidth, kHeight, std::make_shared<int>(round)));
    surface->UnlockWrite();
  }
  surface->ReleaseAdopted();
  ExpectBlack(*surface);

  // A writer that wrote its own memory keeps what it wrote.
  SurfaceLock lock;
  ASSERT_EQ(surface->LockWrite(&lock), LockResult::Ok);
  lock.address[0] = 200;
  surface->UnlockWrite();
  ASSERT_EQ(surface->LockRead(&lock), LockResult::Ok);
  EXPECT_EQ(lock.address[0], 200);
  EXPECT_EQ(lock.address[1], 16);
  surface->UnlockRead();
}

}  // namespace

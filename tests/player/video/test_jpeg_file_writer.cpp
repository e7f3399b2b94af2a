/*
 * Checks that SaveJpegFile writes packed RGB rows as a JPEG that QImage decodes back. It returns 1
 * on success and -1 when the file cannot be opened or written, and in that case it leaves no file
 * behind. Each test works in a folder made for it and removed afterwards.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

#include <QImage>

#include "player/video/jpeg_file_writer.h"

namespace fs = std::filesystem;

namespace {

class JpegFileWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    folder_ = fs::temp_directory_path() / ("orvo-jpeg-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string PathOf(const char* name) const { return (folder_ / name).string(); }
  fs::path folder_;
};

// Top half red, bottom half blue: colours survive compression closely
// enough to tell them apart, and a row read at the wrong length shows.
std::vector<unsigned char> SplitPicture(int width, int height) {
  // Green stays 0, and each pixel is 3 bytes with no row padding.
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = y < height / 2 ? 220 : 20;
      p[2] = y < height / 2 ? 20 : 220;
    }
  return rgb;
}

TEST_F(JpegFileWriter, WritesRgbRowsThatDecodeBack) {
  const std::string path = PathOf("shot.jpg");
  const unsigned char onePixel[] = {200, 30, 40};
  // The arguments are the width, the path, the height and the pixels.
  ASSERT_EQ(SaveJpegFile(1, path.c_str(), 1, onePixel), 1);
  QImage decoded(QString::fromStdString(path), "JPG");
  ASSERT_EQ(decoded.size(), QSize(1, 1));
  EXPECT_NEAR(qRed(decoded.pixel(0, 0)), 200, 30);
  EXPECT_NEAR(qGreen(decoded.pixel(0, 0)), 30, 30);

  // Rows of 9 bytes, not widened to 12: 3 x 16 RGB bytes is all there is.
  for (const int width : {3, 64}) {
    const std::vector<unsigned char> rgb = SplitPicture(width, 16);
    ASSERT_EQ(SaveJpegFile(width, path.c_str(), 16, rgb.data()), 1);
    decoded = QImage(QString::fromStdString(path), "JPG");
    ASSERT_EQ(decoded.size(), QSize(width, 16));
    for (const int x : {0, width - 1}) {
      EXPECT_GT(qRed(decoded.pixel(x, 0)), 180) << width;
      EXPECT_LT(qBlue(decoded.pixel(x, 0)), 60) << width;
      EXPECT_GT(qBlue(decoded.pixel(x, 15)), 180) << width;
      EXPECT_LT(qRed(decoded.pixel(x, 15)), 60) << width;
    }
  }
}

TEST_F(JpegFileWriter, ReplacesAnExistingFile) {
  const std::string path = PathOf("old.jpg");
  // A large old file. The smaller result shows the old file is truncated, not appended to.
  std::ofstream(path) << std::string(100000, 'x');
  const std::vector<unsigned char> rgb = SplitPicture(8, 8);
  ASSERT_EQ(SaveJpegFile(8, path.c_str(), 8, rgb.data()), 1);
  EXPECT_LT(fs::file_size(path), 100000u);
  EXPECT_FALSE(QImage(QString::fromStdString(path), "JPG").isNull());
}

TEST_F(JpegFileWriter, AnUnopenablePathCreatesNothing) {
  // The parent folder does not exist, so the open fails.
  const std::string path = PathOf("missing/shot.jpg");
  const std::vector<unsigned char> rgb = SplitPicture(4, 4);
  EXPECT_EQ(SaveJpegFile(4, path.c_str(), 4, rgb.data()), -1);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(JpegFileWriter, AFullDeviceIsAnErrorNotTheEndOfTheProcess) {
  const std::vector<unsigned char> rgb = SplitPicture(64, 64);
  // On Linux, every write to /dev/full fails because the device has no space. The call must return
  // -1, and the process must keep running.
  EXPECT_EQ(SaveJpegFile(64, "/dev/full", 64, rgb.data()), -1);
  EXPECT_TRUE(fs::exists("/dev/full")) << "a device is never removed";
}

// A file size limit makes the disk "full" after a few bytes, as a full
// snapshot partition would: the half-written file must not stay.
TEST_F(JpegFileWriter, AWriteThatRunsOutOfRoomLeavesNoFile) {
  const std::string path = PathOf("partial.jpg");
  // Pseudo-random bytes from a linear congruential step make the JPEG compress badly, so it
  // certainly passes the 2000-byte limit.
  std::vector<unsigned char> noise(256 * 256 * 3);
  unsigned state = 12345;
  for (unsigned char& b : noise) b = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 16);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 2000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int result = SaveJpegFile(256, path.c_str(), 256, noise.data());
  // The limit and the handler are restored before any expectation, so a failed check cannot leave
  // them in place for later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace

// The player's end when its display goes away under it, as at the end of a
// desktop session: sixteen cameras streaming with their analytics drawn,
// then the X server killed. No signal, no sanitizer report, and it ends
// with 0 (or 1, the status the window system's library gives a lost
// display).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <json/writer.h>

#include "peers/h264_record_stream.h"
#include "peers/iva_event_stream.h"
#include "platform/sys/ipc/window_ipc.h"
#include "rigs/test_window.h"
#include "tests/support/child_process.h"
#include "tests/support/xvfb_display.h"
#include "tools/orvo-sim/sim_cameras.h"

namespace {

constexpr int kCameras = 16;

std::string TextOf(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every camera streams to the player and reports its analytics to it.
bool EveryCameraServes(const SimCameras& cameras) {
  for (int i = 0; i < kCameras; ++i) {
    if (cameras.HttpCamera(i).RequestCount(orvo::test::kH264StreamPath) == 0 ||
        cameras.HttpCamera(i).RequestCount(orvo::test::kIvaEventPath) == 0)
      return false;
  }
  return true;
}

}  // namespace

// Twice: while every camera streams (the player idles between pictures:
// its close path runs), and as soon as its window is there (it may be
// inside a window system call then, which ends the process with exit(1):
// the workers still stop before anything is destroyed).
TEST(PlayerDisplayLoss, SixteenStreamingCamerasEndCleanlyWhenTheDisplayGoes) {
  SimOptions options;
  options.mjpegCameras = 0;
  options.h264Cameras = kCameras;
  options.relayCameras = 0;
  options.rtspCameras = 0;
  SimCameras cameras(options);
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  const std::string commandLine = Json::writeString(writer, cameras.CommandLine());
  enum class Moment { Streaming, Starting };
  for (const Moment moment : {Moment::Streaming, Moment::Starting}) {
    SCOPED_TRACE(moment == Moment::Streaming ? "while streaming" : "while starting");
    orvo::test::XvfbDisplay display;
    if (!display.running()) GTEST_SKIP() << "no Xvfb to show the player on";
    char errorPath[] = "/tmp/orvo-player-errors-XXXXXX";
    const int fd = mkstemp(errorPath);
    ASSERT_GE(fd, 0);
    close(fd);
    orvo::test::ChildProcess player({ORVO_BIN_DIR "/OrvoPlayer", commandLine},
                                    {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()}, errorPath);
    ASSERT_TRUE(player.started());
    if (moment == Moment::Streaming) {
      ASSERT_TRUE(orvo::test::PumpUntil([&] { return EveryCameraServes(cameras); }));
    } else {
      ASSERT_TRUE(orvo::test::PumpUntil([] { return !orvo::ipc::FindWindows(L"KPX_CCTV", nullptr).empty(); }));
    }
    display.Cut();
    const int status = player.Wait();
    const std::string errors = TextOf(errorPath);
    unlink(errorPath);
    EXPECT_TRUE(status == 0 || status == 1) << "status " << status << "\n" << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Threads still running"), std::string::npos) << errors;
    if (moment == Moment::Streaming) {
      // The close path ran, not the exit() fallback.
      EXPECT_NE(errors.find("The display is gone: the program closes"), std::string::npos) << errors;
      EXPECT_EQ(errors.find("through exit()"), std::string::npos) << errors;
    }
  }
}

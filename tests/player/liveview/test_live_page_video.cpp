// The live page with simulated cameras: every tile that has a camera shows
// its video, not the idle picture; pictures of the page go under the build
// folder to be looked at.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "player/core/camera_command_line.h"
#include "player/core/player_messages.h"
#include "player/video/snapshot_folder.h"
#include "rigs/live_page_rig.h"
#include "tools/orvo-sim/sim_cameras.h"

namespace {

using namespace orvo::test;
namespace fs = std::filesystem;

struct ListBuilder : CameraListBuilder {
  CameraRecord** head;
  explicit ListBuilder(CameraRecord** h) : head(h) {}
  void AppendCamera(const CString (&fields)[kCameraFieldCount], const CString& relayEnabled) override {
    AppendCameraRecord(head, NewCameraRecord(fields, relayEnabled));
  }
};

// A pixel of video: a colour, or the simulator's grey, neither the idle
// picture's dark blue-grey nor the white of a view still waiting.
bool IsVideoPixel(QRgb p) {
  const int high = std::max({qRed(p), qGreen(p), qBlue(p)}), low = std::min({qRed(p), qGreen(p), qBlue(p)});
  return high - low > 80 || (high >= 95 && high <= 220);
}

// Whether most of a 5 x 5 grid of points inside the tile are video.
bool TileShowsVideo(const QImage& page, const CRect& tile) {
  int video = 0;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j)
      video += IsVideoPixel(page.pixel(tile.left + tile.Width() * i / 6, tile.top + tile.Height() * j / 6)) ? 1 : 0;
  return video >= 13;
}

class LivePageVideo : public testing::TestWithParam<int> {};

TEST_P(LivePageVideo, EveryCameraTileShowsVideo) {
  const int cameras = GetParam();
  SimOptions options;
  // Cameras from a command line are always H.264: over HTTP and through
  // the relay server.
  options.mjpegCameras = 0;
  options.rtspCameras = 0;
  options.relayCameras = cameras / 8 + (cameras < 8 ? 1 : 0);
  options.h264Cameras = cameras - options.relayCameras;
  // Small pictures, five a second: sixteen decoders under the sanitizers
  // on a loaded machine still keep up, and every tile soon has video.
  options.width = 160;
  options.height = 90;
  options.frameGap = std::chrono::milliseconds(200);
  SimCameras sim(options);
  Json::StreamWriterBuilder writer;
  LivePageRig rig;
  ListBuilder builder(&rig.head);
  CString language;
  ASSERT_EQ(ParsePlayerCommandLine(CString(Json::writeString(writer, sim.CommandLine()).c_str()), &builder, &language),
            1);
  ASSERT_EQ(CountCameraRecords(&rig.head), cameras);
  rig.Open();
  rig.page->StartAllCameras();
  CLayoutDlg& layout = rig.layout();
  ASSERT_EQ(layout.VisibleCount(), cameras);
  for (int i = cameras; i < 16; ++i) EXPECT_FALSE(rig.cell(i).IsWindowVisible()) << "cell " << i << " is not placed";

  const auto grab = [&] { return rig.page->widget()->grab().toImage(); };
  const auto tileOnPage = [&](int i) {
    CRect tile = rig.CellRect(i);
    tile.OffsetRect(7, 60);
    return tile;
  };
  QImage page;
  // The page is grabbed twice a second, not at every turn of the loop: a
  // grab paints all sixteen tiles.
  auto grabbed = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  const bool allVideo = PumpUntil(
      [&] {
        if (std::chrono::steady_clock::now() - grabbed < std::chrono::milliseconds(500)) return false;
        grabbed = std::chrono::steady_clock::now();
        page = grab();
        for (int i = 0; i < cameras; ++i)
          if (!TileShowsVideo(page, tileOnPage(i))) return false;
        return true;
      },
      std::chrono::seconds(60));
  const fs::path out(ORVO_TEST_OUTPUT_DIR);
  fs::create_directories(out);
  page.save(QString::fromStdString((out / ("live-page-" + std::to_string(cameras) + ".png")).string()));
  for (int i = 0; i < cameras; ++i) EXPECT_TRUE(TileShowsVideo(page, tileOnPage(i))) << "tile " << i;
  ASSERT_TRUE(allVideo);

  // The selected (first) tile's snapshot lands in the snapshot folder.
  // One home per layout: ctest runs the layouts side by side.
  const fs::path home = out / ("live-page-home-" + std::to_string(cameras));
  fs::remove_all(home);
  fs::create_directories(home / "Documents");
  const std::string previousHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", home.c_str(), 1);
  CString shown;
  SetSnapshotFolderShower([&](const CString& folder) { shown = folder; });
  ASSERT_TRUE(PumpUntil([&] { return layout.SelectedIndex() == 0 && rig.cell(0).m_nSelected; }));
  // A snapshot gives up when its tile's picture stays busy past the
  // renderer's wait, as on a loaded machine; the operator clicks again.
  const fs::path snapshots = home / "Documents" / "Orvo Player - Snapshots";
  auto clicked = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  EXPECT_TRUE(PumpUntil([&] {
    if (fs::exists(snapshots) && !fs::is_empty(snapshots)) return true;
    if (std::chrono::steady_clock::now() - clicked >= std::chrono::milliseconds(500)) {
      clicked = std::chrono::steady_clock::now();
      rig.Click(IDC_SNAPSHOT);
    }
    return false;
  }));
  setenv("HOME", previousHome.c_str(), 1);
  SetSnapshotFolderShower(nullptr);
  EXPECT_FALSE(shown.IsEmpty());

  // Stop and play the selected tile; stopping every tile on the page's
  // message.
  rig.Click(IDC_STOP_TILE);
  EXPECT_EQ(layout.PlayingTileCount(), cameras - 1);
  rig.Click(IDC_PLAY_TILE);
  EXPECT_EQ(layout.PlayingTileCount(), cameras);
  rig.page->SendMessage(WM_STOP_ALL_TILES);
  EXPECT_EQ(layout.PlayingTileCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cameras, LivePageVideo, testing::Values(4, 16));

}  // namespace

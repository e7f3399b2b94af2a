// The seven layouts' cell rectangles and the start layout by camera count.
#include <gtest/gtest.h>

#include "player/liveview/page/tile_geometry.h"
#include "tests/player/liveview/rect_edges.h"

namespace {

struct TileCase {
  int mode, index, width, height;
  RECT expected;
};

// Mode 2 splits 800 by 450 into four cells: cell 0 ends at 399,224 and cell 3 starts at 400,225,
// so neighbours sit one pixel apart.
TEST(TileGeometry, CellsOfEveryModeSitOnePixelApart) {
  const TileCase cases[] = {
      {1, 0, 800, 450, {0, 0, 800, 450}},
      {2, 0, 800, 450, {0, 0, 399, 224}},
      {2, 3, 800, 450, {400, 225, 799, 449}},
      {3, 0, 800, 450, {0, 0, 533, 299}},  // the large cell
      {3, 1, 800, 450, {534, 0, 800, 149}},
      {3, 2, 800, 450, {534, 150, 800, 299}},
      {3, 3, 800, 450, {0, 300, 266, 449}},
      {3, 5, 800, 450, {534, 300, 800, 449}},
      {4, 4, 800, 450, {267, 150, 533, 299}},
      {4, 8, 800, 450, {534, 300, 800, 449}},
      {5, 1, 800, 450, {400, 0, 799, 224}},  // half-size cells end at 223
      {5, 2, 800, 450, {0, 224, 199, 335}},  // the small rows start at 224
      {5, 9, 800, 450, {600, 336, 799, 447}},
      {6, 0, 800, 450, {0, 0, 399, 224}},
      {6, 1, 800, 450, {400, 0, 599, 111}},
      {6, 4, 800, 450, {600, 112, 799, 223}},
      {6, 5, 800, 450, {0, 224, 199, 335}},
      {6, 12, 800, 450, {600, 336, 799, 447}},
      {7, 5, 800, 450, {200, 112, 399, 223}},
      {7, 15, 800, 450, {600, 336, 799, 447}},
      {7, 0, 1920, 1080, {0, 0, 479, 269}},  // full screen
      {7, 15, 1920, 1080, {1440, 810, 1919, 1079}},
  };
  // Every listed cell must be produced, and a mismatch names its mode, cell index and area width.
  for (const TileCase& c : cases) {
    RECT rect{};
    ASSERT_TRUE(TileRectInArea(c.mode, c.index, c.width, c.height, &rect)) << c.mode;
    EXPECT_EQ(orvo::test::Edges(rect), orvo::test::Edges(c.expected)) << "mode " << c.mode << " cell " << c.index << " in " << c.width;
  }
  // Mode 8 has no layout, so TileRectInArea reports failure for it.
  RECT none{};
  EXPECT_FALSE(TileRectInArea(8, 0, 800, 450, &none));
}

TEST(TileGeometry, TilesPerModeAndStartModeByCameraCount) {
  // Indexed by mode: modes 0 and 8 both count one tile, although only modes 1 to 7 give
  // rectangles.
  const int tiles[] = {1, 1, 4, 6, 9, 10, 13, 16, 1};  // modes 0 to 8
  for (int mode = 0; mode <= 8; ++mode) EXPECT_EQ(TilesForMode(mode), tiles[mode]) << mode;
  // The start layout is the smallest mode with enough tiles, e.g. seven to nine cameras take mode
  // 4 with nine tiles; zero cameras and more than sixteen both take mode 7.
  const struct {
    int cameras, mode;
  } starts[] = {{0, 7},  {1, 1},  {2, 2},  {3, 2},  {4, 2},  {5, 3},  {6, 3},  {7, 4},  {9, 4},
                {10, 5}, {11, 6}, {12, 6}, {13, 6}, {14, 7}, {16, 7}, {17, 7}, {40, 7}};
  for (const auto& s : starts) EXPECT_EQ(LayoutModeForCameraCount(s.cameras), s.mode) << s.cameras;
}

}  // namespace

// The motion grid's records: where the camera's motion header sits in a
// JPEG, and which cell a point of the picture falls in.
#include <gtest/gtest.h>

#include <string>

#include "player/liveview/views/motion_grid.h"

namespace {

using namespace std::string_literals;

TEST(MotionGrid, FindMotionHeaderTakesTheBytesAfterTheFirstApp1Marker) {
  const std::string body(kMotionHeaderBytes, '\x5A');
  const struct {
    const char* what;
    std::string jpeg;
    int offset;  // of the header, -1 for none
  } cases[] = {
      {"right after the start", "\xFF\xD8\xFF\xE1" + body, 4},
      {"after other segments", "\xFF\xD8\xFF\xE0\x00\x04\xFF\xFF\xE1"s + body + "\xFF\xD9", 9},
      {"the first of two markers", "\xFF\xE1" + body + "\xFF\xE1" + body, 2},
      {"one byte short", "\xFF\xD8\xFF\xE1" + body.substr(1), -1},
      {"no marker", "\xFF\xD8\xFF\xE0" + body, -1},
      {"a marker byte cut at the end", body + "\xFF", -1},
      {"empty", "", -1},
  };
  for (const auto& c : cases) {
    const auto* jpeg = reinterpret_cast<const BYTE*>(c.jpeg.data());
    const BYTE* header = FindMotionHeader(jpeg, static_cast<int>(c.jpeg.size()));
    EXPECT_EQ(header ? static_cast<int>(header - jpeg) : -1, c.offset) << c.what;
  }
  EXPECT_EQ(FindMotionHeader(nullptr, 10), nullptr);
}

TEST(MotionGrid, PointsFallInFourColumnsAndThreeRows) {
  const struct {
    CPoint point;
    int cell;
  } cases[] = {
      {{0, 0}, 0},     {{79, 79}, 0},  {{80, 0}, 1},    {{319, 0}, 3},  {{0, 80}, 4},
      {{319, 239}, 11}, {{320, 10}, -1}, {{10, 240}, -1}, {{-1, 5}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(MotionCellAt(c.point, 320, 240), c.cell) << c.point.x << "," << c.point.y;
  EXPECT_EQ(MotionCellAt(CPoint(0, 0), 0, 240), -1) << "nothing drawn yet";

  BYTE record[2] = {0x01, 0x08};
  EXPECT_TRUE(IsMotionCellSet(record, 0));
  EXPECT_TRUE(IsMotionCellSet(record, 11));
  SetMotionCell(record, 9, true);
  SetMotionCell(record, 0, false);
  EXPECT_EQ(record[0], 0x00);
  EXPECT_EQ(record[1], 0x0A);
}

}  // namespace

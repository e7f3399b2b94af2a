/*
 * Loads every bitmap the player's pages, controls and overlays use and checks each one's size and,
 * where it has one, its transparent key colour; then it writes a contact sheet of all of them.
 * PlayerBitmapList gives each id's expected size and key. The test loads each bitmap by id and
 * compares it with that entry. It also checks that id 40001 is not a bitmap. The pictures, kept in
 * list order, are then laid out in rows, each with its id above it, and saved as a PNG.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <vector>

#include "platform/base/resources.h"
#include "platform/ui/gdi/bitmap_resources.h"
#include "player/resources/player_resources.h"
#include "player/resources/resource.h"

namespace {

struct Expected {
  UINT id;
  int width, height;
  QRgb key;  // the colour at (0, 0) that is drawn as transparent; 0: none
};

// An entry with kNone skips the corner and content checks below.
constexpr QRgb kNone = 0;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kGreyKey = 0xFF929292;  // RGB(146, 146, 146)

// The sizes the pages, controls and overlays are laid out for. Strips are
// three button states wide.
std::vector<Expected> PlayerBitmapList() {
  std::vector<Expected> list = {
      {40047, 807, 60, kNone}, {40049, 7, 450, kNone},       {40048, 1000, 90, kNone},     {40050, 193, 510, kNone},
      {40051, 807, 60, kNone}, {40053, 7, 450, kNone},       {40052, 1000, 90, kNone},     {40054, 193, 510, kNone},
      {138, 160, 60, kNone},   {143, 800, 450, kNone},       {40055, 174, 21, kNone},      {32824, 144, 22, kNone},
      {1035, 144, 27, kNone},  {133, 22, 15, kNone},         {216, 300, 290, kNone},       {129, 360, 10, kNone},
      {130, 360, 10, kNone},   {40009, 144, 44, kNone},      {40014, 60, 20, kNone},       {40015, 60, 20, kNone},
      {40016, 618, 44, kNone}, {40019, 618, 44, kNone},      {40023, 144, 44, kNone},      {40020, 144, 44, kNone},
      {40026, 219, 44, kNone}, {144, 219, 44, kNone},        {40046, 219, 44, kNone},      {40029, 132, 32, kNone},
      {40032, 132, 32, kNone}, {40033, 96, 45, kNone},       {40034, 96, 45, kNone},       {40030, 150, 31, kNone},
      {40031, 150, 31, kNone}, {40037, 150, 31, kNone},      {40038, 150, 31, kNone},      {40036, 150, 31, kNone},
      {40039, 150, 31, kNone}, {40035, 456, 33, kNone},      {215, 279, 38, kNone},        {217, 279, 38, kNone},
      {218, 279, 38, kNone},   {40043, 148, 15, 0xFFFF00FF}, {40045, 115, 15, 0xFFFF00FF}, {40044, 17, 13, 0xFFFF00FF},
      {162, 15, 32, kWhite},   {270, 15, 32, kWhite},        {271, 16, 19, kWhite},        {272, 21, 20, kWhite},
      {152, 9, 20, kGreyKey},
  };
  // These two ranges add 7 layout buttons (40002 to 40008) and 6 battery pictures (146 to 151).
  for (UINT layout = 40002; layout <= 40008; ++layout) list.push_back({layout, 144, 44, kNone});
  for (UINT battery = 146; battery <= 151; ++battery) list.push_back({battery, 32, 15, kGreyKey});
  return list;
}

// Converts to RGB32 so that pixel() returns opaque 0xFFrrggbb values that compare directly with
// the key constants.
QImage PixelsOf(HBITMAP bitmap) { return bitmap->pixels->convertToFormat(QImage::Format_RGB32); }

TEST(Artwork, EveryBitmapLoadsAtItsSizeWithItsKeyInTheCorner) {
  // Without this, AfxFindResourceHandle and LoadBitmap cannot find the player's ids.
  RegisterPlayerResources();
  const std::vector<Expected> list = PlayerBitmapList();
  std::vector<QImage> pictures;
  for (const Expected& e : list) {
    ASSERT_NE(AfxFindResourceHandle(e.id, RT_BITMAP), nullptr) << e.id;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(e.id)) << e.id;
    BITMAP info;
    // GetBitmap returns the number of bytes it wrote, so a full BITMAP means the size fields are
    // filled.
    ASSERT_EQ(bitmap.GetBitmap(&info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, e.width) << e.id;
    EXPECT_EQ(info.bmHeight, e.height) << e.id;
    const QImage picture = PixelsOf(bitmap.GetSafeHandle());
    if (e.key != kNone) {
      EXPECT_EQ(picture.pixel(0, 0), e.key) << e.id;
      // The key marks the background only: the picture has something else.
      bool drawn = false;
      // Stops at the first pixel that is not the key, so a picture made only of the key colour
      // fails.
      for (int y = 0; y < picture.height() && !drawn; ++y)
        for (int x = 0; x < picture.width() && !drawn; ++x) drawn = picture.pixel(x, y) != e.key;
      EXPECT_TRUE(drawn) << e.id;
    }
    pictures.push_back(picture);
  }
  // Id 40001 must be missing for both lookups.
  EXPECT_EQ(LoadBitmapW(AfxGetInstanceHandle(), 40001), nullptr);
  EXPECT_EQ(AfxFindResourceHandle(40001, RT_BITMAP), nullptr);

  // A contact sheet to look at, beside the test program: the pictures in
  // rows, large ones shrunk, each with its id above it.
  constexpr int kSheetWidth = 1280;
  std::vector<QImage> shown;
  std::vector<QPoint> at;
  // x and y are the next picture's top-left corner, and rowHeight is the row's tallest entry plus
  // 24 for its label.
  int x = 10, y = 10, rowHeight = 0;
  for (const QImage& picture : pictures) {
    // A 1000 x 90 strip is not shrunk by height but is narrowed to 620, which brings its height to
    // about 56.
    QImage small = picture.height() > 200 ? picture.scaledToHeight(200) : picture;
    if (small.width() > 620) small = small.scaledToWidth(620);
    // Wraps to a new row when the picture would pass the 10-pixel right margin. The first picture
    // never wraps because x starts at 10.
    if (x + small.width() > kSheetWidth - 10) {
      x = 10;
      y += rowHeight;
      rowHeight = 0;
    }
    at.emplace_back(x, y);
    shown.push_back(small);
    // Each entry advances at least 40 pixels, so a 7-pixel-wide picture still leaves room for its
    // id.
    x += std::max(small.width(), 40) + 14;
    rowHeight = std::max(rowHeight, small.height() + 24);
  }
  QImage sheet(kSheetWidth, y + rowHeight + 10, QImage::Format_RGB32);
  sheet.fill(QColor(96, 96, 96));
  QPainter p(&sheet);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(10);
  p.setFont(font);
  p.setPen(Qt::white);
  for (size_t i = 0; i < shown.size(); ++i) {
    // Each label sits 10 pixels below the entry's top and its picture 14 below, both within the 24
    // pixels reserved for the row.
    p.drawText(at[i].x(), at[i].y() + 10, QString::number(list[i].id));
    p.drawImage(at[i].x(), at[i].y() + 14, shown[i]);
  }
  p.end();
  EXPECT_TRUE(sheet.save(QCoreApplication::applicationDirPath() + QStringLiteral("/artwork_contact_sheet.png")));
}

}  // namespace

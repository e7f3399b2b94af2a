/*
 * Tests the device-independent bitmap class on each way a picture enters and leaves it. A picture
 * can be built from a bitmap handle or a prepared memory block, converted to 24 bits, laid out as
 * a BMP image in memory or on disk, read back from files, painted, copied to the clipboard or
 * captured from the screen. Images the class writes are decoded with Qt's BMP reader as an
 * independent check. The test pattern's colour differs in every channel from pixel to pixel, so
 * flipped rows or swapped channels show up. The reader tests patch single header fields of a good
 * file and expect each malformed file to be refused with its own error code, leaving the object
 * empty.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/monitors.h"
#include "player/controls/dib.h"

namespace fs = std::filesystem;

namespace {

// Reads a little-endian 32-bit value. The top byte is widened to uint32 before its shift, so a
// byte of 128 or more does not shift into an int's sign bit.
std::uint32_t U32(const std::vector<BYTE>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// A colour that differs in every channel from pixel to pixel.
QRgb ColourAt(int x, int y) { return qRgb((x * 7 + y) & 0xFF, (x * 3 + y * 11) & 0xFF, (x + y * 5) & 0xFF); }

// The returned handle belongs to the caller, which deletes it after use.
HBITMAP PatternBitmap(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, ColourAt(x, y));
  return CreateBitmapFromImage(image);
}

// The snapshot path of the views: capture, convert, copy, lay out.
std::vector<BYTE> SnapshotImage(HBITMAP bitmap) {
  CDib snapshot;
  // Captured at 24 bits without compression.
  EXPECT_NE(snapshot.CreateFromBitmap(bitmap, nullptr, 24, BI_RGB), nullptr);
  CDib local;
  {
    // converted is destroyed at the end of this block, before local is written out. The write
    // below therefore succeeds only if local holds its own pixels.
    const CDib converted = snapshot.ConvertTo24Bit();
    local.AttachCopy(converted.GetHandle());
  }
  // BmpImageSize covers the whole file: the 14-byte file header, the info header, any colour table
  // and the padded rows.
  std::vector<BYTE> image(local.BmpImageSize());
  EXPECT_EQ(local.WriteBmpImage(image.data(), image.size()), kDibSuccess);
  return image;
}

void ExpectSamePicture(const QImage& decoded, int width, int height) {
  ASSERT_EQ(decoded.size(), QSize(width, height));
  // The four corners and the centre catch a picture flipped either way or shifted by row padding.
  for (const QPoint p : {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1), QPoint(width - 1, height - 1),
                         QPoint(width / 2, height / 2)})
    EXPECT_EQ(decoded.pixel(p), ColourAt(p.x(), p.y())) << p.x() << "," << p.y();
}

TEST(Dib, SnapshotsBecomeBmpImagesWithPaddedBottomUpRows) {
  // 641 pixels make 1923 bytes per row, padded to 1924, so the file is 54 + 3 × 1924 = 5826 bytes.
  // 1280 pixels make 3840 bytes, already a multiple of 4, giving 54 + 3840 × 720 = 2764854.
  struct Case {
    int width, height;
    std::uint32_t fileSize, imageSize, rowBytes;
  } cases[] = {
      {641, 3, 54 + 1924 * 3, 1924 * 3, 1924},
      {1280, 720, 2764854, 2764800, 3840},
  };
  for (const Case& c : cases) {
    HBITMAP bitmap = PatternBitmap(c.width, c.height);
    const std::vector<BYTE> image = SnapshotImage(bitmap);
    DeleteObject(bitmap);
    ASSERT_EQ(image.size(), c.fileSize);
    // Header fields by offset: "BM" at 0, file size at 2, zero reserved bytes at 6, and pixel
    // offset 54 at 10 because there is no colour table. Then a 40-byte info header at 14, width
    // and a positive height at 18 and 22, 24 bits at 28 and the image size at 34.
    EXPECT_EQ(image[0], 'B');
    EXPECT_EQ(image[1], 'M');
    EXPECT_EQ(U32(image, 2), c.fileSize);
    EXPECT_EQ(U32(image, 6), 0u);
    EXPECT_EQ(U32(image, 10), 54u);
    EXPECT_EQ(U32(image, 14), 40u);
    EXPECT_EQ(static_cast<int>(U32(image, 18)), c.width);
    EXPECT_EQ(static_cast<int>(U32(image, 22)), c.height);
    EXPECT_EQ(image[28], 24);
    EXPECT_EQ(U32(image, 34), c.imageSize);
    // The first row in the file is the picture's bottom row, blue first.
    const QRgb bottomLeft = ColourAt(0, c.height - 1);
    EXPECT_EQ(image[54], qBlue(bottomLeft));
    EXPECT_EQ(image[56], qRed(bottomLeft));
    // Only the 1924-byte rows have a pad byte, and it must be zero.
    if (c.rowBytes % 3 != 0) {
      EXPECT_EQ(image[54 + c.rowBytes - 1], 0) << "padding";
    }
    ExpectSamePicture(QImage::fromData(image.data(), static_cast<int>(image.size()), "BMP"), c.width, c.height);
  }
}

// An 8-bit DIB of 4 x 2 pixels whose indexes pick table colours.
HGLOBAL EightBitDib(DWORD colorsUsed) {
  // A colour count of zero means a full 256-entry table.
  const int entries = colorsUsed ? static_cast<int>(colorsUsed) : 256;
  // Holds the header, the table of 4-byte entries and 8 index bytes. The index bytes are two rows
  // of four one-byte pixels, already 4-byte aligned, so no padding is needed.
  HGLOBAL block = GlobalAlloc(GHND, 40 + 4 * entries + 8);
  auto* p = static_cast<BYTE*>(GlobalLock(block));
  BITMAPINFOHEADER h{40, 4, 2, 1, 8, BI_RGB, 0, 0, 0, colorsUsed, 0};
  std::memcpy(p, &h, 40);
  for (int i = 0; i < entries; ++i) {
    p[40 + 4 * i] = static_cast<BYTE>(i * 2);        // blue
    p[40 + 4 * i + 1] = static_cast<BYTE>(255 - i);  // green
    p[40 + 4 * i + 2] = static_cast<BYTE>(i * 3);    // red
  }
  BYTE* bits = p + 40 + 4 * entries;
  const BYTE indexes[8] = {1, 2, 3, 4, 5, 6, 7, 15};  // bottom row first
  std::memcpy(bits, indexes, 8);
  GlobalUnlock(block);
  return block;
}

TEST(Dib, ColourTablesSetThePixelOffsetAndResolveIn24Bits) {
  struct Case {
    DWORD colorsUsed;
    std::uint32_t offset;
  } cases[] = {{0, 1078}, {16, 118}};
  // The pixel offset is 54 plus the table: 54 + 256 × 4 = 1078 for a zero count, and 54 + 16 × 4 =
  // 118 for 16 colours. The file then adds only the 8 index bytes.
  for (const Case& c : cases) {
    CDib dib(EightBitDib(c.colorsUsed));
    EXPECT_EQ(dib.GetColorTableSize(), c.offset - 54);
    std::vector<BYTE> image(dib.BmpImageSize());
    ASSERT_EQ(dib.WriteBmpImage(image.data(), image.size()), kDibSuccess);
    EXPECT_EQ(U32(image, 10), c.offset);
    EXPECT_EQ(image.size(), c.offset + 8);

    // Conversion resolves the table into plain 24-bit pixels at the same size.
    const CDib converted = dib.ConvertTo24Bit();
    ASSERT_FALSE(converted.IsEmpty());
    EXPECT_EQ(converted.GetWidth(), 4);
    EXPECT_EQ(converted.GetHeight(), 2);
    EXPECT_EQ(converted.GetBitCount(), 24);
    CDib copy;
    copy.AttachCopy(converted.GetHandle());
    std::vector<BYTE> bmp(copy.BmpImageSize());
    ASSERT_EQ(copy.WriteBmpImage(bmp.data(), bmp.size()), kDibSuccess);
    const QImage decoded = QImage::fromData(bmp.data(), static_cast<int>(bmp.size()), "BMP");
    // Index 5 is at the top row's left; index 4 at the bottom row's right.
    EXPECT_EQ(decoded.pixel(0, 0), qRgb(15, 250, 10));
    EXPECT_EQ(decoded.pixel(3, 1), qRgb(12, 251, 8));
  }
}

TEST(Dib, WritingRefusesAnEmptyObjectAndAShortBuffer) {
  std::vector<BYTE> buffer(64, 0xAA);
  CDib empty;
  // An object holding no DIB is refused as an invalid handle.
  EXPECT_EQ(empty.WriteBmpImage(buffer.data(), buffer.size()), kDibInvalidHandle);
  CDib dib(EightBitDib(16));
  // The 16-colour DIB needs 118 + 8 = 126 bytes, about twice the 64 given. The refusal writes
  // nothing, so every byte still holds 0xAA.
  EXPECT_EQ(dib.WriteBmpImage(buffer.data(), buffer.size()), kDibGeneralError) << "needs 126 bytes";
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAA), 64) << "the buffer is untouched";
  // A DIB with the older 12-byte core header, 2 x 2 at one bit per pixel, is refused with a
  // general error rather than reported as written.
  HGLOBAL core = GlobalAlloc(GHND, 12 + 6 + 4);
  BITMAPCOREHEADER h{12, 2, 2, 1, 1};
  std::memcpy(GlobalLock(core), &h, 12);
  GlobalUnlock(core);
  CDib old(core);
  EXPECT_EQ(old.WriteBmpImage(buffer.data(), buffer.size()), kDibGeneralError) << "not success without writing";
}

TEST(Dib, DeviceBitmapsTakeTheirOwnDepthOrBitFieldsWithRoomForTheMasks) {
  HBITMAP bitmap = PatternBitmap(5, 4);
  CDib own;
  // A bit count of 0 takes the depth of the device bitmap, 32 here.
  ASSERT_NE(own.CreateFromBitmap(bitmap, nullptr, 0, BI_RGB), nullptr);
  EXPECT_EQ(own.GetBitCount(), 32);

  CDib fields;
  ASSERT_NE(fields.CreateFromBitmap(bitmap, nullptr, 16, BI_BITFIELDS), nullptr);
  // 16 bits with BI_BITFIELDS carries three 4-byte masks in place of a colour table.
  EXPECT_EQ(fields.GetColorTableSize(), 12u);
  std::vector<BYTE> image(fields.BmpImageSize());
  // 5 pixels at 2 bytes each are 10 bytes, padded to 12, for 4 rows: 14 + 40 + 12 + 48 = 114.
  ASSERT_EQ(image.size(), 14u + 40 + 12 + 12 * 4) << "rows of 10 bytes padded to 12";
  ASSERT_EQ(fields.WriteBmpImage(image.data(), image.size()), kDibSuccess);
  // The red mask at 54 and the blue mask at 62 are those of a 5-6-5 layout; the green mask at 58
  // is not checked.
  EXPECT_EQ(U32(image, 54), 0xF800u);
  EXPECT_EQ(U32(image, 62), 0x001Fu);
  const QImage decoded = QImage::fromData(image.data(), static_cast<int>(image.size()), "BMP");
  ASSERT_EQ(decoded.size(), QSize(5, 4));
  const QRgb expected = ColourAt(4, 0);
  // With 5 bits of red and 6 of green, decoded channels may be off by up to one step, 8 for red
  // and 4 for green.
  EXPECT_NEAR(qRed(decoded.pixel(4, 0)), qRed(expected), 8);
  EXPECT_NEAR(qGreen(decoded.pixel(4, 0)), qGreen(expected), 4);

  CDib unchanged(EightBitDib(0));
  // A null bitmap is refused, and the DIB the object already held is kept.
  EXPECT_EQ(unchanged.CreateFromBitmap(nullptr, nullptr, 24, BI_RGB), nullptr);
  EXPECT_FALSE(unchanged.IsEmpty());
  DeleteObject(bitmap);
}

class DibFiles : public ::testing::Test {
 protected:
  // Each process gets its own folder named after its pid, created for each test and removed
  // afterwards with everything in it.
  void SetUp() override { fs::create_directories(folder_); }
  void TearDown() override { fs::remove_all(folder_); }
  // CDib takes wide paths, so the folder path is converted from its narrow form.
  std::wstring PathOf(const char* name) { return orvo::platform::NarrowToWide((folder_ / name).string()); }
  void WriteBytes(const char* name, const std::vector<BYTE>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // test reads it.
    std::ofstream(folder_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  fs::path folder_ = fs::temp_directory_path() / ("orvo-dib-" + std::to_string(::getpid()));
};

TEST_F(DibFiles, SavedFilesReadBack) {
  HBITMAP bitmap = PatternBitmap(7, 5);
  CDib dib;
  dib.CreateFromBitmap(bitmap, nullptr, 24, BI_RGB);
  DeleteObject(bitmap);
  // The saved file is checked by Qt's reader, then read back into a second object and written out
  // again for a second comparison.
  ASSERT_EQ(dib.SaveBmpFile(PathOf("a.bmp").c_str()), kDibSuccess);
  ExpectSamePicture(QImage(QString::fromStdString((folder_ / "a.bmp").string()), "BMP"), 7, 5);
  CDib read;
  ASSERT_NE(read.ReadBmpFile(PathOf("a.bmp").c_str()), nullptr);
  EXPECT_EQ(read.GetWidth(), 7);
  EXPECT_EQ(read.GetHeight(), 5);
  std::vector<BYTE> again(read.BmpImageSize());
  ASSERT_EQ(read.WriteBmpImage(again.data(), again.size()), kDibSuccess);
  ExpectSamePicture(QImage::fromData(again.data(), static_cast<int>(again.size()), "BMP"), 7, 5);

  // Saving to /dev/full fails as an open error and leaves the device in place. A path through a
  // folder that does not exist fails the same way.
  EXPECT_EQ(dib.SaveBmpFile(L"/dev/full"), kDibOpenError);
  EXPECT_TRUE(fs::exists("/dev/full"));
  EXPECT_EQ(dib.SaveBmpFile(PathOf("missing/a.bmp").c_str()), kDibOpenError);
}

TEST_F(DibFiles, TheReaderRefusesHeadersItCannotTrust) {
  HBITMAP bitmap = PatternBitmap(4, 4);
  CDib dib;
  // A 32-bit 4 x 4 picture has no colour table; it is the good file every case is patched from.
  dib.CreateFromBitmap(bitmap, nullptr, 32, BI_RGB);
  DeleteObject(bitmap);
  std::vector<BYTE> good(dib.BmpImageSize());
  ASSERT_EQ(dib.WriteBmpImage(good.data(), good.size()), kDibSuccess);
  // Returns a copy of the good file with the low `bytes` bytes of value written little-endian at
  // offset `at`.
  auto with = [&](size_t at, std::uint32_t value, int bytes) {
    std::vector<BYTE> b = good;
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<BYTE>(value >> (8 * i));
    return b;
  };
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    WORD expected;
    bool reads = false;
  } cases[] = {
      {"32 bits without a colour table", good, kDibSuccess, true},
      {"not BM", with(0, 0x5A5A, 2), kDibNotDib},
      {"a core header", with(14, 12, 4), kDibNotDib},
      {"a huge width", with(18, 0x7FFFFFFF, 4), kDibNotDib},
      {"a zero width", with(18, 0, 4), kDibNotDib},
      {"bit count 7", with(28, 7, 2), kDibNotDib},
      {"run-length rows", with(30, BI_RLE8, 4), kDibNotDib},
      {"a colour count beyond 256", with(46, 100000, 4), kDibNotDib},
      {"rows cut short", std::vector<BYTE>(good.begin(), good.end() - 5), kDibReadError},
      {"a file header only", std::vector<BYTE>(good.begin(), good.begin() + 14), kDibReadError},
  };
  // Offsets patched: 0 for the magic, 14 for the header size (12 means a core header), 18 for the
  // width, 28 for the bit count, 30 for the compression and 46 for the colour count. The last two
  // cases cut the rows or keep only the file header.
  for (const Case& c : cases) {
    WriteBytes("t.bmp", c.bytes);
    // Each read starts with an 8-bit DIB already held, so a failed read also drops that DIB. The
    // error code starts at 99 to show that the reader sets it.
    CDib read(EightBitDib(0));
    WORD error = 99;
    const HGLOBAL dib = read.ReadBmpFile(PathOf("t.bmp").c_str(), &error);
    EXPECT_EQ(error, c.expected) << c.what;
    EXPECT_EQ(dib != nullptr, c.reads) << c.what;
    EXPECT_EQ(read.IsEmpty(), !c.reads) << c.what << ": a failed read leaves no DIB";
  }
  CDib none;
  WORD error = 0;
  // A file that does not exist reports kDibFileNotFound.
  EXPECT_EQ(none.ReadBmpFile(PathOf("absent.bmp").c_str(), &error), nullptr);
  EXPECT_EQ(error, kDibFileNotFound);
}

// The little-endian bytes of a header at `at`.
void Put(std::vector<BYTE>& bytes, size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// Peak resident set size of this process, which getrusage reports in kilobytes on Linux.
long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(DibFiles, AShortFileClaimingAHugePictureAllocatesNothingLarge) {
  // A file header and an info header claiming 16384 x 16383 at 32 bits:
  // 1 GiB of rows, in a 54-byte file.
  std::vector<BYTE> bytes(54, 0);
  // Writes the BM magic, a file size and pixel offset of 54, a 40-byte header, the width, the
  // height, one plane and 32 bits; the rest stays zero.
  Put(bytes, 0, 0x4D42, 2);
  Put(bytes, 2, 54, 4);
  Put(bytes, 10, 54, 4);
  Put(bytes, 14, 40, 4);
  Put(bytes, 18, 16384, 4);
  Put(bytes, 22, 16383, 4);
  Put(bytes, 26, 1, 2);
  Put(bytes, 28, 32, 2);
  WriteBytes("huge.bmp", bytes);
  // Peak memory is compared across the read. 16384 × 16383 × 4 bytes is about 1 GiB, and the
  // growth must stay under 256 × 1024 KB, that is 256 MiB.
  const long before = PeakResidentKb();
  CDib read;
  WORD error = 99;
  // The file has no rows, so the read fails as a read error.
  EXPECT_EQ(read.ReadBmpFile(PathOf("huge.bmp").c_str(), &error), nullptr);
  EXPECT_EQ(error, kDibReadError);
  EXPECT_LT(PeakResidentKb() - before, 256 * 1024) << "a block the size the header claims was made";
}

// Every use that reads the picture checks the header against the block:
// a 56-byte block claiming 64 x 64 at 24 bits is drawn, converted and
// copied nowhere.
TEST(Dib, ABlockShorterThanItsHeaderClaimsIsNeitherPaintedNorConvertedNorCopied) {
  std::vector<BYTE> header(56, 0);
  // A 40-byte header claiming 64 x 64 at 24 bits needs 192 bytes per row, 12288 in all, but only
  // 16 bytes follow it.
  Put(header, 0, 40, 4);
  Put(header, 4, 64, 4);
  Put(header, 8, 64, 4);
  Put(header, 12, 1, 2);
  Put(header, 14, 24, 2);
  HGLOBAL block = GlobalAlloc(GHND, header.size());
  std::memcpy(GlobalLock(block), header.data(), header.size());
  GlobalUnlock(block);
  CDib dib(block);
  // Size queries still report the header's width.
  ASSERT_EQ(dib.GetWidth(), 64);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(&dc, 80, 80);
  dc.SelectObject(&canvas);
  // Both the upright and the stretched Paint refuse, conversion yields an empty DIB, and the
  // clipboard stays empty.
  EXPECT_FALSE(dib.Paint(dc.GetSafeHdc(), POINT{0, 0}));
  const RECT source{0, 0, 64, 64}, destination{0, 0, 32, 32};
  EXPECT_FALSE(dib.Paint(dc.GetSafeHdc(), &destination, &source));
  EXPECT_TRUE(dib.ConvertTo24Bit().IsEmpty());
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(dib.CopyToClipboard(nullptr), 1);
  EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

TEST(Dib, PaintsUprightAndStretched) {
  HBITMAP bitmap = PatternBitmap(6, 4);
  CDib dib;
  dib.CreateFromBitmap(bitmap, nullptr, 24, BI_RGB);
  DeleteObject(bitmap);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(&dc, 20, 20);
  dc.SelectObject(&canvas);
  // Painting at 2,3 puts the picture's top-left pixel at 2,3 and its bottom-right pixel, 5,3, at
  // 7,6, so the bottom-up rows come out upright. GetPixel's top byte is masked off before
  // comparing.
  ASSERT_TRUE(dib.Paint(dc.GetSafeHdc(), POINT{2, 3}));
  EXPECT_EQ(dc.GetPixel(2, 3) & 0xFFFFFF, RGB(qRed(ColourAt(0, 0)), qGreen(ColourAt(0, 0)), qBlue(ColourAt(0, 0))));
  EXPECT_EQ(dc.GetPixel(7, 6) & 0xFFFFFF, RGB(qRed(ColourAt(5, 3)), qGreen(ColourAt(5, 3)), qBlue(ColourAt(5, 3))));
  // The lower right 2 x 2 pixels doubled.
  const RECT source{4, 2, 6, 4}, destination{10, 10, 14, 14};
  // The source 4,2 to 6,4 is the lower-right 2 x 2, stretched to 4 x 4 at 10,10. So 10,10 shows
  // pixel 4,2 and 13,13 shows pixel 5,3.
  ASSERT_TRUE(dib.Paint(dc.GetSafeHdc(), &destination, &source));
  EXPECT_EQ(dc.GetPixel(10, 10) & 0xFFFFFF, RGB(qRed(ColourAt(4, 2)), qGreen(ColourAt(4, 2)), qBlue(ColourAt(4, 2))));
  EXPECT_EQ(dc.GetPixel(13, 13) & 0xFFFFFF, RGB(qRed(ColourAt(5, 3)), qGreen(ColourAt(5, 3)), qBlue(ColourAt(5, 3))));
}

TEST(Dib, CopiesToTheClipboard) {
  HBITMAP bitmap = PatternBitmap(3, 2);
  CDib dib;
  dib.CreateFromBitmap(bitmap, nullptr, 24, BI_RGB);
  DeleteObject(bitmap);
  // CopyToClipboard returns 1, and the picture Qt then reads from the clipboard matches the
  // source.
  EXPECT_EQ(dib.CopyToClipboard(nullptr), 1);
  ExpectSamePicture(QGuiApplication::clipboard()->image(), 3, 2);
}

TEST(Dib, ScreenCapturesAreClippedToTheScreen) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  ASSERT_GT(width, 60);
  CDib capture;
  // -10,-20 to 50,40 is clipped at the screen's top-left to 0,0 to 50,40, which is 50 x 40. The
  // second rectangle keeps only the last 30 columns and 10 rows.
  ASSERT_NE(capture.CaptureScreen(RECT{-10, -20, 50, 40}), nullptr);
  EXPECT_EQ(capture.GetWidth(), 50);
  EXPECT_EQ(capture.GetHeight(), 40);
  ASSERT_NE(capture.CaptureScreen(RECT{width - 30, height - 10, width + 100, height + 100}), nullptr);
  EXPECT_EQ(capture.GetWidth(), 30);
  EXPECT_EQ(capture.GetHeight(), 10);
  EXPECT_EQ(CDib::CaptureScreenRect(RECT{width, 0, width + 10, 10}), nullptr) << "nothing left after clipping";
  // With the two extra arguments, the 40 x 40 capture comes back as a 10 x 20 bitmap.
  HBITMAP scaled = CDib::CaptureScreenRect(RECT{0, 0, 40, 40}, 10, 20);
  ASSERT_NE(scaled, nullptr);
  BITMAP info;
  GetObject(scaled, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 10);
  EXPECT_EQ(info.bmHeight, 20);
  DeleteObject(scaled);
}

TEST(Dib, ErrorTexts) {
  EXPECT_STREQ(CDib::ErrorText(20), L"Invalid Handle");
  EXPECT_STREQ(CDib::ErrorText(21), L"General Error on call to DIB function");
  EXPECT_STREQ(CDib::ErrorText(22), L"Undefined Error!");
}

}  // namespace

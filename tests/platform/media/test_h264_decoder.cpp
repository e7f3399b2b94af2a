#include <gtest/gtest.h>

#include "peers/h264_test_encoder.h"
#include "platform/media/ddraw/video_surface.h"
#include "platform/media/umc/h264_decoder.h"

namespace {

using orvo::test::AccessUnit;
using orvo::test::EncodeH264;
using orvo::test::EncoderOptions;

struct Decoding {
  UMC::H264VideoDecoder decoder;
  UMC::VideoDecoderParams params;
  UMC::MediaDataEx input;
  UMC::VideoData output;

  UMC::Status Init(const AccessUnit& unit) {
    input.SetBufferPointer(unit.data(), unit.size());
    input.SetDataSize(unit.size());
    params.input = &input;
    params.numThreads = 2;
    return decoder.Init(&params);
  }
  UMC::Status Feed(const AccessUnit& unit) {
    input.SetBufferPointer(unit.data(), unit.size());
    input.SetDataSize(unit.size());
    return decoder.GetFrame(&input, &output);
  }
};

// The mean of plane `p` of a YV12 picture.
double PlaneMean(const UMC::VideoData& picture, int p) {
  double sum = 0;
  for (int y = 0; y < picture.GetPlaneHeight(p); ++y)
    for (int x = 0; x < picture.GetPlaneWidth(p); ++x)
      sum += picture.GetPlanePointer(p)[y * picture.GetPlanePitch(p) + x];
  return sum / (picture.GetPlaneWidth(p) * picture.GetPlaneHeight(p));
}

TEST(MediaData, ChecksBufferAndSize) {
  UMC::MediaDataEx data;
  EXPECT_EQ(data.SetBufferPointer(nullptr, 10), UMC::kStatusNullPointer);
  const uint8_t bytes[4] = {};
  EXPECT_EQ(data.SetBufferPointer(bytes, 4), UMC::kStatusOk);
  EXPECT_EQ(data.SetDataSize(5), UMC::kStatusFailed);
  EXPECT_EQ(data.SetDataSize(4), UMC::kStatusOk);
  UMC::VideoData picture;
  EXPECT_EQ(picture.Init(16, 16, UMC::YV12, 8), UMC::kStatusOk);
  EXPECT_EQ(picture.Init(16, 16, static_cast<UMC::ColorFormat>(77), 8), UMC::kStatusUnsupportedFormat);
}

TEST(H264Decoder, ReportsTheCroppedSizeAtInitBeforeAnyPicture) {
  EncoderOptions options;
  options.width = 100;  // coded as 112 x 64 with cropping
  options.height = 60;
  const auto units = EncodeH264(options, orvo::test::SolidColour(81, 90, 240));
  const AccessUnit headers = orvo::test::ParameterSetsOf(units[0]);
  ASSERT_FALSE(headers.empty());

  Decoding d;
  EXPECT_EQ(d.decoder.GetInfo(&d.params), UMC::kStatusNotInitialized);
  ASSERT_EQ(d.Init(headers), UMC::kStatusOk);
  ASSERT_EQ(d.decoder.GetInfo(&d.params), UMC::kStatusOk);
  EXPECT_EQ(d.params.info.width, 100);
  EXPECT_EQ(d.params.info.height, 60);
  EXPECT_EQ(d.params.info.colorFormat, UMC::YUV420);
  EXPECT_EQ(d.params.info.streamType, UMC::kStreamTypeH264);
  EXPECT_NEAR(d.params.info.frameRate, 25.0, 0.01);
}

TEST(H264Decoder, GivesOnePicturePerUnitAndNeedsMoreDataForHeaders) {
  EncoderOptions options;
  options.frames = 4;
  const auto units = EncodeH264(options, orvo::test::SolidColour(81, 90, 240));
  ASSERT_EQ(units.size(), 4u);
  Decoding d;
  const AccessUnit headers = orvo::test::ParameterSetsOf(units[0]);
  ASSERT_EQ(d.Init(headers), UMC::kStatusOk);
  d.output.Init(64, 48, UMC::YV12);
  d.output.Alloc();
  EXPECT_EQ(d.Feed(headers), UMC::kStatusNeedMoreData) << "parameter sets alone give no picture";
  for (const AccessUnit& unit : units) {
    ASSERT_EQ(d.Feed(unit), UMC::kStatusOk) << "no frame of delay";
    EXPECT_EQ(d.input.GetDataSize(), 0u) << "the unit is consumed";
  }
  EXPECT_EQ(d.decoder.GetFrame(&d.input, &d.output), UMC::kStatusNeedMoreData);
  EXPECT_EQ(d.decoder.GetFrame(nullptr, &d.output), UMC::kStatusNeedMoreData) << "nothing left to drain";
  // YV12: Y, then V, then U.
  EXPECT_NEAR(PlaneMean(d.output, 0), 81, 3);
  EXPECT_NEAR(PlaneMean(d.output, 1), 240, 3);
  EXPECT_NEAR(PlaneMean(d.output, 2), 90, 3);
}

TEST(H264Decoder, ReportsErrorsApartFromNeedingData) {
  const auto units = EncodeH264(EncoderOptions{}, orvo::test::SolidColour(81, 90, 240));
  Decoding d;
  const AccessUnit noSps = {0, 0, 0, 1, 0x65, 0x88, 0x84, 0x00};
  EXPECT_EQ(d.Init(noSps), UMC::kStatusNeedMoreData);
  UMC::VideoDecoderParams empty;
  EXPECT_EQ(d.decoder.Init(&empty), UMC::kStatusNullPointer);
  EXPECT_EQ(d.decoder.GetFrame(&d.input, &d.output), UMC::kStatusNotInitialized);

  ASSERT_EQ(d.Init(units[0]), UMC::kStatusOk);
  UMC::MediaData notAPicture;
  EXPECT_EQ(d.decoder.GetFrame(&d.input, &notAPicture), UMC::kStatusNullPointer);
  d.output.Init(64, 48, UMC::YV12);  // described, without planes
  EXPECT_EQ(d.Feed(units[0]), UMC::kStatusNullPointer);
}

// Decoded pictures of other layouts and ranges reach a studio-range YV12
// picture with the same colour.
TEST(H264Decoder, ConvertsFourTwoTwoAndFullRangeInput) {
  struct Case {
    AVPixelFormat format;
    bool fullRange;
    uint8_t y, u, v;  // as encoded
    uint8_t outY;     // studio-range luma expected
  };
  const Case cases[] = {
      {AV_PIX_FMT_YUV422P, false, 81, 90, 240, 81},
      {AV_PIX_FMT_YUVJ420P, true, 255, 128, 128, 235},
      {AV_PIX_FMT_YUVJ420P, true, 0, 128, 128, 16},
  };
  for (const Case& c : cases) {
    EncoderOptions options;
    options.format = c.format;
    options.fullRange = c.fullRange;
    options.frames = 1;
    const auto units = EncodeH264(options, [&](AVFrame* frame, int) {
      const uint8_t values[3] = {c.y, c.u, c.v};
      for (int p = 0; p < 3; ++p) {
        const int rows = p == 0 || c.format == AV_PIX_FMT_YUV422P ? frame->height : frame->height / 2;
        for (int r = 0; r < rows; ++r)
          std::fill_n(frame->data[p] + r * frame->linesize[p], frame->linesize[p], values[p]);
      }
    });
    Decoding d;
    ASSERT_EQ(d.Init(units[0]), UMC::kStatusOk);
    d.output.Init(64, 48, UMC::YV12);
    d.output.Alloc();
    ASSERT_EQ(d.Feed(units[0]), UMC::kStatusOk) << c.format;
    EXPECT_NEAR(PlaneMean(d.output, 0), c.outY, 3) << c.format;
    EXPECT_NEAR(PlaneMean(d.output, 1), c.v == 128 ? 128 : 240, 4) << c.format;
  }
}

// A renderer surface of the picture's size keeps the decoded planes instead
// of a copy, and its next writer gets the surface's own memory, never the
// decoder's; a surface of another size gets a copy.
TEST(H264Decoder, HandsPicturesToASurfaceOfTheirSizeWithoutACopy) {
  EncoderOptions options;
  options.frames = 1;
  const auto units = EncodeH264(options, [](AVFrame* frame, int) {
    const uint8_t values[3] = {81, 90, 240};
    for (int p = 0; p < 3; ++p)
      for (int r = 0; r < (p == 0 ? frame->height : frame->height / 2); ++r)
        std::fill_n(frame->data[p] + r * frame->linesize[p], frame->linesize[p], values[p]);
  });
  struct Case {
    int surfaceWidth;
    bool kept;
  };
  for (const Case c : {Case{options.width, true}, Case{options.width + 16, false}}) {
    auto surface = orvo::ddraw::VideoSurface::Create(c.surfaceWidth, options.height, UMC::YV12);
    orvo::ddraw::SurfaceLock lock;
    ASSERT_EQ(surface->LockWrite(&lock), orvo::ddraw::LockResult::Ok);
    uint8_t* planes[3];
    int pitches[3];
    surface->Planes(lock.address, planes, pitches);
    Decoding d;
    ASSERT_EQ(d.Init(units[0]), UMC::kStatusOk);
    d.output.Init(options.width, options.height, UMC::YV12);
    for (int p = 0; p < 3; ++p) {
      d.output.SetPlanePointer(planes[p], p);
      d.output.SetPlanePitch(pitches[p], p);
    }
    d.output.SetAdopter(surface.get());
    ASSERT_EQ(d.Feed(units[0]), UMC::kStatusOk);
    surface->UnlockWrite();

    ASSERT_EQ(surface->LockRead(&lock), orvo::ddraw::LockResult::Ok);
    surface->Planes(lock.address, planes, pitches);
    EXPECT_EQ(planes[0] != lock.address, c.kept) << c.surfaceWidth;
    // Kept: the own memory was never written (nor even made black).
    EXPECT_EQ(lock.address[0], c.kept ? 0 : 81) << "the surface's own memory, " << c.surfaceWidth;
    EXPECT_NEAR(planes[0][0], 81, 3) << c.surfaceWidth;
    EXPECT_NEAR(planes[1][0], 240, 4) << "V comes first in YV12, " << c.surfaceWidth;
    surface->UnlockRead();

    ASSERT_EQ(surface->LockWrite(&lock), orvo::ddraw::LockResult::Ok);
    surface->Planes(lock.address, planes, pitches);
    EXPECT_EQ(planes[0], lock.address) << "a writer gets the surface's own memory, " << c.surfaceWidth;
    surface->UnlockWrite();
  }
}

}  // namespace

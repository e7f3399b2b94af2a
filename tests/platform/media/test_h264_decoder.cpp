#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "peers/h264_test_encoder.h"
#include "platform/media/ddraw/video_surface.h"
#include "platform/media/umc/h264_decoder.h"
#include "platform/media/umc/internal/h264_codec_reuse.h"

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
  // Decodes `unit` into `surface` locked for writing, as the renderer hands
  // out its buffers: a picture of its size is taken over, not copied.
  UMC::Status FeedInto(orvo::ddraw::VideoSurface& surface, const AccessUnit& unit, int width, int height) {
    orvo::ddraw::SurfaceLock lock;
    if (surface.LockWrite(&lock) != orvo::ddraw::LockResult::Ok) return UMC::kStatusFailed;
    uint8_t* planes[3];
    int pitches[3];
    surface.Planes(lock.address, planes, pitches);
    output.Init(width, height, UMC::YV12);
    for (int p = 0; p < 3; ++p) {
      output.SetPlanePointer(planes[p], p);
      output.SetPlanePitch(pitches[p], p);
    }
    output.SetAdopter(&surface);
    const UMC::Status status = Feed(unit);
    surface.UnlockWrite();
    return status;
  }
};

// A stream's pictures as the decoder writes them into YV12 pictures of
// their size, one byte vector per unit, and what GetInfo reports after
// Init; the units go in without their parameter sets, which reach the
// decoder only through Init, as a camera's parameter-set record does.
struct Decoded {
  int width = 0, height = 0;
  UMC::ColorFormat format = UMC::YV12;
  std::vector<std::vector<uint8_t>> pictures;
  bool operator==(const Decoded&) const = default;
};

AccessUnit WithoutParameterSets(const AccessUnit& unit) {
  AccessUnit out;
  std::vector<size_t> starts;
  for (size_t i = 0; i + 3 < unit.size(); ++i)
    if (unit[i] == 0 && unit[i + 1] == 0 && unit[i + 2] == 1) starts.push_back(i);
  for (size_t k = 0; k < starts.size(); ++k) {
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : unit.size();
    const int type = unit[starts[k] + 3] & 0x1F;
    if (type != 7 && type != 8) out.insert(out.end(), unit.begin() + long(starts[k]), unit.begin() + long(end));
  }
  return out;
}

Decoded Decode(UMC::H264VideoDecoder& decoder, const std::vector<AccessUnit>& units, size_t from = 0) {
  Decoded d;
  UMC::VideoDecoderParams params;
  UMC::MediaDataEx input;
  const AccessUnit headers = orvo::test::ParameterSetsOf(units[0]);
  input.SetBufferPointer(headers.data(), headers.size());
  input.SetDataSize(headers.size());
  params.input = &input;
  params.numThreads = 2;
  if (decoder.Init(&params) != UMC::kStatusOk || decoder.GetInfo(&params) != UMC::kStatusOk) return d;
  d.width = params.info.width;
  d.height = params.info.height;
  d.format = params.info.colorFormat;
  for (size_t i = from; i < units.size(); ++i) {
    const AccessUnit slices = WithoutParameterSets(units[i]);
    input.SetBufferPointer(slices.data(), slices.size());
    input.SetDataSize(slices.size());
    UMC::VideoData output;
    output.Init(d.width, d.height, UMC::YV12);
    output.Alloc();
    if (decoder.GetFrame(&input, &output) != UMC::kStatusOk) {
      d.pictures.emplace_back();
      continue;
    }
    std::vector<uint8_t> bytes;
    for (int p = 0; p < output.GetNumPlanes(); ++p)
      for (int y = 0; y < output.GetPlaneHeight(p); ++y) {
        const uint8_t* row = output.GetPlanePointer(p) + y * output.GetPlanePitch(p);
        bytes.insert(bytes.end(), row, row + output.GetPlaneWidth(p));
      }
    d.pictures.push_back(std::move(bytes));
  }
  return d;
}

// What a decoder of a thread of its own (no context to take over) makes
// of the stream.
Decoded DecodeFresh(const std::vector<AccessUnit>& units, size_t from) {
  Decoded d;
  std::thread([&] {
    UMC::H264VideoDecoder decoder;
    d = Decode(decoder, units, from);
  }).join();
  return d;
}

// Moving texture, so that every picture but the first refers to the one
// before it.
orvo::test::PaintFrame Texture(int seed) {
  return [seed](AVFrame* frame, int index) {
    for (int p = 0; p < 3; ++p) {
      const bool luma = p == 0;
      const int rows = luma || frame->format != AV_PIX_FMT_YUV422P ? frame->height >> (luma ? 0 : 1) : frame->height;
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < frame->linesize[p]; ++x)
          frame->data[p][y * frame->linesize[p] + x] =
              static_cast<uint8_t>(luma ? x * 3 + y * 5 + index * 7 + seed : 100 + seed + index * 3 + p * 20);
    }
  };
}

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

// The stream threads make their decoder again at every parameter-set
// record. A decoder closed on the thread that opened it leaves its codec to
// the thread's next decoder with the same parameter sets (no new codec, no
// new slice threads); other parameter sets get a codec of their own. Either
// way the next stream, cut in the middle of the first one's references,
// decodes to the pictures a decoder of a thread of its own gives, also when
// it starts after its key picture (no references of the first stream
// survive).
TEST(H264Decoder, ADecoderMadeAgainOnItsThreadDecodesAsAFreshOne) {
  EncoderOptions first;
  first.frames = 6;
  struct Case {
    const char* name;
    EncoderOptions options;
    bool sameParameterSets;
    int from = 0;  // the first unit sent
  };
  EncoderOptions larger = first, profile = first, chroma = first;
  larger.width = 96;
  larger.height = 64;
  profile.preset = "medium";  // High profile: CABAC, 8x8 transforms
  chroma.format = AV_PIX_FMT_YUV422P;
  const Case cases[] = {
      {"same parameter sets", first, true},
      {"same parameter sets, no key picture", first, true, 2},
      {"larger pictures", larger, false},
      {"another profile", profile, false},
      {"4:2:2", chroma, false},
  };
  const auto firstUnits = EncodeH264(first, Texture(0));
  for (const Case& c : cases) {
    const auto units = EncodeH264(c.options, Texture(40));
    const bool same = orvo::test::ParameterSetsOf(units[0]) == orvo::test::ParameterSetsOf(firstUnits[0]);
    ASSERT_EQ(same, c.sameParameterSets) << c.name;
    const Decoded expected = DecodeFresh(units, c.from);
    ASSERT_EQ(expected.pictures.size(), units.size() - c.from) << c.name;
    for (const auto& picture : expected.pictures) ASSERT_TRUE(c.from > 0 || !picture.empty()) << c.name;

    std::thread([&] {
      auto decoder = std::make_unique<UMC::H264VideoDecoder>();
      const std::vector<AccessUnit> cut(firstUnits.begin(), firstUnits.begin() + 4);
      ASSERT_EQ(Decode(*decoder, cut).pictures.size(), 4u);
      decoder.reset();  // as the stream thread deletes it before the next
      const long opened = UMC::detail::H264CodecsOpenedForTesting();
      decoder = std::make_unique<UMC::H264VideoDecoder>();
      EXPECT_TRUE(Decode(*decoder, units, c.from) == expected) << c.name;
      EXPECT_EQ(UMC::detail::H264CodecsOpenedForTesting() - opened, c.sameParameterSets ? 0 : 1) << c.name;
      // Init again on the same decoder object, as the RTSP loop does.
      EXPECT_TRUE(Decode(*decoder, units, c.from) == expected) << c.name << ", initialised again";
      EXPECT_EQ(UMC::detail::H264CodecsOpenedForTesting() - opened, c.sameParameterSets ? 0 : 1) << c.name;
    }).join();
  }
}

// A thread keeps one codec at most, only one its own decoders opened, and
// lets it go when it ends; pictures a surface took over stay as they were
// while the codec that decoded them goes on with the next decoder.
TEST(H264Decoder, AThreadKeepsOneCodecAtMostAndFreesItWhenItEnds) {
  const long alive = UMC::detail::H264CodecsAliveForTesting();
  EncoderOptions small, large;
  large.width = 96;
  const auto smallUnits = EncodeH264(small, Texture(0));
  const auto largeUnits = EncodeH264(large, Texture(0));
  std::thread([&] {
    for (const auto* units : {&smallUnits, &largeUnits, &smallUnits}) {
      UMC::H264VideoDecoder decoder;
      ASSERT_EQ(Decode(decoder, *units).pictures.size(), units->size());
      EXPECT_EQ(UMC::detail::H264CodecsAliveForTesting() - alive, 1);
      decoder.Close();
      EXPECT_EQ(UMC::detail::H264CodecsAliveForTesting() - alive, 1) << "parked";
    }
    // A decoder closed on another thread than the one that opened it.
    UMC::H264VideoDecoder elsewhere;
    std::thread([&] { Decode(elsewhere, largeUnits); }).join();
    EXPECT_EQ(UMC::detail::H264CodecsAliveForTesting() - alive, 2);
    elsewhere.Close();
    EXPECT_EQ(UMC::detail::H264CodecsAliveForTesting() - alive, 1) << "freed, not parked here";
  }).join();
  EXPECT_EQ(UMC::detail::H264CodecsAliveForTesting(), alive) << "freed with the thread";

  // Pictures a surface keeps outlive their decoder while its codec decodes
  // other pictures for the next one.
  std::thread([&] {
    const auto red = EncodeH264(small, orvo::test::SolidColour(81, 90, 240));
    const auto green = EncodeH264(small, orvo::test::SolidColour(145, 54, 34));
    ASSERT_EQ(orvo::test::ParameterSetsOf(red[0]), orvo::test::ParameterSetsOf(green[0]));
    auto surface = orvo::ddraw::VideoSurface::Create(small.width, small.height, UMC::YV12);
    {
      Decoding d;
      ASSERT_EQ(d.Init(red[0]), UMC::kStatusOk);
      ASSERT_EQ(d.FeedInto(*surface, red[0], small.width, small.height), UMC::kStatusOk);
    }
    const long opened = UMC::detail::H264CodecsOpenedForTesting();
    UMC::H264VideoDecoder next;
    const Decoded greens = Decode(next, green);
    EXPECT_EQ(UMC::detail::H264CodecsOpenedForTesting(), opened) << "the codec was taken over";
    ASSERT_EQ(greens.pictures.size(), green.size());
    EXPECT_NEAR(greens.pictures.back()[0], 145, 3);
    orvo::ddraw::SurfaceLock lock;
    ASSERT_EQ(surface->LockRead(&lock), orvo::ddraw::LockResult::Ok);
    uint8_t* planes[3];
    int pitches[3];
    surface->Planes(lock.address, planes, pitches);
    EXPECT_NE(planes[0], lock.address) << "the decoded picture is kept, not copied";
    EXPECT_NEAR(planes[0][0], 81, 3);
    EXPECT_NEAR(planes[1][0], 240, 4);
    surface->UnlockRead();
  }).join();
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
    Decoding d;
    ASSERT_EQ(d.Init(units[0]), UMC::kStatusOk);
    ASSERT_EQ(d.FeedInto(*surface, units[0], options.width, options.height), UMC::kStatusOk);

    orvo::ddraw::SurfaceLock lock;
    uint8_t* planes[3];
    int pitches[3];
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

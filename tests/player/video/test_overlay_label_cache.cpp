/*
 * Checks that OverlayLabelCache::Draw puts shadowed labels on a picture within kBlendTolerance of
 * DrawShadowedLabel drawing them in place. This holds whether the label was kept or is drawn
 * again, at any position, over any background, with a moved origin, and with several threads
 * drawing through one cache. Text, colour and alignment together make the label. The cache stays
 * at or under kCapacity. The analytics functions take an optional cache, and the last test
 * compares their output drawn with and without one.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "player/video/iva_metadata_store.h"
#include "player/video/overlay_drawing.h"
#include "player/video/overlay_label_cache.h"
#include "tests/player/video/overlay_canvas.h"

using orvo::test::AnalyticsBox;
using orvo::test::kBlendTolerance;
using orvo::test::LargestDifference;
using orvo::test::OverlayCanvas;
using orvo::test::PixelsChanged;
using orvo::test::Textured;

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// One label's text, anchor point, TA_ alignment and colour, as passed both to the cache and to
// DrawShadowedLabel.
struct Label {
  const wchar_t* text;
  int x, y;
  UINT alignment;
  COLORREF color;
};

// `background` with the labels drawn through `cache`, and with them drawn
// in place.
void ExpectLikeInPlace(OverlayLabelCache& cache, const OverlayCanvas& background, const Label& label,
                       const std::string& what) {
  OverlayCanvas direct(background.image->width(), background.image->height());
  OverlayCanvas cached(background.image->width(), background.image->height());
  *direct.image = background.image->copy();
  *cached.image = background.image->copy();
  DrawShadowedLabel(*direct.dc, label.text, label.x, label.y, label.alignment, label.color);
  cache.Draw(*cached.dc, label.text, label.x, label.y, label.alignment, label.color);
  // Drawing in place must change more than 20 pixels, so the comparison below cannot pass on two
  // empty drawings.
  EXPECT_GT(PixelsChanged(*direct.image, *background.image), 20) << what << ": something is drawn";
  EXPECT_LE(LargestDifference(*cached.image, *direct.image), kBlendTolerance) << what;
}

// Labels through one cache, in turn and again: the same text in another
// colour or alignment is another label, and a kept one is drawn anywhere,
// over any picture, cut at the picture's edges.
TEST(OverlayLabelCache, DrawsWhatTheLabelsDrawnInPlaceDraw) {
  // The first three differ only in colour or alignment. (−9, −6) puts the label partly off the
  // picture, and the last one is anchored by its centre and bottom.
  const Label labels[] = {
      {L"4.5 m", 60, 40, TA_LEFT, kYellow},
      {L"4.5 m", 60, 40, TA_LEFT, kRed},
      {L"4.5 m", 60, 40, TA_RIGHT, kYellow},
      {L"12 m", 150, 70, TA_LEFT, kYellow},
      {L"In: 7", 150, 70, TA_RIGHT, kRed},
      {L"Out", 20, 80, TA_LEFT, kRed},
      {L"4.5 m", -9, -6, TA_LEFT, kYellow},
      {L"In: 123456", 150, 90, TA_LEFT, kRed},
      {L"Out: 42", 100, 50, TA_CENTER | TA_BOTTOM, RGB(255, 255, 255)},
  };
  // The yellow background matches the yellow labels' colour, so only their shadow stands out
  // there.
  const OverlayCanvas backgrounds[] = {Textured(200, 100), OverlayCanvas(200, 100, qRgb(0, 0, 0)),
                                       OverlayCanvas(200, 100, qRgb(255, 255, 255)),
                                       OverlayCanvas(200, 100, qRgb(255, 255, 0))};
  OverlayLabelCache cache;
  // Round 0 draws each label for the first time. Round 1 draws them from what the cache kept.
  for (int round = 0; round < 2; ++round)
    for (size_t b = 0; b < std::size(backgrounds); ++b)
      for (const Label& label : labels) {
        std::wstring text(label.text);
        // The text is narrowed character by character for the failure message, which works for
        // these ASCII labels.
        ExpectLikeInPlace(cache, backgrounds[b], label,
                          std::string(text.begin(), text.end()) + " at " + std::to_string(label.x) + ", " +
                              std::to_string(label.y) + ", alignment " + std::to_string(label.alignment) +
                              ", background " + std::to_string(b) + (round ? ", kept" : ""));
      }
}

TEST(OverlayLabelCache, KeepsAtMostItsCapacityAndDrawsADroppedLabelAgain) {
  OverlayLabelCache cache;
  const OverlayCanvas background = Textured(200, 100);
  const Label often{L"4.5 m", 60, 40, TA_LEFT, kYellow};
  // kCapacity + 40 different labels, each followed by the same frequent label. The cache must drop
  // entries as it goes, and it must never hold more than kCapacity.
  for (size_t i = 0; i < OverlayLabelCache::kCapacity + 40; ++i) {
    const std::wstring text = L"In: " + std::to_wstring(i);
    OverlayCanvas canvas = Textured(200, 100);
    cache.Draw(*canvas.dc, text.c_str(), 100, 50, TA_LEFT, kRed);
    cache.Draw(*canvas.dc, often.text, often.x, often.y, often.alignment, often.color);
    ASSERT_LE(cache.Size(), OverlayLabelCache::kCapacity);
  }
  EXPECT_EQ(cache.Size(), OverlayLabelCache::kCapacity);
  ExpectLikeInPlace(cache, background, often, "the label used on every picture");
  // Whether "In: 0" and "In: 100" were kept or dropped, drawing them again must still match
  // drawing them in place.
  ExpectLikeInPlace(cache, background, {L"In: 0", 100, 50, TA_LEFT, kRed}, "a label dropped and drawn again");
  ExpectLikeInPlace(cache, background, {L"In: 100", 100, 50, TA_LEFT, kRed}, "a label kept");
}

TEST(OverlayLabelCache, ADcWithAMovedOriginGetsItsLabelWhereItsDrawingGoes) {
  OverlayCanvas direct = Textured(200, 100), cached = Textured(200, 100);
  // Both DCs move their origin by (30, 20), so the label's logical position maps to the same
  // pixels either way.
  direct.dc->SetViewportOrg(30, 20);
  cached.dc->SetViewportOrg(30, 20);
  DrawShadowedLabel(*direct.dc, L"4.5 m", 10, 10, TA_LEFT, kYellow);
  OverlayLabelCache cache;
  cache.Draw(*cached.dc, L"4.5 m", 10, 10, TA_LEFT, kYellow);
  EXPECT_LE(LargestDifference(*cached.image, *direct.image), kBlendTolerance);
}

// Renderers on several threads share one cache, which drops labels while
// others blend them.
TEST(OverlayLabelCache, RenderersOnSeveralThreadsShareOneCache) {
  const Label labels[] = {{L"4.5 m", 5, 5, TA_LEFT, kYellow}, {L"In: 7", 70, 5, TA_RIGHT, kRed}};
  const OverlayCanvas background = Textured(80, 30);
  std::vector<QImage> expected;
  for (const Label& label : labels) {
    OverlayCanvas direct = Textured(80, 30);
    DrawShadowedLabel(*direct.dc, label.text, label.x, label.y, label.alignment, label.color);
    expected.push_back(direct.image->copy());
  }
  OverlayLabelCache cache;
  // Each thread writes only its own slot, so no lock is needed for the results.
  std::vector<int> worst(4, 0);
  std::vector<std::thread> renderers;
  for (int t = 0; t < 4; ++t)
    renderers.emplace_back([&, t] {
      OverlayCanvas canvas(80, 30);
      for (int i = 0; i < 150; ++i) {
        // (i + t) % 2 alternates between the two labels, and the threads start on different ones.
        const size_t which = static_cast<size_t>(i + t) % std::size(labels);
        const Label& label = labels[which];
        *canvas.image = background.image->copy();
        cache.Draw(*canvas.dc, label.text, label.x, label.y, label.alignment, label.color);
        worst[static_cast<size_t>(t)] =
            std::max(worst[static_cast<size_t>(t)], LargestDifference(*canvas.image, expected[which]));
        // A label that is new every time keeps the cache full and dropping entries while other
        // threads draw the two shared labels.
        const std::wstring passing = std::to_wstring(t) + L": " + std::to_wstring(i);
        cache.Draw(*canvas.dc, passing.c_str(), 40, 15, TA_LEFT, kRed);
      }
    });
  for (std::thread& renderer : renderers) renderer.join();
  for (int t = 0; t < 4; ++t) EXPECT_LE(worst[static_cast<size_t>(t)], kBlendTolerance) << "thread " << t;
  // 600 different passing labels go through the cache, so it ends full.
  EXPECT_EQ(cache.Size(), OverlayLabelCache::kCapacity);
}

// The renderer's analytics over pictures whose boxes move and whose counts
// change, against the same drawn in place.
TEST(OverlayLabelCache, AnalyticsFromKeptLabelsLookLikeAnalyticsDrawnInPlace) {
  IvaMetadataStore store;
  // The store's own counting line is fully set, so the renderer's −1 line is not used.
  store.lineCrossStartX = 6000;
  store.lineCrossStartY = 50000;
  store.lineCrossEndX = 60000;
  store.lineCrossEndY = 40000;
  const int none[2] = {-1, -1};
  OverlayLabelCache cache;
  for (int picture = 0; picture < 4; ++picture) {
    IvaReport report;
    // The boxes move and the distance texts and counts change from picture to picture, so each
    // picture mixes kept labels with new ones.
    report.objects = {AnalyticsBox(3000 + 5000 * picture, 20000, 12000, 15000, L"4.5"),
                      AnalyticsBox(30000, 25000 + 3000 * picture, 9000, 9000, picture % 2 ? L"12" : L"9.0")};
    report.in = picture;
    report.out = 10 + picture;
    store.ReplaceWithReport(report);
    OverlayCanvas direct = Textured(250, 188), cached = Textured(250, 188);
    const QImage background = direct.image->copy();
    DrawAnalyticsBoxes(*direct.dc, &store, direct.rect);
    DrawCountingLine(&store, none, none, *direct.dc, direct.rect);
    DrawAnalyticsBoxes(*cached.dc, &store, cached.rect, &cache);
    DrawCountingLine(&store, none, none, *cached.dc, cached.rect, &cache);
    // More than 300 changed pixels shows that the boxes, line and labels were really drawn before
    // the two results are compared.
    EXPECT_GT(PixelsChanged(*direct.image, background), 300) << "picture " << picture;
    EXPECT_LE(LargestDifference(*cached.image, *direct.image), kBlendTolerance) << "picture " << picture;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <json/reader.h>

#include "common/language_string_ids.h"
#include "peers/iva_event_stream.h"
#include "player/core/player_app_settings.h"
#include "player/core/player_messages.h"
#include "player/core/request_results.h"
#include "player/liveview/parsers/iva_records.h"
#include "player/liveview/streams/iva_event_thread.h"
#include "tests/player/liveview/liveview_wnd2_rig.h"

namespace {

using namespace orvo::test;

bool Yellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; }

int YellowPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += Yellow(image.pixel(x, y));
  return n;
}

CString LanguageText(UINT id) {
  LanguageModuleScope language;
  CString text;
  text.LoadString(id);
  return text;
}

// A text or relay result as the request threads hand it over.
RequestResult* TextResult(const std::string& bytes, int records) {
  RequestResult* result = NewRequestResult(0);
  result->Data = std::calloc(bytes.size() + 1, 1);
  std::memcpy(result->Data, bytes.data(), bytes.size());
  result->Count = records;
  result->Reserved = records ? 0 : static_cast<int>(bytes.size());
  return result;
}

// A camera whose configuration asks for analytics in live view and whose
// analytics stream reports one box over the middle of the picture.
struct AnalyticsCamera {
  FakeHttpCamera camera;
  std::unique_ptr<ViewRig> rig;
  explicit AnalyticsCamera(const std::string& config) {
    camera.Serve(kH264StreamPath, RecordStreamHandler(LiveRecords(RedPictures(5)),
                                                      {.ending = RecordStreamOptions::Ending::Repeat}));
    camera.Answer(kIvaConfigTarget, HttpAnswer::Ok(config));
    const std::string report = IvaObjectXml(7, 16384, 16384, 32768, 32768) + IvaObjectXml(8, 0, 0, 0, 100) +
                               IvaEventXml(3, 2, "line crossed");
    camera.Serve(kIvaEventPath,
                 RecordStreamHandler(IvaRecord(report), {.ending = RecordStreamOptions::Ending::Hold}));
    rig = std::make_unique<ViewRig>(camera.port(), 1);
    rig->Play();
  }
};

// "ckbx" for both: the view asks for the stream, the store gets the
// report (the box 0 wide skipped), the cell hears of the event, and the
// box shows in yellow. Turned off, no box shows, also on the renderer made
// for the next parameter sets; turned on again, it shows again. The camera
// holds the analytics stream open without another report: the view's end
// still ends its thread (the stop reaches the blocking read).
TEST(LiveviewWnd2Analytics, ConfigurationTurnsAnalyticsOnAndBoxesShowInThePicture) {
  AnalyticsCamera analytics(IvaConfigText("ckbx", "ckbx"));
  ViewRig& rig = *analytics.rig;
  ASSERT_TRUE(rig.ShowsRed());
  ASSERT_TRUE(PumpUntil([&] { return YellowPixels(rig.Surface()) > 20; }));
  EXPECT_EQ(rig.view->IvaDisplay(), 1);
  EXPECT_EQ(analytics.camera.RequestCount(kIvaEventPath), 1);
  EXPECT_TRUE(PumpUntil([&] {
    for (const ReceivedMessage& m : rig.cell.received())
      if (m.message == WM_IVA_EVENT && m.wParam == 3 * 65536 + 2) return true;
    return false;
  }));
  rig.Surface().save(QString::fromUtf8(ORVO_TEST_OUTPUT_DIR "/liveview-h264-analytics.png"));

  rig.view->ToggleIvaDisplay();
  EXPECT_EQ(rig.view->IvaDisplay(), 0);
  const auto before = rig.view->Renderer();
  ASSERT_TRUE(PumpUntil([&] { return rig.view->Renderer() != before; })) << "the stream repeats its parameter sets";
  EXPECT_EQ(rig.view->Renderer()->OverlaySnapshot().analyticsStore, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return NearRed(rig.Surface().pixel(50, 50)) && YellowPixels(rig.Surface()) == 0; }));

  rig.view->ToggleIvaDisplay();
  EXPECT_TRUE(PumpUntil([&] { return YellowPixels(rig.Surface()) > 20; }));
  const CWinThreadPtr analyticsThread = rig.view->Threads().AnalyticsThread(rig.view->Threads().current());
  ASSERT_TRUE(analyticsThread);
  rig.Destroy();
  EXPECT_EQ(WaitForThread(analyticsThread, 0), WAIT_OBJECT_0);
}

// A report of thousands of events tells the cell of its first ones only:
// one notice each would fill the program's posted queue and refuse every
// other window's. The report after it is heard in its turn.
TEST(LiveviewWnd2Analytics, AReportOfThousandsOfEventsSendsTheCellItsFirstOnes) {
  FakeHttpCamera camera;
  camera.Serve(kH264StreamPath, RecordStreamHandler(LiveRecords(RedPictures(5)),
                                                    {.ending = RecordStreamOptions::Ending::Repeat}));
  camera.Answer(kIvaConfigTarget, HttpAnswer::Ok(IvaConfigText("ckbx", "ckbx")));
  std::string crowded;
  for (int i = 0; i < 5000; ++i) crowded += IvaEventXml(1, 1, "");
  camera.Serve(kIvaEventPath, RecordStreamHandler(IvaRecord(crowded) + IvaRecord(IvaEventXml(9, 9, "last")),
                                                  {.ending = RecordStreamOptions::Ending::Hold}));
  ViewRig rig(camera.port(), 1);
  rig.Play();
  const auto notices = [&](WPARAM code) {
    int n = 0;
    for (const ReceivedMessage& m : rig.cell.received()) n += m.message == WM_IVA_EVENT && m.wParam == code ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(PumpUntil([&] { return notices(9 * 65536 + 9) == 1; }));
  EXPECT_EQ(notices(1 * 65536 + 1), 64);
  rig.Destroy();
}

// Only "ckbx" for both turns analytics on (the answer handed over as the
// request thread does).
TEST(LiveviewWnd2Analytics, ConfigurationWithoutLiveDisplayLeavesAnalyticsOff) {
  ShowingRed showing;
  ViewRig& rig = *showing.rig;
  ASSERT_TRUE(rig.ShowsRed());
  const auto answer = [&](const std::string& text) {
    ::SendMessageW(rig.hwnd(), WM_TEXT_RESULT, reinterpret_cast<WPARAM>(TextResult(text, 0)), TEXT_KIND_IVA_CONFIG);
  };
  answer(IvaConfigText("ckbx", ""));
  answer(IvaConfigText("", "ckbx"));
  answer(IvaConfigText("ckbxx", "ckbx"));
  EXPECT_EQ(rig.view->IvaDisplay(), -1);
  answer(IvaConfigText("ckbx", "ckbx"));
  EXPECT_EQ(rig.view->IvaDisplay(), 1);
  EXPECT_TRUE(PumpUntil([&] { return showing.camera.RequestCount(kIvaEventPath) == 1; }));
  rig.Destroy();
}

// The records across reads, several elements at the top level, the
// limits of the objects and texts, and the ends of the stream.
TEST(IvaRecords, CollectsReportsAcrossReadsAndEndsOnBadRecords) {
  const std::string xml = IvaObjectXml(1, 10, 20, 30, 40, "12.5") + IvaObjectXml(-1, 0, 0, 5, 5) +
                          IvaObjectXml(2, 0, 0, 65536, 5) +
                          IvaEventXml(3, 2, std::string(40, 'd')) +
                          "<Count><in>4</in><out>5</out><lineCrossStartX>1</lineCrossStartX></Count>";
  const std::string stream = IvaRecord(xml) + IvaRecord("<Object><id>9</id></Object>");
  IvaRecordCollector collector;
  std::vector<IvaReport> reports;
  for (size_t at = 0; at < stream.size(); at += 7)  // reads of 7 bytes
    ASSERT_TRUE(collector.Feed(reinterpret_cast<const uint8_t*>(stream.data()) + at, std::min<size_t>(7, stream.size() - at),
                               [&](std::string_view payload) { reports.push_back(ReadIvaReport(payload)); }));
  ASSERT_EQ(reports.size(), 2u);
  const IvaReport& report = reports[0];
  ASSERT_EQ(report.objects.size(), 1u);
  EXPECT_EQ(report.objects[0].bBoxHeight, 40);
  EXPECT_STREQ(report.objects[0].distance, L"12.");
  ASSERT_EQ(report.events.size(), 1u);
  EXPECT_EQ(report.events[0].objectId, 3);
  EXPECT_EQ(std::wcslen(report.events[0].description), 31u);
  EXPECT_EQ(report.in, 4);
  EXPECT_EQ(report.lineCrossStartX, 1);
  EXPECT_FALSE(report.lineCrossEndY.has_value());
  EXPECT_TRUE(reports[1].objects.empty()) << "an object without a size";

  const auto ends = [](const std::string& bytes) {
    IvaRecordCollector c;
    int payloads = 0;
    const bool on = c.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), [&](std::string_view) { ++payloads; });
    return !on && payloads == 0;
  };
  EXPECT_TRUE(ends(IvaRecord("<Count/>", -1, "AVX")));
  EXPECT_TRUE(ends(IvaRecord("", IVA_PAYLOAD_BUFFER_SIZE + 1))) << "a payload above the buffer ends the stream";
  EXPECT_FALSE(ends(IvaRecord("", IVA_PAYLOAD_BUFFER_SIZE)));
  EXPECT_TRUE(ReadIvaReport("<Object><id>1</id>").objects.empty()) << "not XML";
}

// One reader for a stream's reports: each report reads as if alone, also
// after or before one that is not XML, empty or cut.
TEST(IvaRecords, OneReaderReadsEachReportOfAStreamAsIfAlone) {
  const struct {
    std::string payload;
    std::vector<int32_t> objectIds;
    size_t events;
    std::optional<int32_t> in;
  } cases[] = {
      {IvaObjectXml(1, 10, 20, 30, 40, "12.5") + IvaEventXml(3, 2, "x") + "<Count><in>4</in></Count>", {1}, 1, 4},
      {"<Object><id>1</id>", {}, 0, {}},
      {IvaObjectXml(7, 0, 0, 5, 5), {7}, 0, {}},
      {"", {}, 0, {}},
      {"<Count><in>9</in></Count><Object>", {}, 0, {}},
      {std::string("\0\xff<<", 4), {}, 0, {}},
      {IvaObjectXml(8, 0, 0, 5, 5) + IvaObjectXml(9, 0, 0, 5, 5) + "<Count><in>2</in></Count>", {8, 9}, 0, 2},
      {IvaEventXml(4, 1, std::string(40, 'd')), {}, 1, {}},
  };
  IvaReportReader reader;
  for (const auto& c : cases) {
    const IvaReport report = reader.Read(c.payload);
    std::vector<int32_t> ids;
    for (const IvaObject& object : report.objects) ids.push_back(object.id);
    EXPECT_EQ(ids, c.objectIds) << c.payload;
    EXPECT_EQ(report.events.size(), c.events) << c.payload;
    EXPECT_EQ(report.in, c.in) << c.payload;
  }
}

// Readers on several threads at once, and a reader handed from one thread
// to another, read as one alone does; a report of many objects takes
// several of the XML reader's pages, which the threads keep and reuse.
TEST(IvaRecords, ReadersOnSeveralThreadsReadAsOneAlone) {
  std::string many;
  for (int id = 0; id < 2000; ++id) many += IvaObjectXml(id, 0, 0, 5, 5);
  const struct {
    std::string payload;
    size_t objects;
    int32_t lastId;
  } cases[] = {
      {many, 2000, 1999}, {"<Object><id>1</id>", 0, -1}, {IvaObjectXml(7, 0, 0, 5, 5), 1, 7}, {many, 2000, 1999}};
  const auto wrongReads = [&](IvaReportReader& reader) {
    int wrong = 0;
    for (int round = 0; round < 10; ++round)
      for (const auto& c : cases) {
        const IvaReport report = reader.Read(c.payload);
        wrong += report.objects.size() != c.objects || (c.objects && report.objects.back().id != c.lastId);
      }
    return wrong;
  };
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      IvaReportReader reader;
      wrong += wrongReads(reader);
    });
  IvaReportReader handed;
  wrong += wrongReads(handed);
  std::thread([&] { wrong += wrongReads(handed); }).join();
  wrong += wrongReads(handed);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

// The camera's storage status goes to the renderer's line 3; an answer
// without the mark or shorter than two words shows nothing.
TEST(LiveviewWnd2Analytics, StorageStatusShowsItsTextOnLineThree) {
  FakeHttpCamera camera;
  camera.Serve(kH264StreamPath, RecordStreamHandler(LiveRecords(RedPictures(5)), {.ending = RecordStreamOptions::Ending::Hold}));
  camera.Answer(kStorageStatusTarget, HttpAnswer::Ok(StorageStatusAnswer(3)));
  ViewRig rig(camera.port(), 1);
  rig.Play();
  ASSERT_TRUE(rig.ShowsRed());
  const auto line3 = [&] { return CString(rig.view->Renderer()->OverlaySnapshot().textLine[3]); };
  EXPECT_TRUE(PumpUntil([&] { return line3() == LanguageText(IDS_LANG_STORAGE_FULL); }));

  const struct {
    std::string bytes;
    int records;
    UINT text;  // 0: empty
    bool shown;
  } cases[] = {
      {StorageStatusAnswer(1), 0, IDS_LANG_INSERT_SD_CARD, true},
      {StorageStatusAnswer(5), 0, 0, true},
      {StorageStatusAnswer(7), 2, IDS_LANG_STORAGE_ERROR_2, true},
      {StorageStatusAnswer(2), 0, IDS_LANG_STORAGE_ERROR, true},
      {StorageStatusAnswer(4).substr(0, 7), 0, 0, false},
      {StorageStatusAnswer(4).substr(0, 4), 1, 0, false},
      {StorageStatusAnswer(4, 0x4F564F52), 0, 0, false},
  };
  for (const auto& c : cases) {
    rig.view->Renderer()->SetTextLine(3, L"-");
    ::SendMessageW(rig.hwnd(), WM_TEXT_RESULT, reinterpret_cast<WPARAM>(TextResult(c.bytes, c.records)),
                   TEXT_KIND_STORAGE_STATUS);
    const CString expected = !c.shown ? CString(L"-") : c.text ? LanguageText(c.text) : CString();
    EXPECT_EQ(line3(), expected) << c.bytes.size() << " bytes, " << c.records << " records";
  }
  rig.Destroy();
}

// A relay camera asks through the relay server: the storage-status command
// with the camera's address and sign-in as JSON; the answer shows on line 3.
TEST(LiveviewWnd2Analytics, RelayCameraAsksItsStorageStatusThroughTheRelay) {
  FakeRelayServer relay;
  relay.ServeLive(LiveRecords(RedPictures(3)));
  relay.ServeStorageStatus(StorageStatusAnswer(1));
  ViewRig rig(1, 1);
  rig.UseRelay(relay);
  rig.Play();
  ASSERT_TRUE(rig.ShowsRed());
  EXPECT_TRUE(PumpUntil([&] {
    return CString(rig.view->Renderer()->OverlaySnapshot().textLine[3]) == LanguageText(IDS_LANG_INSERT_SD_CARD);
  }));
  std::vector<Json::Value> asked;
  for (const RelayMessageSeen& message : relay.Messages()) {
    Json::Value body;
    if (message.command == 0x70 && Json::Reader().parse(message.body, body)) asked.push_back(body);
  }
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["CAMID"].asString(), "00:11:22:33:44:55");
  EXPECT_EQ(asked[0]["ID"].asString(), "admin");
  EXPECT_EQ(asked[0]["PW"].asString(), "pw");
  EXPECT_EQ(asked[0]["APP"].asString(), "orvocms");
  rig.Destroy();
}

}  // namespace

namespace {

// The camera's privacy zones: a zone without a width or height is none.
TEST(LiveviewWnd2Analytics, PrivacyMasksBecomeZones) {
  ShowingRed showing;
  ViewRig& rig = *showing.rig;
  const std::string config =
      "pm_m0_xpos_t=10\npm_m0_ypos_t=20\npm_m0_width_t=30\npm_m0_height_t=40\n"
      "pm_m1_xpos_t=5\npm_m1_ypos_t=5\npm_m1_width_t=0\npm_m1_height_t=40\n"
      "pm_m2_xpos_t=50\npm_m2_ypos_t=60\npm_m2_width_t=7\npm_m2_height_t=8\n";
  ::SendMessageW(rig.hwnd(), WM_TEXT_RESULT, reinterpret_cast<WPARAM>(TextResult(config, 0)), TEXT_KIND_PRIVACY_MASKS);
  ASSERT_EQ(rig.view->PrivacyZones().size(), 2u);
  const CRect zone = rig.view->PrivacyZones()[1];
  EXPECT_TRUE(zone.left == 50 && zone.top == 60 && zone.right == 57 && zone.bottom == 68);
  EXPECT_EQ(rig.view->GetPrivacyMaskText(), CString(L"10,20,30,40;50,60,7,8;"));
  // The next answer (the masks are asked at every start and resume)
  // replaces the zones instead of adding to them.
  ::SendMessageW(rig.hwnd(), WM_TEXT_RESULT,
                 reinterpret_cast<WPARAM>(TextResult("pm_m1_xpos_t=1\npm_m1_ypos_t=2\npm_m1_width_t=3\npm_m1_height_t=4\n", 0)),
                 TEXT_KIND_PRIVACY_MASKS);
  EXPECT_EQ(rig.view->GetPrivacyMaskText(), CString(L"1,2,3,4;"));

  // Hostile numbers on the 100 x 100 view: no edge wraps around, every zone
  // stays inside the view, and one wholly outside it is none.
  const struct {
    const char* x;
    const char* y;
    const char* width;
    const char* height;
    const wchar_t* zones;
  } cases[] = {
      {"2147483647", "0", "1", "10", L""},
      {"0", "2147483647", "10", "1", L""},
      {"2147483647", "2147483647", "2147483647", "2147483647", L""},
      {"99999999999999999999", "5", "5", "5", L""},
      {"90", "80", "2147483647", "2147483647", L"90,80,10,20;"},
      {"-10", "-20", "30", "40", L"0,0,20,20;"},
      {"-2147483648", "-2147483648", "2147483647", "2147483647", L""},
      {"-2147483648", "10", "-2147483648", "10", L""},
      {"10", "10", "-5", "5", L""},
  };
  for (const auto& c : cases) {
    const std::string config = std::string("pm_m0_xpos_t=") + c.x + "\npm_m0_ypos_t=" + c.y +
                               "\npm_m0_width_t=" + c.width + "\npm_m0_height_t=" + c.height + "\n";
    ::SendMessageW(rig.hwnd(), WM_TEXT_RESULT, reinterpret_cast<WPARAM>(TextResult(config, 0)),
                   TEXT_KIND_PRIVACY_MASKS);
    EXPECT_EQ(rig.view->GetPrivacyMaskText(), CString(c.zones)) << config;
  }
  rig.Destroy();
}

}  // namespace

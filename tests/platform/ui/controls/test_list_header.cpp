/*
 * Checks the list control's report view, which wraps a Qt tree widget. Each test registers a
 * one-bitmap program module in SetUp, builds a list on a shown TestWindow, and reads the results
 * both through the Win32-style calls and through list.tree(). The first test subclasses the header
 * with ClickHeader and gives it an image list loaded from that module. It then follows a header
 * click and a checkbox change through reflected OCM_NOTIFY to the header or list, and counts what
 * reaches the parent as WM_NOTIFY. The second test lets the parent answer NM_CUSTOMDRAW and checks
 * the grabbed viewport for alternating row backgrounds.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>

#include "platform/base/resources.h"
#include "platform/ui/controls/list_control.h"
#include "platform/ui/program_resources.h"
#include "rigs/test_window.h"

namespace {

using orvo::test::TestWindow;

// Id under which Boxes is registered in kBitmaps, and by which CImageList::Create loads the strip
// in the first test.
constexpr UINT kBoxes = 132;

// Three 16-pixel images on magenta: empty, a grey box, a black box.
QImage Boxes() {
  // 48 by 16 holds three 16-pixel-wide frames side by side, which Create(kBoxes, 16, 3, ...) cuts
  // at x = 0, 16 and 32.
  QImage image(48, 16, QImage::Format_RGB32);
  // Magenta is the mask colour later passed to CImageList::Create, so the filled background is
  // what the image list treats as transparent.
  image.fill(QColor(255, 0, 255));
  QPainter painter(&image);
  // Frame 1 spans x 16..31, so a box at 18..29 leaves a 2-pixel magenta margin on each side; frame
  // 0 is never painted and stays all magenta.
  painter.fillRect(18, 2, 12, 12, Qt::gray);
  painter.fillRect(34, 2, 12, 12, Qt::black);
  return image;
}

const orvo::ui::ImageResource kBitmaps[] = {{kBoxes, &Boxes}};
// Only the bitmap table and its count of 1 are filled in; SetUp installs this as the program
// module so that kBoxes can be found.
const orvo::platform::ProgramResources kResources{nullptr, 0, nullptr, 0, kBitmaps, 1};

// A header that hears its own clicks, as a program's header class does.
class ClickHeader : public CHeaderCtrl {
 public:
  // Item index of each HDN_ITEMCLICK the header received as a reflected notify, in arrival order.
  std::vector<int> clicks;

 protected:
  // The click is recorded and the message still goes to the base class, so the default handling,
  // including passing it on to the parent, still runs.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == OCM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == HDN_ITEMCLICK)
      clicks.push_back(reinterpret_cast<NMHEADER*>(lParam)->iItem);
    return CHeaderCtrl::DefWindowProc(message, wParam, lParam);
  }
};

// A list that hears its own item changes and keeps them from the parent.
class SelfListeningList : public CListCtrl {
 public:
  // Number of LVN_ITEMCHANGED notifications the list reflected to itself.
  int changes = 0;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == OCM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_ITEMCHANGED) {
      ++changes;
      // Returning without calling the base consumes the notify, so the parent's WM_NOTIFY count
      // must stay unchanged.
      return 1;
    }
    return CListCtrl::DefWindowProc(message, wParam, lParam);
  }
};

class ListHeaderTest : public ::testing::Test {
 protected:
  // Saves the current string table and program resources so that TearDown can put them back after
  // kResources replaces them.
  void SetUp() override {
    const auto* previous = orvo::platform::FromHandle(AfxGetInstanceHandle());
    previousStrings_ = previous->strings;
    previousProgram_ = previous->program;
    orvo::platform::RegisterProgramModule(nullptr, &kResources);
    // Sized to the list's 300 by 200 rectangle and shown before the tests create their controls.
    parent.MoveWindow(0, 0, 300, 200, FALSE);
    parent.ShowWindow(SW_SHOW);
  }
  void TearDown() override { orvo::platform::RegisterProgramModule(previousStrings_, previousProgram_); }
  TestWindow parent;

 private:
  const OrvoStringTable* previousStrings_ = nullptr;
  const orvo::platform::ProgramResources* previousProgram_ = nullptr;
};

TEST_F(ListHeaderTest, HeaderShowsImagesAndHearsItsClicksBeforeTheParent) {
  SelfListeningList list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 200}, &parent, 1002));
  list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_MULTIWORKAREAS);
  list.InsertColumn(0, L"", LVCFMT_CENTER, 30);
  list.InsertColumn(1, L"Name", LVCFMT_CENTER, 200);
  ClickHeader header;
  // From here on, header notifies reach ClickHeader's DefWindowProc, and GetHeaderCtrl returns
  // this same object.
  ASSERT_TRUE(list.SubclassHeader(&header));
  EXPECT_EQ(list.GetHeaderCtrl(), &header);

  CImageList images;
  ASSERT_TRUE(images.Create(kBoxes, 16, 3, RGB(255, 0, 255)));
  EXPECT_EQ(images.GetImageCount(), 3);
  header.SetImageList(&images);
  // The current format is read first so that OR-ing in HDF_IMAGE keeps column 0's centred
  // alignment.
  HDITEM item;
  item.mask = HDI_FORMAT;
  ASSERT_TRUE(header.GetItem(0, &item));
  item.mask = HDI_FORMAT | HDI_IMAGE;
  item.fmt |= HDF_IMAGE;
  item.iImage = 1;
  ASSERT_TRUE(header.SetItem(0, &item));
  EXPECT_EQ(header.ShownImage(0), 1);
  // Column 1 never got HDF_IMAGE, so it reports -1.
  EXPECT_EQ(header.ShownImage(1), -1);
  EXPECT_EQ(header.GetItemCount(), 2);

  // Emits the Qt header's click signal directly, as a user click on section 0 would.
  emit list.tree()->header()->sectionClicked(0);
  EXPECT_EQ(header.clicks, std::vector<int>{0});
  ASSERT_EQ(parent.Count(WM_NOTIFY), 1);  // then the page hears it too

  list.InsertItem(0, L"");
  list.SetCheck(0, TRUE);
  // One check change gives exactly one item change, and SelfListeningList swallowed it.
  EXPECT_EQ(list.changes, 1);
  EXPECT_EQ(parent.Count(WM_NOTIFY), 1);  // the list kept its change
  // LVCFMT_CENTER on column 1 appears as horizontal centring on the Qt item's column 1.
  EXPECT_EQ(list.tree()->topLevelItem(0)->textAlignment(1) & Qt::AlignHCenter, Qt::AlignHCenter);
}

TEST_F(ListHeaderTest, ParentColoursRowsThroughCustomDraw) {
  std::vector<DWORD> stages;
  // Asks for item notifies at prepaint and subitem notifies for each item, then at each subitem
  // sets black text on a background chosen by row parity.
  parent.onMessage = [&](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
    if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != NM_CUSTOMDRAW) return 0;
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
    stages.push_back(draw->nmcd.dwDrawStage);
    switch (draw->nmcd.dwDrawStage) {
      case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
      case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
      case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        draw->clrText = RGB(0, 0, 0);
        // dwItemSpec is the row index: odd rows such as row 1 get grey 230, even rows get white.
        draw->clrTextBk = draw->nmcd.dwItemSpec % 2 ? RGB(230, 230, 230) : RGB(255, 255, 255);
        return CDRF_NEWFONT;
      default: return CDRF_DODEFAULT;
    }
  };
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 200}, &parent, 1002));
  list.InsertColumn(0, L"Name", LVCFMT_LEFT, 250);
  for (int i = 0; i < 3; ++i) list.InsertItem(i, L"camera");
  // The grab paints the viewport, and painting is what raises the custom draw notifies recorded in
  // stages.
  const QImage shot = list.tree()->viewport()->grab().toImage();
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.front(), CDDS_PREPAINT);
  const QRect row1 = list.tree()->visualItemRect(list.tree()->topLevelItem(1));
  const QRect row0 = list.tree()->visualItemRect(list.tree()->topLevelItem(0));
  // x = 240 lies inside the 250-pixel column near its right end, away from the left-aligned text,
  // so it samples the background.
  EXPECT_EQ(shot.pixelColor(240, row1.center().y()), QColor(230, 230, 230));
  EXPECT_EQ(shot.pixelColor(240, row0.center().y()), QColor(255, 255, 255));
}

}  // namespace

// Every standard control shows its text in the font it is sent, whether
// the font comes from its dialog while it is being made or by WM_SETFONT
// later, and answers WM_GETFONT with that font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "platform/ui/controls/check_button.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/edit_control.h"
#include "platform/ui/controls/list_control.h"
#include "platform/ui/controls/month_calendar.h"
#include "platform/ui/controls/progress_control.h"
#include "platform/ui/controls/rich_edit_control.h"
#include "platform/ui/controls/slider_control.h"
#include "platform/ui/controls/text_static.h"
#include "platform/ui/gdi/font_handle.h"
#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "rigs/test_window.h"

namespace {

// A page whose controls start with its font, as a dialog's do.
class FontPage : public orvo::test::TestWindow {
 public:
  HFONT FontForControls() const override { return pageFont; }
  HFONT pageFont = nullptr;
};

// A control made on a page, the window its font is sent to and the Qt
// widget that draws its text.
struct Made {
  std::shared_ptr<CWnd> owner;
  CWnd* target;
  QWidget* shows;
};

QWidget* Hosted(CWnd* control) { return control->widget()->findChild<QWidget*>(); }

template <typename Control>
Made MakeHosted(CWnd* page) {
  auto control = std::make_shared<Control>();
  EXPECT_TRUE(control->Create(WS_VISIBLE, RECT{0, 0, 160, 120}, page, 5));
  return {control, control.get(), Hosted(control.get())};
}

Made MakeHeader(CWnd* page) {
  auto list = std::make_shared<CListCtrl>();
  EXPECT_TRUE(list->Create(WS_VISIBLE | LVS_REPORT, RECT{0, 0, 160, 120}, page, 5));
  auto* tree = list->widget()->findChild<QTreeWidget*>();
  return {list, list->GetHeaderCtrl(), tree ? tree->header() : nullptr};
}

bool ShowsFont(QWidget* widget, HFONT font) {
  return widget && font && widget->font().family() == font->font.family() &&
         widget->font().pixelSize() == font->font.pixelSize();
}

TEST(ControlFonts, EveryStandardControlTakesTheFontOfItsDialogAndTheFontItIsSent) {
  const struct {
    const char* name;
    std::function<Made(CWnd*)> make;
  } kinds[] = {
      {"edit", MakeHosted<CEdit>},
      {"combo box", MakeHosted<CComboBox>},
      {"list", MakeHosted<CListCtrl>},
      {"header", MakeHeader},
      {"rich edit", MakeHosted<CRichEditCtrl>},
      {"month calendar", MakeHosted<CMonthCalCtrl>},
      {"progress", MakeHosted<CProgressCtrl>},
      {"slider", MakeHosted<CSliderCtrl>},
  };
  CFont dialogFont;
  dialogFont.CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, L"MS Shell Dlg");
  CFont sent;
  sent.CreateFont(17, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 2, L"\uB9D1\uC740 \uACE0\uB515");
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    FontPage page;
    page.pageFont = dialogFont.GetSafeHandle();
    const Made made = kind.make(&page);
    ASSERT_NE(made.shows, nullptr);
    // The header is no child of a dialog: it shows its list's font.
    if (made.target != made.owner.get()) {
      made.owner->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont.GetSafeHandle()), TRUE);
    }
    EXPECT_TRUE(ShowsFont(made.shows, dialogFont.GetSafeHandle()));
    made.target->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(sent.GetSafeHandle()), TRUE);
    EXPECT_TRUE(ShowsFont(made.shows, sent.GetSafeHandle()));
    EXPECT_TRUE(ShowsFont(made.shows, reinterpret_cast<HFONT>(made.target->SendMessage(WM_GETFONT))));
  }
}

// The sender may delete its font as soon as it was sent: the control shows
// its own copy, also after a DestroyWindow and a new Create of the same
// object, and a null font makes it show its default font again.
template <typename Control>
void ExpectKeepsItsCopy(const char* name) {
  SCOPED_TRACE(name);
  FontPage page;
  Control control;
  ASSERT_TRUE(control.Create(WS_VISIBLE, RECT{0, 0, 160, 120}, &page, 5));
  auto sent = std::make_unique<CFont>();
  sent->CreateFont(-17, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, L"Arial");
  const QFont shown = sent->GetSafeHandle()->font;
  control.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(sent->GetSafeHandle()), TRUE);
  sent.reset();
  control.DestroyWindow();
  ASSERT_TRUE(control.Create(WS_VISIBLE, RECT{0, 0, 160, 120}, &page, 5));
  QWidget* widget = Hosted(&control);
  ASSERT_NE(widget, nullptr);
  const auto answered = reinterpret_cast<HFONT>(control.SendMessage(WM_GETFONT));
  ASSERT_NE(answered, nullptr);
  EXPECT_EQ(answered->font.pixelSize(), shown.pixelSize());
  EXPECT_EQ(widget->font().family(), shown.family());
  EXPECT_EQ(widget->font().pixelSize(), shown.pixelSize());

  control.SendMessage(WM_SETFONT, 0, TRUE);
  EXPECT_EQ(control.SendMessage(WM_GETFONT), 0);
  EXPECT_EQ(widget->font(), QApplication::font(widget));
}

TEST(ControlFonts, AControlKeepsItsOwnCopyOfTheFontItWasSentAndANullFontIsItsDefault) {
  ExpectKeepsItsCopy<CEdit>("edit");
  ExpectKeepsItsCopy<CComboBox>("combo box");
  ExpectKeepsItsCopy<CListCtrl>("list");
  ExpectKeepsItsCopy<CRichEditCtrl>("rich edit");
  ExpectKeepsItsCopy<CMonthCalCtrl>("month calendar");
}

// A control's copy is the font it was sent: its weight (a semi-bold one
// too), strike-out and pitch, whether the control is drawn, hosted or the
// list's header.
TEST(ControlFonts, TheCopyKeepsWeightStrikeOutAndPitch) {
  const struct {
    int weight;
    BYTE strikeOut;
    BYTE pitchAndFamily;
  } fonts[] = {
      {400, 0, DEFAULT_PITCH}, {600, 0, DEFAULT_PITCH}, {700, 0, DEFAULT_PITCH}, {800, 0, DEFAULT_PITCH},
      {400, 1, DEFAULT_PITCH}, {400, 0, FIXED_PITCH},   {600, 1, FIXED_PITCH | FF_MODERN},
  };
  FontPage page;
  CTextStatic drawn;
  ASSERT_TRUE(drawn.Create(L"MMMM", WS_VISIBLE | SS_LEFT, RECT{0, 0, 240, 50}, &page, 5));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE, RECT{0, 60, 160, 80}, &page, 6));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, RECT{0, 90, 160, 190}, &page, 7));
  const struct {
    const char* name;
    CWnd* control;
  } controls[] = {{"static", &drawn}, {"edit", &edit}, {"header", list.GetHeaderCtrl()}};
  for (const auto& font : fonts) {
    SCOPED_TRACE(testing::Message() << "weight " << font.weight << ", strike-out " << int{font.strikeOut}
                                    << ", pitch " << int{font.pitchAndFamily});
    CFont sent;
    sent.CreateFont(-15, 0, 0, 0, font.weight, 0, 0, font.strikeOut, 1, 0, 0, 0, font.pitchAndFamily, L"Arial");
    const QFont& wanted = sent.GetSafeHandle()->font;
    for (const auto& c : controls) {
      SCOPED_TRACE(c.name);
      c.control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(sent.GetSafeHandle()), TRUE);
      const auto copy = reinterpret_cast<HFONT>(c.control->SendMessage(WM_GETFONT));
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(copy->font.weight(), font.weight);
      EXPECT_EQ(copy->font.strikeOut(), font.strikeOut != 0);
      EXPECT_EQ(copy->font.fixedPitch(), wanted.fixedPitch());
      EXPECT_EQ(copy->font.styleHint(), wanted.styleHint());
      EXPECT_EQ(copy->font.family(), wanted.family());
      EXPECT_EQ(copy->font.pixelSize(), wanted.pixelSize());
    }
  }
}

// A list passes every font it is sent on to its header, as a list view
// does: the dialog's font, and a later one also when the header was given
// a font of its own in between. A header class that takes the header over
// keeps the font the header showed.
TEST(ControlFonts, AListPassesItsFontsToItsHeaderAlsoAfterTheHeaderGotItsOwn) {
  CFont dialogFont;
  dialogFont.CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, L"MS Shell Dlg");
  CFont own;
  own.CreateFont(-20, 0, 0, 0, 700, 0, 0, 0, 1, 0, 0, 0, 0, L"Arial");
  CFont later;
  later.CreateFont(-16, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, L"\uB9D1\uC740 \uACE0\uB515");
  FontPage page;
  page.pageFont = dialogFont.GetSafeHandle();
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, RECT{0, 0, 160, 120}, &page, 5));
  auto* tree = list.widget()->findChild<QTreeWidget*>();
  ASSERT_NE(tree, nullptr);
  QHeaderView* row = tree->header();
  auto headerFont = [&] { return reinterpret_cast<HFONT>(list.GetHeaderCtrl()->SendMessage(WM_GETFONT)); };
  EXPECT_TRUE(ShowsFont(row, dialogFont.GetSafeHandle()));
  EXPECT_TRUE(ShowsFont(row, headerFont()));

  list.GetHeaderCtrl()->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(own.GetSafeHandle()), TRUE);
  EXPECT_TRUE(ShowsFont(row, own.GetSafeHandle()));
  list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(later.GetSafeHandle()), TRUE);
  EXPECT_TRUE(ShowsFont(row, later.GetSafeHandle()));
  EXPECT_TRUE(ShowsFont(row, headerFont()));

  CHeaderCtrl taken;
  ASSERT_TRUE(list.SubclassHeader(&taken));
  EXPECT_TRUE(ShowsFont(row, later.GetSafeHandle()));
  EXPECT_TRUE(ShowsFont(row, headerFont()));
  list.SendMessage(WM_SETFONT, 0, TRUE);
  EXPECT_EQ(headerFont(), nullptr);
  EXPECT_EQ(row->font(), tree->font());
}

// The columns of a control's picture that hold text: pixels darker than
// the button face and edge.
int InkedColumns(CWnd& control) {
  control.UpdateWindow();
  const QImage picture = control.widget()->grab().toImage();
  int columns = 0;
  for (int x = 0; x < picture.width(); ++x) {
    for (int y = 0; y < picture.height(); ++y) {
      if (qGray(picture.pixel(x, y)) < 100) {
        ++columns;
        break;
      }
    }
  }
  return columns;
}

// A drawn control of `style` with the caption "MMMM".
template <typename Control>
std::function<std::shared_ptr<CWnd>(CWnd*)> Drawn(DWORD style) {
  return [style](CWnd* page) {
    auto control = std::make_shared<Control>();
    EXPECT_TRUE(control->Create(L"MMMM", WS_VISIBLE | style, RECT{0, 0, 240, 50}, page, 5));
    return std::shared_ptr<CWnd>(control);
  };
}

TEST(ControlFonts, DrawnControlsDrawTheirTextInTheFontTheyAreSent) {
  const struct {
    const char* name;
    std::function<std::shared_ptr<CWnd>(CWnd*)> make;
  } kinds[] = {
      {"button", Drawn<CButton>(0)},
      {"multi-line button", Drawn<CButton>(BS_MULTILINE)},
      {"check box", Drawn<CCheckButton>(BS_AUTOCHECKBOX)},
      {"static", Drawn<CTextStatic>(SS_LEFT)},
  };
  CFont small;
  small.CreateFont(-10, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, L"Arial");
  CFont large;
  large.CreateFont(-30, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, L"Arial");
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    orvo::test::TestWindow page;
    const std::shared_ptr<CWnd> control = kind.make(&page);
    control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(small.GetSafeHandle()), TRUE);
    const int smallInk = InkedColumns(*control);
    control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(large.GetSafeHandle()), TRUE);
    const int largeInk = InkedColumns(*control);
    EXPECT_GT(smallInk, 0);
    EXPECT_GT(largeInk, smallInk * 2);
    const auto answered = reinterpret_cast<HFONT>(control->SendMessage(WM_GETFONT));
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered->font.pixelSize(), 30);
  }
}

}  // namespace

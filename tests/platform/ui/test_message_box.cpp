// The message box shows its text as given, as a Windows box does: a text
// that looks like markup (an account service's error message) is not read
// as HTML, which could load local files.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <string>

#include "platform/ui/message_box.h"
#include "tests/support/message_box_recorder.h"

namespace {

TEST(MessageBox, ItsTextShowsAsGivenEvenWhenItLooksLikeMarkup) {
  orvo::ui::SetMessageBoxAnswerer(nullptr);  // a real box
  for (const wchar_t* text : {L"Busy <img src=\"file:///tmp/orvo-no-such-picture.png\">", L"<b>Gate</b> & <i>Yard</i>",
                              L"a &lt; b"}) {
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
          format = label->textFormat();
          shown = label->text();
        }
        box->button(QMessageBox::Ok)->click();
      }
    });
    poll.start(1);
    EXPECT_EQ(MessageBoxW(nullptr, text, L"caption", MB_OK), IDOK);
    EXPECT_EQ(format, Qt::PlainText) << QString::fromWCharArray(text).toStdString();
    EXPECT_EQ(shown.toStdWString(), std::wstring(text));
  }
  orvo::test::MessageBoxRecorder::InstallDefault();
}

}  // namespace

// CDC: text output with the selected font, text colour, background mode
// and alignment; DrawText's layout rules.
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/dc_impl.h"
#include "platform/ui/gdi/raster.h"
#include "platform/ui/gdi/shaped_text.h"

namespace {

// "&x" marks a mnemonic (dropped here), "&&" is a literal "&".
QString StripPrefixes(const QString& text) {
  QString out;
  out.reserve(text.size());
  // Each "&" consumes the character after it and copies that character as is, so "&&" yields "&"
  // and "&F" yields "F"; a lone "&" at the end is dropped.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) {
      out += text[i];
    } else if (i + 1 < text.size()) {
      out += text[++i];
    }
  }
  return out;
}

using orvo::gdi::LineAdvance;

// Greedy word wrap of one paragraph to `width` pixels; a word longer than
// the width stays whole on its own line.
void WrapParagraph(const QString& paragraph, const QFontMetrics& metrics, int width, QStringList& lines) {
  // Splitting on single spaces turns runs of spaces into empty words, and each one rejoins with
  // one space, so spacing inside a paragraph survives wrapping.
  const QStringList words = paragraph.split(QLatin1Char(' '));
  QString line;
  for (const QString& word : words) {
    const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    // A line breaks only when it already holds a word, so an over-wide word lands whole on a fresh
    // line and is never split.
    if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
      lines << line;
      line = word;
    } else {
      line = candidate;
    }
  }
  // The last line is always pushed, so an empty paragraph still takes one line.
  lines << line;
}

QStringList LayoutLines(const QString& text, const QFontMetrics& metrics, int width, UINT format) {
  QStringList lines;
  // Single-line mode deletes CR and LF without putting a space in their place, so "a\nb" lays out
  // as "ab".
  if (format & DT_SINGLELINE) {
    QString single = text;
    single.remove(QLatin1Char('\r'));
    single.remove(QLatin1Char('\n'));
    lines << single;
    return lines;
  }
  QString body = text;
  // CR is removed so that CR LF pairs split exactly like LF alone.
  body.remove(QLatin1Char('\r'));
  for (const QString& paragraph : body.split(QLatin1Char('\n'))) {
    if (format & DT_WORDBREAK) WrapParagraph(paragraph, metrics, width, lines);
    else lines << paragraph;
  }
  return lines;
}

}  // namespace

CSize CDC::GetTextExtent(const CString& text) const {
  const QFontMetrics metrics(impl_->font);
  // The width uses LineAdvance, the measure TextOut and DrawText use to place text, so extents
  // match what is painted.
  return CSize(LineAdvance(impl_->font, QString::fromStdWString(text.str())), metrics.height());
}

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }

BOOL CDC::TextOut(int x, int y, LPCWSTR text, int count) {
  QImage* image = Target();
  if (!image || !text || count < 0) return FALSE;
  const QString q = QString::fromWCharArray(text, count);
  const QFontMetrics metrics(impl_->font);
  const int width = LineAdvance(impl_->font, q);
  const int height = metrics.height();
  int left = x;
  // TA_CENTER's bits include TA_RIGHT's, so centre is tested first for all its bits; TA_BASELINE
  // contains TA_BOTTOM's bit in the same way. Example: alignment 6, width 40 at x 100 gives left
  // 80.
  if ((impl_->textAlign & TA_CENTER) == TA_CENTER) left = x - width / 2;
  else if (impl_->textAlign & TA_RIGHT) left = x - width;
  int top = y;
  if ((impl_->textAlign & TA_BASELINE) == TA_BASELINE) top = y - metrics.ascent();
  else if (impl_->textAlign & TA_BOTTOM) top = y - height;
  const QPoint at = impl_->ToDevice(left, top);
  if (impl_->bkMode == OPAQUE)
    orvo::gdi::FillRectRop(*image, QRect(at, QSize(width, height)), orvo::gdi::ToRgb(impl_->bkColor), R2_COPYPEN);
  QPainter painter(image);
  painter.setPen(QColor(orvo::gdi::ToRgb(impl_->textColor)));
  // DrawLine takes the baseline, one ascent below the top of the cell.
  orvo::gdi::DrawLine(painter, at + QPoint(0, metrics.ascent()), impl_->font, q);
  return TRUE;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return DrawText(text.GetString(), text.GetLength(), rect, format);
}

int CDC::DrawText(LPCWSTR text, int count, LPRECT rect, UINT format) {
  if (!text || !rect) return 0;
  // A negative count reads up to the terminating null.
  QString q = count < 0 ? QString::fromWCharArray(text) : QString::fromWCharArray(text, count);
  if (!(format & DT_NOPREFIX)) q = StripPrefixes(q);
  const QFontMetrics metrics(impl_->font);
  const int boxWidth = rect->right - rect->left;
  const QStringList lines = LayoutLines(q, metrics, boxWidth, format);
  const int lineHeight = metrics.height();
  // Every line, even an empty one, adds a full line height.
  const int textHeight = lineHeight * static_cast<int>(lines.size());
  int textWidth = 0;
  for (const QString& line : lines) textWidth = std::max(textWidth, LineAdvance(impl_->font, line));

  // Measuring writes the text's width and height back into rect and returns before any target is
  // needed, so nothing is drawn.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + textWidth;
    rect->bottom = rect->top + textHeight;
    return textHeight;
  }
  QImage* image = Target();
  if (!image) return 0;

  int y = rect->top;
  // Vertical centring and bottom alignment apply only to single-line text. Example: a 40-pixel box
  // with 16-pixel lines and DT_VCENTER starts 12 pixels down.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
  }
  const int firstTop = y;
  QPainter painter(image);
  // The layout above is in logical units; the painter maps them.
  painter.translate(impl_->Offset());
  if (!(format & DT_NOCLIP))
    painter.setClipRect(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)));
  painter.setPen(QColor(orvo::gdi::ToRgb(impl_->textColor)));
  for (const QString& line : lines) {
    const int lineWidth = LineAdvance(impl_->font, line);
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (boxWidth - lineWidth) / 2;
    else if (format & DT_RIGHT) x = rect->right - lineWidth;
    if (impl_->bkMode == OPAQUE)
      painter.fillRect(QRect(x, y, lineWidth, lineHeight), QColor(orvo::gdi::ToRgb(impl_->bkColor)));
    orvo::gdi::DrawLine(painter, QPoint(x, y + metrics.ascent()), impl_->font, line);
    y += lineHeight;
  }
  // The result runs from the box's top to the last line's bottom, so it includes the vertical
  // offset: the centred example returns 12 + 16 = 28.
  return firstTop - rect->top + textHeight;
}

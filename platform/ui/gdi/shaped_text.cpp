#include "platform/ui/gdi/shaped_text.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <atomic>

#include "platform/base/mutex.h"

namespace orvo::gdi {
namespace {

// Room for the lines of many views with texts that change (statistics,
// counters); a full cache starts again.
constexpr qsizetype kCapacity = 256;

struct Key {
  QFont font;
  QString text;
  Qt::LayoutDirection direction;
  bool operator==(const Key& other) const {
    return direction == other.direction && text == other.text && font == other.font;
  }
};

size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.font, key.text, key.direction); }

struct Line {
  int advance = 0;
  QList<QGlyphRun> runs;  // the baseline at y = 0
};

struct Cache {
  int generation = 0;
  QHash<Key, Line> lines;
};

// Glyph runs hold font engines, which the application releases when it
// ends: a cache made before that is abandoned rather than freed.
std::atomic<int> g_generation{0};
orvo::platform::Mutex g_registerMutex;
int g_registeredGeneration GUARDED_BY(g_registerMutex) = -1;

struct ThreadCache {
  Cache* cache = nullptr;
  ~ThreadCache() {
    if (cache && cache->generation == g_generation) delete cache;
  }
};
thread_local ThreadCache t_cache;

// Runs on the main thread while the application object is destroyed,
// before its fonts go.
void ReleaseOnApplicationEnd() {
  if (t_cache.cache && t_cache.cache->generation == g_generation) delete t_cache.cache;
  t_cache.cache = nullptr;
  ++g_generation;
}

Cache* ThisThreadsCache() {
  if (!QGuiApplication::instance()) return nullptr;
  const int generation = g_generation;
  if (t_cache.cache && t_cache.cache->generation != generation) t_cache.cache = nullptr;
  if (!t_cache.cache) {
    {
      orvo::platform::MutexLock lock(g_registerMutex);
      if (g_registeredGeneration != generation) {
        qAddPostRoutine(ReleaseOnApplicationEnd);
        g_registeredGeneration = generation;
      }
    }
    t_cache.cache = new Cache{generation, {}};
  }
  return t_cache.cache;
}

// Decorations are drawn by drawText itself and control characters lay out
// differently in a text layout, so such lines are never kept.
bool Keepable(const QFont& font, const QString& text) {
  if (text.isEmpty() || font.underline() || font.strikeOut() || font.overline()) return false;
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

// Laid out as a painter with that direction lays out drawText.
Line Shape(const QFont& font, const QString& text, Qt::LayoutDirection direction) {
  Line line;
  line.advance = QFontMetrics(font).horizontalAdvance(text);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(direction);
  layout.setTextOption(option);
  layout.beginLayout();
  const QTextLine textLine = layout.createLine();
  layout.endLayout();
  const qreal ascent = textLine.ascent();
  line.runs = textLine.glyphRuns();
  for (QGlyphRun& run : line.runs) {
    QList<QPointF> positions = run.positions();
    for (QPointF& p : positions) p.ry() -= ascent;
    run.setPositions(positions);
  }
  return line;
}

const Line* Find(const QFont& font, const QString& text, Qt::LayoutDirection direction) {
  if (!Keepable(font, text)) return nullptr;
  Cache* cache = ThisThreadsCache();
  if (!cache) return nullptr;
  Key key{font, text, direction};
  const auto it = cache->lines.constFind(key);
  if (it != cache->lines.constEnd()) return &*it;
  if (cache->lines.size() >= kCapacity) cache->lines.clear();
  return &*cache->lines.insert(std::move(key), Shape(font, text, direction));
}

}  // namespace

int LineAdvance(const QFont& font, const QString& text) {
  // The advance is the same in any direction; a picture's painter lays out
  // in the automatic one, so that entry serves its drawing too.
  const Line* line = Find(font, text, Qt::LayoutDirectionAuto);
  return line ? line->advance : QFontMetrics(font).horizontalAdvance(text);
}

void DrawLine(QPainter& painter, QPoint baseline, const QFont& font, const QString& text) {
  const Line* line = Find(font, text, painter.layoutDirection());
  if (!line) {
    painter.setFont(font);
    painter.drawText(baseline, text);
    return;
  }
  for (const QGlyphRun& run : line->runs) painter.drawGlyphRun(baseline, run);
}

}  // namespace orvo::gdi

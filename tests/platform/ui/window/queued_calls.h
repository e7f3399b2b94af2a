// Counts the queued calls that reach the application object, for the
// window layer's tests.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace orvo::test {

// Counts the queued calls that reach the application object (a present
// asked for from a worker is one).
class QueuedCalls : public QObject {
 public:
  QueuedCalls() { QCoreApplication::instance()->installEventFilter(this); }
  ~QueuedCalls() override { QCoreApplication::instance()->removeEventFilter(this); }
  // Delivers the queued calls waiting now (no paint runs), and their count.
  int Deliver() {
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    return count_;
  }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (target == QCoreApplication::instance() && event->type() == QEvent::MetaCall) ++count_;
    return false;
  }

 private:
  int count_ = 0;
};

}  // namespace orvo::test

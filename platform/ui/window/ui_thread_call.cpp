/*
 * Queues a plain function to run later on the target's thread.
 */
#include "platform/ui/window/internal/ui_thread_call.h"

#include <QObject>

namespace orvo::ui {

void QueueUiThreadCall(QObject* target, void (*call)()) {
  QMetaObject::invokeMethod(target, call, Qt::QueuedConnection);
}

}  // namespace orvo::ui

/*
 * Plays the toolkit's alert sound for any beep type and always reports success.
 */
#include "platform/ui/message_beep.h"

#include <QApplication>

BOOL MessageBeep(UINT) {
  QApplication::beep();
  return TRUE;
}

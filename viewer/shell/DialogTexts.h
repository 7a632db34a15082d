// Small helpers of the page view's dialogs: UTF-8 literals as QStrings and
// the validation messages of their fields.
#pragma once

#include "platform/sjis/Sjis.h"

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

#include <string>

namespace dialogtexts {

using platform::sjis::qs;
using platform::sjis::sj;

// A warning with OK through the message sink.
void warn(const char8_t *utf8);
void warnCp932(const std::string &text);
// "low から high までの整数を入力してください。"
void warnRange(unsigned low, unsigned high);
// The dialog's layout: the row, and below it the default button (accept)
// and "キャンセル" (reject). Returns the default button.
QPushButton *addRowAndButtons(QDialog &dialog, QHBoxLayout *row, const QString &okText);

}

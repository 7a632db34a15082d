// Small builders of the controls the input dialogs place: labels, unit and
// symbol labels, numeric fields, drop-list combos, group boxes and the
// frame statics that grids are created over. Each control carries its
// template identifier (objectName and the status bar's control id).
#pragma once

#include <QRect>
#include <QString>

#include <initializer_list>
#include <string>

class CEnterComboList;
class CEnterNum;
class CTStatic;
class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace dialogcontrols {

QString Text(const char8_t *utf8);

// A plain static text (UTF-8 literal); id 0 for none.
QLabel *Label(QWidget *dialog, const char8_t *utf8, const QRect &rect, int id = 0);
// A label with subscripts and superscripts ("γ_c", "kN/m^3"), CP932 text.
CTStatic *ScriptLabel(QWidget *dialog, int id, const std::string &textCp932, const QRect &rect);
CTStatic *ScriptLabel(QWidget *dialog, int id, const char8_t *utf8, const QRect &rect);
CEnterNum *NumberField(QWidget *dialog, int id, const QRect &rect);
// A drop-list combo with its items and status help.
CEnterComboList *ComboList(QWidget *dialog, int id, std::initializer_list<const char8_t *> items, const QRect &rect,
                           const char8_t *help);
// A combo placed with a template rectangle (list included) made one line high.
void FitComboHeight(QComboBox &combo);
QGroupBox *Group(QWidget *dialog, const char8_t *utf8, const QRect &rect);
// The black frame static a grid is created over.
QWidget *GridFrame(QWidget *dialog, int id, const QRect &rect);

}

/*
 * Builds controls at a given rectangle as children of the dialog passed in, which therefore owns
 * them. Builders other than Group go through place, which also records a non-zero id so that
 * CTimerStatus can look up the control's help text.
 */
#include "calc/ui/DialogControls.h"

#include "calc/ui/CEnterComboList.h"
#include "calc/ui/CEnterNum.h"
#include "calc/ui/CTStatic.h"
#include "calc/ui/CTimerStatus.h"
#include "platform/sjis/Sjis.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace dialogcontrols {

namespace {

template <class Control>
Control *place(Control *control, int id, const QRect &rect)
{
    control->setGeometry(rect);
    if (id != 0) {
        control->setObjectName(QString::number(id));
        CTimerStatus::SetControlId(control, id);
    }
    return control;
}

}

QString Text(const char8_t *utf8)
{
    return platform::sjis::qs(utf8);
}

QLabel *Label(QWidget *dialog, const char8_t *utf8, const QRect &rect, int id)
{
    auto *label = new QLabel(Text(utf8), dialog);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return place(label, id, rect);
}

CTStatic *ScriptLabel(QWidget *dialog, int id, const std::string &textCp932, const QRect &rect)
{
    // Placed before SetText, which works from the current geometry: the rectangle gives the plain
    // text's top and height, and its width is replaced by the measured one.
    auto *label = place(new CTStatic(dialog), id, rect);
    label->SetText(textCp932);
    return label;
}

CTStatic *ScriptLabel(QWidget *dialog, int id, const char8_t *utf8, const QRect &rect)
{
    return ScriptLabel(dialog, id, platform::sjis::literal(utf8), rect);
}

CEnterNum *NumberField(QWidget *dialog, int id, const QRect &rect)
{
    return place(new CEnterNum(dialog), id, rect);
}

CEnterComboList *ComboList(QWidget *dialog, int id, std::initializer_list<const char8_t *> items, const QRect &rect,
                           const char8_t *help)
{
    auto *combo = place(new CEnterComboList(dialog), id, rect);
    for (const char8_t *item : items)
        combo->addItem(Text(item));
    // Comes after the items, because the count and the size hint depend on them.
    FitComboHeight(*combo);
    // The help table is keyed by id alone, so this replaces the text of an equal id in another
    // dialog.
    if (help)
        CTimerStatus::AddHelpString(id, platform::sjis::literal(help));
    return combo;
}

void FitComboHeight(QComboBox &combo)
{
    // A template's combo rectangle includes the dropped list; the closed
    // box is one line high.
    combo.setMaxVisibleItems(std::max(1, combo.count()));
    // Only shrinks: with a hint of 22, a height of 100 becomes 22 and a height of 18 stays.
    combo.resize(combo.width(), std::min(combo.height(), combo.sizeHint().height()));
}

QGroupBox *Group(QWidget *dialog, const char8_t *utf8, const QRect &rect)
{
    auto *group = new QGroupBox(Text(utf8), dialog);
    group->setGeometry(rect);
    // The group box is a sibling of the controls shown inside it, so it goes to the bottom of the
    // stack to keep from covering them.
    group->lower();
    return group;
}

QWidget *GridFrame(QWidget *dialog, int id, const QRect &rect)
{
    auto *frame = new QFrame(dialog);
    frame->setFrameShape(QFrame::Box);
    return place(frame, id, rect);
}

}

/*
 * Keeps two limits apart: the spin box's wide range decides what can be typed, m_high how far the
 * arrows go.
 */
#include "viewer/shell/PageSpinBox.h"

#include <QLineEdit>

#include <algorithm>

PageSpinBox::PageSpinBox(QWidget *parent) : QSpinBox(parent)
{
    setRange(-99999999, 99999999);
    setValue(1);
}

void PageSpinBox::SetSpinRange(int highest)
{
    m_high = std::max(highest, 1);
}

long long PageSpinBox::TypedNumber(bool *ok) const
{
    return lineEdit()->text().trimmed().toLongLong(ok);
}

void PageSpinBox::stepBy(int steps)
{
    bool ok = false;
    const long long typed = TypedNumber(&ok);
    // With m_high 20, a typed 500 and one step down give 499, clamped to 20; an empty field counts
    // as 1.
    const long long from = ok ? typed : 1;
    setValue(static_cast<int>(std::clamp<long long>(from + steps, 1, m_high)));
    selectAll();
}

QAbstractSpinBox::StepEnabled PageSpinBox::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (value() < m_high)
        enabled |= StepUpEnabled;
    if (value() > 1)
        enabled |= StepDownEnabled;
    return enabled;
}

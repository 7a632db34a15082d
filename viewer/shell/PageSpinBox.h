// A page number field with its spin arrows: any whole number may be typed
// (the dialog or pane checks it), the arrows stay within 1 .. the highest
// page.
#pragma once

#include <QSpinBox>

class PageSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit PageSpinBox(QWidget *parent = nullptr);

    // The arrows' range 1 .. highest (1 .. 1 when highest is below 1).
    void SetSpinRange(int highest);
    int SpinHighest() const { return m_high; }
    // The typed number; ok false when the field holds no number.
    long long TypedNumber(bool *ok) const;
    // The field as typed into.
    QLineEdit *Editor() const { return lineEdit(); }

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_high = 1;
};

/*
 * Supplies the parts that settings dialogs share: text conversion, fields that check their input,
 * a tabbed sheet and common rows of controls. A sheet gets its pages through AddPage before
 * DoModal runs it. A page is initialised when it is first opened, must agree through OnKillActive
 * before it is left or OK is taken, and gets OnOK only if it was opened. The reading helpers
 * report bad input themselves and leave the caller's variable unchanged.
 */
#include "viewer/shell/SettingsPageKit.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/OrvinModal.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>
#include <cstdio>

namespace settingskit {

QString toQ(const std::string &cp932)
{
    return platform::sjis::toQString(cp932);
}

std::string fromQ(const QString &text)
{
    return platform::sjis::fromQString(text);
}

void refuse(const std::string &textCp932, QWidget *focus)
{
    platform::messageSink().show(textCp932, "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    // Without a widget only the message is shown; a line edit also gets its text selected, ready
    // to be overtyped.
    if (focus) {
        focus->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(focus))
            edit->selectAll();
    }
}

bool readCp932(QLineEdit *edit, std::string &text)
{
    const std::string bytes = fromQ(edit->text());
    // A character that Shift-JIS lacks does not survive the way there and back, so the two strings
    // differ.
    if (toQ(bytes) != edit->text()) {
        refuse(sj(u8"Shift-JISで表せない文字が含まれています。"), edit);
        return false;
    }
    text = bytes;
    return true;
}

//===== IntEdit

IntEdit::IntEdit(QWidget *parent, const char *name) : QLineEdit(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
}

IntEdit::IntEdit(int minimum, int maximum, QWidget *parent, const char *name)
    : QLineEdit(parent), m_ranged(true), m_min(minimum), m_max(maximum)
{
    if (name)
        setObjectName(QLatin1String(name));
}

void IntEdit::setValue(int value)
{
    setText(QString::number(value));
}

bool IntEdit::parse(const QString &text, int &value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    int i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        i = 1;
    }
    // A sign alone is no number.
    if (i >= t.size())
        return false;
    long long n = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Only ASCII digits pass; a full-width "３" is refused.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        n = n * 10 + (c.unicode() - '0');
        // 2147483648 must get past here because it is valid with a minus sign; the check after the
        // loop refuses it without one. Stopping at this point also keeps long digit strings from
        // overflowing n.
        if (n > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (negative)
        n = -n;
    if (n < INT_MIN || n > INT_MAX)
        return false;
    value = static_cast<int>(n);
    return true;
}

bool IntEdit::readChecked(int &value)
{
    int n = 0;
    if (!parse(text(), n)) {
        refuse(sj(u8"整数を入力してください。"), this);
        return false;
    }
    // Both bounds are allowed: a field for 1 to 8000 takes 8000 and refuses 0 and 8001.
    if (m_ranged && (n < m_min || n > m_max)) {
        char text[96];
        std::snprintf(text, sizeof text, "%d", m_min);
        std::string message = text;
        std::snprintf(text, sizeof text, "%d", m_max);
        message += sj(u8" から ") + text + sj(u8" までの整数を入力してください。");
        refuse(message, this);
        return false;
    }
    value = n;
    return true;
}

//===== SheetPage

SheetPage::SheetPage(const std::string &titleCp932, QWidget *parent) : QWidget(parent), m_title(titleCp932)
{
}

//===== PropertySheet

PropertySheet::PropertySheet(const std::string &captionCp932, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(toQ(captionCp932));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pages"));
    layout->addWidget(m_tabs);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(qs(u8"キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    // OK does not accept the dialog directly, since the active page may refuse; Cancel closes it
    // without asking a page.
    connect(ok, &QPushButton::clicked, this, [this] { OnOkButton(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
}

void PropertySheet::AddPage(SheetPage *page)
{
    m_pages.push_back(page);
    // The first tab added becomes current and sends currentChanged. The flag keeps OnTabChanged
    // from acting on it, so no page is initialised before DoModal.
    m_switching = true;
    m_tabs->addTab(page, toQ(page->Title()));
    m_switching = false;
}

SheetPage *PropertySheet::Page(int index) const
{
    if (index < 0 || index >= PageCount())
        return nullptr;
    return m_pages[static_cast<size_t>(index)];
}

int PropertySheet::DoModal()
{
    // A start page outside the sheet falls back to the first.
    const int start = m_startPage >= 0 && m_startPage < PageCount() ? m_startPage : 0;
    m_switching = true;
    m_tabs->setCurrentIndex(start);
    m_switching = false;
    m_current = start;
    // The tab change above was muted, so the start page has to be opened by hand.
    Activate(start);
    const int result = RunModalDialog(*this) == QDialog::Accepted ? kOk : kCancel;
    m_activePage = m_tabs->currentIndex();
    return result;
}

void PropertySheet::OnTabChanged(int index)
{
    if (m_switching || index == m_current)
        return;
    SheetPage *left = Page(m_current);
    if (left && !left->OnKillActive()) {
        // The page stays.
        m_switching = true;
        // The tab has already changed when the signal arrives, so a refusal means switching back.
        // The flag keeps this from calling OnTabChanged again and asking a page twice.
        m_tabs->setCurrentIndex(m_current);
        m_switching = false;
        return;
    }
    m_current = index;
    Activate(index);
}

void PropertySheet::Activate(int index)
{
    SheetPage *page = Page(index);
    // A page is initialised on its first opening only; coming back to it keeps what the user
    // entered.
    if (!page || m_opened.count(page))
        return;
    m_opened.insert(page);
    page->OnInitDialog();
}

void PropertySheet::OnOkButton()
{
    // Asking the active page is enough: the other opened pages agreed when they were left.
    SheetPage *active = Page(m_tabs->currentIndex());
    if (active && !active->OnKillActive())
        return;
    for (SheetPage *page : m_pages)
        if (m_opened.count(page))
            page->OnOK();
    accept();
}

//===== rows every page shares

std::vector<QWidget *> PageRangeRow::Controls() const
{
    // This order is also the order from left to right in which addPageRangeRow places the
    // controls.
    return {startPage, fromLabel, endPage, toLabel, toLast};
}

PageRangeRow addPageRangeRow(QWidget *page, QBoxLayout *layout)
{
    PageRangeRow r;
    auto *row = new QHBoxLayout;
    r.startPage = new IntEdit(1, 8000, page, "StartPage");
    r.fromLabel = new QLabel(qs(u8"ページから"), page);
    // Takes no bounds, unlike the start page.
    r.endPage = new IntEdit(page, "EndPage");
    r.toLabel = new QLabel(qs(u8"ページまで"), page);
    r.toLast = new QCheckBox(qs(u8"最終ページまで"), page);
    r.toLast->setObjectName(QStringLiteral("ToLastPage"));
    for (QWidget *w : r.Controls())
        row->addWidget(w);
    row->addStretch();
    layout->addLayout(row);
    return r;
}

QCheckBox *addRotateCheck(QWidget *page, QBoxLayout *layout)
{
    auto *rotate = new QCheckBox(qs(u8"横用紙の設定を縦用紙に合わせる"), page);
    rotate->setObjectName(QStringLiteral("Rotate"));
    layout->addWidget(rotate);
    return rotate;
}

QPushButton *addDefaultsButton(QWidget *page, QBoxLayout *layout)
{
    // This stretch pushes the button to the bottom, the one in the row to the right.
    layout->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *defaults = new QPushButton(qs(u8"規定値に戻す"), page);
    defaults->setObjectName(QStringLiteral("Defaults"));
    bottom->addWidget(defaults);
    layout->addLayout(bottom);
    return defaults;
}

//===== ShowCheckLink

void ShowCheckLink::Set(QCheckBox *show, std::vector<QWidget *> controlled)
{
    m_show = show;
    m_controlled = std::move(controlled);
}

void ShowCheckLink::Refresh()
{
    // Without a check box the controlled widgets are disabled.
    const bool on = m_show && m_show->isChecked();
    for (QWidget *w : m_controlled)
        w->setEnabled(on);
}

//===== LastPageLink

void LastPageLink::Set(QCheckBox *toLast, QLineEdit *toPage)
{
    m_toLast = toLast;
    m_toPage = toPage;
}

void LastPageLink::Refresh(int pageCount)
{
    if (!m_toLast || !m_toPage)
        return;
    if (m_toLast->isChecked()) {
        // The page count replaces what was typed. Clearing the check box leaves that number in the
        // field and makes it editable again.
        m_toPage->setText(QString::number(pageCount));
        m_toPage->setReadOnly(true);
    } else {
        m_toPage->setReadOnly(false);
    }
}

}

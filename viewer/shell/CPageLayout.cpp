/*
 * Edits how far tables and figures may be shrunk to fit a page, as two pairs of a check box and an
 * editable percent list. OnInitDialog fills the pairs from the settings, typing is filtered key by
 * key against the last accepted text, and losing the focus tidies the field. OnKillActive checks
 * the range; OnOK stores the fields without a check of its own, so it relies on that one having
 * passed.
 */
#include "viewer/shell/CPageLayout.h"

#include "viewer/report/IProfile.h"
#include "viewer/report/ReportSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

using namespace settingskit;

CPageLayout::CPageLayout(ReportSettings &settings, IProfile *userStore, const IProfile *factory, QWidget *parent)
    : SheetPage(sj(u8"ページレイアウト"), parent), m_settings(settings), m_userStore(userStore), m_factory(factory)
{
    auto *layout = new QVBoxLayout(this);
    const char8_t *const boxes[2] = {u8"ページに収まらない場合表を縮小する", u8"ページに収まらない場合図を縮小する"};
    const char *const names[2] = {"Chart", "Figure"};
    for (int i = 0; i < 2; ++i) {
        Scale &s = m_scales[i];
        s.box = new QCheckBox(qs(boxes[i]), this);
        s.box->setObjectName(QStringLiteral("Reduce%1").arg(QLatin1String(names[i])));
        s.list = new QComboBox(this);
        s.list->setObjectName(QStringLiteral("%1Scale").arg(QLatin1String(names[i])));
        s.list->setEditable(true);
        s.list->setInsertPolicy(QComboBox::NoInsert);
        s.list->setMinimumWidth(s.list->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 48);
        s.list->addItems({QStringLiteral("90%"), QStringLiteral("80%"), QStringLiteral("70%"), QStringLiteral("60%"),
                          QStringLiteral("50%")});
        // Typing "8" stays "8": no completion from the list's items.
        s.list->setCompleter(nullptr);
        // The list keeps the focus for its edit field, so it gets the focus-out.
        s.list->installEventFilter(this);
        s.list->lineEdit()->installEventFilter(this);
        layout->addWidget(s.box);
        auto *row = new QHBoxLayout;
        row->addSpacing(20);
        row->addWidget(s.list);
        row->addWidget(new QLabel(qs(u8"まで縮小可能にする"), this));
        row->addStretch();
        layout->addLayout(row);
        Scale *scale = &s;
        // clicked comes from the user only, not from setChecked, so ShowScale can set the box
        // without flipping reduce a second time.
        connect(s.box, &QCheckBox::clicked, this, [scale] {
            scale->reduce = !scale->reduce;
            scale->list->setEnabled(scale->reduce);
        });
        connect(s.list, &QComboBox::editTextChanged, this, [this, scale] { OnTyped(*scale); });
    }
    QPushButton *defaults = addDefaultsButton(this, layout);
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
}

int CPageLayout::LeadingNumber(const QString &text)
{
    // "85%" gives 85; an empty text or a lone "%" gives 0, which OnKillActive refuses.
    const QByteArray bytes = text.toLatin1();
    return static_cast<int>(std::strtol(bytes.constData(), nullptr, 10));
}

bool CPageLayout::IsAcceptableTyping(const QString &text)
{
    if (text.isEmpty())
        return true;
    // Three characters allow "100" or "85%" but not a typed "100%". The value is not judged here,
    // because a half-typed number must pass.
    if (text.size() > 3)
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && !(i == text.size() - 1 && c == QLatin1Char('%')))
            return false;
    }
    return true;
}

void CPageLayout::ShowScale(Scale &s, bool reduce, int percent)
{
    s.reduce = reduce;
    // setEditText reports a text change like typing does. Without the flag OnTyped would turn down
    // a four-character text such as "100%" and put the old one back.
    m_settingText = true;
    s.list->setEditText(QStringLiteral("%1%").arg(percent));
    m_settingText = false;
    s.accepted = s.list->currentText();
    s.list->setEnabled(reduce);
    s.box->setChecked(reduce);
}

void CPageLayout::OnTyped(Scale &s)
{
    if (m_settingText)
        return;
    const QString text = s.list->currentText();
    if (IsAcceptableTyping(text)) {
        s.accepted = text;
        return;
    }
    // Putting the text back changes it again; the flag keeps that from re-entering this handler.
    // "8x" returns to "8".
    m_settingText = true;
    s.list->setEditText(s.accepted);
    m_settingText = false;
}

void CPageLayout::OnLostFocus(Scale &s)
{
    QString text = s.list->currentText();
    // "250" becomes "100%" and "85" becomes "85%"; an empty field becomes "%".
    if (LeadingNumber(text) > 100)
        text = QStringLiteral("100");
    if (!text.endsWith(QLatin1Char('%')))
        text += QLatin1Char('%');
    m_settingText = true;
    s.list->setEditText(text);
    m_settingText = false;
    s.accepted = text;
}

bool CPageLayout::eventFilter(QObject *watched, QEvent *event)
{
    // One loss of focus may arrive from both the list and its edit field; the second pass finds
    // the text already tidied and changes nothing.
    if (event->type() == QEvent::FocusOut)
        for (Scale &s : m_scales)
            if (watched == s.list || watched == s.list->lineEdit())
                OnLostFocus(s);
    return SheetPage::eventFilter(watched, event);
}

void CPageLayout::OnInitDialog()
{
    if (m_settings.pagelayout.size() < 2)
        m_settings.pagelayout.resize(2);
    for (int i = 0; i < 2; ++i) {
        const PageLayoutOption &o = m_settings.pagelayout[static_cast<size_t>(i)];
        ShowScale(m_scales[i], o.reduce != 0, o.scale);
    }
}

bool CPageLayout::OnKillActive()
{
    const char8_t *const messages[2] = {u8"表縮小率が不正です", u8"図縮小率が不正です"};
    for (int i = 0; i < 2; ++i) {
        // Checked even when the box is off. A typed "250", cut to "100%" on leaving the field, is
        // still refused, as 99 is the highest value.
        const int n = LeadingNumber(m_scales[i].list->currentText());
        if (n < 1 || n > 99) {
            refuse(sj(messages[i]), m_scales[i].list);
            return false;
        }
    }
    return true;
}

void CPageLayout::OnOK()
{
    if (m_settings.pagelayout.size() < 2)
        m_settings.pagelayout.resize(2);
    // Entry 0 is the table's and entry 1 the figure's. They are set before the store is tested, so
    // the running program gets the values even without a user store.
    for (int i = 0; i < 2; ++i)
        m_settings.pagelayout[static_cast<size_t>(i)] = {m_scales[i].reduce ? 1 : 0,
                                                          LeadingNumber(m_scales[i].list->currentText())};
    if (!m_userStore)
        return;
    const std::string &section = ReportSections::Layout();
    m_userStore->WriteBool(section, "ReduceChart", m_scales[0].reduce);
    m_userStore->WriteInt(section, "ChartScale", m_settings.pagelayout[0].scale);
    m_userStore->WriteBool(section, "ReduceFigure", m_scales[1].reduce);
    m_userStore->WriteInt(section, "FigureScale", m_settings.pagelayout[1].scale);
}

void CPageLayout::OnDefaults()
{
    const std::string &section = ReportSections::Layout();
    const IProfile *f = m_factory;
    // Changes the fields only; nothing is kept until OnOK. Without a factory profile both boxes go
    // off, with 90% for tables and 80% for figures.
    ShowScale(m_scales[0], f ? f->GetBool(section, "ReduceChart", false) : false,
              f ? f->GetInt(section, "ChartScale", 90) : 90);
    ShowScale(m_scales[1], f ? f->GetBool(section, "ReduceFigure", false) : false,
              f ? f->GetInt(section, "FigureScale", 80) : 80);
}

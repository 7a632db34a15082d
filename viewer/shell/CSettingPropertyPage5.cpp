/*
 * Edits three heading levels through one set of fields. m_levels holds the working copy,
 * m_levelShown tells which entry the fields stand for, and StoreLevelShown has to save the fields
 * before ShowLevel fills them for another level. Start numbers are kept as integers and shown as
 * text in the level's style, so a style change parses with the old style and formats with the new
 * one. m_changingLevel and m_filtering silence the handlers while the page sets its own widgets.
 * The report settings are written in OnOK alone.
 */
#include "viewer/shell/CSettingPropertyPage5.h"

#include "viewer/report/IProfile.h"
#include "viewer/report/NumberStyle.h"
#include "viewer/report/ReportSettings.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

using namespace settingskit;

namespace {

constexpr char16_t kCircledOne = 0x2460; // "①"; "⑳" is 0x2473

std::string fallbackText(int level)
{
    return DefaultHeadingNumber(level).Text;
}

QToolButton *arrowButton(Qt::ArrowType arrow, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setObjectName(QLatin1String(name));
    // Holding the button down repeats the click, so the number keeps stepping.
    button->setAutoRepeat(true);
    button->setFixedSize(18, 12);
    return button;
}

}

CSettingPropertyPage5::CSettingPropertyPage5(ReportSettings &settings, const IProfile *factory, QWidget *parent)
    : SheetPage(sj(u8"見出し"), parent), m_settings(settings), m_factory(factory)
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;

    auto *levelLabel = new QLabel(qs(u8"レベル(&L)"), this);
    m_level = new QComboBox(this);
    m_level->setObjectName(QStringLiteral("Level"));
    // The index plus 1 is the level number; OnLevelChanged relies on this.
    m_level->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    levelLabel->setBuddy(m_level);
    grid->addWidget(levelLabel, row, 0);
    grid->addWidget(m_level, row++, 1);

    auto *indentLabel = new QLabel(qs(u8"上のレベルからのインデント(&I)"), this);
    m_indent = new QLineEdit(this);
    m_indent->setObjectName(QStringLiteral("Indent"));
    // Lets digits or nothing be typed but sets no upper limit; eventFilter and StoreLevelShown
    // bring the number down to 100.
    m_indent->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_indent));
    m_indent->installEventFilter(this);
    indentLabel->setBuddy(m_indent);
    m_indentUp = arrowButton(Qt::UpArrow, "IndentUp", this);
    m_indentDown = arrowButton(Qt::DownArrow, "IndentDown", this);
    auto *indentRow = new QHBoxLayout;
    auto *indentArrows = new QVBoxLayout;
    indentArrows->setSpacing(0);
    indentArrows->addWidget(m_indentUp);
    indentArrows->addWidget(m_indentDown);
    indentRow->addWidget(m_indent);
    indentRow->addLayout(indentArrows);
    indentRow->addWidget(new QLabel(qs(u8"文字分"), this));
    grid->addWidget(indentLabel, row, 0);
    grid->addLayout(indentRow, row++, 1);

    auto *styleLabel = new QLabel(qs(u8"番号の種類(&N)"), this);
    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("Style"));
    // The index is stored as the level's style, so the order has to match NumberStyle.
    m_style->addItems({qs(u8"1,2,3,・・・"), qs(u8"A,B,C,・・・"), qs(u8"a,b,c,・・・"), qs(u8"①,②,③,・・・")});
    styleLabel->setBuddy(m_style);
    grid->addWidget(styleLabel, row, 0);
    grid->addWidget(m_style, row++, 1);

    auto *startLabel = new QLabel(qs(u8"見出し開始番号(&F)"), this);
    m_startNum = new QLineEdit(this);
    m_startNum->setObjectName(QStringLiteral("StartNum"));
    m_startNum->installEventFilter(this);
    startLabel->setBuddy(m_startNum);
    auto *startUp = arrowButton(Qt::UpArrow, "StartNumUp", this);
    auto *startDown = arrowButton(Qt::DownArrow, "StartNumDown", this);
    auto *startRow = new QHBoxLayout;
    auto *startArrows = new QVBoxLayout;
    startArrows->setSpacing(0);
    startArrows->addWidget(startUp);
    startArrows->addWidget(startDown);
    startRow->addWidget(m_startNum);
    startRow->addLayout(startArrows);
    startRow->addStretch();
    grid->addWidget(startLabel, row, 0);
    grid->addLayout(startRow, row++, 1);

    auto *textLabel = new QLabel(qs(u8"書式(&S)"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text"));
    textLabel->setBuddy(m_text);
    grid->addWidget(textLabel, row, 0);
    grid->addWidget(m_text, row++, 1);

    // A doubled ampersand in a label shows one.
    auto *note = new QLabel(qs(u8"&&1,&&2,&&3にはそれぞれ、レベル１、レベル２、レベル３の番号が入ります。")
                                .replace(QStringLiteral("&&"), QStringLiteral("&")),
                            this);
    note->setWordWrap(true);
    grid->addWidget(note, row++, 0, 1, 2);

    auto *contentsLabel = new QLabel(qs(u8"目次の表示(&D)"), this);
    m_contents = new QComboBox(this);
    m_contents->setObjectName(QStringLiteral("ContentsDepth"));
    // The index is the number of levels left out: 0 shows all three, 2 shows level 1 only.
    m_contents->addItems({QStringLiteral("1-1-1"), QStringLiteral("1-1"), QStringLiteral("1")});
    contentsLabel->setBuddy(m_contents);
    grid->addWidget(contentsLabel, row, 0);
    grid->addWidget(m_contents, row++, 1);
    layout->addLayout(grid);
    QPushButton *defaults = addDefaultsButton(this, layout);

    // Connected after everything is built: filling a combo box moves its index from -1 to 0, and
    // an earlier connection would run the handlers before the other fields exist.
    connect(m_level, &QComboBox::currentIndexChanged, this, [this](int i) { OnLevelChanged(i); });
    connect(m_style, &QComboBox::currentIndexChanged, this, [this](int i) { OnStyleChanged(i); });
    connect(m_startNum, &QLineEdit::textChanged, this, [this] { OnStartNumberEdited(); });
    connect(startUp, &QToolButton::clicked, this, [this] { StepStartNumber(1); });
    connect(startDown, &QToolButton::clicked, this, [this] { StepStartNumber(-1); });
    connect(m_indentUp, &QToolButton::clicked, this, [this] { StepIndent(1); });
    connect(m_indentDown, &QToolButton::clicked, this, [this] { StepIndent(-1); });
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
}

//----- rules

int CSettingPropertyPage5::StyleLimit(int style)
{
    // Letters and circled numbers are limited to the single characters A to Z and ① to ⑳. Digits,
    // and a style outside the list, get 100.
    switch (static_cast<NumberStyle>(style)) {
    case NumberStyle::UpperLetters:
    case NumberStyle::LowerLetters:
        return 26;
    case NumberStyle::Circled:
        return 20;
    default:
        return 100;
    }
}

// Walks through the runs of ampersands. For level 2, "&1-&2" passes, "&3" fails because 3 is above
// the level, "&1&1" fails because level 1 is already used, and a lone "&" at the end fails. A
// format without any number passes, the empty one included.
bool CSettingPropertyPage5::IsValidFormat(const std::string &format, int level)
{
    bool used[4] = {false, false, false, false};
    size_t pos = 0;
    for (;;) {
        const size_t at = format.find('&', pos);
        if (at == std::string::npos)
            return true;
        size_t end = at;
        while (end < format.size() && format[end] == '&')
            ++end;
        const size_t run = end - at;
        // An even run holds only literal ampersands. In an odd run the last one is a mark: "&&&1"
        // is one literal ampersand followed by the number of level 1.
        if (run % 2 == 0) {
            // With the run at the very end, pos lands one past the size, for which find returns
            // npos and the loop ends.
            pos = end + 1;
            continue;
        }
        if (end >= format.size())
            return false;
        const char *start = format.c_str() + end;
        char *stop = nullptr;
        // Takes all the digits that follow, so "&12" is read as 12 and refused, not as level 1
        // followed by a 2. The range test comes before used[n] to keep the index inside the array.
        const long n = std::strtol(start, &stop, 10);
        if (n < 1 || n > level || used[n])
            return false;
        used[n] = true;
        pos = end + 1;
    }
}

// Letters count from the first character alone, so "C" gives 3; "⑤" gives 0x2464 - 0x2460 + 1 = 5.
// The result is held to 1 to 100 in every style, so a caller that needs the style's own limit has
// to apply StyleLimit.
int CSettingPropertyPage5::ParseNumber(const QString &text, int style)
{
    if (text.isEmpty())
        return 0;
    int n = 0;
    switch (static_cast<NumberStyle>(style)) {
    case NumberStyle::Digits: {
        bool ok = false;
        n = text.toInt(&ok);
        if (!ok)
            return 0;
        break;
    }
    case NumberStyle::UpperLetters:
        n = text[0].unicode() - u'A' + 1;
        break;
    case NumberStyle::LowerLetters:
        n = text[0].unicode() - u'a' + 1;
        break;
    case NumberStyle::Circled:
        n = text.size() == 1 ? text[0].unicode() - kCircledOne + 1 : 0;
        break;
    default:
        return 0;
    }
    return n >= 1 && n <= 100 ? n : 0;
}

// Judges the format for m_levelShown, the level still in the fields, even when the combo box has
// already moved on. Text that cannot be read as CP932 fails as well.
bool CSettingPropertyPage5::CheckFormat()
{
    std::string format;
    if (!readCp932(m_text, format))
        return false;
    if (IsValidFormat(format, m_levelShown))
        return true;
    refuse(sj(u8"書式が不正です"), m_text);
    return false;
}

//----- showing and storing a level

void CSettingPropertyPage5::ShowStartNumber(int n)
{
    // Changes the level as well as the field. The limit and the format both come from level.style,
    // so a new style has to be stored before this is called.
    Level &level = m_levels[m_levelShown - 1];
    n = std::clamp(n, 1, StyleLimit(level.style));
    level.startNum = n;
    // setText emits textChanged at once; the flag keeps OnStartNumberEdited from filtering text
    // the page wrote itself.
    m_filtering = true;
    m_startNum->setText(toQ(FormatNumberStyle(level.style, n)));
    m_filtering = false;
    m_acceptedStartText = m_startNum->text();
}

void CSettingPropertyPage5::ShowLevel(int levelNumber)
{
    // Set before the rest because ShowStartNumber works on m_levelShown.
    m_levelShown = levelNumber;
    const Level &level = m_levels[levelNumber - 1];
    // Without the flag, moving the combo box would enter OnLevelChanged, which would store the
    // previous level's fields into the entry about to be shown.
    m_changingLevel = true;
    m_level->setCurrentIndex(levelNumber - 1);
    m_style->setCurrentIndex(level.style >= 0 && level.style <= 3 ? level.style : 0);
    m_changingLevel = false;
    // Level 1 has no level above it to be indented from, so the field is blank and disabled and
    // its stored indent is left alone.
    if (levelNumber == 1) {
        m_indent->clear();
    } else {
        m_indent->setText(QString::number(level.indent));
    }
    m_indent->setEnabled(levelNumber != 1);
    m_indentUp->setEnabled(levelNumber != 1);
    m_indentDown->setEnabled(levelNumber != 1);
    ShowStartNumber(level.startNum);
    m_text->setText(toQ(level.text));
}

// A field that cannot be read leaves the old value in place: an emptied indent or start number
// does not become 0. The format is stored unchecked, so CheckFormat comes first where a bad one
// must be stopped.
void CSettingPropertyPage5::StoreLevelShown()
{
    Level &level = m_levels[m_levelShown - 1];
    if (m_levelShown != 1) {
        bool ok = false;
        const int indent = m_indent->text().toInt(&ok);
        if (ok)
            level.indent = std::clamp(indent, 0, 100);
    }
    level.style = m_style->currentIndex();
    const int n = ParseNumber(m_startNum->text(), level.style);
    if (n > 0)
        level.startNum = std::min(n, StyleLimit(level.style));
    level.text = fromQ(m_text->text());
}

//----- events

void CSettingPropertyPage5::OnLevelChanged(int index)
{
    if (m_changingLevel || index < 0)
        return;
    // The combo box already shows the new level by now. On a refusal it goes back to the level
    // whose format is wrong, with the flag set so that the move does not start another change.
    if (!CheckFormat()) {
        m_changingLevel = true;
        m_level->setCurrentIndex(m_levelShown - 1);
        m_changingLevel = false;
        return;
    }
    // Has to come before ShowLevel, which overwrites the fields.
    StoreLevelShown();
    ShowLevel(index + 1);
}

void CSettingPropertyPage5::OnStyleChanged(int index)
{
    if (m_changingLevel || index < 0)
        return;
    Level &level = m_levels[m_levelShown - 1];
    const int oldStyle = level.style;
    // The field still holds text in the old style, so it is parsed before level.style changes. A
    // 30 in digits becomes 26 in letters or 20 in circled numbers, and going back to digits does
    // not restore the 30.
    const int n = ParseNumber(m_startNum->text(), oldStyle);
    level.style = index;
    ShowStartNumber(std::min(n > 0 ? n : level.startNum, StyleLimit(index)));
}

void CSettingPropertyPage5::OnStartNumberEdited()
{
    if (m_filtering)
        return;
    const QString text = m_startNum->text();
    // An emptied field is allowed while typing; eventFilter puts the number back when the focus
    // leaves.
    if (text.isEmpty())
        return;
    const int style = m_levels[m_levelShown - 1].style;
    QString kept;
    switch (static_cast<NumberStyle>(style)) {
    case NumberStyle::Digits: {
        QString digits;
        for (QChar c : text)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digits += c;
        // "007" becomes "7". A lone "0" counts as nothing, since start numbers begin at 1. The
        // upper limit is not applied here, so "150" stays until the focus leaves.
        while (digits.size() > 1 && digits[0] == QLatin1Char('0'))
            digits.remove(0, 1);
        if (digits == QLatin1String("0"))
            digits.clear();
        kept = digits;
        break;
    }
    case NumberStyle::UpperLetters:
    case NumberStyle::LowerLetters: {
        const char16_t first = static_cast<NumberStyle>(style) == NumberStyle::UpperLetters ? u'A' : u'a';
        // The first fitting letter wins: C typed in front of B makes "CB" and keeps C, but typed
        // after it makes "BC" and keeps B.
        for (QChar c : text)
            if (c.unicode() >= first && c.unicode() < first + 26) {
                kept = c;
                break;
            }
        break;
    }
    case NumberStyle::Circled:
        for (QChar c : text)
            if (c.unicode() >= kCircledOne && c.unicode() < kCircledOne + 20) {
                kept = c;
                break;
            }
        break;
    default:
        break;
    }
    // Nothing usable was typed, so the last accepted text returns.
    if (kept.isEmpty())
        kept = m_acceptedStartText;
    // Writing only on a difference leaves the cursor where it is when the text was fine.
    if (kept != text) {
        m_filtering = true;
        m_startNum->setText(kept);
        m_filtering = false;
    }
    m_acceptedStartText = kept;
}

void CSettingPropertyPage5::StepStartNumber(int delta)
{
    const Level &level = m_levels[m_levelShown - 1];
    int n = ParseNumber(m_startNum->text(), level.style);
    if (n == 0)
        n = level.startNum;
    n += delta;
    // One step outside the range is let through for ShowStartNumber to clamp: 1 stepped down gives
    // 0 and shows 1 again, and 26 stepped up in letters gives 27 and shows 26.
    if (n < 0 || n > StyleLimit(level.style) + 1)
        return;
    ShowStartNumber(n);
}

void CSettingPropertyPage5::StepIndent(int delta)
{
    if (m_levelShown == 1)
        return;
    // An empty field steps from the stored indent: with 3 stored, one step up shows 4. The result
    // reaches m_levels only through StoreLevelShown.
    bool ok = false;
    int n = m_indent->text().toInt(&ok);
    if (!ok)
        n = m_levels[m_levelShown - 1].indent;
    m_indent->setText(QString::number(std::clamp(n + delta, 0, 100)));
}

bool CSettingPropertyPage5::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_startNum) {
            const Level &level = m_levels[m_levelShown - 1];
            // An empty or out-of-range start number goes back to the level's last stored one.
            if (ParseNumber(m_startNum->text(), level.style) == 0)
                ShowStartNumber(level.startNum);
        } else if (watched == m_indent && m_levelShown != 1) {
            bool ok = false;
            // Read as a 64-bit number so that 3000000000, too large for int, still becomes 100.
            const long long n = m_indent->text().toLongLong(&ok);
            if (ok && n < 0)
                m_indent->setText(QStringLiteral("0"));
            else if (ok && n > 100)
                m_indent->setText(QStringLiteral("100"));
        }
    }
    return SheetPage::eventFilter(watched, event);
}

//----- the page's life

void CSettingPropertyPage5::OnInitDialog()
{
    for (int i = 0; i < 3; ++i) {
        const HeadingNumberSettings &h = m_settings.heading[i];
        m_levels[i] = {h.Indent, h.Style, h.StartNum, h.Text};
    }
    // m_levelShown minus 1 indexes m_levels, so a stored level outside 1 to 3 is pulled into range
    // before ShowLevel uses it.
    m_levelShown = std::clamp(m_settings.headingBaseLevel, 1, 3);
    m_contentsDepth = m_settings.contentsLevelsLeftOut;
    ShowLevel(m_levelShown);
    if (m_settings.hasContentsBlock) {
        m_contents->setCurrentIndex(std::clamp(m_contentsDepth, 0, 2));
        m_contents->setEnabled(true);
    } else {
        m_contents->setEnabled(false);
    }
}

bool CSettingPropertyPage5::OnKillActive()
{
    if (!CheckFormat())
        return false;
    StoreLevelShown();
    m_contentsDepth = m_contents->currentIndex();
    return true;
}

void CSettingPropertyPage5::OnOK()
{
    // Picks up the level in the fields once more; the other two were stored when they were left.
    // The level shown becomes the one the page opens on next time.
    StoreLevelShown();
    m_settings.headingBaseLevel = m_levelShown;
    for (int i = 0; i < 3; ++i) {
        HeadingNumberSettings &h = m_settings.heading[i];
        h.Indent = m_levels[i].indent;
        h.Style = m_levels[i].style;
        h.StartNum = m_levels[i].startNum;
        h.Text = m_levels[i].text;
    }
    // Without a contents block the list is disabled, and the stored depth is kept.
    if (m_settings.hasContentsBlock)
        m_settings.contentsLevelsLeftOut = m_contents->currentIndex();
}

void CSettingPropertyPage5::OnDefaults()
{
    // Loads all three levels into the working copy, not just the one shown. The report settings
    // stay as they are until OnOK.
    const IProfile *f = m_factory;
    for (int level = 1; level <= 3; ++level) {
        const std::string &section = ReportSections::Heading(level);
        Level &l = m_levels[level - 1];
        // Level 1 keeps its indent, which the page does not let the user edit.
        if (level > 1)
            l.indent = f ? f->GetInt(section, "Indent", 3) : 3;
        l.style = f ? f->GetInt(section, "Style", 0) : 0;
        l.startNum = f ? f->GetInt(section, "StartNum", 1) : 1;
        l.text = f ? f->GetString(section, "Text", fallbackText(level)) : fallbackText(level);
    }
    // StoreLevelShown must not run before this, or the old fields would overwrite the defaults
    // just loaded.
    ShowLevel(m_levelShown);
    m_contents->setCurrentIndex(0);
}

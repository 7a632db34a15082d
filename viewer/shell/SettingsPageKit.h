// What the pages of the two settings sheets share: the property sheet
// itself (tabs, OK and "キャンセル", no Apply button, the page to start on
// and the page last active), the page base with its leave check, integer
// edits checked as the framework's data exchange checks them, and the show
// check and "最終ページまで" rules of the header, footer, frame and logo pages.
#pragma once

#include "platform/sjis/Sjis.h"

#include <QDialog>
#include <QLineEdit>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace settingskit {

using platform::sjis::qs;
using platform::sjis::sj;

// CP932 to the widgets and back.
QString toQ(const std::string &cp932);
std::string fromQ(const QString &text);

// Shows a refusal of a page as a warning and puts the focus on the control.
void refuse(const std::string &textCp932, QWidget *focus);

// The edit's text in CP932; a character CP932 cannot hold is refused with
// a message and the focus, never changed silently.
bool readCp932(QLineEdit *edit, std::string &text);

// An edit that holds an integer; with a range it refuses values outside it.
class IntEdit : public QLineEdit {
public:
    explicit IntEdit(QWidget *parent = nullptr, const char *name = nullptr);
    IntEdit(int minimum, int maximum, QWidget *parent = nullptr, const char *name = nullptr);

    void setValue(int value);
    // The framework's check: an integer (blanks around it allowed) within
    // the range; otherwise its message is shown, the focus goes here and
    // false is returned.
    bool readChecked(int &value);
    // The number the text holds, when it holds one.
    static bool parse(const QString &text, int &value);

private:
    bool m_ranged = false;
    int m_min = 0;
    int m_max = 0;
};

// A page of a sheet: checked when it is left or confirmed.
class SheetPage : public QWidget {
public:
    SheetPage(const std::string &titleCp932, QWidget *parent = nullptr);
    const std::string &Title() const { return m_title; }
    // The page is left or confirmed: false keeps it (its check showed why).
    // Otherwise the controls' values go into the page's values.
    virtual bool OnKillActive() { return true; }
    // The sheet is confirmed (after the active page's OnKillActive); only
    // pages that were shown.
    virtual void OnOK() {}
    // The page is first shown: the page's values into its controls.
    virtual void OnInitDialog() {}

private:
    std::string m_title;
};

// A property sheet without an Apply button. Pages are added in tab order.
class PropertySheet : public QDialog {
public:
    PropertySheet(const std::string &captionCp932, QWidget *parent);

    void AddPage(SheetPage *page);
    // Opens on the start page; 1 for OK, 2 for Cancel. Afterwards
    // ActivePage() is the page that was active when the sheet closed.
    int DoModal();
    void SetStartPage(int index) { m_startPage = index; }
    int ActivePage() const { return m_activePage; }
    QTabWidget *Tabs() const { return m_tabs; }
    SheetPage *Page(int index) const;
    int PageCount() const { return static_cast<int>(m_pages.size()); }

    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

private:
    void OnTabChanged(int index);
    void OnOkButton();
    // A page is set up when it is first shown, as the framework creates it.
    void Activate(int index);

    QTabWidget *m_tabs = nullptr;
    std::vector<SheetPage *> m_pages;
    std::set<SheetPage *> m_opened;
    int m_startPage = 0;
    int m_activePage = 0;
    int m_current = 0;
    bool m_switching = false;
};

// The show check of a page: every control but the check itself, the default
// button and the pictures is enabled exactly when it is on.
class ShowCheckLink {
public:
    void Set(QCheckBox *show, std::vector<QWidget *> controlled);
    void Refresh();

private:
    QCheckBox *m_show = nullptr;
    std::vector<QWidget *> m_controlled;
};

// The pages row of the header, footer, frame and logo pages: from page
// (1 to 8000) "ページから", to page "ページまで" and "最終ページまで".
struct PageRangeRow {
    IntEdit *startPage = nullptr;
    QLabel *fromLabel = nullptr;
    IntEdit *endPage = nullptr;
    QLabel *toLabel = nullptr;
    QCheckBox *toLast = nullptr;
    // Every control of the row, for the show check.
    std::vector<QWidget *> Controls() const;
};
PageRangeRow addPageRangeRow(QWidget *page, QBoxLayout *layout);

// The check "横用紙の設定を縦用紙に合わせる" (key "Rotate").
QCheckBox *addRotateCheck(QWidget *page, QBoxLayout *layout);
// "規定値に戻す" at the page's bottom right, after a stretch.
QPushButton *addDefaultsButton(QWidget *page, QBoxLayout *layout);

// "最終ページまで": ticked, the to-page edit shows the page count read-only;
// cleared, it becomes writable again and keeps what it shows.
class LastPageLink {
public:
    void Set(QCheckBox *toLast, QLineEdit *toPage);
    void Refresh(int pageCount);

private:
    QCheckBox *m_toLast = nullptr;
    QLineEdit *m_toPage = nullptr;
};

}

// COrvinDoc's settings commands: page setup, options, the standard view's
// font, the factory settings and the printer setup. Each hands the report
// settings to its dialog, takes them back on OK, stores them and lays the
// report out again at the current page.
#include "viewer/shell/COrvinDoc.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/print/Printer.h"
#include "platform/registry/Registry.h"
#include "platform/sjis/Sjis.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/report/IProfile.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/shell/COptionPropertySheet.h"
#include "viewer/shell/OrvinModal.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/shell/CSettingPropertySheet.h"
#include "viewer/shell/TitleListModel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using platform::sjis::sj;

// The frame hands out an untyped pointer, so the cast requires that it was a QWidget pointer to
// begin with. Without a frame the dialogs have no parent.
QWidget *mainWindow(COrvinApp &app)
{
    return app.Frame() ? static_cast<QWidget *>(app.Frame()->MainWindow()) : nullptr;
}

// 8000 or more becomes the smaller of the page count and 8000; 0 becomes 1.
int correctedEndPage(int endPage, int pageCount)
{
    // With 12 pages, 9999 becomes 12; with 9000 pages it becomes 8000. Negative values fall
    // through unchanged, because below zero means up to the last page.
    if (endPage >= 8000)
        return std::min(pageCount, 8000);
    if (endPage == 0)
        return 1;
    return endPage;
}

// Turns the stored settings into what the sheet's page edits. A negative end page becomes the
// toLastPage flag; takeHeaderFooter turns the flag back into -1, so a stored -5 returns as -1. The
// rotation is passed in separately because it belongs to RotateSettings.
HeaderFooterPageValues headerFooterValues(const HeaderFooterSettings &s, bool rotate, int pageCount)
{
    HeaderFooterPageValues v;
    v.text = s.Text;
    v.mode = s.Mode;
    v.dy = s.Dy;
    v.dx = s.Dx;
    v.show = s.Flag != 0;
    v.startPage = s.StartPage;
    v.endPage = s.EndPage;
    v.toLastPage = s.EndPage < 0;
    v.rotate = rotate;
    v.pageCount = pageCount;
    return v;
}

// The way back from headerFooterValues. The rotation is left out here; OnPageSetup collects it
// from the pages and writes it with WriteRotates.
void takeHeaderFooter(HeaderFooterSettings &s, const HeaderFooterPageValues &v)
{
    s.Text = v.text;
    s.Mode = v.mode;
    s.Dy = v.dy;
    s.Dx = v.dx;
    s.Flag = v.show ? 1 : 0;
    s.StartPage = v.startPage;
    s.EndPage = v.toLastPage ? -1 : v.endPage;
}

}

void COrvinDoc::MarkCompressedReportModified()
{
    // Only a report that came out of an archive gets the mark for a settings change; for a plain
    // source the mark stays as it was.
    if (m_pApp && m_pApp->Unlha().IsExtracted())
        SetModifiedMark(true);
}

//----- page setup

void COrvinDoc::OnPageSetup()
{
    // The user store is needed both to load the rotations and to save the result, so without it
    // the command does nothing.
    if (!m_pApp || !m_pApp->Stores().m_userStore)
        return;
    COrvinApp &app = *m_pApp;
    ReportSettings &settings = app.Settings();
    IProfile &user = *app.Stores().m_userStore;
    const int pageCount = GetPageTables().PageCount();
    const RotateSettings rotates = ReportSettings::LoadRotates(user);

    // 1. The pages, from the settings and the standard view.
    CSettingPropertySheet sheet(settings, app.Stores().m_factoryStore.get(), mainWindow(app));
    MarginPageValues &margins = sheet.m_margins->m_values;
    if (m_pView) {
        // The view keeps its margins in the order left, up, right, down.
        margins.left = m_pView->m_margins[0];
        margins.up = m_pView->m_margins[1];
        margins.right = m_pView->m_margins[2];
        margins.down = m_pView->m_margins[3];
    } else {
        const MarginSettings stored = ReportSettings::LoadMargins(user);
        // Filled by position in the order up, down, left, right, which differs from the view's
        // array. The rotation flag is only a placeholder, set just below.
        margins = {stored.Up, stored.Down, stored.Left, stored.Right_, false};
    }
    margins.rotate = rotates.Margin != 0;
    sheet.m_header->m_values = headerFooterValues(settings.header, rotates.Header, pageCount);
    sheet.m_footer->m_values = headerFooterValues(settings.footer, rotates.Footer, pageCount);

    PagePageValues &page = sheet.m_page->m_values;
    page.line = settings.page.Line;
    page.tab = settings.page.Tab;
    page.dy = settings.page.Dy;
    page.dx = settings.page.Dx;
    page.startPage = settings.page.StartPage;
    page.dmyPagePrint = settings.page.DmyPagePrint != 0;

    // The end pages are corrected even when the sheet is cancelled.
    settings.frame.EndPage = correctedEndPage(settings.frame.EndPage, pageCount);
    FramePageValues &frame = sheet.m_frame->m_values;
    const FrameSettings &f = settings.frame;
    // Filled by position, so the order must follow the fields of FramePageValues. The end page is
    // already corrected here: a stored 0 is shown as 1, while -1 stays and sets the flag for the
    // last page.
    frame = {f.Switch, f.StartPage, f.EndPage, f.EndPage < 0, f.Top, f.Bottom, f.Right, f.Left,
             f.BorderStyle, f.BorderWidth, rotates.Frame, pageCount};

    settings.logo.EndPage = correctedEndPage(settings.logo.EndPage, pageCount);
    LogoPageValues &logo = sheet.m_logo->m_values;
    const LogoSettings &l = settings.logo;
    logo = {l.Switch, l.StartPage, l.EndPage, l.EndPage < 0, l.BitmapFile, l.Width, l.Height, l.Valign, l.Dy,
            l.Align, l.Dx, rotates.Logo, pageCount};

    sheet.SetStartPage(m_pageSetupPage);

    // 2. Show it.
    const int result = sheet.DoModal();
    // The active page is remembered before the result is tested, so the sheet opens there next
    // time even after a cancel.
    m_pageSetupPage = sheet.ActivePage();
    if (result != settingskit::PropertySheet::kOk)
        return;

    // page, margins, frame and logo are references into the sheet's pages, so after OK they hold
    // the user's input without being fetched again.
    settings.page.Line = page.line;
    settings.page.Tab = page.tab;
    settings.page.Dy = page.dy;
    settings.page.Dx = page.dx;
    settings.page.StartPage = page.startPage;
    settings.page.DmyPagePrint = page.dmyPagePrint ? 1 : 0;
    // The spacings exist twice, in the page settings and in the default paragraph and character
    // formats. Both are set together, or the formats would keep the old values.
    settings.defaultPara.SetLineSpacing(page.dy);
    settings.defaultFont.SetCharSpacing(page.dx);

    if (m_pView) {
        m_pView->m_margins[0] = margins.left;
        m_pView->m_margins[1] = margins.up;
        m_pView->m_margins[2] = margins.right;
        m_pView->m_margins[3] = margins.down;
    }
    // The app keeps its own copy of the left margin, which is set even when there is no view.
    app.SetLeftMargin(margins.left);

    takeHeaderFooter(settings.header, sheet.m_header->m_values);
    takeHeaderFooter(settings.footer, sheet.m_footer->m_values);

    // A switch that is on overrides the report's own "@Frame" or "@Logo".
    settings.frame.Switch = frame.show;
    if (frame.show)
        settings.reportFrameMode = ReportSettings::kDecorationSettings;
    settings.frame.StartPage = frame.startPage;
    // The flag wins over the number: with toLastPage set, -1 is stored whatever end page the sheet
    // held.
    settings.frame.EndPage = frame.toLastPage ? -1 : frame.endPage;
    settings.frame.Top = frame.top;
    settings.frame.Bottom = frame.bottom;
    settings.frame.Right = frame.right;
    settings.frame.Left = frame.left;
    settings.frame.BorderStyle = frame.borderStyle;
    settings.frame.BorderWidth = frame.borderWidth;

    settings.logo.Switch = logo.show;
    if (logo.show)
        settings.reportLogoMode = ReportSettings::kDecorationSettings;
    settings.logo.StartPage = logo.startPage;
    settings.logo.EndPage = logo.toLastPage ? -1 : logo.endPage;
    settings.logo.BitmapFile = logo.bitmapFile;
    settings.logo.Dy = logo.dy;
    settings.logo.Dx = logo.dx;
    settings.logo.Width = logo.width;
    settings.logo.Height = logo.height;
    settings.logo.Valign = logo.valign;
    settings.logo.Align = logo.align;

    // 3. The contents list from the shown headings, to the new depth.
    if (settings.hasContentsBlock && app.TitleManager()) {
        // The list is first reset to the number of headings and then rebuilt. Both happen before
        // the layout below, so the pages are made with the new contents list.
        ResetContentsList(app.Contents(), app.TitleManager()->GetCount());
        bool contentsShown = true;
        TitleListModel(*app.TitleManager()).RebuildContentsList(app.Contents(), settings.contentsLevelsLeftOut,
                                                                contentsShown);
    }

    // 4. Into the user store.
    settings.SaveReportSettings(user, app.Stores().m_appProfile.get());
    // Margins and rotations are not part of what SaveReportSettings is given here, so they are
    // written on their own. The margins go by position again: up, down, left, right.
    ReportSettings::WriteMargins(user, {margins.up, margins.down, margins.left, margins.right});
    RotateSettings newRotates;
    newRotates.Margin = margins.rotate ? 1 : 0;
    newRotates.Header = sheet.m_header->m_values.rotate;
    newRotates.Footer = sheet.m_footer->m_values.rotate;
    newRotates.Frame = frame.rotate;
    newRotates.Logo = logo.rotate;
    ReportSettings::WriteRotates(user, newRotates);

    // 5.
    RelayoutAtCurrentPage();
    MarkCompressedReportModified();
}

//----- options

void COrvinDoc::OnOptions()
{
    if (!m_pApp || !m_pApp->Stores().m_userStore)
        return;
    COrvinApp &app = *m_pApp;
    ReportSettings &settings = app.Settings();
    COptionPropertySheet sheet(sj(u8"オプション"), mainWindow(app), m_optionsPage, settings, app.Stores().m_userStore.get(),
                               app.Stores().m_factoryStore.get());
    // The sheet edits copies. The app's options and the drawing settings change only after OK, so
    // a cancel needs nothing undone.
    sheet.m_source->m_link = app.Options().m_bSourceLink;
    sheet.m_source->m_redraw = app.Options().m_bSourceRedraw;
    for (int i = 0; i < 7; ++i)
        sheet.m_dxf->m_colors[i] = settings.dxf.Color[i];
    sheet.m_dxf->m_drawMode = settings.dxf.DrawMode;
    sheet.m_dxf->m_arcMode = settings.dxf.ArcMode;

    const int result = sheet.DoModal();
    // Kept for the next opening, also after a cancel.
    m_optionsPage = sheet.ActivePage();
    if (result != settingskit::PropertySheet::kOk)
        return;

    app.Options().m_bSourceLink = sheet.m_source->m_link;
    app.Options().m_bSourceRedraw = sheet.m_source->m_redraw;
    // The app profile is optional. Without it the two source choices still apply in memory but are
    // not stored.
    if (app.Stores().m_appProfile) {
        app.Stores().m_appProfile->WriteInt("Source", "Link", app.Options().m_bSourceLink ? 1 : 0);
        app.Stores().m_appProfile->WriteInt("Source", "Redraw", app.Options().m_bSourceRedraw ? 1 : 0);
    }
    for (int i = 0; i < 7; ++i)
        settings.dxf.Color[i] = sheet.m_dxf->m_colors[i];
    settings.dxf.DrawMode = sheet.m_dxf->m_drawMode;
    settings.dxf.ArcMode = sheet.m_dxf->m_arcMode;
    settings.SaveReportSettings(*app.Stores().m_userStore, app.Stores().m_appProfile.get());
    // Figures are drawn again with the new pens.
    Notify(&IOrvinDocObserver::OnFiguresChanged);
    RelayoutAtCurrentPage();
    MarkCompressedReportModified();
}

//----- the standard view's font

void COrvinDoc::OnStandardViewFont()
{
    if (!m_pApp || !m_pApp->Stores().m_userStore)
        return;
    COrvinApp &app = *m_pApp;
    const CFormatedFont &format = app.Settings().defaultFont;
    // The face and size the standard view draws with: the Font section that
    // the default character format is made from. Heights are hundredths of
    // an inch on the report's device.
    const FontSettings stored = ReportSettings::LoadFont(*app.Stores().m_userStore);
    const std::string face = stored.FaceName.empty() ? DefaultFaceName() : stored.FaceName;
    const QString faceName = platform::sjis::toQString(face);
    // A report face stands for an installed one; the dialog lists that
    // under the name the font database gives it (in a Japanese locale its
    // Japanese name).
    QFont initial(QFontInfo(QFont(faceName)).family());
    // The sign of the height is dropped, and 0 stands for no stored size and gives 15.
    const int size = stored.Height != 0 ? std::abs(stored.Height) : 15;
    // Hundredths of an inch to points, at 72 points an inch: 15 gives 10.8 and 20 gives 14.4.
    initial.setPointSizeF(size * 72.0 / 100.0);
    initial.setWeight(format.IsBold() ? QFont::Bold : QFont::Normal);
    initial.setItalic(format.IsItalic());
    initial.setUnderline(format.GetUnderline() != 0);
    initial.setStrikeOut(format.GetStrikeOut() != 0);

    QFontDialog dialog(initial, mainWindow(app));
    dialog.setObjectName(QStringLiteral("standard view font"));
    // The search for check boxes below needs Qt's own dialog, since a native one has no Qt child
    // widgets to hide.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setOption(QFontDialog::ScalableFonts);
    // Read back from the dialog rather than from initial, because the dialog may settle on another
    // family than the one requested. The comparison after OK needs the name it really started
    // with.
    const QString shownFamily = dialog.currentFont().family();
    // No underline or strike-out choice: they keep the default format's.
    for (QCheckBox *effect : dialog.findChildren<QCheckBox *>()) {
        // An effect inside a group box takes the whole box with it, so no empty frame is left
        // behind.
        if (auto *box = qobject_cast<QGroupBox *>(effect->parentWidget()))
            box->hide();
        effect->hide();
    }
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    FontSettings font;
    // The reverse of the conversion above, rounded to a whole unit: 14.4 points give 20, and 10.5
    // points give 14.58 and so 15. The stored height is positive from now on, even if it was
    // negative before.
    font.Height = static_cast<int>(std::lround(chosen.pointSizeF() * 100.0 / 72.0));
    font.Width = 0;
    font.Escapement = 0;
    font.Weight = chosen.weight();
    font.Italic = chosen.italic() ? 1 : 0;
    font.OutPrecision = 3;
    // The face kept when the user left the listed stand-in chosen.
    font.FaceName = chosen.family() == shownFamily ? face : platform::sjis::fromQString(chosen.family());
    // The choice is handed on through the store alone; app.Settings() is not changed here, so the
    // write has to come before the layout.
    ReportSettings::WriteFont(*app.Stores().m_userStore, font);
    RelayoutAtCurrentPage();
    MarkCompressedReportModified();
}

//----- factory settings

void COrvinDoc::OnDefaultSettings()
{
    // The factory store is the source and the user store the target, so both must be there before
    // the question is worth asking.
    if (!m_pApp || !m_pApp->Stores().m_userStore || !m_pApp->Stores().m_factoryStore)
        return;
    COrvinApp &app = *m_pApp;
    const platform::MsgAnswer answer = platform::messageSink().show(
        sj(u8"保存されている設定を、アプリケーションの規定値に戻します。\nよろしいですか？"), "Orvin",
        platform::MsgButtons::YesNo, platform::MsgIcon::Question);
    if (answer != platform::MsgAnswer::Yes)
        return;
    const IProfile &factory = *app.Stores().m_factoryStore;
    IProfile &user = *app.Stores().m_userStore;

    // 2. From the factory store; the margins without the minimum of an open.
    const FontSettings font = ReportSettings::LoadFont(factory);
    const MarginSettings margins = ReportSettings::LoadMargins(factory);
    if (m_pView) {
        // The view's order is left, up, right, down, so the named fields are assigned one by one.
        m_pView->m_margins[0] = margins.Left;
        m_pView->m_margins[1] = margins.Up;
        m_pView->m_margins[2] = margins.Right_;
        m_pView->m_margins[3] = margins.Down;
    }
    app.SetLeftMargin(margins.Left);
    // Replaces the settings in memory with the factory values; SaveReportSettings below then
    // copies them to the user store, so the order of the two cannot be swapped.
    app.Settings().LoadReportSettings(factory, app.Stores().m_appProfile.get());
    const RotateSettings rotates = ReportSettings::LoadRotates(factory);

    // 3. Into the user store (the Layout values stay the user's).
    ReportSettings::WriteFont(user, font);
    ReportSettings::WriteMargins(user, margins);
    app.Settings().SaveReportSettings(user, app.Stores().m_appProfile.get());
    ReportSettings::WriteRotates(user, rotates);
    // A failed commit is reported but does not stop the command: the factory values are already in
    // memory, and the layout below uses them.
    if (!user.CommitWrites()) {
        // Names the place the user has to check: the hive file of the current user for a registry
        // store, otherwise the store's own name.
        const std::string where = app.Stores().m_userStore->IsRegistry()
            ? platform::path::fromOsName(platform::registry::hiveFile(platform::registry::Hive::CurrentUser))
            : user.GetName();
        platform::messageSink().show(sj(u8"設定を書き込めませんでした。ディスクの空き容量と書き込みの権限を確かめてください。\n")
                                         + where,
                                     "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Error);
    }

    // 4.
    RelayoutAtCurrentPage();
    MarkCompressedReportModified();
}

//----- printer setup

void COrvinDoc::OnFilePrintSetup()
{
    if (!m_pApp)
        return;
    COrvinApp &app = *m_pApp;
    // The pointer form of dynamic_cast gives null for another kind of printer source. That case
    // and a source without a printer end in the same message.
    auto *source = dynamic_cast<platform::print::QtPrinterSource *>(&platform::print::selectedPrinter());
    QPrinter *printer = source ? source->printer() : nullptr;
    if (!printer) {
        platform::messageSink().show(sj(u8"プリンタがインストールされていません。"), "Orvin",
                                     platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return;
    }
    // The dialog works on the selected QPrinter itself, so after OK the choice is already in it
    // and nothing is copied back.
    QPrintDialog dialog(printer, mainWindow(app));
    dialog.setObjectName(QStringLiteral("print setup"));
    dialog.setWindowTitle(QString::fromUtf8(reinterpret_cast<const char *>(u8"プリンタの設定")));
    // A setup, not a print: its button confirms the choice.
    for (QDialogButtonBox *buttons : dialog.findChildren<QDialogButtonBox *>())
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    // The paper data is renewed before the layout, which would otherwise use the previous
    // printer's paper. The report's settings are untouched, so the modified mark is not set here.
    app.UpdatePaperInfo();
    RelayoutAtCurrentPage();
}

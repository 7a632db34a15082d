// The frame every input dialog of Marlo shares: the status-help bar, the
// OK, Cancel, Prev and Next buttons of the input chain, placement in dialog
// units of the dialog's font, the range prompts of unit-dependent numeric
// fields and the cached preview figure.
//
// A dialog derives from CInputDialog, builds its controls in OnInitDialog
// (identifiers through CTimerStatus::SetControlId, so that the bar finds
// their help texts), reads them back into its record copies in OnOK and
// ends with CInputDialog::OnOK. DoModal runs OnInitDialog, creates the
// status-help bar as the last step of the initialisation, and returns
// IDOK after OK, Prev or Next and IDCANCEL after Cancel, Esc or the close
// box. Prev and Next run the dialog's OnOK and, when it ended the dialog,
// post the neighbouring command of the input chain to the main frame
// (CCommandPoster); a dialog whose OnOK refuses the input stays open and
// posts nothing.
//
// Dialogs with a preview figure create its static with CreatePreview and
// draw the figure in DrawPreview; the figure is drawn once into a cached
// bitmap of the static's size and copied on every paint, until
// InvalidatePreview drops the cache (call it whenever an input that the
// figure shows changes).
#pragma once

#include "calc/ui/CTimerStatus.h"
#include "platform/dc/DcTypes.h"

#include <QDialog>
#include <QImage>
#include <QRect>

#include <initializer_list>
#include <string>
#include <utility>

class CEnterNum;
class QPushButton;

namespace platform::dc {
class DrawDc;
}

class CInputDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    // Control identifiers of the common buttons.
    static constexpr int IdOk = 1;
    static constexpr int IdCancel = 2;
    static constexpr int IdNext = 1058;
    static constexpr int IdPrev = 1059;

    // commandId: the dialog's command in the input chain (marlocmd), or 0
    // for a dialog outside the chain (no Prev and Next).
    explicit CInputDialog(int commandId, QWidget *parent = nullptr);
    ~CInputDialog() override;

    // Initialises the dialog, creates the status-help bar and runs it modally.
    int DoModal();

    int CommandId() const { return m_commandId; }
    // The neighbouring commands of the chain; 0 at either end and outside it.
    int PrevCommand() const;
    int NextCommand() const;

    CTimerStatus &StatusBar() { return m_statusBar; }
    // The cached preview figure; null before the first paint and after InvalidatePreview.
    const QImage *PreviewCache() const { return m_previewCache.isNull() ? nullptr : &m_previewCache; }
    QWidget *Preview() const { return m_preview; }

    //----- range prompts
    // "%s～%sの範囲で入力してください。" with both "%s" turned into the field's
    // printf format, then filled with 0.0 and the upper bound (CP932).
    static std::string RangePrompt(const std::string &format, double upper);
    // Sets that prompt as the field's status-bar help.
    static void SetRangeHelp(CEnterNum &field, const std::string &format, double upper);

    // Dialog units of a font to pixels: the average width of the Latin
    // letters over 4 across, the font's height over 8 down.
    static QRect DialogRectOf(const QFont &font, int x, int y, int width, int height);

    // Adds help texts (UTF-8 literals) of the dialog's own controls to the
    // status bar's string table.
    static void AddHelpStrings(std::initializer_list<std::pair<int, const char8_t *>> entries);

public slots:
    // OK and Enter on the default button run OnOK.
    void accept() override;

protected:
    // Builds and fills the controls; false ends DoModal with IDCANCEL.
    virtual bool OnInitDialog();
    // Reads the controls back and ends the dialog with IDOK (CInputDialog::OnOK).
    virtual void OnOK();
    // Prev and Next.
    void OnPrev();
    void OnNext();

    //----- layout in dialog units
    // The dialog's font, as a dialog template names it ("ＭＳ ゴシック", 9).
    void SetDialogFont(const char8_t *face, int points);
    // Dialog units of the dialog's font to pixels.
    QRect DialogRect(int x, int y, int width, int height) const;
    // The client size of the template; the status-help bar is added below it.
    void SetDialogSize(int width, int height);

    //----- controls
    // A control of the dialog at a place in pixels (DialogRect), known by its
    // identifier: the status bar's help text key and its object name.
    template <class Control>
    Control *AddControl(int id, const QRect &geometry)
    {
        auto *control = new Control(this);
        control->setGeometry(geometry);
        control->setObjectName(QString::number(id));
        CTimerStatus::SetControlId(control, id);
        return control;
    }
    // A push button with a control identifier; Prev and Next are wired to
    // the chain and greyed at its ends, OK is the default button.
    QPushButton *CreateButton(int id, const char8_t *caption, const QRect &geometry);
    // OK, Cancel, and for chain dialogs Prev and Next, in a row from the
    // left at (x, y) dialog units, each 50 by 14 units, 4 units apart.
    void CreateCommonButtons(int x, int y);

    //----- preview figure
    // An owner-drawn static for the figure.
    QWidget *CreatePreview(int id, const QRect &geometry);
    // Draws the figure on the cached bitmap (white already, the dialog's
    // font selected); rect is the whole bitmap in pixels.
    virtual void DrawPreview(platform::dc::DrawDc &dc, const platform::dc::Rect &rect);
    // Drops the cached bitmap and repaints the static.
    void InvalidatePreview();

private:
    friend class CPreviewStatic;
    // WM_DRAWITEM of the preview static: builds the cache if needed, then copies it.
    void DrawItem(QWidget *item);

    int m_commandId = 0;
    CTimerStatus m_statusBar;
    QWidget *m_preview = nullptr;
    QImage m_previewCache;
    int m_templateHeight = 0;
};

/*
 * Runs a modal dialog from the building of its controls to the command that may follow it. OK and
 * Enter reach the virtual OnOK through accept, while Prev and Next call it directly and then look
 * at whether the dialog has ended. The position of m_commandId in the input chain decides which
 * neighbours exist, and with that which buttons are created and enabled. The dialog's font feeds
 * both the layout and the preview, so it has to be set before the first DialogRect.
 */
#include "calc/ui/CInputDialog.h"

#include "calc/model/CCommandPoster.h"
#include "calc/model/MarloCommands.h"
#include "calc/ui/CEnterNum.h"
#include "calc/ui/ControlFont.h"
#include "platform/dc/DrawDc.h"
#include "platform/sjis/Sjis.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <cstdio>

// The owner-drawn static of a preview figure: every paint asks the dialog.
class CPreviewStatic : public QWidget
{
public:
    CPreviewStatic(CInputDialog *dialog, QWidget *parent) : QWidget(parent), m_dialog(dialog) {}

protected:
    void paintEvent(QPaintEvent *) override { m_dialog->DrawItem(this); }

private:
    CInputDialog *m_dialog;
};

namespace {

// Gives the position of the command in the eight-entry input chain, or -1 for a command outside
// it.
int chainIndex(int commandId)
{
    for (int i = 0; i < 8; ++i)
        if (marlocmd::InputChain[i] == commandId)
            return i;
    return -1;
}

std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    // The search resumes behind the inserted text, so a replacement that itself contains from
    // cannot loop for ever. An empty from must not be passed, since it is found at every position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}

CInputDialog::CInputDialog(int commandId, QWidget *parent) : QDialog(parent), m_commandId(commandId)
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

CInputDialog::~CInputDialog() = default;

int CInputDialog::DoModal()
{
    // A failed initialisation looks like Cancel to the caller, and the event loop is not started.
    if (!OnInitDialog())
        return IDCANCEL;
    m_statusBar.Create(this);
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

bool CInputDialog::OnInitDialog()
{
    return true;
}

int CInputDialog::PrevCommand() const
{
    const int i = chainIndex(m_commandId);
    // The test i > 0 rules out both the first command and the -1 of a command outside the chain.
    return i > 0 ? marlocmd::InputChain[i - 1] : 0;
}

int CInputDialog::NextCommand() const
{
    const int i = chainIndex(m_commandId);
    // The lower bound matters here: without it, the -1 of a command outside the chain would lead
    // to entry 0. The upper bound keeps i + 1 within the eight entries.
    return i >= 0 && i < 7 ? marlocmd::InputChain[i + 1] : 0;
}

// Overrides QDialog's slot so that a derived OnOK sees every acceptance. The base OnOK ends with
// done() and not accept(), which would come back here without end.
void CInputDialog::accept()
{
    OnOK();
}

void CInputDialog::OnOK()
{
    done(QDialog::Accepted);
}

void CInputDialog::OnPrev()
{
    const int neighbour = PrevCommand();
    if (neighbour == 0)
        return;
    // This is the derived dialog's OnOK. When it calls the base version, done() hides the dialog
    // and sets the result; when it returns early, the dialog is still visible and nothing is
    // posted.
    OnOK();
    // Only an OnOK that ended the dialog leads on to the neighbour.
    if (!isVisible() && result() == QDialog::Accepted)
        CCommandPoster::Post(neighbour);
}

void CInputDialog::OnNext()
{
    const int neighbour = NextCommand();
    if (neighbour == 0)
        return;
    OnOK();
    if (!isVisible() && result() == QDialog::Accepted)
        CCommandPoster::Post(neighbour);
}

//----- range prompts

std::string CInputDialog::RangePrompt(const std::string &format, double upper)
{
    static const std::string &prompt = platform::sjis::literal(u8"%s～%sの範囲で入力してください。");
    // CP932 trail bytes never equal '%', so the text is a safe printf format.
    const std::string withFormat = replaceAll(prompt, "%s", format);
    char buffer[512];
    // Both conversions receive a double, so format must contain exactly one conversion for a
    // double. With "%.2f" and an upper bound of 50 the text begins with 0.00 and 50.00 around the
    // wave dash. Longer results are cut to the buffer.
    std::snprintf(buffer, sizeof buffer, withFormat.c_str(), 0.0, upper);
    return buffer;
}

void CInputDialog::SetRangeHelp(CEnterNum &field, const std::string &format, double upper)
{
    field.SetHelpText(RangePrompt(format, upper));
}

void CInputDialog::AddHelpStrings(std::initializer_list<std::pair<int, const char8_t *>> entries)
{
    for (const auto &[id, text] : entries)
        CTimerStatus::AddHelpString(id, platform::sjis::literal(text));
}

//----- layout

void CInputDialog::SetDialogFont(const char8_t *face, int points)
{
    QFont font(QString::fromUtf8(reinterpret_cast<const char *>(face)));
    // DialogRect measures with the font current at the time of the call, so controls placed before
    // this one would keep the old scale.
    font.setPointSize(points);
    setFont(font);
}

QRect CInputDialog::DialogRect(int x, int y, int width, int height) const
{
    return DialogRectOf(font(), x, y, width, height);
}

QRect CInputDialog::DialogRectOf(const QFont &font, int x, int y, int width, int height)
{
    const QFontMetrics metrics(font);
    // The dialog base units as the system takes them: the average width of
    // the 52 Latin letters rounded to whole pixels, and the font's height.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Integer division is intended: letters 312 pixels wide give 312 / 26 = 12 and (12 + 1) / 2 =
    // 6, which is the average width of 6 rounded to a whole pixel.
    const double baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    const double baseY = metrics.height();
    // With base units of 6 and 12, a button of 50 by 14 units becomes 50 * 6 / 4 = 75 by 14 * 12 /
    // 8 = 21 pixels.
    auto px = [](double units, double base, int div) { return int(std::lround(units * base / div)); };
    return QRect(px(x, baseX, 4), px(y, baseY, 8), px(width, baseX, 4), px(height, baseY, 8));
}

void CInputDialog::SetDialogSize(int width, int height)
{
    const QRect r = DialogRect(0, 0, width, height);
    m_templateHeight = r.height();
    setFixedSize(r.width(), r.height() + m_statusBar.sizeHint().height());
}

//----- controls

QPushButton *CInputDialog::CreateButton(int id, const char8_t *caption, const QRect &geometry)
{
    auto *button = new QPushButton(QString::fromUtf8(reinterpret_cast<const char *>(caption)), this);
    button->setGeometry(geometry);
    CTimerStatus::SetControlId(button, id);
    button->setObjectName(QString::number(id));
    // Qt makes push buttons in a dialog auto-default, so Enter would press whichever of them has
    // the focus. Turning this off leaves Enter to the OK button.
    button->setAutoDefault(false);
    switch (id) {
    case IdOk:
        button->setDefault(true);
        connect(button, &QPushButton::clicked, this, &CInputDialog::accept);
        break;
    case IdCancel:
        // Cancel goes straight to reject, so OnOK does not run and the controls are not read back.
        connect(button, &QPushButton::clicked, this, &CInputDialog::reject);
        break;
    case IdPrev:
        button->setEnabled(PrevCommand() != 0);
        connect(button, &QPushButton::clicked, this, &CInputDialog::OnPrev);
        break;
    case IdNext:
        button->setEnabled(NextCommand() != 0);
        connect(button, &QPushButton::clicked, this, &CInputDialog::OnNext);
        break;
    // Buttons with other identifiers are returned unconnected; the caller wires them.
    default:
        break;
    }
    return button;
}

void CInputDialog::CreateCommonButtons(int x, int y)
{
    constexpr int w = 50, h = 14, gap = 4;
    // With x = 10, a chain dialog gets its buttons at 10, 64, 118 and 172 units; outside the chain
    // OK is at 10 and Cancel at 64.
    if (chainIndex(m_commandId) >= 0) {
        CreateButton(IdPrev, u8"前(&B)", DialogRect(x, y, w, h));
        x += w + gap;
        CreateButton(IdNext, u8"次(&N)", DialogRect(x, y, w, h));
        x += w + gap;
    }
    CreateButton(IdOk, u8"OK", DialogRect(x, y, w, h));
    x += w + gap;
    CreateButton(IdCancel, u8"ｷｬﾝｾﾙ", DialogRect(x, y, w, h));
}

//----- preview figure

QWidget *CInputDialog::CreatePreview(int id, const QRect &geometry)
{
    auto *preview = new CPreviewStatic(this, this);
    preview->setGeometry(geometry);
    preview->setObjectName(QString::number(id));
    CTimerStatus::SetControlId(preview, id);
    // The dialog has one m_preview and one cache, so a second preview would take over the repaints
    // of the first.
    m_preview = preview;
    return preview;
}

// The default draws nothing, which leaves the preview white.
void CInputDialog::DrawPreview(platform::dc::DrawDc &, const platform::dc::Rect &) {}

void CInputDialog::InvalidatePreview()
{
    // Only the cache is dropped here; the figure is drawn again at the next paint, so several
    // calls in a row cost one redraw.
    m_previewCache = QImage();
    if (m_preview)
        m_preview->update();
}

void CInputDialog::DrawItem(QWidget *item)
{
    const QSize size = item->size();
    if (size.isEmpty())
        return;
    // A resized static also needs a new bitmap, since the figure is drawn for the exact size.
    if (m_previewCache.isNull() || m_previewCache.size() != size) {
        m_previewCache = QImage(size, QImage::Format_RGB32);
        platform::dc::DrawDc dc(m_previewCache);
        const platform::dc::Rect all{0, 0, size.width(), size.height()};
        // A new QImage has undefined pixels, so the background must be filled before the figure is
        // drawn.
        dc.fillSolidRect(all, platform::dc::rgb(255, 255, 255));
        dc.selectFont(controlLogFont(*this));
        DrawPreview(dc, all);
    }
    QPainter painter(item);
    painter.drawImage(QPoint(0, 0), m_previewCache);
}

/*
 * Holds the report's source text in a plain text editor whose every exchange with files and
 * callers is CP932 bytes. OnInitialUpdate only notes which file to read; EnsureLoaded reads it on
 * first need, so methods that use the text call it first. Each later edit arrives in
 * OnTextChanged, which marks the document changed and shifts the line map by the change in line
 * count, using the m_atLineStart flag taken before the edit. Saving converts the text back and
 * replaces the work copies through WriteFileAtomically.
 */
#include "viewer/shell/CRkEditView.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/ContentsList.h"
#include "viewer/report/CEditViewManager.h"
#include "viewer/report/Helpers.h"
#include "viewer/report/IProfile.h"
#include "viewer/shell/CFind.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/shell/OrvinModal.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <vector>

using platform::sjis::fromQString;
using platform::sjis::toQString;

namespace {

using platform::sjis::sj;
using platform::sjis::qs;

const std::string kSourceSection = "Source";

// Commands the editor takes while its tab is active.
constexpr unsigned kFirstPage = 32777;
constexpr unsigned kLastPage = 32780;
constexpr unsigned kEditClear = 57632;
constexpr unsigned kEditCopy = 57634;
constexpr unsigned kEditCut = 57635;
constexpr unsigned kEditPaste = 57637;
constexpr unsigned kEditSelectAll = 57642;
constexpr unsigned kEditUndo = 57643;
constexpr unsigned kSaveSelectedText = 57611;
constexpr unsigned kEditFind = 57636;
constexpr unsigned kFindUp = 32774;
constexpr unsigned kFindDown = 32779;

// Not owned here. While it is null, ChooseFont falls back to Qt's own font dialog.
IRkFontDialogRunner *g_fontRunner = nullptr;

void warn(const std::string &text)
{
    platform::messageSink().show(text, "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

// Fills the first "%s" only. The inserted value is not scanned again, so a path that itself
// contains "%s" comes out unchanged, and a pattern without a placeholder is returned as it is.
std::string format1(const std::string &pattern, const std::string &value)
{
    std::string text = pattern;
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// The user-facing text of a character, e.g. "U+1F600".
QString codePointName(const QString &text, qsizetype index)
{
    // A character beyond U+FFFF takes two QChars: D83D followed by DE00 gives "U+1F600". A
    // surrogate without its partner is named by its own value, and short codes are padded to four
    // digits, so "A" gives "U+0041".
    char32_t code = text.at(index).unicode();
    if (text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        code = QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
    return QStringLiteral("U+") + QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// A carriage return inside a line (not before its line feed) is no line
// end to the layout; the editor, which would break the line there, keeps it
// as this symbol, which no one can type (CP932 lacks it).
constexpr char16_t kInlineCr = 0x240D;

// Counterpart of fileTextExact: what is swapped here must be swapped back there, or a lone CR
// would not survive loading and saving. Callers that pass whole files take out the CR of each CR
// LF first, since this turns any CR left into the symbol.
QString editorText(const std::string &cp932)
{
    QString text = toQString(cp932);
    text.replace(QLatin1Char('\r'), QChar(kInlineCr));
    return text;
}

// Exact CP932 of an editor text; false when a character has no code.
bool fileTextExact(QString text, std::string &cp932)
{
    // The symbol has to become a CR again before the conversion, because CP932 has no code for it
    // and the text would be refused.
    text.replace(QChar(kInlineCr), QLatin1Char('\r'));
    qsizetype bad = -1;
    return platform::sjis::fromQStringExact(text, cp932, bad);
}

// Converts even where the exact conversion fails, by falling back to the lossy one, so saving
// cannot be blocked by a single character. Text typed or pasted is checked by AcceptInsertedText
// before it gets in.
std::string fileText(const QString &text)
{
    std::string bytes;
    if (!fileTextExact(text, bytes)) {
        // Only what the load already warned about.
        QString raw = text;
        raw.replace(QChar(kInlineCr), QLatin1Char('\r'));
        bytes = fromQString(raw);
    }
    return bytes;
}

// Appends to what the string already holds, so callers pass an empty one. A read error part way
// returns false but leaves the bytes read so far in it.
bool readWholeFile(const std::string &path, std::string &bytes)
{
    std::FILE *file = platform::path::openFile(path, "rb");
    if (!file)
        return false;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

// True when a character (one or two bytes, as the editor reads them)
// is written back as it was read. Known answers are kept.
bool readsBack(unsigned char first, int second)
{
    // One slot for each first byte and each second byte, with slot 0 of a row for "no second byte"
    // (second is -1). The pair 0x82 0xA0 is at 130 * 257 + 161 = 33571. A slot holds -1 until it
    // is asked for, then 0 or 1, so the costly round trip runs once for each unit.
    static std::vector<signed char> known(256 * 257, -1);
    signed char &answer = known[first * 257u + static_cast<unsigned>(second + 1)];
    if (answer < 0) {
        std::string unit(1, static_cast<char>(first));
        if (second >= 0)
            unit.push_back(static_cast<char>(second));
        std::string back;
        answer = fileTextExact(editorText(unit), back) && back == unit ? 1 : 0;
    }
    return answer == 1;
}

// The first line (from 1) of the file that the editor would not write
// back as it was read; 0 when every line is, or the file cannot be read.
// CR LF ends a line as LF alone does; a lone CR is kept.
int firstLineNotReadBack(const std::string &path)
{
    std::FILE *file = platform::path::openFile(path, "rb");
    if (!file)
        return 0;
    // The bytes without the CR of each CR LF; one byte is held back at a
    // block's end (a CR, or a lead byte, waiting for the byte after it).
    std::vector<unsigned char> text(65536 + 1);
    // Number of bytes carried to the front of the buffer from the block before. The next read goes
    // in behind them, and the loop then sees them as the start of the new block.
    size_t held = 0;
    int line = 1;
    bool bad = false;
    bool end = false;
    // The answers for single bytes, at hand for every byte of the file.
    std::array<signed char, 256> single;
    single.fill(-1);
    const auto singleReadsBack = [&single](unsigned char c) {
        if (single[c] < 0)
            single[c] = readsBack(c, -1) ? 1 : 0;
        return single[c] == 1;
    };
    while (!bad && !end) {
        // The end is known only from a read that returns nothing. Bytes still held then get one
        // more pass with end set, in which they are judged as they stand instead of being carried
        // again.
        const size_t got = std::fread(text.data() + held, 1, text.size() - held, file);
        end = got == 0;
        const size_t size = held + got;
        size_t i = 0;
        held = 0;
        while (i < size && !bad) {
            unsigned char c = text[i];
            // The first time a byte value turns up its entry is still -1, so it takes the slower
            // path below, which fills in the answer. Only from then on does this run skip over it.
            if (c < 0x7F && c >= 0x20 && single[c] == 1) {
                // Printable single bytes already known to read back, at a run.
                do
                    ++i;
                while (i < size && text[i] >= 0x20 && text[i] < 0x7F && single[text[i]] == 1);
                continue;
            }
            const bool last = i + 1 == size;
            // What this byte means depends on the next one: a CR may belong to a CR LF, and a lead
            // byte needs its trail byte. Judged now, a pair split between two blocks could be
            // reported as a bad single byte.
            if ((c == '\r' || platform::sjis::isLeadByte(c)) && last && !end) {
                text[0] = c;
                held = 1;
                break;
            }
            if (c == '\r' && !last && text[i + 1] == '\n') {
                ++i;
                continue;
            }
            if (c == '\n') {
                ++line;
                ++i;
                continue;
            }
            if (!platform::sjis::isLeadByte(c) || last) {
                // The line number is not advanced here, so when the loop stops on a bad byte it
                // still names the line holding that byte.
                bad = !singleReadsBack(c);
                ++i;
                continue;
            }
            // A lead byte: its pair, unless the line ends after it.
            const unsigned char next = text[i + 1];
            // A line end is not swallowed as a trail byte. Taking the LF as part of a pair would
            // skip the line count, and every line reported after it would be one too low.
            if (next == '\n' || (next == '\r' && i + 2 < size && text[i + 2] == '\n')) {
                bad = !singleReadsBack(c);
                ++i;
                continue;
            }
            // Lead byte, CR, LF is a lone lead byte at a line's end, while lead byte, CR and
            // anything else is judged as a pair. With the CR as the block's last byte the two
            // cannot be told apart yet, so both bytes are carried over.
            if (next == '\r' && i + 2 == size && !end) {
                // Whether this CR ends the line is known with the next block.
                text[0] = c;
                text[1] = next;
                held = 2;
                break;
            }
            bad = !readsBack(c, next);
            i += 2;
        }
    }
    std::fclose(file);
    return bad ? line : 0;
}

// A pasted or dropped text with its line ends as the editor keeps them.
QString normalizeLineEnds(QString text)
{
    // CR LF must go first. If single CRs were replaced before it, "a\r\nb" would turn into two
    // line ends and gain an empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    return text;
}

}

void SetRkFontDialogRunner(IRkFontDialogRunner *runner)
{
    g_fontRunner = runner;
}

CRkEditView::CRkEditView(COrvinApp &app, COrvinDoc &doc, QWidget *parent)
    : QPlainTextEdit(parent), m_app(app), m_doc(doc)
{
    setObjectName(QStringLiteral("source editor"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setAcceptDrops(true);
    m_fontName = "Terminal";
    if (const IProfile *profile = m_app.Stores().m_appProfile.get()) {
        m_fontName = profile->GetString(kSourceSection, "FontName", "Terminal");
        m_fontHeight = profile->GetInt(kSourceSection, "FontHeight", 200);
        m_fontEffects = profile->GetInt(kSourceSection, "FontStyle", kEffectAutoColor);
    }
    ApplyFontSettings();
    // Connected after the font has been applied, so nothing the constructor does counts as an
    // edit.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { OnTextChanged(); });
}

CRkEditView::~CRkEditView() = default;

CEditViewManager *CRkEditView::LineMap() const
{
    return m_app.LineMap();
}

//----- font

void CRkEditView::ApplyFontSettings()
{
    QFont font(toQString(m_fontName));
    // Heights in twips; a height that is no size keeps the default 10 points.
    const int twips = m_fontHeight > 0 && m_fontHeight <= 20 * 400 ? m_fontHeight : 200;
    // A twip is a twentieth of a point: 200 gives 10 points, and the largest height let through,
    // 8000, gives 400.
    font.setPointSizeF(twips / 20.0);
    font.setBold(m_fontEffects & kEffectBold);
    font.setItalic(m_fontEffects & kEffectItalic);
    font.setUnderline(m_fontEffects & kEffectUnderline);
    font.setStrikeOut(m_fontEffects & kEffectStrikeOut);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    document()->setDefaultFont(font);
}

void CRkEditView::ChooseFont()
{
    QFont offer = font();
    // The face the screen really shows (a report face such as "Terminal"
    // stands for another one here).
    const QFontInfo shown(font());
    offer.setFamily(shown.family());
    offer.setStyleName(shown.styleName());
    offer.setUnderline(false);
    offer.setStrikeOut(false);
    bool ok = false;
    if (g_fontRunner) {
        ok = g_fontRunner->Run(offer, this);
    } else {
        offer = QFontDialog::getFont(&ok, offer, this);
    }
    if (!ok)
        return;
    m_fontName = fromQString(offer.family());
    // pointSizeF is not positive for a font whose size is set in pixels. If pointSize has no
    // answer either, the height falls back to 200 twips. The product is rounded, not cut off, so
    // 10.5 points are stored as 210.
    const double points = offer.pointSizeF() > 0 ? offer.pointSizeF() : offer.pointSize();
    m_fontHeight = points > 0 ? static_cast<int>(std::lround(points * 20)) : 200;
    m_fontEffects = kEffectAutoColor;
    if (offer.bold())
        m_fontEffects |= kEffectBold;
    if (offer.italic())
        m_fontEffects |= kEffectItalic;
    // Applied from the members just set, and before the profile is looked at, so the choice holds
    // for this session even when there is no profile to store it in.
    ApplyFontSettings();
    if (IProfile *profile = m_app.Stores().m_appProfile.get()) {
        profile->WriteString(kSourceSection, "FontName", m_fontName);
        profile->WriteInt(kSourceSection, "FontHeight", m_fontHeight);
        profile->WriteInt(kSourceSection, "FontStyle", m_fontEffects);
    }
}

//----- loading

bool CRkEditView::LoadFile(const std::string &path)
{
    // Worked example: the six bytes A CR LF B CR C shrink to the five bytes A LF B CR C. The
    // remaining CR then becomes the inline symbol, so the editor shows two lines, "A" and "B␍C".
    // EnsureLoaded sets m_loading beforehand, which keeps setPlainText from counting as an edit.
    std::string bytes;
    if (!readWholeFile(path, bytes))
        return false;

    // Lines end in CR LF on disk (LF alone is read too); the editor keeps LF.
    // In place, so that the text is held whole only once as bytes.
    size_t kept = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Only the CR is dropped; its LF is copied on the next round. kept never runs ahead of i,
        // so no byte is overwritten before it has been read.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        bytes[kept++] = bytes[i];
    }
    bytes.resize(kept);
    QString text = editorText(bytes);
    bytes = std::string();
    setPlainText(text);
    return true;
}

void CRkEditView::ReportUnreadableBytes(const std::string &path) const
{
    // Bytes that CP932 cannot read, or codes that read back as another
    // code, would not be written back as they were: the user is told.
    const int line = firstLineNotReadBack(path);
    if (line > 0)
        warn(format1(sj(u8"ソースの %s 行目に Shift-JIS で読めない文字があります。"
                        u8"保存するとその文字は別の文字（「?」など）に変わります。"),
                     std::to_string(line)));
}

void CRkEditView::OnInitialUpdate()
{
    m_loading = true;
    ApplyFontSettings();
    // An edited work file is preferred to the layout's source, so edits already stored there come
    // back when the view is set up again.
    std::string path = !m_app.WorkFiles().m_editedFile.empty() && platform::path::exists(m_app.WorkFiles().m_editedFile)
        ? m_app.WorkFiles().m_editedFile
        : m_app.Paths().m_layoutSourcePath;
    m_pendingPath.clear();
    if (m_doc.IsLoaded() && !path.empty() && platform::path::exists(path)) {
        setEnabled(true);
        // The editor's text must be the layout's input: without a
        // preprocessed source the file is first copied to its name.
        const std::string preprocessed =
            m_doc.GetPreprocessedPath().empty() ? m_app.WorkFiles().m_preprocessedFile : m_doc.GetPreprocessedPath();
        if (!preprocessed.empty() && !platform::path::exists(preprocessed)) {
            std::string bytes;
            // The path moves to the copy only when both the read and the write succeed; otherwise
            // the text is taken from the file found first.
            if (readWholeFile(path, bytes) && WriteFileAtomically(preprocessed, bytes))
                path = preprocessed;
        }
        m_pendingPath = path;
        ReportUnreadableBytes(path);
    }
    // Empties the editor of the previous report while m_loading is still set. The new text follows
    // in EnsureLoaded, so until then the path in m_pendingPath is what stands for the contents.
    setPlainText(QString());
    FinishLoad();
    m_doc.SetModifiedMark(false);
    m_edited = false;
    m_unsaved = false;
    // A long report opens without waiting for its text: the text is read
    // when the tab is first shown or something asks for it.
    if (isVisible())
        EnsureLoaded();
}

// Const because readers such as GetLineCount and Lines are const and still need the text; the cast
// confines the late load to this place. With no path pending it returns at once, so calling it
// again costs next to nothing.
void CRkEditView::EnsureLoaded() const
{
    if (m_pendingPath.empty())
        return;
    auto *self = const_cast<CRkEditView *>(this);
    const std::string path = std::move(self->m_pendingPath);
    // Cleared before the text is set, so a call that comes back here during the load finds nothing
    // pending and does not start a second one.
    self->m_pendingPath.clear();
    self->m_loading = true;
    if (!self->LoadFile(path))
        self->setPlainText(QString());
    self->FinishLoad();
}

void CRkEditView::FinishLoad()
{
    // Without this, undo could step back past the load. The line count taken below is the base
    // from which OnTextChanged works out how many lines an edit added or removed, so it must match
    // the text just set.
    document()->clearUndoRedoStacks();
    moveCursor(QTextCursor::Start);
    m_lineCount = blockCount();
    m_atLineStart = true;
    m_loading = false;
}

void CRkEditView::OnActivateView(bool activate)
{
    if (activate)
        setEnabled(m_doc.IsLoaded());
}

//----- change tracking

void CRkEditView::OnTextChanged()
{
    // Text set by a load is not an edit. Passing it on would mark a freshly opened report as
    // changed and shift the line map by the whole length of the text.
    if (m_loading || !m_doc.IsLoaded())
        return;
    m_doc.SetModifiedMark(true);
    m_edited = true;
    m_unsaved = true;
    const int n = blockCount();
    // Pasting text with three line ends into 120 lines gives 123 - 120 = 3 and an insertion.
    // Joining two lines gives -1, which goes to the map with its sign. An edit within one line
    // gives 0 and leaves the map alone.
    const int delta = n - m_lineCount;
    const int caretLine = textCursor().blockNumber();
    if (CEditViewManager *map = LineMap()) {
        if (delta > 0)
            map->ShiftForInsertedLines(delta, caretLine, m_atLineStart);
        else if (delta < 0)
            map->ShiftForRemovedLines(delta, caretLine, m_atLineStart);
    }
    m_lineCount = n;
    // Must come after the map has been told: the map needs to know whether the caret stood at a
    // line's start before this edit, and this sets the flag for the next one.
    UpdateLineStartFlag();
    emit sourceChanged();
}

void CRkEditView::UpdateLineStartFlag()
{
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    m_atLineStart = document()->findBlock(start).position() == start;
}

bool CRkEditView::HasUnsavedEdits() const
{
    // The document's own mark must be set as well, so clearing that mark is enough to end the
    // unsaved state even while m_unsaved stays true.
    return m_doc.IsLoaded() && m_unsaved && m_doc.IsModified();
}

//----- text from outside

bool CRkEditView::AcceptInsertedText(const QString &text)
{
    // All or nothing: one character without a code refuses the whole text, and the message names
    // the character at the reported index. The message is itself converted to CP932, where that
    // character has no code, so its "U+" name is what identifies it to the user.
    std::string bytes;
    qsizetype bad = -1;
    if (platform::sjis::fromQStringExact(text, bytes, bad))
        return true;
    const QString character = text.mid(bad, text.at(bad).isHighSurrogate() ? 2 : 1);
    const QString message = qs(u8"「%1」(%2) は Shift-JIS で表せない文字のため、入力できません。")
                                .arg(character, codePointName(text, bad));
    warn(fromQString(message));
    return false;
}

void CRkEditView::keyPressEvent(QKeyEvent *event)
{
    EnsureLoaded();
    const QString text = event->text();
    // Return and Backspace also bring a text, a control character, and so count as printable here.
    // They reach the base class, which acts on them, only because the conversion below gives them
    // back unchanged.
    const bool printable = !text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable && !AcceptInsertedText(text)) {
        event->accept();
        return;
    }
    // A character CP932 keeps as another code point (a wave dash as the
    // full-width tilde) goes in as it will be read back.
    const QString kept = printable ? toQString(fromQString(text)) : text;
    if (kept != text) {
        QTextCursor cursor = textCursor();
        cursor.insertText(kept);
        setTextCursor(cursor);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CRkEditView::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Moving the caret changes no text, so OnTextChanged does not run and the flag would still
        // describe the old position when the next edit comes.
        UpdateLineStartFlag();
        break;
    default:
        break;
    }
    QPlainTextEdit::keyReleaseEvent(event);
}

void CRkEditView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        UpdateLineStartFlag();
    QPlainTextEdit::mouseReleaseEvent(event);
}

void CRkEditView::inputMethodEvent(QInputMethodEvent *event)
{
    EnsureLoaded();
    if (!event->commitString().isEmpty() && !AcceptInsertedText(event->commitString())) {
        // The composition ends without inserting anything.
        QInputMethodEvent empty;
        QPlainTextEdit::inputMethodEvent(&empty);
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool CRkEditView::canInsertFromMimeData(const QMimeData *source) const
{
    // Files have to be accepted here as well, or the base class would not offer them to
    // insertFromMimeData. A file copied to the clipboard can therefore be pasted, which opens it
    // as a report.
    return source && (source->hasText() || source->hasUrls());
}

void CRkEditView::insertFromMimeData(const QMimeData *source)
{
    EnsureLoaded();
    if (!source)
        return;
    // A dropped file is opened as a report (after the drop has ended, since
    // the open loads this editor again).
    const std::string dropped = DroppedFile(source);
    if (!dropped.empty()) {
        COrvinApp *app = &m_app;
        // The path is captured by value because the mime data need not outlive the drop. With the
        // editor as the timer's context, the call is dropped if the editor is destroyed first.
        QTimer::singleShot(0, this, [app, dropped] { app->OpenDocumentFile(dropped); });
        return;
    }
    // Plain text only; every character must be one CP932 holds.
    if (!source->hasText())
        return;
    // Line ends are unified before the check, so the Unicode line and paragraph separators arrive
    // as plain line ends and are not put to CP932 as characters.
    const QString text = normalizeLineEnds(source->text());
    if (!AcceptInsertedText(text))
        return;
    // As CP932 keeps it (e.g. a wave dash reads back as the full-width tilde).
    textCursor().insertText(toQString(fromQString(text)));
    ensureCursorVisible();
}

std::string CRkEditView::DroppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    // The first local file is taken and any further ones are ignored. An empty result means "no
    // file", which the drag and drop handlers use to leave the event to the base class.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return platform::path::fromOsName(url.toLocalFile().toStdString());
    return {};
}

void CRkEditView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DroppedFile(event->mimeData()).empty()) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void CRkEditView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!DroppedFile(event->mimeData()).empty()) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void CRkEditView::dropEvent(QDropEvent *event)
{
    if (!DroppedFile(event->mimeData()).empty()) {
        event->acceptProposedAction();
        insertFromMimeData(event->mimeData());
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

void CRkEditView::showEvent(QShowEvent *event)
{
    // The tab window enables the view it shows; the editor takes input
    // only while a report is loaded. The text is read before it is painted.
    EnsureLoaded();
    QPlainTextEdit::showEvent(event);
    OnActivateView(true);
}

//----- pop-up menu

QMenu *CRkEditView::ContextMenu()
{
    // Built on first use and then kept, with the editor as its owner. What changes between two
    // openings is the enabled state, which aboutToShow works out afresh each time.
    if (m_contextMenu)
        return m_contextMenu;
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("source editor menu"));
    const struct {
        unsigned command;
        const char8_t *text;
    } entries[] = {
        {kEditUndo, u8"元に戻す(&U)"},          {0, nullptr},
        {kEditCut, u8"切り取り(&T)"},           {kEditCopy, u8"コピー(&C)"},
        {kEditPaste, u8"貼り付け(&P)"},         {kEditClear, u8"削除(&D)"},
        {0, nullptr},                           {kEditSelectAll, u8"全て選択(&L)"},
        {0, nullptr},                           {kSaveSelectedText, u8"選択テキストの保存(&S)"},
    };
    for (const auto &entry : entries) {
        if (!entry.command) {
            m_contextMenu->addSeparator();
            continue;
        }
        QAction *action = m_contextMenu->addAction(qs(entry.text));
        const unsigned command = entry.command;
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] {
            // The main frame is looked up at each click, not when the menu is built, and the
            // command goes through it where there is one. Without a frame the editor handles the
            // command itself.
            if (auto *frame = qobject_cast<CMainFrame *>(window()))
                frame->OnCmdMsg(command);
            else
                OnCmdMsg(command);
        });
    }
    connect(m_contextMenu, &QMenu::aboutToShow, this, [this] {
        auto *frame = qobject_cast<CMainFrame *>(window());
        for (QAction *action : m_contextMenu->actions()) {
            if (action->isSeparator())
                continue;
            const unsigned command = action->data().toUInt();
            // With no frame the entry for saving the selection is disabled, since HandlesCommand
            // does not know that command and answers false.
            action->setEnabled(frame ? frame->IsCommandEnabled(command) : HandlesCommand(command));
        }
    });
    return m_contextMenu;
}

void CRkEditView::contextMenuEvent(QContextMenuEvent *event)
{
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(QPoint(5, 5))
                                                                     : event->globalPos();
    ContextMenu()->popup(at);
    event->accept();
}

//----- commands

bool CRkEditView::HandlesCommand(unsigned command) const
{
    // Judges the editor as it is now and does not load pending text, so merely showing a menu
    // reads no file. Copying needs just a selection and works in a disabled editor; the commands
    // that change text need it enabled.
    switch (command) {
    case kFirstPage:
    case kLastPage:
        return m_doc.IsLoaded();
    case kEditUndo:
        return isEnabled() && document()->isUndoAvailable();
    case kEditCut:
    case kEditClear:
        return isEnabled() && !isReadOnly() && textCursor().hasSelection();
    case kEditCopy:
        return textCursor().hasSelection();
    case kEditPaste:
        return isEnabled() && !isReadOnly() && canPaste();
    case kEditSelectAll:
    case kEditFind:
        return isEnabled();
    case kFindUp:
    case kFindDown:
        return isEnabled() && !m_findText.isEmpty();
    default:
        return false;
    }
}

bool CRkEditView::OnCmdMsg(unsigned command)
{
    // Loaded before the command is judged, because the answers about selection and undo should
    // come from the real text and not from the empty editor shown until then.
    EnsureLoaded();
    if (!HandlesCommand(command))
        return false;
    switch (command) {
    case kFirstPage:
        moveCursor(QTextCursor::Start);
        break;
    case kLastPage:
        moveCursor(QTextCursor::End);
        break;
    case kEditUndo:
        undo();
        break;
    case kEditCut:
        cut();
        break;
    case kEditCopy:
        copy();
        break;
    case kEditPaste:
        paste();
        break;
    case kEditClear:
        textCursor().removeSelectedText();
        break;
    case kEditSelectAll:
        selectAll();
        break;
    case kEditFind:
        OnEditFind();
        break;
    case kFindUp:
    case kFindDown:
        // The search result is dropped on purpose of the return value: true says that the command
        // was taken here, not that the text was found. FindAgain itself beeps when it finds
        // nothing.
        FindAgain(command == kFindDown);
        break;
    default:
        return false;
    }
    setFocus();
    return true;
}

void CRkEditView::OnEditFind()
{
    EnsureLoaded();
    CFind dialog(this);
    // The selection, or the last text looked for, is offered.
    const QString selected = textCursor().selectedText();
    // selectedText writes a line end as a paragraph separator, so a selection that runs over
    // several lines is recognised by it and the last search text is offered instead.
    dialog.m_text = fromQString(selected.isEmpty() || selected.contains(QChar(QChar::ParagraphSeparator))
                                    ? m_findText
                                    : selected);
    dialog.m_matchCase = m_findCase;
    dialog.m_direction = m_findDown ? CFind::Direction::Down : CFind::Direction::Up;
    // Cancelling, or confirming an empty text, leaves the last search and its options as they
    // were, so repeating the search still works.
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.m_text.empty())
        return;
    m_findText = toQString(dialog.m_text);
    m_findCase = dialog.m_matchCase;
    m_findDown = dialog.m_direction == CFind::Direction::Down;
    FindAgain(m_findDown);
}

bool CRkEditView::FindAgain(bool down)
{
    EnsureLoaded();
    if (m_findText.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (m_findCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (!down)
        flags |= QTextDocument::FindBackward;
    // Searches from the caret or selection to the end of the text in the chosen direction and does
    // not wrap round. A hit becomes the new selection, from which the next call goes on.
    if (find(m_findText, flags))
        return true;
    ++m_notFound;
    QApplication::beep();
    return false;
}

//----- going to lines

void CRkEditView::GoToSourceLine(int sourceLine)
{
    EnsureLoaded();
    if (sourceLine < 0)
        return;
    const int line = std::min(sourceLine, blockCount() - 1);
    QTextCursor cursor(document()->findBlockByNumber(line));
    setTextCursor(cursor);
    // The line becomes the fourth visible one.
    verticalScrollBar()->setValue(std::max(0, line - 3));
}

void CRkEditView::GoToLaidOutLine(int laidOutLine)
{
    if (CEditViewManager *map = LineMap())
        GoToSourceLine(map->GetSourceLine(laidOutLine));
}

int CRkEditView::GetSnapshotSourceLine(int laidOutLine) const
{
    const CEditViewManager *map = LineMap();
    return map ? map->GetSnapshotSourceLine(laidOutLine) : -1;
}

//----- lines

QString CRkEditView::BlockText(int index) const
{
    // Does not load pending text or check the range; GetLine does both before it calls this.
    return document()->findBlockByNumber(index).text();
}

int CRkEditView::GetLineCount() const
{
    EnsureLoaded();
    return blockCount();
}

std::string CRkEditView::GetLine(int index) const
{
    EnsureLoaded();
    if (index < 0 || index >= blockCount())
        return {};
    return fileText(BlockText(index));
}

std::vector<std::string> CRkEditView::Lines() const
{
    EnsureLoaded();
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(blockCount()));
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        lines.push_back(fileText(block.text()));
    return lines;
}

std::string CRkEditView::TextCp932() const
{
    EnsureLoaded();
    QString text;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        // The line end goes between lines, not after the last one. A file "A CR LF B CR LF" is
        // held as three lines, the last one empty, and so gets its closing CR LF back.
        if (block != document()->firstBlock())
            text += QLatin1String("\r\n");
        text += block.text();
    }
    return fileText(text);
}

void CRkEditView::ReplaceBlock(int index, const QString &text)
{
    QTextCursor cursor(document()->findBlockByNumber(index));
    // The selection stops before the line end, so the number of lines stays the same as long as
    // the new text has no line end of its own.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

void CRkEditView::ReplaceLine(int index, const std::string &cp932)
{
    EnsureLoaded();
    if (index >= 0 && index < blockCount())
        ReplaceBlock(index, editorText(cp932));
}

void CRkEditView::DeleteLine(int index)
{
    EnsureLoaded();
    if (index < 0 || index >= blockCount())
        return;
    const QTextBlock block = document()->findBlockByNumber(index);
    QTextCursor cursor(block);
    if (block.next().isValid()) {
        // With the lines A, B, C at positions 0, 2 and 4, deleting B selects 2 to 4, the letter
        // and its line end. Deleting C takes the branch below and selects 3 to 5, the line end
        // after B and the letter.
        cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else if (block.previous().isValid()) {
        // The last line goes with the line end before it.
        cursor.setPosition(block.previous().position() + block.previous().length() - 1);
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    // The removal goes through a separate cursor, but OnTextChanged reports the line of the
    // visible caret to the line map. The caret is moved to the deleted line first, so that the map
    // is shifted at the right place.
    setTextCursor(QTextCursor(block));
    cursor.removeSelectedText();
}

//----- page breaks

void CRkEditView::InsertPageBreak(int sourceLine)
{
    EnsureLoaded();
    if (sourceLine < 0)
        return;
    QTextCursor cursor(document());
    if (sourceLine < blockCount()) {
        cursor = QTextCursor(document()->findBlockByNumber(sourceLine));
        setTextCursor(cursor);
        // Set by hand because setTextCursor does not update the flag, and the insertion below
        // hands it to the line map at once through OnTextChanged.
        m_atLineStart = true;
        cursor.insertText(QStringLiteral("@f;\n"));
    } else {
        cursor.movePosition(QTextCursor::End);
        setTextCursor(cursor);
        m_atLineStart = cursor.atBlockStart();
        // If the last line is empty the command goes straight into it. Otherwise a line end is
        // needed first, or the command would be glued to the text: "A" becomes "A", "@f;" and an
        // empty line.
        cursor.insertText(cursor.atBlockStart() ? QStringLiteral("@f;\n") : QStringLiteral("\n@f;\n"));
    }
}

bool CRkEditView::DeletePageBreak(int sourceLine)
{
    EnsureLoaded();
    if (sourceLine < 0 || sourceLine >= blockCount())
        return false;
    const std::string line = GetLine(sourceLine).substr(0, 5120);
    // Three spellings count as a page break: a line that is just "1", one starting with "@f;", and
    // one with a form feed anywhere in the part looked at. The whole line goes, including any
    // other text on it.
    const bool pageBreak = line == "1" || StartsWith(line, "@f;") || line.find('\f') != std::string::npos;
    if (!pageBreak)
        return false;
    m_atLineStart = true;
    DeleteLine(sourceLine);
    return true;
}

bool CRkEditView::DeletePageBreakAtLaidOutLine(int laidOutLine)
{
    const CEditViewManager *map = LineMap();
    return map && DeletePageBreak(map->GetSourceLine(laidOutLine));
}

void CRkEditView::RemoveAllPageBreaks()
{
    const std::vector<std::string> lines = Lines();
    auto neighbour = [&lines](int index) {
        // 32 bytes are enough for the comparisons below, the longest marker being
        // "@TitlePage_Begin;" with 17. Lines before the first and after the last count as empty
        // and match no marker.
        return index >= 0 && index < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(index)].substr(0, 32)
                                                                     : std::string();
    };
    QTextCursor edit(document());
    // Groups all removals into a single undo step.
    edit.beginEditBlock();
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
        if (!StartsWith(lines[static_cast<size_t>(i)], "@f;"))
            continue;
        const std::string before = neighbour(i - 1);
        const std::string after = neighbour(i + 1);
        // Breaks next to these markers stay. The neighbours come from the copy taken at the start,
        // so an earlier removal in this loop does not affect the decision.
        if (StartsWith(before, "@Contents;") || StartsWith(after, "@Contents;")
            || StartsWith(after, "@Contents_Begin;") || StartsWith(after, "@TitlePage_Begin;"))
            continue;
        // The line's text goes; its line end stays.
        QTextCursor cursor(document()->findBlockByNumber(i));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // Keeping the line end keeps the line count, so the indices from the copy stay valid
        // throughout and the line map needs no shift.
        cursor.removeSelectedText();
    }
    edit.endEditBlock();
}

int CRkEditView::GetTextLength() const
{
    EnsureLoaded();
    // Characters with CR LF line ends, as the control counts them.
    return document()->characterCount() - 1 + (blockCount() - 1);
}

//----- time stamps

void CRkEditView::StampTimeLines()
{
    EnsureLoaded();
    // The time of the open document's file: its birth time where the file
    // system keeps one, else its last change; now when it cannot be examined.
    const QFileInfo info(QString::fromStdString(platform::path::toOsName(m_app.Paths().m_documentPath)));
    QDateTime when;
    if (info.exists()) {
        when = info.birthTime();
        if (!when.isValid())
            when = info.lastModified();
    }
    if (!when.isValid())
        when = QDateTime::currentDateTime();
    const std::time_t seconds = static_cast<std::time_t>(when.toSecsSinceEpoch());
    std::tm local{};
    localtime_r(&seconds, &local);

    QTextCursor edit(document());
    bool open = false;
    const int count = blockCount();
    for (int i = 0; i < count; ++i) {
        const std::string whole = GetLine(i);
        const std::string line = whole.substr(0, 5120);
        // A line that already carries a stamp is passed over, so running this again does not stamp
        // it twice or change the time first written.
        if (line.size() <= 5 || !StartsWith(line, "@Time;") || line.find("IniSaveData=") != std::string::npos)
            continue;
        int sw = 0;
        if (GetParamInt(line, "Switch", sw) && sw != 0)
            continue;
        std::string format = "%y/%m/%d";
        GetParam(line, "Format", format);
        char buffer[512];
        // strftime returns 0 when the result does not fit the buffer. The stamp is then written
        // with an empty value, as it is for an empty format.
        const size_t n = format.empty() ? 0 : std::strftime(buffer, sizeof buffer, format.c_str(), &local);
        const std::string stamped = whole + "IniSaveData=" + std::string(buffer, n) + ";";
        // The undo step is opened at the first line that really gets a stamp, so a report without
        // such lines gains no entry in the undo history.
        if (!open) {
            edit.beginEditBlock();
            open = true;
        }
        ReplaceBlock(i, editorText(stamped));
    }
    if (open)
        edit.endEditBlock();
}

//----- referenced files

std::string CRkEditView::CollectReferencedFiles()
{
    EnsureLoaded();
    std::set<std::string> files;
    std::vector<std::string> order;
    // A report opened from a compressed report packs only what came with it.
    m_leftOut.clear();
    const bool confined = m_app.Unlha().IsExtracted();
    const std::string ownFolder = m_app.Unlha().GetExtractionFolder();
    auto leftOut = [&](const std::string &full) {
        // Files count as left out only while the report came from an archive, and then only if
        // they lie outside its folder. Each is recorded once in m_leftOut.
        if (!confined || full.empty() || platform::path::isInside(full, ownFolder))
            return false;
        if (std::find(m_leftOut.begin(), m_leftOut.end(), full) == m_leftOut.end())
            m_leftOut.push_back(full);
        return true;
    };
    // Replaces the value after the key by the bare file name and collects the full path. If
    // "fig/a.bmp" resolves to "/work/fig/a.bmp", then "@Grap=fig/a.bmp;" becomes "@Grap=a.bmp;".
    // With all set it goes through every occurrence in the line, otherwise it stops after the
    // first.
    auto process = [&](std::string &line, const std::string &key, bool all) {
        bool changed = false;
        size_t from = 0;
        while (true) {
            const size_t at = line.find(key, from);
            if (at == std::string::npos)
                break;
            if (key == "@Grap=" && all) {
                // An escaped key: an odd number of "@" before it.
                size_t ats = 0;
                for (size_t k = at; k > 0 && line[k - 1] == '@'; --k)
                    ++ats;
                // "@@Grap=" has one "@" before the key and is skipped as escaped. "@@@Grap=" has
                // two, which form a pair of their own, so the key counts.
                if (ats % 2 == 1) {
                    from = at + key.size();
                    continue;
                }
            }
            const size_t valueStart = at + key.size();
            const size_t end = line.find(';', valueStart);
            // A value without its closing ";" is empty; the rest stays.
            const std::string value = end == std::string::npos ? std::string() : line.substr(valueStart, end - valueStart);
            if (end != std::string::npos && !value.empty() && leftOut(m_doc.ResolveFigurePath(value))) {
                // Not packed; the reference stays as it was written.
                from = valueStart + value.size();
            } else if (end != std::string::npos && !value.empty()) {
                const std::string full = m_doc.ResolveFigurePath(value);
                // The set drops repeated files, while the vector keeps the order in which they
                // were first met, which is the order of the returned list.
                if (!full.empty() && files.insert(full).second)
                    order.push_back(full);
                const size_t separator = full.find_last_of("\\/");
                const std::string bare = separator == std::string::npos ? full : full.substr(separator + 1);
                if (bare != value) {
                    line.replace(valueStart, value.size(), bare);
                    changed = true;
                }
                from = valueStart + bare.size();
            } else {
                // The search position moves past the key in this case too, so the loop always
                // advances and comes to an end.
                from = valueStart;
            }
            if (!all)
                break;
        }
        return changed;
    };

    std::vector<std::string> lines = Lines();
    bool inTable = false;
    bool anyChanged = false;
    for (std::string &line : lines) {
        // Keys are looked for in the first 2048 bytes only; the tail is put back unchanged, so a
        // longer line loses nothing.
        std::string head = line.substr(0, 2048);
        const std::string tail = line.substr(head.size());
        bool changed = false;
        if (StartsWith(head, "@Chart_Begin;")) {
            inTable = true;
            changed = process(head, "CSV=", true);
        } else if (StartsWith(head, "@Chart_End;")) {
            inTable = false;
        } else if (inTable) {
            // Inside a table a figure may stand anywhere in the line, so all occurrences are
            // handled. Outside, it counts only at the start of a line.
            changed = process(head, "@Grap=", true);
        } else if (StartsWith(head, "@Grap=")) {
            changed = process(head, "@Grap=", false);
        } else if (confined && line.size() >= 6 && (StartsWith(line, "@ADD") || StartsWith(line, "@Insert="))) {
            // An include the open did not read, since it lies outside.
            std::string name = line.substr(StartsWith(line, "@ADD") ? 5 : 8);
            m_app.Preprocessor().ResolveIncludePath(name);
            // The result is ignored, because the call is made just to record the file in
            // m_leftOut; the include line itself stays as it is.
            leftOut(name);
        }
        if (changed) {
            line = head + tail;
            anyChanged = true;
        }
    }
    // The packed source names its files without folders; the editor keeps
    // the user's own references (the work copies get the editor's text back
    // after packing).
    if (anyChanged) {
        std::string bytes;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i)
                bytes += "\r\n";
            bytes += lines[i];
        }
        const std::string preprocessed =
            m_doc.GetPreprocessedPath().empty() ? m_app.WorkFiles().m_preprocessedFile : m_doc.GetPreprocessedPath();
        WriteFileAtomically(preprocessed, bytes);
    }
    std::string list;
    for (const std::string &file : order)
        list += "\"" + file + "\" ";
    return list;
}

//----- writing

bool CRkEditView::WriteFileAtomically(const std::string &path, const std::string &bytes, QString *error) const
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed or short
    // write leaves the old file as it was. An empty path returns false without touching error.
    if (path.empty())
        return false;
    QSaveFile out(QString::fromStdString(platform::path::toOsName(path)));
    bool ok = out.open(QIODevice::WriteOnly)
        && out.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    if (!ok)
        out.cancelWriting();
    else
        ok = out.commit();
    if (!ok && error)
        *error = out.errorString();
    return ok;
}

void CRkEditView::ShowFileProblem(const std::string &text, const std::string &path) const
{
    warn(format1(text, path));
}

bool CRkEditView::SaveToWorkCopies()
{
    // Text not read yet is unedited: the work copies hold it already.
    if (!m_pendingPath.empty())
        return true;
    const std::string bytes = TextCp932();
    const std::string preprocessed =
        m_doc.GetPreprocessedPath().empty() ? m_app.WorkFiles().m_preprocessedFile : m_doc.GetPreprocessedPath();
    if (!WriteFileAtomically(preprocessed, bytes)) {
        ShowFileProblem(sj(u8"作業ファイル %s に書き込めませんでした。編集結果はまだ保存されていません。"), preprocessed);
        return false;
    }
    const std::string &edited = m_app.WorkFiles().m_editedFile;
    QString error;
    // The edited file is refreshed only where one exists. OnInitialUpdate prefers it to the
    // layout's source, so leaving an old one behind would bring back the old text. If this write
    // fails, the preprocessed file already has the new text.
    if (!edited.empty() && platform::path::exists(edited) && !WriteFileAtomically(edited, bytes, &error)) {
        // The system's text for the error.
        const std::string reason = sj(u8"作業ファイル %s に書き込めませんでした。") + " " + fromQString(error);
        // The system's text is joined on behind the pattern, so the path still goes into the
        // pattern's own "%s", which comes first.
        platform::messageSink().show(format1(reason, edited), "Orvin", platform::MsgButtons::Ok,
                                     platform::MsgIcon::Information);
        return false;
    }
    return true;
}

bool CRkEditView::SaveAllText(const std::string &path)
{
    return WriteFileAtomically(path, TextCp932());
}

bool CRkEditView::HasSelection() const
{
    // Text not read yet has nothing selected.
    return textCursor().hasSelection();
}

bool CRkEditView::SaveSelectedText(const std::string &path)
{
    EnsureLoaded();
    // toPlainText gives LF as the line end, which is widened to CR LF to match the files. With
    // nothing selected, an empty file is written.
    QString text = textCursor().selection().toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return WriteFileAtomically(path, fileText(text));
}

//----- contents

void CRkEditView::ScanTitles()
{
    EnsureLoaded();
    ResetContentsList(m_app.Contents(), 500);
    // Starts the list anew, so a repeated scan replaces the earlier titles and does not add to
    // them.
    m_app.Contents().used = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (!block.text().startsWith(QLatin1String("@Title;")))
            continue;
        // The limit counts characters, not bytes, so no double-byte character is cut in half; the
        // CP932 line can be up to 2048 bytes long.
        const std::string line = fileText(block.text().left(1024));
        m_app.Preprocessor().AddTitleToContents(line, m_app.Contents().used);
    }
}

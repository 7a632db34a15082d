// The source editor of the tab "ソース": the report source as the layout
// reads it (the edited copy when it exists, else the preprocessed source),
// shown and edited as plain text. On disk and towards the rest of the
// viewer its text is CP932; what is typed, pasted or dropped must be
// representable in CP932 or it is refused with a message. Source lines
// count from 0 and are the editor's blocks; the editor keeps the line map
// in step while lines come and go.
#pragma once

#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/CRkTemplateDoc.h"
#include "viewer/shell/EditorTabSeams.h"
#include "viewer/shell/SaveSeams.h"

#include <QPlainTextEdit>

#include <string>
#include <vector>

class CEditViewManager;
class COrvinApp;
class COrvinDoc;
class QMenu;

class CRkEditView : public QPlainTextEdit,
                    public IRkSourceEditor,
                    public IRkTemplateEditor,
                    public IRkEditorTab,
                    public IOrvinCommandTarget,
                    public IOrvinDocObserver {
    Q_OBJECT

public:
    // Character effects of the "Source"/"FontStyle" profile value.
    static constexpr int kEffectBold = 0x1;
    static constexpr int kEffectItalic = 0x2;
    static constexpr int kEffectUnderline = 0x4;
    static constexpr int kEffectStrikeOut = 0x8;
    static constexpr int kEffectAutoColor = 0x40000000;

    CRkEditView(COrvinApp &app, COrvinDoc &doc, QWidget *parent = nullptr);
    ~CRkEditView() override;

    //----- loading and activation

    // Takes the text the layout reads; at every document open, after the
    // first layout (which may write the edited copy). The text itself is
    // read when the tab is shown or an operation needs it.
    void OnInitialUpdate();
    void OnSourceReloaded() override { OnInitialUpdate(); }
    // Reads the text taken at the last open, when not read yet.
    void EnsureLoaded() const;
    // The tab became (or stopped being) the frame's active view.
    void OnActivateView(bool activate);

    //----- going to lines

    void GoToLaidOutLine(int laidOutLine) override;
    void GoToSourceLine(int sourceLine) override;
    int GetSnapshotSourceLine(int laidOutLine) const override;

    //----- IRkSourceEditor
    void StampTimeLines() override;
    bool SaveToWorkCopies() override;
    bool WriteText(const std::string &path) override { return SaveAllText(path); }
    bool WriteSelectedText(const std::string &path) override { return SaveSelectedText(path); }
    bool HasSelection() const override;
    void ScanTitles() override;
    bool ChangedSinceLayout() const override { return m_edited; }
    void ClearChangedSinceLayout() override { m_edited = false; }
    std::string CollectReferencedFiles() override;
    std::vector<std::string> ReferencesLeftOut() const override { return m_leftOut; }

    //----- page breaks

    // "@f;" and a line end before source line l (undoable).
    void InsertPageBreak(int sourceLine) override;
    // Deletes line l with its line end when it is a page-break line ("1",
    // "@f;..." or a line with a form feed); true when it was one.
    bool DeletePageBreak(int sourceLine);
    bool DeletePageBreakAtLaidOutLine(int laidOutLine) override;
    // Empties every "@f;" line not bound to a contents block or title page.
    void RemoveAllPageBreaks() override;
    int GetTextLength() const override;
    std::vector<std::string> GetLines() const override { return Lines(); }

    //----- writing the text

    // The whole text, or the selection, as CP932 with CR LF line ends,
    // written through a temporary file; false (the old file untouched)
    // when it cannot be written.
    bool SaveAllText(const std::string &path);
    bool SaveSelectedText(const std::string &path);

    // The font dialog (command 32827); the choice goes into "Source".
    void ChooseFont();

    //----- lines (CP932, without line ends)

    int GetLineCount() const override;
    std::string GetLine(int index) const override;
    void DeleteLine(int index) override;
    std::vector<std::string> Lines() const;
    // The whole text as written: CP932, CR LF line ends.
    std::string TextCp932() const;
    // Replaces the text as if the user had typed it (change tracking runs).
    void ReplaceLine(int index, const std::string &cp932);

    // Edits since the text was loaded that no save has written yet.
    bool HasUnsavedEdits() const;
    bool AtLineStart() const { return m_atLineStart; }

    //----- IOrvinCommandTarget: the commands the editor takes while its tab is active
    bool HandlesCommand(unsigned command) const override;
    bool OnCmdMsg(unsigned command) override;

    // The pop-up menu 157 (built on first use).
    QMenu *ContextMenu();

    // Find (57636) with the find dialog, and the search again down or up;
    // a search that finds nothing beeps. True when the text was found.
    void OnEditFind();
    bool FindAgain(bool down);
    int NotFoundCount() const { return m_notFound; }

signals:
    // The text changed (after the change tracking ran).
    void sourceChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void OnTextChanged();
    void UpdateLineStartFlag();
    void ApplyFontSettings();
    bool LoadFile(const std::string &path);
    // Tells the user of the first line whose bytes would not be written
    // back as they are.
    void ReportUnreadableBytes(const std::string &path) const;
    void FinishLoad();
    // Text from outside (keys, input method, clipboard): true when CP932
    // holds all of it; otherwise the user is told which character is refused.
    bool AcceptInsertedText(const QString &text);
    // The first local file of dropped data, CP932; empty when none.
    static std::string DroppedFile(const QMimeData *data);
    QString BlockText(int index) const;
    void ReplaceBlock(int index, const QString &text);
    // Through a temporary file renamed over path; error receives the
    // system's text when it fails.
    bool WriteFileAtomically(const std::string &path, const std::string &bytes, QString *error = nullptr) const;
    CEditViewManager *LineMap() const;
    void ShowFileProblem(const std::string &text, const std::string &path) const;

    COrvinApp &m_app;
    COrvinDoc &m_doc;

    std::string m_fontName;
    int m_fontHeight = 200; // twips
    int m_fontEffects = kEffectAutoColor;

    int m_lineCount = 0;
    bool m_atLineStart = false;
    bool m_edited = false;
    bool m_unsaved = false;
    bool m_loading = false;
    // The file to read into the editor when it is first needed.
    std::string m_pendingPath;
    QMenu *m_contextMenu = nullptr;
    QString m_findText;
    bool m_findCase = false;
    bool m_findDown = true;
    int m_notFound = 0;
    std::vector<std::string> m_leftOut;
};

// The dialog that ChooseFont runs (tests answer it; null: the desktop's).
class IRkFontDialogRunner {
public:
    virtual ~IRkFontDialogRunner() = default;
    // False on Cancel; font is the offer and receives the choice.
    virtual bool Run(QFont &font, QWidget *parent) = 0;
};
void SetRkFontDialogRunner(IRkFontDialogRunner *runner);

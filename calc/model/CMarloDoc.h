// The document of Marlo: unit texts, the whole input and all results of one
// design, the design data file, the input commands and the two states
// (modified, calculated) that the frame shows.
#pragma once

#include "calc/model/CCalcData.h"
#include "calc/model/CInputData.h"
#include "calc/model/CUnitString.h"
#include "platform/archive/Archive.h"

#include <QObject>
#include <QString>

#include <string>

class CDialogRunner;

class CMarloDoc : public QObject
{
    Q_OBJECT

public:
    // Raised by a load that refuses the file after its own message (a newer
    // format); the caller shows nothing further.
    struct UserException {
    };

    explicit CMarloDoc(QObject *parent = nullptr);
    ~CMarloDoc() override;

    //----- document and file
    // Input to its defaults in SI units, SI unit texts, no results, not modified.
    bool OnNewDocument();
    // Reads a design data file into fresh copies of the records and takes
    // them over only when the whole file was read; a refused or damaged file
    // leaves the open document as it was. Messages go to the message sink.
    bool OnOpenDocument(const QString &path);
    // Writes the design data file (through a temporary file); not modified after success.
    bool OnSaveDocument(const QString &path);
    // Storing: head, input, results, then the unit texts from the unit system.
    // Loading reads into the document's own records; a newer format shows
    // its message and raises UserException before anything is read.
    void Serialize(platform::Archive &ar);

    bool IsModified() const { return m_modified; }
    // TRUE first clears the calculated state; FALSE leaves it.
    void SetModifiedFlag(bool modified = true);
    bool IsCalculated() const { return m_calcData.m_calculated != 0; }
    // Enabled state of the report-output and result-view commands.
    bool OnUpdateCalculated() const { return IsCalculated(); }

    // Operating-system path of the file, empty for a document not yet saved.
    const QString &GetPathName() const { return m_pathName; }
    // File name of the document, or the name of a new document (CP932).
    std::string GetTitle() const;

    //----- commands
    void SetDialogRunner(CDialogRunner *runner) { m_dialogRunner = runner; }
    CDialogRunner *GetDialogRunner() const { return m_dialogRunner; }
    // Runs the handler of a document command; false for a command the
    // document does not handle.
    bool OnCommand(int commandId);

    void OnUnitSystem();
    void OnInputShape();
    void OnInputStatus();
    void OnInputOverload();
    void OnInputWater();
    void OnInputSubgradeReaction();
    void OnInputAllow();
    void OnInputCalcCondition();
    void OnInputCase();
    // The calculation driver; defined with the calculation steps.
    void OnCalculate();

    CUnitString m_unitString;
    CCalcData m_calcData;
    CInputData m_inputData;

signals:
    // The modified flag, the calculated state, the unit system or the title changed.
    void stateChanged();

private:
    void SelectUnitTexts();

    CDialogRunner *m_dialogRunner = nullptr;
    bool m_modified = false;
    QString m_pathName;
};

/*
 * Holds the document's state and carries out its commands: new, open and save, plus the input
 * commands that edit the design data through dialogs. An input command hands copies to the dialog
 * runner and, once the dialog is accepted, writes back the parts that differ. Changes go through
 * SetModifiedFlag(true), which also drops the calculated mark, so results never stay marked valid
 * for changed input. The unit texts are derived from the unit system in the input data and must be
 * selected again whenever that value is replaced.
 */
#include "calc/model/CMarloDoc.h"

#include "calc/model/CDesignFile.h"

#include "calc/model/CDialogRunner.h"
#include "calc/model/CLoadContext.h"
#include "calc/model/MarloCommands.h"
#include "calc/model/ModelTexts.h"
#include "calc/model/StudyCases.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

// Puts the file name, without its directory, in place of the first %s. The text is replaced rather
// than used as a printf format, so a percent sign in the file name stays plain text. A format
// without %s comes back unchanged.
std::string withFileName(const std::string &format, const QString &path)
{
    const std::string name = platform::sjis::fromQString(QFileInfo(path).fileName());
    std::string text = format;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

void showMessage(const std::string &text, platform::MsgIcon icon)
{
    platform::messageSink().show(text, modeltexts::caption(), platform::MsgButtons::Ok, icon);
}

// Takes back a dialog's counts per kind and its entries up to them (those
// beyond are not taken back), calling changed() for every value that differs.
template <class T, class Changed>
void takeBack(const int (&counts)[2], const T (&entries)[6], int (&targetCounts)[2], T (&target)[6],
              Changed changed)
{
    // The count is stored before the entries, and the loop then runs over the dialog's counts. If
    // a count drops from 3 to 2, the third entry is not compared and the document keeps its old
    // value there.
    for (int kind = 0; kind < studycases::kKinds; ++kind) {
        if (counts[kind] != targetCounts[kind]) {
            targetCounts[kind] = counts[kind];
            changed();
        }
        for (const studycases::Slot s : studycases::used(counts, kind)) {
            if (entries[s.entry] != target[s.entry]) {
                target[s.entry] = entries[s.entry];
                changed();
            }
        }
    }
}

}

CMarloDoc::CMarloDoc(QObject *parent)
    : QObject(parent)
{
}

CMarloDoc::~CMarloDoc() = default;

//----- document and file

bool CMarloDoc::OnNewDocument()
{
    // The modified flag is cleared last because listeners to stateChanged read the title and state
    // of the finished new document. Clear() is needed as well, since SetModifiedFlag(false) leaves
    // the calculated mark alone.
    m_pathName.clear();
    m_inputData.Init(true);
    m_unitString.SetSI();
    m_calcData.Clear();
    SetModifiedFlag(false);
    return true;
}

void CMarloDoc::SelectUnitTexts()
{
    m_unitString.SetUnitSystem(m_inputData.m_unitSystem);
}

// A refused load is turned into an exception here because this function has no result to return;
// OnOpenDocument calls Load itself and returns false instead. The unit texts are selected again
// after either direction, which changes nothing after storing.
void CMarloDoc::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        CDesignFile::Store(ar, m_inputData, m_calcData);
    } else {
        CLoadContext context;
        if (CDesignFile::Load(ar, m_inputData, m_calcData, context) == CDesignFile::LoadResult::Refused)
            throw UserException();
    }
    SelectUnitTexts();
}

bool CMarloDoc::OnOpenDocument(const QString &path)
{
    // The file is read into fresh records, as a new document has them, which
    // replace the document's only when the whole file was read.
    try {
        platform::Archive ar = platform::Archive::fromFile(path.toStdString());
        CLoadContext context;
        if (CDesignFile::Load(ar, m_inputData, m_calcData, context) == CDesignFile::LoadResult::Refused)
            return false;
    } catch (const platform::ArchiveException &) {
        showMessage(withFileName(modeltexts::openFailed(), path), platform::MsgIcon::Error);
        return false;
    } catch (const std::bad_alloc &) {
        // Running out of memory while reading is reported like an unreadable file, so the
        // exception does not leave the open command.
        showMessage(withFileName(modeltexts::openFailed(), path), platform::MsgIcon::Error);
        return false;
    }
    // Reached only after a complete load: a failed or refused open keeps the previous path, title
    // and modified flag.
    SelectUnitTexts();
    m_pathName = path;
    SetModifiedFlag(false);
    return true;
}

bool CMarloDoc::OnSaveDocument(const QString &path)
{
    // The document is serialized into the archive first and the file is written in a separate
    // step, so the target file is not touched while the records are being stored.
    platform::Archive ar;
    Serialize(ar);
    try {
        ar.writeToFile(path.toStdString());
    } catch (const platform::ArchiveException &) {
        showMessage(withFileName(modeltexts::saveFailed(), path), platform::MsgIcon::Error);
        return false;
    }
    // Path and flag change only after the write succeeded. After a failed save the document keeps
    // its old name and still counts as modified if it was.
    m_pathName = path;
    SetModifiedFlag(false);
    return true;
}

// Setting the flag also invalidates the results; clearing it does not, so a saved or freshly
// opened document keeps its calculated mark. The signal is emitted on each call, even when the
// flag keeps its value.
void CMarloDoc::SetModifiedFlag(bool modified)
{
    if (modified)
        m_calcData.m_calculated = 0;
    m_modified = modified;
    emit stateChanged();
}

std::string CMarloDoc::GetTitle() const
{
    if (m_pathName.isEmpty())
        return modeltexts::untitled();
    return platform::sjis::fromQString(QFileInfo(m_pathName).fileName());
}

//----- commands

bool CMarloDoc::OnCommand(int commandId)
{
    switch (commandId) {
    case marlocmd::UnitSystem:
        OnUnitSystem();
        return true;
    case marlocmd::InputShape:
        OnInputShape();
        return true;
    case marlocmd::InputStatus:
        OnInputStatus();
        return true;
    case marlocmd::InputOverload:
        OnInputOverload();
        return true;
    case marlocmd::InputWater:
        OnInputWater();
        return true;
    case marlocmd::InputSubgradeReaction:
        OnInputSubgradeReaction();
        return true;
    case marlocmd::InputAllow:
        OnInputAllow();
        return true;
    case marlocmd::InputCalcCondition:
        OnInputCalcCondition();
        return true;
    case marlocmd::InputCase:
        OnInputCase();
        return true;
    case marlocmd::Calculate:
        OnCalculate();
        return true;
    default:
        return false;
    }
}

void CMarloDoc::OnUnitSystem()
{
    if (!m_dialogRunner)
        return;
    int choice = m_inputData.m_unitSystem;
    // Choosing the current system again counts as no change; going on would run Init on the input
    // data for nothing.
    if (!m_dialogRunner->RunUnitDialog(choice) || choice == m_inputData.m_unitSystem)
        return;
    m_inputData.m_unitSystem = choice != 0 ? 1 : 0;
    m_unitString.SetUnitSystem(m_inputData.m_unitSystem);
    m_inputData.Init(false);
    SetModifiedFlag(true);
    showMessage(modeltexts::unitSystemChanged(), platform::MsgIcon::Warning);
}

void CMarloDoc::OnInputShape()
{
    if (!m_dialogRunner)
        return;
    CShape shape;
    CSoilShape soilShape;
    shape = m_inputData.m_shape;
    soilShape = m_inputData.m_soilShape;
    if (!m_dialogRunner->RunShapeDialog(shape, soilShape))
        return;
    // The section and the backfill go back together.
    if (shape != m_inputData.m_shape || soilShape != m_inputData.m_soilShape) {
        m_inputData.m_shape = shape;
        m_inputData.m_soilShape = soilShape;
        SetModifiedFlag(true);
    }
}

void CMarloDoc::OnInputStatus()
{
    if (!m_dialogRunner)
        return;
    CWeight weight;
    CSoilData soilData;
    CIntensity intensity;
    CRodData rodData[6];
    weight = m_inputData.m_weight;
    soilData = m_inputData.m_soilData;
    intensity = m_inputData.m_intensity;
    for (int i = 0; i < 6; ++i)
        rodData[i] = m_inputData.m_rodData[i];
    if (!m_dialogRunner->RunStatusDialog(&m_unitString, weight, soilData, intensity, rodData))
        return;
    if (weight != m_inputData.m_weight) {
        m_inputData.m_weight = weight;
        SetModifiedFlag(true);
    }
    if (soilData != m_inputData.m_soilData) {
        m_inputData.m_soilData = soilData;
        SetModifiedFlag(true);
    }
    if (intensity != m_inputData.m_intensity) {
        m_inputData.m_intensity = intensity;
        SetModifiedFlag(true);
    }
    // Rod data is compared entry by entry, so an edit to two entries raises the flag, and the
    // signal, twice. Repeating it is harmless because the flag and the cleared mark end up the
    // same.
    for (int i = 0; i < 6; ++i) {
        if (rodData[i] != m_inputData.m_rodData[i]) {
            m_inputData.m_rodData[i] = rodData[i];
            SetModifiedFlag(true);
        }
    }
}

void CMarloDoc::OnInputOverload()
{
    if (!m_dialogRunner)
        return;
    // The dialog works on its own copy of the unit texts, so changes to that copy cannot reach the
    // document.
    CUnitString unitString = m_unitString;
    int loadCount[2] = {m_inputData.m_loadCount[0], m_inputData.m_loadCount[1]};
    COverLoad overLoad[6];
    for (int i = 0; i < 6; ++i)
        overLoad[i] = m_inputData.m_overLoad[i];
    if (!m_dialogRunner->RunOverloadDialog(unitString, loadCount, overLoad))
        return;
    takeBack(loadCount, overLoad, m_inputData.m_loadCount, m_inputData.m_overLoad, [this] { SetModifiedFlag(true); });
}

void CMarloDoc::OnInputWater()
{
    if (!m_dialogRunner)
        return;
    CWater water;
    water = m_inputData.m_water;
    if (!m_dialogRunner->RunWaterDialog(water))
        return;
    if (water != m_inputData.m_water) {
        m_inputData.m_water = water;
        SetModifiedFlag(true);
    }
}

void CMarloDoc::OnInputSubgradeReaction()
{
    if (!m_dialogRunner)
        return;
    CSubgradeReaction subgradeReaction = m_inputData.m_subgradeReaction;
    CBoxShape boxShape = m_inputData.m_boxShape;
    if (!m_dialogRunner->RunSubgradeReactionDialog(&m_unitString, subgradeReaction, boxShape))
        return;
    if (subgradeReaction != m_inputData.m_subgradeReaction) {
        m_inputData.m_subgradeReaction = subgradeReaction;
        SetModifiedFlag(true);
    }
    if (boxShape != m_inputData.m_boxShape) {
        m_inputData.m_boxShape = boxShape;
        SetModifiedFlag(true);
    }
}

void CMarloDoc::OnInputAllow()
{
    if (!m_dialogRunner)
        return;
    CAllow allow;
    allow = m_inputData.m_allow;
    if (!m_dialogRunner->RunAllowDialog(&m_unitString, allow))
        return;
    if (allow != m_inputData.m_allow) {
        m_inputData.m_allow = allow;
        SetModifiedFlag(true);
    }
}

void CMarloDoc::OnInputCalcCondition()
{
    if (!m_dialogRunner)
        return;
    CCalcCondition calcCondition = m_inputData.m_calcCondition;
    if (!m_dialogRunner->RunCalcConditionDialog(calcCondition))
        return;
    if (calcCondition != m_inputData.m_calcCondition) {
        m_inputData.m_calcCondition = calcCondition;
        SetModifiedFlag(true);
    }
}

void CMarloDoc::OnInputCase()
{
    if (!m_dialogRunner)
        return;
    // The load counts are only information for the dialog and are not taken back; the case counts
    // are.
    const int loadCount[2] = {m_inputData.m_loadCount[0], m_inputData.m_loadCount[1]};
    int caseCount[2] = {m_inputData.m_caseCount[0], m_inputData.m_caseCount[1]};
    // Only the cases up to the counts are handed over; the others keep their defaults.
    CCondition condition[6];
    // If the normal count goes from 1 to 2 in the dialog, the new case starts from the defaults
    // and not from an old entry left in the document; takeBack then writes it, since it runs over
    // the new counts.
    for (const studycases::Slot s : studycases::used(caseCount))
        condition[s.entry] = m_inputData.m_condition[s.entry];
    if (!m_dialogRunner->RunCaseDialog(loadCount, caseCount, condition))
        return;
    takeBack(caseCount, condition, m_inputData.m_caseCount, m_inputData.m_condition, [this] { SetModifiedFlag(true); });
}

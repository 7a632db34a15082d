/*
 * Runs the wall, toe and heel checks on one document, either directly or as a list of callable
 * steps; the two sequences are written out separately, so a change of order belongs in both.
 */
#include "calc/model/MemberSteps.h"

#include "calc/model/CMarloCalc.h"
#include "calc/model/CMarloDoc.h"
#include "calc/model/HeelSection.h"
#include "calc/model/ToeSection.h"
#include "calc/model/WallSection.h"

namespace members {

void CalcMemberSections(CMarloDoc &doc)
{
    CalcWallSection(doc.m_inputData, doc.m_calcData);
    CalcToeSection(doc.m_inputData, doc.m_calcData);
    CalcHeelSection(doc.m_inputData, doc.m_calcData);
}

std::vector<CMarloCalc::MemberStep> DefaultMemberSteps()
{
    // The lambdas capture nothing, so the list is tied to no document and can outlive this call.
    return {
        [](CMarloDoc &doc) { CalcWallSection(doc.m_inputData, doc.m_calcData); },
        [](CMarloDoc &doc) { CalcToeSection(doc.m_inputData, doc.m_calcData); },
        [](CMarloDoc &doc) { CalcHeelSection(doc.m_inputData, doc.m_calcData); },
    };
}

}

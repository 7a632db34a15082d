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

void RegisterMemberSteps()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    std::vector<CMarloCalc::MemberStep> &steps = CMarloCalc::MemberSteps();
    steps.push_back([](CMarloDoc &doc) { CalcWallSection(doc.m_inputData, doc.m_calcData); });
    steps.push_back([](CMarloDoc &doc) { CalcToeSection(doc.m_inputData, doc.m_calcData); });
    steps.push_back([](CMarloDoc &doc) { CalcHeelSection(doc.m_inputData, doc.m_calcData); });
}

}

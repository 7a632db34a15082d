// Writes the report of a calculated design into a fresh folder, as the
// report command does with the document's copies.
#pragma once

#include "ReportTestDesign.h"
#include "calc/report/COutOrvin.h"
#include "platform/msgbox/MessageBox.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace reporttest {

struct WrittenReport {
    std::string folder;
    std::string path;
    std::string bytes;
    CCalcData calcData; // the document's results the report was written from
};

// change, when given, edits the report's copies after the calculation.
inline WrittenReport writeDesignReport(void (*design)(CInputData &), const std::string &prefix,
                                       const std::function<void(COutOrvin &)> &change = {})
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    CMarloDoc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    design(doc.m_inputData);
    doc.m_unitString.SetUnitSystem(doc.m_inputData.m_unitSystem);
    doc.OnCalculate();
    EXPECT_TRUE(doc.IsCalculated());

    COutOrvin report;
    report.m_inputData = doc.m_inputData;
    report.m_calcData = doc.m_calcData;
    report.m_unitString = doc.m_unitString;
    report.m_unitString.ToReportForm();
    if (change)
        change(report);
    WrittenReport w;
    w.calcData = doc.m_calcData;
    w.folder = TestPaths::freshFolder(prefix);
    w.path = report.WriteReport("Wall1.out", w.folder);
    if (!w.path.empty())
        w.bytes = TestPaths::readBytes(w.folder + "/Wall1.out");
    return w;
}

}

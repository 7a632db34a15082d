// The trial-wedge searches run side by side give the results of the
// searches one after the other, bit for bit: the same bytes with the
// searches on one thread, and the digests of the results that the search
// made angle after angle gave for the sample design.
#include "calc/model/CMarloCalc.h"
#include "calc/model/CMarloDoc.h"
#include "platform/archive/Archive.h"
#include "platform/msgbox/MessageBox.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

std::vector<unsigned char> calculatedBytes(const CInputData &input, bool parallel)
{
    CMarloDoc doc;
    doc.OnNewDocument();
    doc.m_inputData = input;
    CMarloCalc::SetParallelSearch(parallel);
    doc.OnCalculate();
    CMarloCalc::SetParallelSearch(true);
    EXPECT_TRUE(doc.IsCalculated());
    platform::Archive ar;
    doc.m_calcData.Serialize(ar);
    return ar.bytes();
}

}

TEST(TrialWedgeParallel, SampleDesignResultsEqualTheSearchesOneAfterTheOther)
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    CMarloDoc sample;
    ASSERT_TRUE(sample.OnOpenDocument(QStringLiteral(MARLO_EXAMPLES_DIR "/sample.mld")));
    struct Variant {
        int normal;
        int seismic;
        int step;
        const char *sha256;
    };
    const Variant variants[] = {
        {2, 2, 2, "9c06cf8f231150605ec1ca906908941fbc9a5edbe165d33944052c7f6c8b45d0"},
        {2, 2, 0, "349cae6500e798acd7db9a131ec8fd5fdd241b1ffd0ca033470012f14dddad73"},
        {2, 2, 1, "31ba4288789e5b56ef3556e1f17f651de7fba61fa64161f3b0e4506f5ff598a0"},
        {1, 2, 2, "2cd1d7e0bdf172be072a95e5ee4d9b6d4b0759bc503b2119a18abe5b05f8f127"},
        {2, 0, 1, "040092ae70807230ed37edc5f65ad36aff613c3f9a5b4f2e14c2bcdec4453388"},
    };
    for (const Variant &v : variants) {
        CInputData input = sample.m_inputData;
        input.m_soilData.m_normalMethod = v.normal;
        input.m_soilData.m_seismicMethod = v.seismic;
        input.m_calcCondition.m_wedgeStep = v.step;
        const std::vector<unsigned char> parallel = calculatedBytes(input, true);
        EXPECT_EQ(parallel, calculatedBytes(input, false)) << v.normal << " " << v.seismic << " " << v.step;
        const QByteArray digest = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char *>(parallel.data()), qsizetype(parallel.size())),
            QCryptographicHash::Sha256);
        EXPECT_EQ(digest.toHex().toStdString(), v.sha256) << v.normal << " " << v.seismic << " " << v.step;
    }
}

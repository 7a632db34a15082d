/*
 * Stores, copies and compares the result of turning the load above a face into a uniform load. The
 * record owns a variable-length array of soil blocks next to three fixed surcharge blocks, and its
 * methods keep the pointer and m_soilBlockCount in step: null with 0, otherwise an array of
 * exactly that many blocks. Copying is deep, and the copy constructor goes through the cleared
 * state before it assigns.
 */
#include "calc/model/CConvertedSoil.h"

#include "calc/model/ResultArchive.h"

CConvertedSoil::CConvertedSoil()
{
    Clear();
}

CConvertedSoil::CConvertedSoil(const CConvertedSoil &other)
    : CConvertedSoil()
{
    *this = other;
}

CConvertedSoil::~CConvertedSoil() = default;

void CConvertedSoil::Clear()
{
    // Both zone numbers restart at 1, while the other numbers, the points and the load flags
    // restart at 0.
    m_wedgeZone = 1;
    m_faceZone = 1;
    m_wedgeTop = CDoublePoint(0, 0);
    m_faceTop = CDoublePoint(0, 0);
    m_q = m_totalLoad = m_height = m_width = m_cotAngle = m_angle = 0;
    for (int i = 0; i < 3; ++i) {
        m_loadBlock[i] = CBlock();
        m_loadOnWedge[i] = 0;
    }
    m_soilBlock.reset();
    m_soilBlockCount = 0;
}

void CConvertedSoil::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        // The count goes ahead of the blocks because the reader has to size its array before it
        // can load them; with a count of 0 no block follows.
        ar << m_soilBlockCount;
        for (int i = 0; i < m_soilBlockCount; ++i)
            m_soilBlock[i].Serialize(ar);
        for (int v : m_loadOnWedge)
            ar << v;
        for (CBlock &b : m_loadBlock)
            b.Serialize(ar);
        ar << m_angle << m_cotAngle << m_width << m_height << m_totalLoad << m_q;
        m_faceTop.Serialize(ar);
        m_wedgeTop.Serialize(ar);
        ar << m_faceZone << m_wedgeZone;
    } else {
        // The old blocks are dropped before the count is read, so an exception from that read
        // leaves an empty but consistent record.
        m_soilBlock.reset();
        m_soilBlockCount = 0;
        const int count = resultarchive::readCount(ar, resultarchive::kBlockBytes);
        if (count > 0) {
            m_soilBlock = std::make_unique<CBlock[]>(count);
            // Set only after the allocation has succeeded, so the count never promises blocks that
            // do not exist.
            m_soilBlockCount = count;
            for (int i = 0; i < count; ++i)
                m_soilBlock[i].Serialize(ar);
        }
        for (int &v : m_loadOnWedge)
            ar >> v;
        for (CBlock &b : m_loadBlock)
            b.Serialize(ar);
        ar >> m_angle >> m_cotAngle >> m_width >> m_height >> m_totalLoad >> m_q;
        m_faceTop.Serialize(ar);
        m_wedgeTop.Serialize(ar);
        ar >> m_faceZone >> m_wedgeZone;
    }
}

bool CConvertedSoil::operator==(const CConvertedSoil &o) const
{
    if (m_soilBlockCount != o.m_soilBlockCount)
        return false;
    // The counts are equal here, so one index is valid for both arrays; with a count of 0 the null
    // pointers are not touched.
    for (int i = 0; i < m_soilBlockCount; ++i)
        if (m_soilBlock[i] != o.m_soilBlock[i])
            return false;
    for (int i = 0; i < 3; ++i) {
        if (m_loadOnWedge[i] != o.m_loadOnWedge[i])
            return false;
        // A surcharge block counts only while its load acts on the wedge.
        if (m_loadOnWedge[i] == 1 && m_loadBlock[i] != o.m_loadBlock[i])
            return false;
    }
    // The two top points compare with CDoublePoint's tolerance of 0.0001, whereas the loads,
    // lengths and angles must match exactly.
    return m_wedgeZone == o.m_wedgeZone && m_faceZone == o.m_faceZone && m_wedgeTop == o.m_wedgeTop
        && m_faceTop == o.m_faceTop && m_q == o.m_q && m_totalLoad == o.m_totalLoad && m_height == o.m_height
        && m_width == o.m_width && m_cotAngle == o.m_cotAngle && m_angle == o.m_angle;
}

bool CConvertedSoil::operator!=(const CConvertedSoil &other) const
{
    return !(*this == other);
}

CConvertedSoil &CConvertedSoil::operator=(const CConvertedSoil &o)
{
    // Needed for correctness: without it, self-assignment would release the blocks below and then
    // try to copy from them.
    if (this == &o)
        return *this;
    m_wedgeZone = o.m_wedgeZone;
    m_faceZone = o.m_faceZone;
    m_wedgeTop = o.m_wedgeTop;
    m_faceTop = o.m_faceTop;
    m_q = o.m_q;
    m_totalLoad = o.m_totalLoad;
    m_height = o.m_height;
    m_width = o.m_width;
    m_cotAngle = o.m_cotAngle;
    m_angle = o.m_angle;
    for (int i = 0; i < 3; ++i) {
        m_loadBlock[i] = o.m_loadBlock[i];
        m_loadOnWedge[i] = o.m_loadOnWedge[i];
    }
    m_soilBlock.reset();
    m_soilBlockCount = o.m_soilBlockCount;
    if (m_soilBlockCount > 0) {
        // A new array is allocated because each record is the sole owner of its blocks; later
        // changes to one copy do not reach the other.
        m_soilBlock = std::make_unique<CBlock[]>(m_soilBlockCount);
        for (int i = 0; i < m_soilBlockCount; ++i)
            m_soilBlock[i] = o.m_soilBlock[i];
    }
    return *this;
}

/*
 * Holds one load-table row, in which each force, arm and moment has a flag saying whether it is
 * present, and builds the sum row of a table. SumRows adds only flagged values, then derives the
 * arms from the sums if asked, and finally names the row. A sum is flagged only if some row
 * contributed to it.
 */
#include "calc/model/CTotal.h"

#include "platform/sjis/Sjis.h"

namespace {
const std::string &sumRowName()
{
    // A function-local static is built on the first call, so the conversion runs once and not
    // during program start-up.
    static const std::string name = platform::sjis::fromUtf8(u8"合計");
    return name;
}
}

CTotal::CTotal()
{
    Clear();
}

CTotal::CTotal(const CTotal &other)
    : CTotal()
{
    *this = other;
}

CTotal::~CTotal() = default;

void CTotal::Clear()
{
    m_my = m_mx = m_y = m_x = m_h = m_v = 0;
    m_name.clear();
    m_hasMy = m_hasMx = m_hasY = m_hasX = m_hasH = m_hasV = 0;
}

void CTotal::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        // Flags, name, then values; both branches have to keep this order.
        ar << m_hasV << m_hasH << m_hasX << m_hasY << m_hasMx << m_hasMy;
        ar << m_name;
        ar << m_v << m_h << m_x << m_y << m_mx << m_my;
    } else {
        ar >> m_hasV >> m_hasH >> m_hasX >> m_hasY >> m_hasMx >> m_hasMy;
        ar >> m_name;
        ar >> m_v >> m_h >> m_x >> m_y >> m_mx >> m_my;
    }
}

bool CTotal::operator==(const CTotal &other) const
{
    return m_hasMy == other.m_hasMy && m_hasMx == other.m_hasMx && m_hasY == other.m_hasY && m_hasX == other.m_hasX
        && m_hasH == other.m_hasH && m_hasV == other.m_hasV && m_name == other.m_name && m_my == other.m_my
        && m_mx == other.m_mx && m_y == other.m_y && m_x == other.m_x && m_h == other.m_h && m_v == other.m_v;
}

bool CTotal::operator!=(const CTotal &other) const
{
    return !(*this == other);
}

CTotal &CTotal::operator=(const CTotal &other)
{
    if (this == &other)
        return *this;
    m_hasMy = other.m_hasMy;
    m_hasMx = other.m_hasMx;
    m_hasY = other.m_hasY;
    m_hasX = other.m_hasX;
    m_hasH = other.m_hasH;
    m_hasV = other.m_hasV;
    m_name = other.m_name;
    m_my = other.m_my;
    m_mx = other.m_mx;
    m_y = other.m_y;
    m_x = other.m_x;
    m_h = other.m_h;
    m_v = other.m_v;
    return *this;
}

void CTotal::SumRows(CTotal *rows, int n, int arm)
{
    CTotal &sum = rows[n - 1];
    // Clearing first lets the additions start from 0, so a repeated call gives the same sums. With
    // n = 1 the loop does not run and the row ends up with zeros and its name.
    sum.Clear();
    for (int i = 0; i < n - 1; ++i) {
        const CTotal &r = rows[i];
        // Only a flag of exactly 1 counts. If no row has it, the sum's flag stays 0, which keeps
        // an absent value apart from a sum that happens to be 0.
        if (r.m_hasV == 1) {
            sum.m_v += r.m_v;
            sum.m_hasV = 1;
        }
        if (r.m_hasH == 1) {
            sum.m_h += r.m_h;
            sum.m_hasH = 1;
        }
        if (r.m_hasMx == 1) {
            sum.m_mx += r.m_mx;
            sum.m_hasMx = 1;
        }
        if (r.m_hasMy == 1) {
            sum.m_my += r.m_my;
            sum.m_hasMy = 1;
        }
    }
    if (arm != 0) {
        // An arm needs a force to divide by; without one the sum row has none.
        if (sum.m_mx > 0 && sum.m_v != 0) {
            // ΣMx = 30 and ΣV = 12 give x = 2.5. With a zero or negative moment sum the flag stays
            // 0, as Clear left it.
            sum.m_hasX = 1;
            sum.m_x = sum.m_mx / sum.m_v;
        }
        if (sum.m_my > 0 && sum.m_h != 0) {
            sum.m_hasY = 1;
            sum.m_y = sum.m_my / sum.m_h;
        }
    }
    // Has to come after Clear, which empties the name.
    sum.m_name = sumRowName();
}

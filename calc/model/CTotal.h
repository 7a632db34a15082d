// One row of a load table; the last row of a table is its sum row.
#pragma once

#include "platform/archive/Archive.h"

#include <string>

class CTotal
{
public:
    CTotal();
    CTotal(const CTotal &other);

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CTotal &other) const;
    virtual bool operator==(const CTotal &other) const;
    virtual CTotal &operator=(const CTotal &other);
    virtual ~CTotal();

    void Clear();
    // Fills rows[n-1] with the sums of rows[0..n-2] (n >= 1); with a non-zero
    // arm flag also x = ΣMx/ΣV and y = ΣMy/ΣH where the moment sum is positive.
    static void SumRows(CTotal *rows, int n, int arm);

    double m_my;
    double m_mx;
    double m_y;
    double m_x;
    double m_h;
    double m_v;
    std::string m_name; // CP932
    int m_hasMy;
    int m_hasMx;
    int m_hasY;
    int m_hasX;
    int m_hasH;
    int m_hasV;
};

/*
 * Works out the bending and shear stresses of a singly reinforced section, either with
 * dimensionless coefficients or from the neutral axis depth. The caller fills in the forces,
 * sizes, steel area, modular ratio and method, then calls Calc, which writes its results into the
 * same object. The limits m_sigmaCA, m_sigmaSA and m_tauA are only stored and compared for
 * equality here, not checked against the stresses.
 */
#include "calc/model/CCalcStress.h"

#include "calc/model/CLoadContext.h"

#include <cmath>

namespace {
// Serves both the lever arm of a triangular stress block, 1 - k/3, and the second moment of a
// rectangle about its edge, b·x³/3.
constexpr double kThird = 0.3333333333333333;
}

CCalcStress::CCalcStress()
    : m_tauA(0), m_sigmaCA(0), m_sigmaSA(0), m_tau(0), m_sigmaC(0), m_sigmaS(0), m_x(0), m_invLs(0), m_invLc(0),
      m_n(15), m_j(0), m_k(0), m_p(0), m_c(0), m_as(0), m_d(0), m_cover(0), m_depth(0), m_width(0), m_shear(0),
      m_moment(0), m_position(0), m_unitSystem(0), m_method(Coefficient)
{
}

CCalcStress::~CCalcStress() = default;

void CCalcStress::Calc()
{
    const double n = m_n;
    const double b = m_width;
    // The width and this effective depth must not be zero, since both methods and the shear stress
    // divide by them. The steel area must not be zero either, or the stress formulas divide by
    // zero.
    m_d = m_depth - m_cover;
    const double d = m_d;

    if (m_method == Coefficient) {
        m_c = m_moment / (std::pow(d, 2) * b);
        m_p = m_as / (d * b);
        const double np = n * m_p;
        // Positive root of k² + 2npk - 2np = 0, the neutral axis depth as a fraction of d. With n
        // = 15 and p = 0.01, np is 0.15, k about 0.418 and j about 0.861.
        m_k = std::sqrt(std::pow(np, 2) + 2 * np) - np;
        m_j = 1 - m_k * kThird;
        m_invLc = 2 / (m_k * m_j);
        m_invLs = 1 / (m_p * m_j);
        m_sigmaS = m_invLs * m_c;
        m_sigmaC = m_invLc * m_c;
    } else if (m_method == NeutralAxis) {
        const double a = n * m_as / b;
        // Depth at which the compressed concrete balances the steel, b·x²/2 = n·As·(d - x). It
        // equals k·d of the other method. The coefficients of that method are not updated in this
        // branch.
        m_x = std::sqrt(std::pow(a, 2) + 2 * n * m_as * d / b) - a;
        // Second moment of the cracked section about the neutral axis, with the steel counted n
        // times and concrete in tension ignored.
        const double inertia = n * m_as * std::pow(m_x - d, 2) + b * std::pow(m_x, 3) * kThird;
        m_sigmaS = n * m_moment * (d - m_x) / inertia;
        m_sigmaC = m_moment * m_x / inertia;
    }

    m_tau = m_shear / (d * b);
}

void CCalcStress::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_method << m_unitSystem;
        ar << m_position << m_moment << m_shear << m_width << m_depth << m_cover << m_d << m_as << m_c << m_p << m_k
           << m_j;
        ar << m_n;
        ar << m_invLc << m_invLs << m_x << m_sigmaS << m_sigmaC << m_tau << m_sigmaSA << m_sigmaCA << m_tauA;
    } else {
        ar >> m_method >> m_unitSystem;
        ar >> m_position >> m_moment >> m_shear;
        // Files up to version 1.02 have no width, so m_width keeps its present value, which is 0
        // in a new object.
        if (CLoadContext::FileVersion(ar) > 1.02)
            ar >> m_width;
        ar >> m_depth >> m_cover >> m_d >> m_as >> m_c >> m_p >> m_k >> m_j;
        ar >> m_n;
        ar >> m_invLc >> m_invLs >> m_x >> m_sigmaS >> m_sigmaC >> m_tau >> m_sigmaSA >> m_sigmaCA >> m_tauA;
    }
}

bool CCalcStress::operator==(const CCalcStress &other) const
{
    return m_tauA == other.m_tauA && m_sigmaCA == other.m_sigmaCA && m_sigmaSA == other.m_sigmaSA
        && m_tau == other.m_tau && m_sigmaC == other.m_sigmaC && m_sigmaS == other.m_sigmaS && m_x == other.m_x
        && m_invLs == other.m_invLs && m_invLc == other.m_invLc && m_n == other.m_n && m_j == other.m_j
        && m_k == other.m_k && m_p == other.m_p && m_c == other.m_c && m_as == other.m_as && m_d == other.m_d
        && m_cover == other.m_cover && m_depth == other.m_depth && m_width == other.m_width
        && m_shear == other.m_shear && m_moment == other.m_moment && m_position == other.m_position
        && m_unitSystem == other.m_unitSystem && m_method == other.m_method;
}

bool CCalcStress::operator!=(const CCalcStress &other) const
{
    return !(*this == other);
}

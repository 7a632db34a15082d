/*
 * Keeps up to five method records behind owning pointers, with one method code for the normal case
 * and one for the seismic case deciding which records are archived. Copying and comparing go
 * through small templates that treat a null pointer as a state of its own, while Serialize sends
 * each code to the record it selects. The at-rest and active methods have separate records for the
 * two cases; the trial wedge is shared by both.
 */
#include "calc/model/CSoilPressure.h"

#include <string>

namespace {

// Copies by value: a null source empties the target, otherwise the source's contents are assigned
// into the object the target already holds, so the two sides never share a record.
template <class T> void assignOwned(std::unique_ptr<T> &target, const std::unique_ptr<T> &source)
{
    if (!source) {
        target.reset();
        return;
    }
    if (!target)
        target = std::make_unique<T>();
    *target = *source;
}

template <class T> bool equalOwned(const std::unique_ptr<T> &a, const std::unique_ptr<T> &b)
{
    // Two nulls are equal, a null and a record are not, and neither pointer is dereferenced until
    // both are known to be set.
    if (!a || !b)
        return !a && !b;
    return !(*a != *b);
}

template <class T> T &created(std::unique_ptr<T> &p)
{
    if (!p)
        p = std::make_unique<T>();
    return *p;
}

// The record of one kind's method; storing writes a fresh one where none is held.
template <class Rest, class Active>
void serializeMethod(platform::Archive &ar, int method, std::unique_ptr<Rest> &rest, std::unique_ptr<Active> &active,
                     std::unique_ptr<CTryWedge> &wedge)
{
    // Codes 0 to 2 each pick one record; 3 (none) reaches the default and archives nothing.
    switch (method) {
    case CSoilPressure::AtRest:
        created(rest).Serialize(ar);
        break;
    case CSoilPressure::Active:
        created(active).Serialize(ar);
        break;
    case CSoilPressure::TrialWedge:
        created(wedge).Serialize(ar);
        break;
    default:
        break;
    }
}

void checkMethod(int code)
{
    // Relies on AtRest and None being the lowest and highest codes: 0 to 3 pass, while -1 or 4
    // throws.
    if (code < CSoilPressure::AtRest || code > CSoilPressure::None)
        throw platform::ArchiveException(platform::ArchiveException::Cause::BadFormat,
                                         "unknown earth-pressure method " + std::to_string(code));
}

}

CSoilPressure::CSoilPressure()
    : m_seismicMethod(None), m_normalMethod(None)
{
}

CSoilPressure::CSoilPressure(const CSoilPressure &other)
    : CSoilPressure()
{
    *this = other;
}

CSoilPressure::~CSoilPressure() = default;

void CSoilPressure::Clear()
{
    m_tryWedge.reset();
    m_activeE.reset();
    m_restE.reset();
    m_coulomb.reset();
    m_rest.reset();
    m_seismicMethod = None;
    m_normalMethod = None;
}

void CSoilPressure::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_normalMethod << m_seismicMethod;
    } else {
        // Emptied first, so that a record the archive does not select cannot survive from the
        // earlier contents.
        Clear();
        int normal = None, seismic = None;
        ar >> normal >> seismic;
        // Both codes are checked before either is stored, so a bad one leaves the object cleared
        // with both methods at none.
        checkMethod(normal);
        checkMethod(seismic);
        m_normalMethod = normal;
        m_seismicMethod = seismic;
    }
    // The record of each method in use. With both methods 2 the wedge is
    // stored twice; the one read last stays.
    serializeMethod(ar, m_normalMethod, m_rest, m_coulomb, m_tryWedge);
    // The normal record comes before the seismic one in the archive: with normal 0 and seismic 1,
    // m_rest is followed by m_activeE.
    serializeMethod(ar, m_seismicMethod, m_restE, m_activeE, m_tryWedge);
}

bool CSoilPressure::operator==(const CSoilPressure &o) const
{
    return m_seismicMethod == o.m_seismicMethod && m_normalMethod == o.m_normalMethod
        && equalOwned(m_tryWedge, o.m_tryWedge) && equalOwned(m_activeE, o.m_activeE)
        && equalOwned(m_restE, o.m_restE) && equalOwned(m_coulomb, o.m_coulomb) && equalOwned(m_rest, o.m_rest);
}

bool CSoilPressure::operator!=(const CSoilPressure &other) const
{
    return !(*this == other);
}

CSoilPressure &CSoilPressure::operator=(const CSoilPressure &o)
{
    if (this == &o)
        return *this;
    m_seismicMethod = o.m_seismicMethod;
    m_normalMethod = o.m_normalMethod;
    assignOwned(m_tryWedge, o.m_tryWedge);
    assignOwned(m_activeE, o.m_activeE);
    assignOwned(m_restE, o.m_restE);
    assignOwned(m_coulomb, o.m_coulomb);
    assignOwned(m_rest, o.m_rest);
    return *this;
}

// Study cases and surcharge loads are kept per kind in rows of three entries:
// the normal ones at 0-2, the seismic ones at 3-5, each kind used up to its
// count. One place says how a kind and a position make an entry, and walks
// the used entries.
#pragma once

namespace studycases {

// The kinds of case, used as indices of the per-kind counts.
enum Kind { Normal = 0, Seismic = 1 };

constexpr int kPerKind = 3;
constexpr int kKinds = 2;

// The array entry of the i-th case (or load) of a kind (0 normal, 1 seismic).
constexpr int entry(int kind, int i)
{
    return kPerKind * kind + i;
}

// A count used as the bound of one kind's entries, held to 0..3.
constexpr int bounded(int count)
{
    return count < 0 ? 0 : (count > kPerKind ? kPerKind : count);
}

// One used entry: its kind, its position within the kind, its array entry.
struct Slot {
    int kind;
    int index;
    int entry;
};

// The used entries of the given kinds, in order: for (const Slot s : used(counts)) ...
class UsedEntries {
public:
    class Iterator {
    public:
        Iterator(const int *counts, int kind, int index, int lastKind)
            : m_counts(counts), m_kind(kind), m_index(index), m_lastKind(lastKind)
        {
            skipEmpty();
        }
        Slot operator*() const { return {m_kind, m_index, entry(m_kind, m_index)}; }
        Iterator &operator++()
        {
            ++m_index;
            skipEmpty();
            return *this;
        }
        bool operator!=(const Iterator &other) const { return m_kind != other.m_kind || m_index != other.m_index; }

    private:
        void skipEmpty()
        {
            while (m_kind <= m_lastKind && m_index >= m_counts[m_kind]) {
                ++m_kind;
                m_index = 0;
            }
        }
        const int *m_counts;
        int m_kind;
        int m_index;
        int m_lastKind;
    };

    UsedEntries(const int (&counts)[kKinds], int firstKind, int lastKind)
        : m_counts{bounded(counts[0]), bounded(counts[1])}, m_firstKind(firstKind), m_lastKind(lastKind)
    {
    }
    Iterator begin() const { return Iterator(m_counts, m_firstKind, 0, m_lastKind); }
    Iterator end() const { return Iterator(m_counts, m_lastKind + 1, 0, m_lastKind); }

private:
    int m_counts[kKinds];
    int m_firstKind;
    int m_lastKind;
};

// The used entries of both kinds, normal ones first.
inline UsedEntries used(const int (&counts)[kKinds])
{
    return UsedEntries(counts, 0, kKinds - 1);
}

// The used entries of one kind.
inline UsedEntries used(const int (&counts)[kKinds], int kind)
{
    return UsedEntries(counts, kind, kind);
}

}

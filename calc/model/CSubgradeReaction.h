// How the subgrade reaction under the slabs is obtained, and the entered reactions.
#pragma once

#include "platform/archive/Archive.h"

class CSubgradeReaction
{
public:
    CSubgradeReaction();

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CSubgradeReaction &other) const;
    virtual bool operator==(const CSubgradeReaction &other) const;
    virtual ~CSubgradeReaction();

    // Clears the four reactions; with full also the method.
    void Init(bool full);

    int m_method; // 0 calculated, 1 entered, 2 calculated with the box culvert
    double m_toeNormal;
    double m_heelNormal;
    double m_toeSeismic;
    double m_heelSeismic;

    // The methods by name; the stored codes are those of m_method.
    enum class Method { Calculated = 0, Entered = 1, WithBox = 2 };
    Method ReactionMethod() const { return static_cast<Method>(m_method); }
};

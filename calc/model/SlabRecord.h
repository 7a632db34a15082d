// What the toe-slab and heel-slab section records (CFront, CHeel) share: the
// load rows, the values the section forces came from, the bar arrangement and
// the stress check. Each record adds its own slab length and row flags and
// names the order of its values in the design file.
#pragma once

#include "calc/model/CCalcStress.h"
#include "calc/model/CRodData.h"
#include "calc/model/CTotal.h"
#include "platform/archive/Archive.h"

#include <initializer_list>
#include <memory>

class SlabRecord {
public:
    int m_totalCount;
    std::unique_ptr<CTotal[]> m_total; // null when m_totalCount is 0
    CCalcStress m_stress;
    double m_plateMoment; // two-edge-fixed plate moment, coefficient × w × lx²
    double m_coefficient;
    double m_sideRatio;
    double m_longSide;
    double m_shortSide;
    double m_equivalentLoad; // w = 2M/b², giving the cantilever moment
    double m_cantileverMoment;
    double m_upliftArm;
    double m_waterWeight;
    double m_backDepth;
    double m_frontDepth;
    double m_upliftForce;
    double m_upliftLoad;
    double m_upliftRoot;
    double m_upliftShear;
    double m_upliftMoment;
    double m_reactionArm;
    double m_loadedWidth;
    double m_baseWidth;
    double m_reactionLoad;
    double m_reactionRoot;
    double m_reactionHeel;
    double m_reactionToe;
    double m_reactionForce;
    int m_reactionType; // how the subgrade reaction acts, 0 to 6
    double m_reactionShear;
    double m_reactionMoment;
    double m_concreteWeight;
    double m_shearDistance; // l2' (l2 or l2 - C/2)
    double m_overhang;
    double m_thickness;
    double m_weightShear;
    double m_weightMoment;
    int m_shearPosition; // 0 at the root, 1 at half the slab thickness
    CRodData m_rodData;
    int m_hasUplift;
    int m_hasWeight;
    int m_section; // 1 body root, 2 wall root as a cantilever, 3 wall root as a two-edge-fixed plate

    // The sections by name; the stored codes are those of m_section (None for
    // a section the calculation did not examine).
    enum class Section { None = 0, BodyRoot = 1, WallRootCantilever = 2, WallRootPlate = 3 };
    void SetSection(Section s) { m_section = static_cast<int>(s); }
    // A section the calculation did not examine has no section number and is not shown.
    bool Shown() const { return m_section != static_cast<int>(Section::None); }

protected:
    SlabRecord();
    ~SlabRecord();

    // Rows, values and flags; the shear-section option becomes 1. The stress
    // record and the bar arrangement stay as they are.
    void ClearShared();
    // The shared members; the rows replaced by a copy.
    void AssignShared(const SlabRecord &other);
    bool SharedEqual(const SlabRecord &other) const;
    // The record in the file: the flags, the bar arrangement, the shear-section
    // option, the eight values from m_weightMoment back to m_reactionShear,
    // the reaction type, the record's other values in its own order, the
    // stress record and the rows.
    void SerializeShared(platform::Archive &ar, std::initializer_list<int *> flags,
                         std::initializer_list<double *> values);
};

// What the toe-slab and heel-slab steps share: the slab's lengths and unit
// weights, the uniform spreading over the slab at the box root, the uplift
// arm and the plate model at the wall root, and the choice of bars by the
// sign of the moment. The side says where the two slabs differ: the toe lies
// in front of the wall (length b1, bending upward under a net upward load),
// the heel behind it (length b5, bending downward).
#pragma once

#include "calc/model/CCaseData.h"
#include "calc/model/CInputData.h"
#include "calc/model/CStable.h"
#include "calc/model/CRodData.h"
#include "calc/model/CTotal.h"
#include "calc/model/SlabRecord.h"

namespace members {

enum class SlabSide { Toe, Heel };

// Lengths and unit weights of one slab; b is the slab's length (b1 or b5).
struct SlabDims {
    double B;
    double b;
    double C;
    double l2;
    double gammaC;
    double gammaW;
};
SlabDims slabDims(const CInputData &input, SlabSide side);

// Base width, overhang, thickness and the two unit weights of the section.
void slabGeometry(const SlabDims &dims, SlabRecord &r);

// How the subgrade reaction acts on a slab. The calculated triangles are
// named from the slab: from its own outer end and wider than the slab, from
// the other end of the base and reaching the slab, from its own end and
// within the slab; none, when no pressure reaches the slab.
enum class Reaction { Trapezoid, FromEndWider, FromOtherEnd, WithinSlab, None, Entered, Box };
// The stored reaction type (0 to 6) of each side, and back.
int reactionCode(SlabSide side, Reaction reaction);
Reaction reactionOf(SlabSide side, int code);

// Subgrade reaction at the toe end (q1), the heel end (q2), the wall root
// (q3), and its resultant Q on the slab.
struct SlabReaction {
    Reaction type = Reaction::Trapezoid;
    double q1 = 0;
    double q2 = 0;
    double q3 = 0;
    double Q = 0;
};
// The reaction the input fixes: the box method's uniform q or the input
// intensities of the case kind; false for the calculated method.
bool givenReaction(const CInputData &input, int kind, const CCaseData &caseData, double b, SlabReaction &r);
// The calculated pressure of the stability check (q_max, q_min, the loaded
// width x) on the slab, for the type already chosen.
void calculatedReaction(SlabSide side, const CStable &stable, const SlabDims &dims, SlabReaction &r);
// The reaction of the box-root section, with q3 and Q of a trapezoid or of
// the input intensities, into the record.
void storeReaction(SlabSide side, SlabReaction reaction, const SlabDims &dims, SlabRecord &r);
// The arm l3 of the reaction from the wall root: q at the slab's end, q3 at
// the root, the loaded width x, the resultant's position d.
double wallRootReactionArm(SlabSide side, Reaction type, double qEnd, double q3, double x, double d,
                           const SlabDims &dims);

// A force on the slab spread uniformly over its length b, acting on the
// overhang l2 (shear at l2'): load = force/b, moment = load·l2²/2, shear = load·l2'.
void spreadOverOverhang(double force, const SlabDims &dims, double l2s, double &load, double &moment, double &shear);

// The uplift of the box-root section: the water depths of the case, the
// intensity u3 at the wall root and the force U on the slab from the depth at
// the slab's outer end (front for the toe, back for the heel) and at the
// other end, spread over the overhang.
void boxRootUplift(SlabSide side, const CCaseData &caseData, const SlabDims &dims, double l2s, SlabRecord &r);

// The uplift of the wall-root section, taken over from the box-root section,
// with the water depth at the slab's outer end; its arm from the wall root is
// 0 without water.
void wallRootUplift(SlabSide side, const CCaseData &caseData, const SlabRecord &root, const SlabDims &dims,
                    SlabRecord &r);

// The wall-root moment from the sum row: the cantilever moment, or with the
// plate model chosen and a side ratio up to 4.0 the moment of a plate fixed on
// two edges; sets the section number (2 or 3).
double wallRootMoment(const CTotal &sum, const SlabDims &dims, CCalcCondition::SlabModel model, SlabRecord &r);

// The section of a slab: at the root on the box, or at the wall root.
enum class SlabRoot { Box, Wall };

// Bars of the section by the sign of the moment: the toe takes its bottom
// bars while it bends upward (M >= 0), the heel its top bars; M and S are
// reported positive. Then the stress check of the section.
void finishSlabSection(SlabSide side, SlabRoot root, SlabRecord &r, double M, double S, const CInputData &input,
                       int kind);

}

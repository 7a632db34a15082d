#include "calc/model/SlabSection.h"

#include <gtest/gtest.h>

namespace {

using members::Reaction;
using members::SlabSide;

struct Code {
    Reaction reaction;
    int toe;
    int heel;
};

// The stored reaction types of the two slabs: the calculated triangles are
// numbered from the toe end of the base on both sides.
const Code kCodes[] = {
    {Reaction::Trapezoid, 0, 0},    {Reaction::FromEndWider, 1, 2}, {Reaction::FromOtherEnd, 2, 1},
    {Reaction::None, 3, 4},         {Reaction::WithinSlab, 4, 3},   {Reaction::Entered, 5, 5},
    {Reaction::Box, 6, 6},
};

TEST(SlabSection, ReactionTypesKeepTheStoredCodesOfEachSide)
{
    for (const Code &c : kCodes) {
        EXPECT_EQ(members::reactionCode(SlabSide::Toe, c.reaction), c.toe);
        EXPECT_EQ(members::reactionCode(SlabSide::Heel, c.reaction), c.heel);
        EXPECT_EQ(members::reactionOf(SlabSide::Toe, c.toe), c.reaction);
        EXPECT_EQ(members::reactionOf(SlabSide::Heel, c.heel), c.reaction);
    }
    // A code no calculation writes acts as no reaction.
    EXPECT_EQ(members::reactionOf(SlabSide::Toe, 7), Reaction::None);
    EXPECT_EQ(members::reactionOf(SlabSide::Heel, -1), Reaction::None);
}

}

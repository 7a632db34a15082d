// Moment coefficient of a slab fixed on two adjacent edges under a uniform load.
#pragma once

// Coefficient for the side ratio a = long side / short side (1.0 to 4.0):
// table Mx1 when flag is set (the span from the wall is the short side),
// table My1 when it is clear; linear between the tenths, three decimals half up.
double LookupSlabCoefficient(double ratio, bool flag);

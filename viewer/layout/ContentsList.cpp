/*
 * Clears the entries before resizing, so that no old heading survives.
 */
#include "viewer/layout/ContentsList.h"

void ResetContentsList(ContentsList &list, int n)
{
    list.items.clear();
    if (n > 0)
        list.items.resize(static_cast<size_t>(n));
}

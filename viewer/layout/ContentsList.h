// The contents list: headings collected from "@Title;" lines, given their
// pages by the layout pass and drawn as the table of contents.
#pragma once

#include <string>
#include <vector>

struct contentsStru {
    std::string text; // heading text (CP932)
    int level = 0;    // 1 to 3
    int page = 0;     // printed page number, set by the layout pass
};

// The application's array with its separate used count: only entries below
// the used count are headings; the array may be longer.
struct ContentsList {
    std::vector<contentsStru> items;
    int used = 0;
};

// Empties the list and, for n above 0, makes it n empty entries long. The
// used count is the caller's to set.
void ResetContentsList(ContentsList &list, int n);

// Headings collected into a CTitleManager as a collecting layout pass would.
#pragma once

#include "viewer/report/CTitleManager.h"

#include <initializer_list>

struct Heading {
    int c, s, ss;
    const char *text;
    int page;
};

inline void collect(CTitleManager &m, std::initializer_list<Heading> headings)
{
    m.SetCollecting(true);
    m.RemoveAll();
    int line = 1;
    for (const Heading &h : headings) {
        int numbers[3] = {h.c, h.s, h.ss};
        m.AddTitle(h.c < 0 ? nullptr : numbers, h.text, h.page, line++, true);
    }
    m.SetCollecting(false);
}

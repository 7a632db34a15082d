// Runs the layout pass on a report in a fresh folder and gives back the
// laid-out work file and a text form of the page tables.
#pragma once

#include "viewer/layout/COrvinView.h"
#include "viewer/layout/ContentsList.h"
#include "viewer/layout/LayoutTableFit.h"
#include "viewer/layout/PageTables.h"
#include "viewer/report/ReportSettings.h"

#include "support/TestPaths.h"

#include <string>
#include <vector>

// A heading list that records what the pass gives it and numbers headings
// "1", "1-2", "1-2-3".
class RecordingTitleList : public ILayoutTitleList {
public:
    // One AddTitle call as received. When numbered is false the three numbers are zero and have no
    // meaning.
    struct Entry {
        int numbers[3];
        bool numbered;
        std::string text;
        int page;
        int line;
        bool notPending;
    };
    bool IsCollecting() const override { return collecting; }
    void RemoveAll() override { entries.clear(); }
    void BeginPass() override {}
    void EndPass() override { collecting = false; }
    bool HasHiddenTitles() const override { return false; }
    std::string WriteFilteredSource(const std::string &) override { return {}; }
    // numbers may be null for a heading without a number; otherwise it must point to three values,
    // which are copied. A heading that is still pending is remembered by its index, as a pointer
    // into entries would break when the vector grows.
    void AddTitle(const int *numbers, const std::string &text, int page, int line, bool notPending) override
    {
        Entry e{{0, 0, 0}, numbers != nullptr, text, page, line, notPending};
        if (numbers)
            std::copy(numbers, numbers + 3, e.numbers);
        entries.push_back(e);
        if (!notPending)
            pending.push_back(int(entries.size()) - 1);
    }
    // Settles the headings whose page was still open. If their block did not stay, each moves on
    // by one page; either way none remains pending.
    void FlushPending(bool stayed) override
    {
        if (!stayed) {
            for (int i : pending)
                ++entries[i].page;
        }
        pending.clear();
    }
    bool IsContentsHidden() const override { return false; }
    // The counters belong to the caller and are advanced here. A higher level resets the ones
    // below it: with counters 1, 2, 0 a level 3 heading becomes "1-2-1", and a level 2 heading
    // after it "1-3". Levels other than 2 and 3 count as level 1.
    std::string FormatTitleNumber(const std::string &text, int level, int &c1, int &c2, int &c3,
                                  std::string *out) override
    {
        std::string number;
        if (level == 2) {
            ++c2;
            c3 = 0;
            number = std::to_string(c1) + "-" + std::to_string(c2);
        } else if (level == 3) {
            ++c3;
            number = std::to_string(c1) + "-" + std::to_string(c2) + "-" + std::to_string(c3);
        } else {
            ++c1;
            c2 = c3 = 0;
            number = std::to_string(c1);
        }
        // out is optional and receives the same text as the return value.
        if (out)
            *out = number + " " + text;
        return number + " " + text;
    }

    bool collecting = true;
    std::vector<Entry> entries;
    std::vector<int> pending;
};

// Returns the format itself with a prefix in place of a real time, so that work files are the same
// on every run. Switch values other than 0 and 1 give an empty text.
class FixedClock : public ILayoutClock {
public:
    std::string FormatTimeText(const std::string &format, int timeSwitch) override
    {
        return timeSwitch == 1 ? "now:" + format : (timeSwitch == 0 ? "made:" + format : std::string());
    }
};

// Equal counts show that each wait cursor begun was also ended, even when a pass gives up early.
class CountingProgress : public ILayoutProgress {
public:
    void BeginWaitCursor() override { ++begins; }
    void EndWaitCursor() override { ++ends; }
    int begins = 0;
    int ends = 0;
};

// Owns everything the links point to, so it must outlive the view's use of them, and a copy's
// links would still point into the original. Tests adjust settings, contents or links after
// construction and then call run().
struct LayoutRun {
    ReportSettings settings;
    PageTables pages;
    ContentsList contents;
    COrvinView view;
    LayoutTableFit tableFit;
    RecordingTitleList titles;
    FixedClock clock;
    CountingProgress progress;
    std::string folder;
    OrvinLayoutLinks links;

    LayoutRun()
    {
        folder = TestPaths::freshFolder("lay");
        // Creates both entries up front, because tests assign to index 0 and 1 directly.
        settings.pagelayout = {PageLayoutOption{}, PageLayoutOption{}};
        links.settings = &settings;
        links.pages = &pages;
        links.contents = &contents;
        links.titles = &titles;
        links.tableFit = &tableFit;
        links.clock = &clock;
        links.progress = &progress;
        // These are paths only. Of the inputs, run() writes just the source, so a preprocessed
        // file exists only if a test puts one there.
        links.workFilePath = folder + "/rkt0";
        links.editedCopyPath = folder + "/edited.out";
        links.preprocessedPath = folder + "/pre.out";
        links.sourcePath = folder + "/report.OUT";
    }

    // Lays out the source bytes; returns the work file.
    std::string run(const std::string &source)
    {
        // The source must be on disk before the pass starts. The links are set again on each run
        // so that changes a test made to them take effect.
        TestPaths::writeBytes(links.sourcePath, source);
        view.SetLayoutLinks(links);
        view.LayoutDocument();
        return TestPaths::readBytes(links.workFilePath);
    }

    // "pages=N" and per page "n offset=.. lines=.. number=..", then the
    // entry after the last page.
    std::string pageTable() const
    {
        // Pages count from 1. The last line asks for one entry past the page count, which shows
        // where the final page ends.
        std::string text = "pages=" + std::to_string(pages.PageCount()) + "\n";
        for (int n = 1; n <= pages.PageCount(); ++n) {
            text += std::to_string(n) + " offset=" + std::to_string(pages.PageOffset(n))
                    + " lines=" + std::to_string(pages.LinesBefore(n))
                    + " number=" + std::to_string(pages.PrintedNumber(n)) + "\n";
        }
        text += "after=" + std::to_string(pages.PageOffset(pages.PageCount() + 1)) + "\n";
        return text;
    }
};

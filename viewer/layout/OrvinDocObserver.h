// What the document tells the views that show it. The views register with
// the document; it knows them only through this interface, so the document
// needs nothing of the widgets above it. Every call has a harmless default.
#pragma once

class IOrvinDocObserver {
public:
    virtual ~IOrvinDocObserver() = default;

    // The report's figures are to be drawn anew (another report, other
    // pens): what is cached of them is stale.
    virtual void OnFiguresChanged() {}
    // The headings are collected anew at the next layout.
    virtual void OnHeadingsDue() {}
    // The page size of the report in hundredths of an inch; the view scrolls
    // to the origin.
    virtual void OnPageSizeChanged(int width, int height) { (void)width, (void)height; }
    // A report was opened (or read again): the views' first update.
    virtual void OnReportOpened() {}
    // The report was laid out or another page loaded: the views redraw.
    virtual void OnPageShown() {}
    // The report's source was read again: views of its text load it again.
    virtual void OnSourceReloaded() {}
};

// The heading list as the layout pass sees it: the shell's CTitleManager
// with the report's heading number settings.
#pragma once

#include "viewer/layout/LayoutSeams.h"

class CTitleManager;
class ReportSettings;

class OrvinTitleListLink : public ILayoutTitleList {
public:
    OrvinTitleListLink(CTitleManager &titles, const ReportSettings &settings);

    bool IsCollecting() const override;
    void RemoveAll() override;
    void BeginPass() override;
    void EndPass() override;
    bool HasHiddenTitles() const override;
    std::string WriteFilteredSource(const std::string &sourcePath) override;
    void AddTitle(const int *numbers, const std::string &text, int page, int line, bool notPending) override;
    void FlushPending(bool stayed) override;
    // The contents heading (an unnumbered record) is hidden.
    bool IsContentsHidden() const override;
    std::string FormatTitleNumber(const std::string &text, int level, int &c1, int &c2, int &c3,
                                  std::string *out) override;

private:
    CTitleManager &m_titles;
    const ReportSettings &m_settings;
};

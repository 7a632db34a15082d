// The stress page of the result dialog: per study case and examined
// section the concrete, reinforcement and shear stresses against their
// allowable values, with the verdict.
#pragma once

#include "calc/ui/CResultPage.h"

class CCalcStress;

class CDlgPageView2 : public CResultPage
{
    Q_OBJECT
public:
    explicit CDlgPageView2(CMarloDoc &doc, QWidget *parent = nullptr);
    ~CDlgPageView2() override;

    bool OnInitDialog() override;

    struct Section {
        const char8_t *label;
        const CCalcStress &(*stress)(const class CCaseData &);
        bool (*shown)(const class CCaseData &); // computed in the case's calculation
    };
    // The sections a case shows, by the check scope and whether the wall has a toe.
    static std::vector<Section> Sections(int scope, bool toe);
};

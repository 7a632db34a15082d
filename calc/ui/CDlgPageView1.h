// The stability page of the result dialog: per study case the
// eccentricity, the sliding safety factor and the bearing pressure against
// their limits, with the verdict.
#pragma once

#include "calc/ui/CResultPage.h"

class CDlgPageView1 : public CResultPage
{
    Q_OBJECT
public:
    explicit CDlgPageView1(CMarloDoc &doc, QWidget *parent = nullptr);
    ~CDlgPageView1() override;

    bool OnInitDialog() override;
};

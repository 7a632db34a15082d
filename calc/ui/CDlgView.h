// The result dialog: the stability page (when the stability check is on)
// and the stress page on one tab control, both read-only.
#pragma once

#include <QDialog>

class CDlgPageView1;
class CDlgPageView2;
class CMarloDoc;
class CPropertySheetTab;

class CDlgView : public QDialog
{
    Q_OBJECT
public:
    CDlgView(CMarloDoc &doc, QWidget *parent = nullptr);
    ~CDlgView() override;

    int DoModal();
    bool OnInitDialog();

    CPropertySheetTab *Tab() const { return m_tab; }
    // Null when the dialog has no such page.
    CDlgPageView1 *StabilityPage() const { return m_stability; }
    CDlgPageView2 *StressPage() const { return m_stress; }

private:
    CDlgPageView2 *m_stress = nullptr;
    CDlgPageView1 *m_stability = nullptr;
    CMarloDoc &m_doc;
    CPropertySheetTab *m_tab = nullptr;
    bool m_initialised = false;
};

/*
 * Shows the calculation results as tab pages over a document held by reference, which must outlive
 * the dialog. The constructor builds the frame, and OnInitDialog adds the pages when the dialog is
 * about to run.
 */
#include "calc/ui/CDlgView.h"

#include "calc/model/CMarloDoc.h"
#include "calc/ui/CDlgPageView1.h"
#include "calc/ui/CDlgPageView2.h"
#include "calc/ui/CInputDialog.h"
#include "calc/ui/CPropertySheetTab.h"
#include "calc/ui/MarloTexts.h"

#include <QPushButton>

using marlotexts::q;

CDlgView::CDlgView(CMarloDoc &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setWindowTitle(q(u8"計算結果表示"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont font(q(u8"ＭＳ ゴシック"));
    font.setPointSize(10);
    setFont(font);
    setFixedSize(CInputDialog::DialogRectOf(font, 0, 0, 409, 279).size());
    m_tab = new CPropertySheetTab(this);
    m_tab->setObjectName(QStringLiteral("1134"));
    m_tab->setGeometry(CInputDialog::DialogRectOf(font, 4, 4, 400, 240));
    auto *ok = new QPushButton(q(u8"OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    ok->setGeometry(CInputDialog::DialogRectOf(font, 354, 256, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

CDlgView::~CDlgView() = default;

int CDlgView::DoModal()
{
    // The pages must exist before exec shows the window. Closing without OK gives IDCANCEL.
    OnInitDialog();
    return exec() == QDialog::Accepted ? CInputDialog::IDOK : CInputDialog::IDCANCEL;
}

bool CDlgView::OnInitDialog()
{
    // A second call would add the pages twice, so it returns at once.
    if (m_initialised)
        return true;
    m_initialised = true;
    // The stability page is added first to be the leading tab; with the check off, m_stability
    // stays null.
    if (m_doc.m_inputData.m_allow.m_checkStability != 0) {
        m_stability = new CDlgPageView1(m_doc, m_tab);
        m_stability->OnInitDialog();
        m_tab->AddPage(m_stability, q(u8"安定計算"));
    }
    m_stress = new CDlgPageView2(m_doc, m_tab);
    m_stress->OnInitDialog();
    m_tab->AddPage(m_stress, q(u8"応力度計算"));
    return true;
}

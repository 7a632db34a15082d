/*
 * Edits the logo settings, with a small paper preview showing where the alignments put the logo.
 * OnInitDialog shows m_values, and OnKillActive reads the widgets into a copy and commits it only
 * if all checked fields pass. OnDefaults and OnBrowse change widgets alone, so their results also
 * wait for OnKillActive. PlaceMark moves the preview mark whenever an alignment changes, and the
 * link objects handle the show switch and the last-page check.
 */
#include "viewer/shell/CLogoDialoguePage.h"

#include "viewer/report/IProfile.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/shell/OrvinModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace settingskit;

namespace {

// Sizes in pixels of the preview paper and of the mark on it. They do not depend on the logo size
// entered on the page.
constexpr int kPictureWidth = 60;
constexpr int kPictureHeight = 80;
constexpr int kMarkWidth = 20;
constexpr int kMarkHeight = 8;

}

CLogoDialoguePage::CLogoDialoguePage(const IProfile *factory, QWidget *parent)
    : SheetPage(sj(u8"ロゴ"), parent), m_factory(factory)
{
    auto *layout = new QVBoxLayout(this);
    m_show = new QCheckBox(qs(u8"ロゴの表示"), this);
    m_show->setObjectName(QStringLiteral("Switch"));
    layout->addWidget(m_show);

    const PageRangeRow pages = addPageRangeRow(this, layout);
    m_startPage = pages.startPage;
    m_endPage = pages.endPage;
    m_toLast = pages.toLast;

    auto *fileRow = new QHBoxLayout;
    auto *fileLabel = new QLabel(qs(u8"ファイル"), this);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("BitmapFile"));
    auto *browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("Browse"));
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);

    auto *middle = new QHBoxLayout;
    auto *grid = new QGridLayout;
    auto *widthLabel = new QLabel(qs(u8"幅(mm)"), this);
    // Unlike the frame page's margins, the size and offset fields are created without limits.
    m_width = new IntEdit(this, "Width");
    auto *heightLabel = new QLabel(qs(u8"高さ(mm)"), this);
    m_height = new IntEdit(this, "Height");
    auto *valignLabel = new QLabel(qs(u8"縦方向"), this);
    m_valign = new QComboBox(this);
    m_valign->setObjectName(QStringLiteral("Valign"));
    m_valign->addItems({qs(u8"上揃え"), qs(u8"中央寄せ"), qs(u8"下揃え")});
    auto *dyLabel = new QLabel(qs(u8"縦補正(mm)"), this);
    m_dy = new IntEdit(this, "Dy");
    auto *alignLabel = new QLabel(qs(u8"横方向"), this);
    m_align = new QComboBox(this);
    m_align->setObjectName(QStringLiteral("Align"));
    m_align->addItems({qs(u8"左揃え"), qs(u8"中央寄せ"), qs(u8"右揃え")});
    auto *dxLabel = new QLabel(qs(u8"横補正(mm)"), this);
    m_dx = new IntEdit(this, "Dx");
    QWidget *cells[][2] = {{widthLabel, m_width}, {heightLabel, m_height}, {valignLabel, m_valign},
                           {dyLabel, m_dy},       {alignLabel, m_align},   {dxLabel, m_dx}};
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(cells[i][0], i, 0);
        grid->addWidget(cells[i][1], i, 1);
    }
    middle->addLayout(grid);
    middle->addStretch();
    m_picture = new QFrame(this);
    m_picture->setObjectName(QStringLiteral("Preview"));
    // The fixed size keeps the paper equal to the constants PlaceMark calculates with.
    m_picture->setFixedSize(kPictureWidth, kPictureHeight);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAutoFillBackground(true);
    QPalette paper = m_picture->palette();
    paper.setColor(QPalette::Window, Qt::white);
    m_picture->setPalette(paper);
    // The mark is a child of the paper and in no layout, so its position counts from the paper's
    // corner and no layout moves it back.
    m_mark = new QLabel(m_picture);
    m_mark->setObjectName(QStringLiteral("Mark"));
    m_mark->setAutoFillBackground(true);
    QPalette ink = m_mark->palette();
    ink.setColor(QPalette::Window, QColor(0, 0, 160));
    m_mark->setPalette(ink);
    m_mark->resize(kMarkWidth, kMarkHeight);
    middle->addWidget(m_picture, 0, Qt::AlignTop);
    layout->addLayout(middle);

    m_rotate = addRotateCheck(this, layout);
    QPushButton *defaults = addDefaultsButton(this, layout);

    std::vector<QWidget *> controlled = pages.Controls();
    // The file label, field and browse button are included, so they follow the show switch with
    // the other settings.
    controlled.insert(controlled.end(), {fileLabel, m_file, browse, widthLabel, m_width, heightLabel, m_height,
                                         valignLabel, m_valign, dyLabel, m_dy, alignLabel, m_align, dxLabel, m_dx,
                                         m_rotate});
    m_showLink.Set(m_show, controlled);
    m_lastLink.Set(m_toLast, m_endPage);
    // These clicks come from the user alone; code that sets the checks has to call RefreshEnabling
    // afterwards.
    connect(m_show, &QCheckBox::clicked, this, [this] { RefreshEnabling(); });
    connect(m_toLast, &QCheckBox::clicked, this, [this] { m_lastLink.Refresh(m_values.pageCount); });
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
    connect(browse, &QToolButton::clicked, this, [this] { OnBrowse(); });
    // currentIndexChanged also fires for changes made from code, so the mark follows both the user
    // and ShowValues.
    connect(m_valign, &QComboBox::currentIndexChanged, this, [this] { PlaceMark(); });
    connect(m_align, &QComboBox::currentIndexChanged, this, [this] { PlaceMark(); });
}

void CLogoDialoguePage::ShowValues(const LogoPageValues &v)
{
    m_show->setChecked(v.show);
    m_startPage->setValue(v.startPage);
    m_endPage->setValue(v.endPage);
    m_toLast->setChecked(v.toLastPage);
    m_file->setText(toQ(v.bitmapFile));
    m_width->setValue(v.width);
    m_height->setValue(v.height);
    // Values outside 0 to 2 leave the list blank, and PlaceMark then treats them like the first
    // entry.
    m_valign->setCurrentIndex(v.valign >= 0 && v.valign <= 2 ? v.valign : -1);
    m_dy->setValue(v.dy);
    m_align->setCurrentIndex(v.align >= 0 && v.align <= 2 ? v.align : -1);
    m_dx->setValue(v.dx);
    m_rotate->setChecked(v.rotate);
    // Needed even with the connections: setting an index that is already current emits no signal,
    // so with both alignments at 0 the mark would otherwise never get its first position.
    PlaceMark();
}

void CLogoDialoguePage::RefreshEnabling()
{
    m_showLink.Refresh();
    m_lastLink.Refresh(m_values.pageCount);
}

// Turns the two alignments into a position on the 60 by 80 paper. The offsets and the logo's width
// and height play no part.
void CLogoDialoguePage::PlaceMark()
{
    int y = 0;
    switch (m_valign->currentIndex()) {
    case 1:
        // Centred vertically: (80 - 8) / 2 = 36.
        y = (kPictureHeight - kMarkHeight) / 2;
        break;
    case 2:
        // Leaves 5 pixels below the mark: 80 - 8 - 5 = 67.
        y = kPictureHeight - kMarkHeight - 5;
        break;
    default:
        break;
    }
    // Left alignment and a blank list both keep this 5 pixel margin.
    int x = 5;
    switch (m_align->currentIndex()) {
    case 1:
        // Centred horizontally: (60 - 20) / 2 = 20.
        x = (kPictureWidth - kMarkWidth) / 2;
        break;
    case 2:
        // Leaves 7 pixels at the right: 60 - 20 - 7 = 33.
        x = kPictureWidth - kMarkWidth - 7;
        break;
    default:
        break;
    }
    m_mark->move(x, y);
}

// Relative to the preview paper, not to the page.
QRect CLogoDialoguePage::MarkGeometry() const
{
    return m_mark->geometry();
}

void CLogoDialoguePage::OnInitDialog()
{
    ShowValues(m_values);
    RefreshEnabling();
}

bool CLogoDialoguePage::OnKillActive()
{
    // The file name is checked along with the numbers. The first field that fails ends the chain
    // and keeps the page from being left, with m_values untouched. The switches and alignments
    // need no check and are read afterwards.
    LogoPageValues v = m_values;
    if (!m_startPage->readChecked(v.startPage) || !m_endPage->readChecked(v.endPage) ||
        !readCp932(m_file, v.bitmapFile) || !m_width->readChecked(v.width) || !m_height->readChecked(v.height) ||
        !m_dy->readChecked(v.dy) ||
        !m_dx->readChecked(v.dx))
        return false;
    v.show = m_show->isChecked();
    v.toLastPage = m_toLast->isChecked();
    v.valign = m_valign->currentIndex();
    v.align = m_align->currentIndex();
    v.rotate = m_rotate->isChecked();
    m_values = v;
    return true;
}

void CLogoDialoguePage::OnDefaults()
{
    const std::string &section = ReportSections::Logo();
    const IProfile *f = m_factory;
    // The built-in value is used alone when there is no factory profile and as the profile's
    // fallback otherwise.
    auto getInt = [&](const char *key, int def) { return f ? f->GetInt(section, key, def) : def; };
    LogoPageValues v = m_values;
    v.show = f ? f->GetBool(section, "Switch", false) : false;
    v.startPage = getInt("StartPage", 1);
    v.endPage = getInt("EndPage", -1);
    // No separate key is read for this check: any negative end page ticks it, so the default -1
    // does, while 3 does not.
    v.toLastPage = v.endPage < 0;
    v.bitmapFile = f ? f->GetString(section, "BitmapFile", std::string()) : std::string();
    v.width = getInt("Width", 100);
    v.height = getInt("Height", 10);
    v.dy = getInt("Dy", 0);
    v.dx = getInt("Dx", 0);
    // The built-in alignments are centre (1) and bottom (2), which puts the preview mark at x =
    // 20, y = 67.
    v.align = getInt("Align", 1);
    v.valign = getInt("Valign", 2);
    // Read as a number; anything but 0 turns rotation on.
    v.rotate = getInt("Rotate", 0) != 0;
    // Shows the defaults without storing them; leaving through OnKillActive makes them the page's
    // values.
    ShowValues(v);
    RefreshEnabling();
}

void CLogoDialoguePage::OnBrowse()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("logo file"));
    // Uses Qt's own dialog instead of the desktop's native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    // The last bracket of each entry holds the patterns Qt matches; the bracket before it is part
    // of the visible name.
    dialog.setNameFilters({qs(u8"すべての図 (*.bmp, *.jpg, *.jpeg, *.png) (*.bmp *.jpg *.jpeg *.png)"),
                           qs(u8"Windowsビットマップ(*.bmp) (*.bmp)"),
                           qs(u8"JPEG File Interchange Format (*.jpg, *.jpeg) (*.jpg *.jpeg)"),
                           qs(u8"Portable Network Graphics (*.png) (*.png)"), qs(u8"すべてのファイル(*.*) (*)")});
    // A Cancel or an empty selection leaves the file field as it was.
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The name as the file system has it; leaving the page checks that
    // Shift-JIS holds it.
    m_file->setText(dialog.selectedFiles().first());
}

// An owner-drawn tab strip that hosts one child window per tab: a band of
// 32 pixels with the tabs side by side, the hosted window below it inside
// two 3-D frames.
#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace platform::dc {
class MeasureDc;
}

struct TVisualTabItem {
    virtual ~TVisualTabItem() = default;
    QWidget *window = nullptr;
    std::string caption; // CP932
    bool shown = true;
    int left = 0;  // set by the tab layout (each paint)
    int right = 0;
};

class TVisualTabWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kBandHeight = 32;
    static constexpr int kMaxCaptionWidth = 200;

    explicit TVisualTabWindow(QWidget *parent = nullptr);
    ~TVisualTabWindow() override;

    // Appends a tab hosting the view; its identifier is 0x3508 plus the
    // number of tabs before it. Every tab but the first starts disabled and
    // hidden. A null view adds nothing; returns the tab's index or -1.
    int AddViewTab(const std::string &captionCp932, QWidget *view);
    int GetActiveTab() const { return m_active; }
    QWidget *GetTabWindow(int index) const;
    int TabCount() const { return static_cast<int>(m_items.size()); }
    const TVisualTabItem &Item(int index) const { return *m_items[static_cast<size_t>(index)]; }

    virtual void SetActiveTab(int n);
    // The tab under a point of the client area, -1 for none.
    int HitTest(int x, int y) const;
    virtual bool CanChangeTab(QWidget *oldWindow, QWidget *newWindow);
    virtual void OnTabChanged(QWidget *oldWindow, QWidget *newWindow);
    // Places every hosted window in the frame below the band.
    virtual void RecalcLayout();
    // Computes each shown tab's left and right x from its caption width.
    void LayoutTabs() const;

signals:
    void tabChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int CaptionWidth(const std::string &caption) const;

    std::vector<std::unique_ptr<TVisualTabItem>> m_items;
    int m_active = 0;
    bool m_inLayout = false;
    std::unique_ptr<platform::dc::MeasureDc> m_measure;
};

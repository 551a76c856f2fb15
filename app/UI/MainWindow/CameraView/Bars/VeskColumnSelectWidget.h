#pragma once

#include <skinkit/CustomMainWindow.h>

#include <QMargins>
#include <QVector>

class CustomCheckBox;
class QButtonGroup;
class QLocalCfg;
class QVBoxLayout;

// What the two column choosers of the multi-camera panels share: nine
// column boxes and "All", one stored bit mask (bit i for box i), every
// click applied and stored at once.
class VeskColumnSelectWidget : public CustomMainWindow {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 9;
    static constexpr int kAllBox = 9;
    static constexpr int kBoxCount = 10;

    ~VeskColumnSelectWidget() override;

    void LoadFromXmlFile();
    void SaveToXmlFile();
    virtual void RefreshWidgetInfo() = 0;
    void Release() { }

    CustomCheckBox* columnBox(int index) const;

signals:
    void SigItemToggled(int nIndex, bool bChecked);

public slots:
    void OnBtnClicked(int nBtnIndex);

protected:
    explicit VeskColumnSelectWidget(QWidget* parent);

    // Builds the boxes in a vertical layout; a negative spacing keeps the
    // layout's default.
    bool InitWidget(const QMargins& margins, int spacing);
    virtual int storedMask(QLocalCfg* cfg) const = 0;
    virtual void storeMask(QLocalCfg* cfg, int mask) = 0;
    void changeEvent(QEvent* event) override;

    QVector<CustomCheckBox*> m_vecBoxes;
    QButtonGroup* m_pButtonGroup = nullptr;
    QVBoxLayout* m_pLayout = nullptr;

private:
    bool InitCtrl();
    bool InitLayout(const QMargins& margins, int spacing);
    bool InitSignals();
};

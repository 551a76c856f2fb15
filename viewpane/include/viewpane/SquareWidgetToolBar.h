#pragma once

#include <viewpane/ViewpaneExport.h>

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The title bar of one cell of MultiSquareWidgetFrame: a title and two icon
// buttons, both hidden until the host shows them. Button masks select
// button 1 with bit value 1 and button 2 with bit value 2.
class VIEWPANE_EXPORT SquareWidgetToolBar : public QWidget {
    Q_OBJECT

public:
    // Throws std::bad_alloc when the bar cannot be built.
    explicit SquareWidgetToolBar(QWidget* parent);
    ~SquareWidgetToolBar() override;

    void SetTitle(const QString& title);
    void SetID(int id);
    int GetID() const;
    void SetBtnVisible(int btnMask, bool visible);
    // icons: normal, hover and pressed, disabled; a list of fewer than three
    // entries changes nothing. Each selected button takes the size of the
    // normal image.
    void SetBtnIcon(int btnMask, const QStringList& icons);

signals:
    void SigBtnClicked(int nID, int nBtnType);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnBtnClicked(int nIndex);

private:
    int m_nID = -1;
    QLabel* m_pTitleLabel = nullptr;
    QPushButton* m_pBtn1 = nullptr;
    QPushButton* m_pBtn2 = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    QButtonGroup* m_pBtnGroup = nullptr;
};

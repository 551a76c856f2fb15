#pragma once

#include <skinkit/CustomMainWindow.h>
#include <skinkit/CustomMultiSquare.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class CCeilWidget;
class CustomComboBox;
class CustomListWidget;
class CustomPushButton;
class QBoxLayout;
class QListWidgetItem;

// The "Custom Division" editor: up to four named square layouts of 2 x 2,
// 3 x 3 or 4 x 4 unit cells in which rectangles of cells are merged. It works
// on its own copies of the stored layouts; only Save replaces the stored list
// (QLocalCfg::SetCustomLayout) and closes it with accept. Every layout it
// holds covers each unit cell of its square exactly once: stored texts that
// do not are left out when loading. Run modally by the central window, on
// the GUI thread.
class VeskCustomRenderLayout : public CustomMainWindow {
    Q_OBJECT
public:
    using CeilIndex = CustomMultiSquare::CeilIndex;

    explicit VeskCustomRenderLayout(QWidget* parent);
    ~VeskCustomRenderLayout() override;

    // Whether the cells tile the size x size square exactly, each inside it.
    static bool isSquareTiling(const QList<CeilIndex>& cells, int size);

    // For the window's users and tests.
    CustomListWidget* layoutList() const { return m_pListWidget; }
    CCeilWidget* canvas() const { return m_pCeilWidget; }
    CustomComboBox* sizeBox() const { return m_pComboBox; }
    CustomPushButton* mergeButton() const { return m_pMergeBtn; }
    CustomPushButton* splitButton() const { return m_pSplitBtn; }
    CustomPushButton* addButton() const { return m_pAddBtn; }
    CustomPushButton* deleteButton() const { return m_pDeleteBtn; }
    const QStringList& names() const { return m_names; }
    QList<CeilIndex> cellsOf(const QString& name) const { return m_cellsByName.value(name); }
    const QList<CeilIndex>& selection() const { return m_selected; }
    QString getItemText(QListWidgetItem* item) const;

public slots:
    void onAddClicked();
    void onDeleteClicked();
    void onMergeClicked();
    void onSplitCliked();
    void onSaveClicked();
    void onChangeListIndex();
    void onChangeComboIndex(int nIndex);
    void onItemClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initUI();
    void initCustomLayoutInfo();
    void updateText();
    QBoxLayout* createLayout(Qt::Orientation orientation);
    int getRowAndColumn() const;
    void addItem(const QString& name);
    void setBtnStyle(CustomPushButton* button);
    void initSelectCeils();
    void findSelectMergeCeil(int& top, int& left, int& bottom, int& right) const;
    bool isCanMerge() const;
    void judeEnableMergeSplit();
    void showCells(const QString& name);
    QString currentName() const;

    CustomPushButton* m_pSplitBtn = nullptr;
    CustomPushButton* m_pMergeBtn = nullptr;
    CustomPushButton* m_pAddBtn = nullptr;
    CustomPushButton* m_pDeleteBtn = nullptr;
    CustomComboBox* m_pComboBox = nullptr;
    CustomListWidget* m_pListWidget = nullptr;
    CCeilWidget* m_pCeilWidget = nullptr;
    class CustomLabel* m_pDivisionLabel = nullptr;

    QMap<QString, QList<CeilIndex>> m_cellsByName;
    QStringList m_names;
    QMap<QString, int> m_sizeIndexByName;
    QList<CeilIndex> m_selected;
};

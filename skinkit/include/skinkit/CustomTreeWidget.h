/*
 * Extends QTreeWidget so that a single cell, named by its item and column, can carry a check box,
 * a progress bar or a detail tip. Callers set these up through the public methods and hear of
 * check changes through the signal, while the slots and event overrides take in header resizes,
 * menu requests, keys and mouse presses. The private class is only named here, so its layout can
 * change without rebuilding users of the header.
 */
#pragma once

#include <QTreeWidget>

#include "skinkit/CustomQssHelper.h"
#include "skinkit/SkinkitExport.h"

class QAction;
class QMenu;
class CustomTreeWidgetPrivate;

// Skinned tree with check boxes and progress bars in cells, detail tips for
// cells whose text is cut off, and copying of cell texts.
class SKINKIT_EXPORT CustomTreeWidget : public QTreeWidget, public CustomQssHelper {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    explicit CustomTreeWidget(QWidget* parent = nullptr);
    ~CustomTreeWidget() override;

    using CustomQssHelper::cSetStyleSelector;

    void setCheckBoxVisible(QTreeWidgetItem* item, int column, bool visible);
    void setCheckBoxEnable(QTreeWidgetItem* item, int column, bool enable);
    void setCellCheckState(QTreeWidgetItem* item, int column, Qt::CheckState state, bool notify);
    Qt::CheckState cellCheckState(QTreeWidgetItem* item, int column) const;
    bool isCheckBoxItem(QTreeWidgetItem* item, int column) const;
    bool cellCheckEnable(QTreeWidgetItem* item, int column) const;

    void setProgressBarVisible(QTreeWidgetItem* item, int column, bool visible, int minimum, int maximum);
    void updateProgressBarValue(QTreeWidgetItem* item, int column, int value);

    void setDetailTip(QTreeWidgetItem* item, int column, const QString& tip);
    void setEnableCopy(bool enable);
    void connetSectionResized(bool connect);

    virtual bool isItemEnableCopy(const QModelIndex& index);

    QMenu* cContextMenu() const;

signals:
    void SigCellCheckStateChanged(QTreeWidgetItem* pItem, int nColumn);

public slots:
    // The parameters match QHeaderView::sectionResized, so the two can be connected directly; a
    // changed signature would break that.
    void onSectionResized(int nLogicalIndex, int nOldSize, int nNewSize);
    void onMenu(const QPoint& pos);
    void onCopy();
    void onStateChanged(int nState);

protected:
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void resetStyleSheets();
    bool m_bEnableCopy = false;
    QMenu* m_pMenu = nullptr;
    QAction* m_pCopyAction = nullptr;
    CustomTreeWidgetPrivate* d;
    // Friendship lets the private class reach the protected QTreeWidget members through this type,
    // as well as the private ones here.
    friend class CustomTreeWidgetPrivate;
};

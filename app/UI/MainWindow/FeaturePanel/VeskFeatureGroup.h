#pragma once

#include <skinkit/CustomWidget.h>

#include <QList>
#include <QString>

class CFeatureGroupTreeView;
class CustomLineEdit;
class VeskPropertyTreeItem;

// The navigator column of the feature panel for one camera: a search field
// above the tree of the camera's pages and their groups
// (CFeatureGroupTreeView). The roots are given in the panel's page order and
// stay their pages' own.
class VeskFeatureGroup : public CustomWidget {
    Q_OBJECT
public:
    VeskFeatureGroup(const QList<VeskPropertyTreeItem*>& roots, long cameraId, QWidget* parent = nullptr);
    ~VeskFeatureGroup() override;

    // Empties the search field, which ends the search.
    void ClearSearch();

    CustomLineEdit* searchEdit() const { return m_pSearchEdit; }
    CFeatureGroupTreeView* treeView() const { return m_pTreeView; }
    QString lastSearchText() const { return m_strLastSearch; }

signals:
    void SigTabChanged(int nIndex);

public slots:
    void OnSearch();

private:
    CustomLineEdit* m_pSearchEdit = nullptr;
    QString m_strLastSearch;
    CFeatureGroupTreeView* m_pTreeView = nullptr;
};

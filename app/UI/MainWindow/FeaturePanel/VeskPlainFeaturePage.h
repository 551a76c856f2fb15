#pragma once

#include <IVeskFeatureWidget.h>

#include <QString>

// A feature page of the panel that shows no features of its own yet: per
// camera one empty page root with the page's title, so that the navigator
// lists the page in its place and the panel can switch it between cameras
// like any page. Writes are refused: the page has no rows to write.
class VeskPlainFeaturePage : public IVeskFeatureWidget {
    Q_OBJECT
public:
    VeskPlainFeaturePage(VeskPropertyTreeItem::ParentType kind, const QString& title,
        const QString& chineseTitle, QWidget* parent = nullptr);
    ~VeskPlainFeaturePage() override;

    bool setFeatureValue(const QString& tag, const QString& nodeName, const QVariant& value) override;
    VeskPropertyTreeItem* creatRootItem() override;
    // The panel calls it each time the page is shown.
    void afterCurrentTabShow();

private:
    QString m_strTitle;
    QString m_strChineseTitle;
};

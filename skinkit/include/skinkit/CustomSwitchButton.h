#pragma once

#include <QStringList>

#include "skinkit/CustomWidget.h"
#include "skinkit/SkinkitExport.h"

class CustomSwitchButtonPrivate;

// Segmented selector: push buttons joined edge to edge, one of them chosen;
// only the outer ends of the row keep their rounded corners.
class SKINKIT_EXPORT CustomSwitchButton : public CustomWidget {
    Q_OBJECT
public:
    explicit CustomSwitchButton(QWidget* parent = nullptr);
    ~CustomSwitchButton() override;

    void cSetButtonNames(const QStringList& names);
    void cRenameButtons(const QStringList& names);
    void cSetCheckIndex(int index);
    int cCheckedIndex() const;

    QSize sizeHint() const override;

signals:
    void checkedChanged(int nCheckedIndex);

private:
    friend class CustomSwitchButtonPrivate;
    CustomSwitchButtonPrivate* d;
};

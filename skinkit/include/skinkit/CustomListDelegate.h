#pragma once

#include <QStyledItemDelegate>

#include "skinkit/SkinkitExport.h"

// Item delegate for the skinned lists; paints as the styled delegate does.
class SKINKIT_EXPORT CustomListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CustomListDelegate(QObject* parent = nullptr);
    ~CustomListDelegate() override;
};

#pragma once

#include <QBrush>
#include <QImage>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QStringList>

#include "CustomQssHelperData.h"
#include "skinkit/Custom.h"
#include "skinkit/SkinkitExport.h"

class CustomObject;

// A picture of the skin by its path. A state the skin gives no picture has
// an empty path: nothing to load, and no file to ask the file system for.
// Each picture is decoded once per skin and shared by every widget that
// draws or measures it (the buttons of every view's bars, every editor's
// box): painting decoded the same file again on every paint and size hint.
QImage skinImage(const QString& path);
// A new skin's pictures come under the same paths: the decoded ones go.
void forgetSkinImages();
inline QPixmap skinPixmap(const QString& path)
{
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

// Per-widget data of CustomObject: the attribute cache taken from the skin,
// the values set by code and the painter's cached size hint.
class SKINKIT_EXPORT CustomObjectData : public CustomQssHelperData {
public:
    struct BorderParameter {
        int widths[4] = { 0, 0, 0, 0 };
        QSize radii[4] = { QSize(-1, -1), QSize(-1, -1), QSize(-1, -1), QSize(-1, -1) };
        QBrush colors[4];
    };

    CustomObjectData(QWidget* widget, const QString& selector)
        : CustomQssHelperData(widget, selector)
    {
    }

    static QString getFullAttrName(
        const QString& name, Custom::ItemStatus status, const QStringList& selectors);
    void initData();
    void initWidgetParam();
    QString getValue(const QString& name, Custom::ItemStatus status, const QStringList& selectors) const;
    static QRect createBorderRect(Custom::BorderEdge edge, int width, const QRect& rect);
    static void borderParameter(CustomObject* object, BorderParameter* out, const QRect& rect,
        Custom::ItemStatus status, const QStringList& selectors);

    // Controls look themselves up under the class name of the most derived
    // class, which is known only after construction.
    bool m_bRuntimeClassName = false;
    bool m_bNeedUpdate = true;
    QSize m_sizeHint = QSize(-1, -1);
    QString m_strSizeHintText;
    QString m_strClassName;
    QString m_strParentClassName;
    QStringList m_lstSetAttrName;
    QMap<QString, QString> m_mapAttribute;
    QMap<QString, QString> m_mapSetValue;
    QMap<int, QPair<QRect, QBrush>> m_mapColorRect;
};

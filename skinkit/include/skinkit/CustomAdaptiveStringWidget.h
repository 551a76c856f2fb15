#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include "skinkit/SkinkitExport.h"

class CustomLabel;

// Self-sizing hint panel: an optional icon, an optional bold heading over an
// optional text; the content is centred in the preferred size, or the panel
// grows to the content when that is larger. Built once, in the constructor.
class SKINKIT_EXPORT CustomAdaptiveStringWidget : public QWidget {
    Q_OBJECT
public:
    enum HintIconStyle : int { NoIcon = 0, Information = 1, Warning = 2, Error = 3, Ask = 4, Figure = 5 };
    Q_ENUM(HintIconStyle)

    CustomAdaptiveStringWidget(
        QWidget* parent, QString text, HintIconStyle style, QString heading, QSize size);
    ~CustomAdaptiveStringWidget() override;

    static QString iconPath(int style);
    void setPixmapFile(const QString& path);

private:
    void initUI();
    void initIconWidget();
    void adaptiveSize(QWidget* widget, int width, int height);

    HintIconStyle m_iconStyle;
    QString m_strText;
    QString m_strHeading;
    QSize m_preferredSize;
    CustomLabel* m_pIconLabel = nullptr;
};

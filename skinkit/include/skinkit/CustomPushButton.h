#pragma once

#include <QPushButton>

#include "skinkit/CustomObject.h"
#include "skinkit/SkinkitExport.h"

class CustomPushButtonPrivate;

// Skinned push button. Never a default button; optionally deaf for 100 ms
// after each click, and optionally passes mouse events on to its parent.
class SKINKIT_EXPORT CustomPushButton : public QPushButton, public CustomObject {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    enum StyleSelector { Default = 0, GrayWhite = 1, DarkBlack = 2, LittleBase = 3, MiddleBase = 4 };
    Q_ENUM(StyleSelector)

    explicit CustomPushButton(QWidget* parent = nullptr, StyleSelector look = Default);
    explicit CustomPushButton(const QString& text, QWidget* parent = nullptr, StyleSelector look = Default);
    ~CustomPushButton() override;

    static QString styleSelectorText(int look);

    void cSetButtonStyleSelector(StyleSelector look);
    void cSetIcon(const QString& path, Custom::ItemStatus status = Custom::Normal);
    void cSetBaseBackgroundImage(const QString& path, Custom::ItemStatus status = Custom::Normal,
        const QStringList& selectors = QStringList());
    void cSetBackgroundAlign(Qt::Alignment alignment);
    void cSetIconAlign(Qt::Alignment alignment);
    void cSetControlClickEvent(bool on);
    void cSetIgnoreMouseEvent(bool ignore);

    // Number in the click-guard list, -1 while the guard is off.
    int cControlClickIndex() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void init(StyleSelector look);
    CustomPushButtonPrivate* d;
};

#pragma once

#include <QFlags>
#include <QWidget>

#include "skinkit/CustomObject.h"
#include "skinkit/SkinkitExport.h"

class CustomLineWidget;
class CustomMenu;
class CustomPushButton;
class CustomTitleBarPrivate;

// Skinned title bar of the frameless windows: icon, title, menu buttons, tool
// rows and the window buttons. Moves its window when dragged, maximises it to
// the primary screen's available area on a double click and can keep it on
// top by bypassing the window manager.
class SKINKIT_EXPORT CustomTitleBar : public QWidget, public CustomObject {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    enum TitleControl { MinBtn = 1, MaxBtn = 2, CloseBtn = 4, TitleIcon = 8, StayOnTopBtn = 16 };
    Q_DECLARE_FLAGS(TitleControls, TitleControl)

    explicit CustomTitleBar(QWidget* parent = nullptr);
    ~CustomTitleBar() override;

    void cSetTopWidget(QWidget* widget);
    void cSetTitleText(const QString& text);
    void cSetTitleIcon(const QString& path);
    void cSetTitleControls(QFlags<CustomTitleBar::TitleControl> controls);
    QFlags<CustomTitleBar::TitleControl> cTitleControls() const;
    void cSetTitleIsCustom(bool custom);
    void cSetCustomTextSize(const QSize& size);
    CustomPushButton* cAddMenu(const QString& text, CustomMenu* menu);
    void cAddMenuLayoutStretch();
    void cSetMenuPosition(Qt::AlignmentFlag position);
    CustomPushButton* cAddToolButton(bool first, int spacing);
    QWidget* cAddToolWidget(bool first, int spacing);
    CustomLineWidget* cAddToolSeparatorLine();
    QWidget* cAddCustomWidget();
    void cSetCustomTitleWidgetVisible(QWidget* widget, bool visible);
    void cSetButtonAttributeValue(const QString& name, const QString& value, Custom::ItemStatus status);
    void cShowMaximized();
    void cShowNormal();
    bool cIsMaximized() const;
    void cSetStayOnTop(bool on, bool unused = false);
    bool cIsStayOnTop() const;
    void cSetEnableMove(bool enable);
    bool cEnableMove() const;

    void cNotifyUpdateValue(const QString& name, const QString& value, Custom::ItemStatus status) override;
    void setVisible(bool visible) override;
    QSize sizeHint() const override;

public slots:
    void cOnMaximum();
    void cOnMinimum();
    void cOnClose();
    void cOnStayOnStop();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void buildLayout() const;
    CustomTitleBarPrivate* d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CustomTitleBar::TitleControls)

/*
 * Prepares a dock widget for skinning: both constructors end in the same init, which bakes one
 * looked-up colour into a style sheet and makes the window frameless.
 */
#include "skinkit/CustomDockWidget.h"

#include "skinkit/Custom.h"

CustomDockWidget::CustomDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
    , CustomQssHelper(this)
{
    init();
}

CustomDockWidget::CustomDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags)
    , CustomQssHelper(this)
{
    init();
}

CustomDockWidget::~CustomDockWidget() = default;

void CustomDockWidget::init()
{
    // name() yields the form #rrggbb, which leaves out any alpha part before the text replaces %1.
    const QString colour
        = Custom::getDataBaseColor(QStringLiteral("Custom_DockWidget_Background"), QRect()).color().name();
    setStyleSheet(QStringLiteral("CustomDockWidget{background-color: %1;outline:0px;border:0px;margin:0px;"
                                 "padding:0px;}\nQDockWidget::title{height:31px;}")
                      .arg(colour));
    // This replaces the whole set of flags, including those handed to the constructor.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
}

bool CustomDockWidget::event(QEvent* event)
{
    return QDockWidget::event(event);
}

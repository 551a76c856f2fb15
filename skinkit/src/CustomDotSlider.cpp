/*
 * Configures the base slider as a dot slider with three level texts under the groove, and fetches
 * those texts again when the language changes.
 */
#include "skinkit/CustomDotSlider.h"

#include <QCoreApplication>
#include <QEvent>

#include "skinkit/CustomDrawSliderPrivate.h"

CustomDotSlider::CustomDotSlider(QWidget* parent)
    : CustomDrawSlider(parent)
{
    d->m_option.m_nWidgetType = Custom::DotSlider;
    d->m_option.m_bShowTextTip = true;
    d->m_option.m_nTextPosition = TextUnderGroove;
    setLevelTexts();
}

CustomDotSlider::~CustomDotSlider() = default;

void CustomDotSlider::setLevelTexts()
{
    // The translation context is the string "CustomDrawSlider", so translations are looked up
    // there and not under this class's name.
    d->m_option.m_lstTextTip = QStringList { QCoreApplication::translate("CustomDrawSlider", "Low"),
        QCoreApplication::translate("CustomDrawSlider", "Middle"),
        QCoreApplication::translate("CustomDrawSlider", "High") };
}

void CustomDotSlider::cSetDotCount(int count)
{
    d->m_option.m_nDotCount = count;
    update();
}

void CustomDotSlider::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setLevelTexts();
        update();
    }
    QWidget::changeEvent(event);
}

/*
 * Declares a style that replaces menu margins, item sizes and two menu hints and leaves the rest
 * to QCommonStyle.
 */
#pragma once

#include <QCommonStyle>

// Item metrics of the skinned menus.
class CMenuStyle : public QCommonStyle {
public:
    // Default arguments bind to the static type of the caller's pointer, so keep them equal to
    // those of the base.
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
        const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override;
};

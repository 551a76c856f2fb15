#pragma once

#include <QList>
#include <QRect>
#include <QStringList>
#include <QStyleOption>

#include "skinkit/SkinkitExport.h"

// The style option the skinned sliders hand to the slider painter: the
// option itself (version 1) followed by the slider's fields. The painter
// reads the fields and writes the groove ends and handle rectangles back.
class SKINKIT_EXPORT CustomDrawSliderOption : public QStyleOption {
public:
    CustomDrawSliderOption()
        : QStyleOption(1, QStyleOption::SO_Default)
    {
    }

    int m_nWidgetType = 5;
    bool m_bReverse = false;
    bool m_bShowTextTip = false;
    bool m_bShowToolTip = false;
    bool m_bPressed = false;
    bool m_bShowDot = true;
    int m_nTextPosition = 0;
    int m_nCurrentHandle = -1;
    qint64 m_nMinimum = 0;
    qint64 m_nMaximum = 100;
    qint64 m_nValue = 0;
    qint64 m_nSingleStep = 1;
    double m_dHandlePos = 0.0;
    int m_nGrooveStart = 0;
    int m_nGrooveEnd = 0;
    QRect m_rectHandle;
    QStringList m_lstTextTip;
    int m_nDotCount = 5;
    bool m_bSecondPressed = false;
    qint64 m_nSecondValue = 100;
    double m_dSecondHandlePos = 1.0;
    QRect m_rectSecondHandle;
};

// The private record of a painted slider.
class SKINKIT_EXPORT CustomDrawSliderPrivate {
public:
    bool m_bJumpOnClick = true;
    QList<qint64> m_lstStages { 0 };
    CustomDrawSliderOption m_option;
};

#pragma once

#include <QProgressBar>

#include "skinkit/SkinkitExport.h"

// Painted progress bar of the tree and table cells: a rounded track, a
// rounded fill and the percent text at the right end.
class SKINKIT_EXPORT InterProgressBar : public QProgressBar {
public:
    explicit InterProgressBar(QWidget* parent = nullptr);
    ~InterProgressBar() override;

    // Share of the range reached, 0..100. A value at or below the minimum and
    // an empty range (maximum <= minimum) give 0.
    static int cPercent(int value, int minimum, int maximum);

protected:
    void paintEvent(QPaintEvent* event) override;
};

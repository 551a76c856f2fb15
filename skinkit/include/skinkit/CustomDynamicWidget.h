#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

#include "skinkit/SkinkitExport.h"

class QTimer;

// Busy animation that plays, once per start, the frames cut from one strip
// image (side by side or one above the other) or given as a list.
class SKINKIT_EXPORT CustomDynamicWidget : public QWidget {
    Q_OBJECT
public:
    // Any other value is allowed and makes no frames.
    enum PixmapType : int { Horizontal = 0, Vertical = 1, PixmapList = 2 };
    Q_ENUM(PixmapType)

    explicit CustomDynamicWidget(QWidget* parent = nullptr);
    ~CustomDynamicWidget() override;

    void setPixmapType(PixmapType type);
    void setPixmapList(QList<QPixmap>& pixmaps);
    void setAnimation(const QPixmap& strip, short count, int interval);
    void startClockwise();
    void stop();

    int cFrameCount() const { return m_frames.size(); }
    int cCurrentIndex() const { return m_nCurrent; }
    QPixmap cCurrentPixmap() const { return m_currentPixmap; }

signals:
    void clockwiseFinished();

public slots:
    void updateClockwise();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    short m_nCount = 0;
    short m_nCurrent = 0;
    QTimer* m_pTimer = nullptr;
    QPixmap m_currentPixmap;
    QList<QPixmap> m_frames;
    PixmapType m_type = Horizontal;
    QList<QPixmap> m_pixmapList;
};

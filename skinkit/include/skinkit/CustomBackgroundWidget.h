#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>

#include "skinkit/CustomWidget.h"
#include "skinkit/SkinkitExport.h"

class QTimer;
class CustomMultiSquarePrivate;

// One cell of the cell grid: a skinned frame holding at most one client
// widget inside its border, drawn checked with the skin status Pressed. An
// empty frame shows an image with a caption under it. Mouse input becomes
// signals for the grid: a single click (held back on the checked frame of a
// client while a double click may follow), a double click, and the start of
// a drag from the top strip of a checked frame.
class SKINKIT_EXPORT CustomBackgroundWidget : public CustomWidget {
    Q_OBJECT
public:
    explicit CustomBackgroundWidget(QWidget* parent = nullptr);
    ~CustomBackgroundWidget() override;

    // Completes the set-up once the skin's parent class and look are known.
    void InitData();

    // Replaces the client widget; null empties the frame. The old client is
    // hidden and stays a child of the frame.
    void setMainCentralWidget(QWidget* widget);
    QWidget* mainCentralWidget() const;

    void setChecked(bool checked);
    bool isChecked() const;

    void setBackgroundInfo(const QString& image, const QString& text);

    void mousePress(QMouseEvent* event);

    // The height of the strip at the top of a checked frame that starts a drag.
    static constexpr int DragStripHeight = 27;

signals:
    void singleClicked(const QPoint& globalPos);
    void startDragFrame(const QPoint& globalPos);
    void afterMouseDoubleClick();
    void backgroundShow();
    void backgroundHide();

protected slots:
    void mouseSingleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CustomMultiSquarePrivate;

    // The decoded background image, kept per path and file time.
    QPixmap backgroundImage();
    struct BackgroundCache {
        QString path;
        qint64 time = -1;
        qint64 size = -1;
        QPixmap pixmap;
        QElapsedTimer checked;
    };

    bool m_bChecked = true;
    // A client deleted by its owner reads as no client.
    QPointer<QWidget> m_pMainWidget;
    QTimer* m_pClickTimer = nullptr;
    QPoint m_releasePos;
    QString m_strBackgroundImage;
    QString m_strBackgroundText;
    BackgroundCache m_backgroundCache;
};

#pragma once

#include <QProgressBar>

// The byte bar of a device file transfer: it paints the share of the bytes
// moved itself, in the skin's colours, without text; the base class only
// mirrors the maximum and the value. GUI thread only.
class VeskFileAccessProgress : public QProgressBar {
    Q_OBJECT
public:
    explicit VeskFileAccessProgress(QWidget* parent = nullptr);

    qint64 totalBytes() const { return m_nTotalBytes; }
    qint64 curBytes() const { return m_nCurBytes; }
    void setTotalBytes(qint64 total) { m_nTotalBytes = total; }
    void setCurBytes(qint64 done) { m_nCurBytes = done; }
    // Width in pixels of the filled part for a bar of that width.
    static int filledWidth(int width, qint64 done, qint64 total);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A hidden bar starts empty the next time it shows.
    void hideEvent(QHideEvent* event) override;

private:
    qint64 m_nTotalBytes = 0;
    qint64 m_nCurBytes = 0;
};

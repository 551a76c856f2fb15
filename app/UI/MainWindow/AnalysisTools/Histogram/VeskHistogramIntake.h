#pragma once

#include "VeskHistogramRecords.h"

#include <QDataProcessManager.h>
#include <VeskByteBuffer.h>
#include <VeskPixelType.h>

#include <QObject>
#include <QPoint>
#include <QRect>

#include <atomic>
#include <memory>
#include <mutex>

class VeskHistogramWorker;

// The histogram tool's state that frames are prepared with, and the frame
// intake itself: for every displayed frame it decides the mode in frame
// orientation, converts the format where the worker cannot compute it,
// maps the region and location from the turned view to the frame, keeps
// the X range and hands the frame to the worker.
//
// Threads: pushData runs on the render job's thread of the camera or file;
// the setters on the GUI thread; swapChannel on the worker's thread. m_mutex
// guards everything below it: the two channel sets, the user's choices and
// the processing adapter, which converts straight into the worker's input
// slot. Lock order: a render
// manager's frame lock, then m_mutex, then the worker's mutex.
class VeskHistogramIntake : public QObject {
    Q_OBJECT
public:
    explicit VeskHistogramIntake(long cameraId, QObject* parent = nullptr);
    ~VeskHistogramIntake() override;

    void setWorker(VeskHistogramWorker* worker);

    void pushData(unsigned char* data, unsigned length, unsigned width, unsigned height, unsigned rotation,
        VeskGvspPixelType pixelType);

    // A point of the displayed (turned) image in frame coordinates.
    static QPoint restore(QPoint const& point, unsigned int const& width, unsigned int const& height,
        unsigned int const& rotation);

    // What the tool window keeps up to date from its controls.
    void setViewMode(int mode); // 0 histogram, 1 line profile, 2 column profile, as displayed
    void setFullFrame(bool on);
    // Left, top, right, bottom inclusive, in displayed-image coordinates, as
    // the view sends it; (0, 0, -1, -1) is none.
    void setRoi(const QRect& roi);
    void setLocation(int x, int y);
    void setXRangeValues(int from, int to);
    void setXRangeFocus(bool fromHasFocus, bool toHasFocus);
    void setLastDrawnFormat(VeskGvspPixelType type);
    void setFirstShowPending(bool pending);
    void SetWork(bool on);
    void clearRangeResetPending();

    struct XRangeValues {
        int from = 0;
        int to = 99;
    };
    // The X-range values after the intake's corrections, for the controls.
    XRangeValues xRangeValues() const;
    bool isRangeResetPending() const;
    bool isWork() const;

    // The worker's side. swapChannel exchanges the collecting and the
    // display set while work is on (m_mutex held by the caller for the
    // Locked form); the new collecting set goes on from the newest choices.
    std::mutex& mutex() { return m_mutex; }
    void swapChannelLocked();
    void swapChannel();
    // The set the worker computed; the GUI thread's between the worker's
    // genrated and releaseBusy.
    _HISTOGRAM_CHANNEL_SET* getDisplayChannels() const
    {
        m_nResults.load(std::memory_order_acquire);
        return m_pDisplay.get();
    }
    // Called by the worker once a result is computed, before it says so: the
    // thread that takes the display set on that word sees it whole, however
    // the word travels (a queued signal hands over inside Qt, out of the
    // race checker's sight).
    void publishResult() { m_nResults.fetch_add(1, std::memory_order_release); }
    // The set the intake writes (m_mutex).
    _HISTOGRAM_CHANNEL_SET* collectingChannels() const { return m_pCollect.get(); }

    // The ceiling of a format's values as the worker sees it.
    static uint32_t maxValueOf(VeskGvspPixelType type);
    // Whether the worker computes the format without conversion.
    static bool isComputed(VeskGvspPixelType type);
    // Bytes per pixel of a computed format; 0 for the others.
    static unsigned bytesPerPixel(VeskGvspPixelType type);

signals:
    // The X-range values differed from the range: the controls may need
    // setting back (queued to the tool window).
    void sigUpDateSpin();

private:
    // Converts into the worker's input slot, giving the converted geometry
    // and format; false drops the frame.
    bool convertFrame(
        unsigned char* data, unsigned length, unsigned& width, unsigned& height, VeskGvspPixelType& type);
    void applyRegion(_HISTOGRAM_CHANNEL_SET& set, unsigned width, unsigned height, unsigned rotation) const;
    bool applyRange(_HISTOGRAM_CHANNEL_SET& set, int previousMode, unsigned width, unsigned height,
        VeskGvspPixelType type);
    void applyLocation(_HISTOGRAM_CHANNEL_SET& set, unsigned width, unsigned height, unsigned rotation) const;

    const long m_lCameraId;
    mutable std::mutex m_mutex;
    VeskHistogramWorker* m_pWorker = nullptr;
    std::unique_ptr<_HISTOGRAM_CHANNEL_SET> m_pCollect;
    std::unique_ptr<_HISTOGRAM_CHANNEL_SET> m_pDisplay;
    mutable std::atomic<unsigned> m_nResults { 0 };
    std::unique_ptr<QDataProcessManager> m_pProcess;

    int m_nViewMode = 0;
    bool m_bFullFrame = true;
    QRect m_roi; // (0, 0, -1, -1)
    QPoint m_location;
    XRangeValues m_range;
    bool m_bFromFocus = false;
    bool m_bToFocus = false;
    bool m_bRangeResetPending = false;
    bool m_bHaveDrawnFormat = false;
    VeskGvspPixelType m_lastDrawnFormat = VeskPixel::Undefined;
    bool m_bFirstShowPending = true;
    bool m_bWork = true;
    int64_t m_nLastFrameMs = 0; // when the last frame came, steady clock
};

// The display callback the tool registers on a render manager; the user data
// is the tool's intake.
void displayFrameDataFunc(unsigned char* data, unsigned int length, unsigned int width, unsigned int height,
    unsigned int rotation, VeskGvspPixelType pixelType, void* user);

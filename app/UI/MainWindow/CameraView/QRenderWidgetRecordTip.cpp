// The view's recording overlay: where it stands and its sharpness gauge.
#include "QRenderWidget.h"

#include "QPreviewWidget.h"
#include "QRenderToolBar.h"
#include "VeskRecordingTipWidget.h"

#include <QCameraTask.h>
#include <QLocalTask.h>

namespace {

// Floating first, then embedded; neither without the floating one.
template <class Fn> void bothToolBars(QRenderToolBar* floating, QRenderToolBar* embedded, Fn fn)
{
    if (!floating)
        return;
    fn(floating);
    if (embedded)
        fn(embedded);
}

} // namespace

void QRenderWidget::CalcRecordTipWidgetShowPos()
{
    if (!m_pRecordingTip || !m_pPreviewWidget)
        return;
    // Flush with the preview's upper right corner: a preview 800 wide and an overlay 200 wide give
    // x = 600.
    m_pRecordingTip->move(m_pPreviewWidget->width() - m_pRecordingTip->width(), 0);
}

void QRenderWidget::OnSharpnessClicked()
{
    if (!m_pRecordingTip)
        return;
    // Toggles first, then places the overlay again by its current width. The new state is read
    // back from the overlay, so both toolbars show what it really did.
    m_pRecordingTip->ChangedOpenSharpness();
    CalcRecordTipWidgetShowPos();
    const bool open = m_pRecordingTip->IsSharpnessOpen();
    bothToolBars(
        floatToolBar(), embeddedToolBar(), [open](QRenderToolBar* bar) { bar->SetIsOpenSharpness(open); });
}

void QRenderWidget::followSharpness()
{
    bool enable = false;
    if (m_lCameraID < -1) {
        enable = m_pLocalTask && m_pLocalTask->IsEnableSharpness();
    } else {
        const TaskRef task = findTask();
        // Without a camera task the toolbars keep their last state; an id of -1 also comes this
        // way.
        if (!task.camera)
            return;
        enable = task.camera->IsEnableSharpness();
    }
    bothToolBars(floatToolBar(), embeddedToolBar(),
        [enable](QRenderToolBar* bar) { bar->SetEnableSharpness(enable); });
    // OnSharpnessClicked is a toggle, so it may run only while the gauge is open; otherwise it
    // would open a gauge that has just been disabled.
    if (!enable && m_pRecordingTip && m_pRecordingTip->IsSharpnessOpen())
        OnSharpnessClicked();
}

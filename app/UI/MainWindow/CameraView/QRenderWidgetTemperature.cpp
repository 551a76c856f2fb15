// The camera view's temperature display windows, the temperature curve and
// the colour strip over a thermal camera's image.
#include "QRenderWidget.h"

#include "QPreviewWidget.h"
#include "VeskTemperatureStrip.h"

#include <COMMONINTERFACE.h>
#include <QCameraTask.h>
#include <TempRegionRowParam.h>
#include <TempWindowDisplayTools.h>
#include <VeskThermalRecords.h>

#include <mutex>

namespace {

// The statistic a window shows of a region; false for a kind there is none of.
bool regionValue(const VeskThermalRegion& region, int valueType, int& value)
{
    switch (valueType) {
    case 0:
        value = region.maximum;
        return true;
    case 1:
        value = region.minimum;
        return true;
    case 2:
        value = region.average;
        return true;
    case 3:
        value = region.difference;
        return true;
    default:
        return false;
    }
}

} // namespace

void QRenderWidget::ResetDisplayWindowParam()
{
    for (DisplayWindowParam& window : m_aDisplayWindowParam)
        window.bEnable = false;
    if (COMMONINTERFACE::currentCameraID() == m_lCameraID)
        TempWindowDisplayTools::updateLabelInfo(m_aDisplayWindowParam, m_mapTempRegionParam);
}

void QRenderWidget::ClearTempCurveData()
{
    std::lock_guard<std::mutex> lock(m_mutexTempCurve);
    m_vecTempCurve.clear();
    // A cut before the emptying is no news to the page.
    m_bCurveRestarted = false;
}

void QRenderWidget::SetTempResultInfo(const QByteArray& outcome)
{
    if (outcome.size() < int(VeskThermal::OutcomeSize))
        return;
    const auto* list = reinterpret_cast<const unsigned char*>(outcome.constData());
    for (int i = 0; i < kDisplayWindows; ++i) {
        // Whole fields, read once: the thermal tool may change them meanwhile.
        const DisplayWindowParam window = m_aDisplayWindowParam[i];
        if (!window.bEnable || window.nRegionID < 0 || window.nRegionID >= VeskThermal::RegionCount)
            continue;
        const VeskThermalRegion region = VeskThermalReader::Region(list, window.nRegionID);
        int value = 0;
        if (!region.enabled || !regionValue(region, window.nValueType, value))
            continue;

        std::lock_guard<std::mutex> lock(m_mutexTempCurve);
        if (i != kCurveWindow) {
            m_mapTempCurValue.insert(i, value);
            continue;
        }
        m_vecTempCurve.append(float(double(value) * 0.1));
        // A view that is not the current one hands nothing on, so the curve
        // is held to its limit here, whoever reads it.
        if (m_vecTempCurve.size() > kCurveLimit) {
            m_vecTempCurve.remove(0, kCurveCut);
            m_bCurveRestarted = true;
        }
        if (m_vecTempCurve.size() == 1 || m_vecTempCurve.size() == kCurveCut)
            m_dtCurveStart = QDateTime::currentDateTime();
    }
}

void QRenderWidget::OnTimerUpdateTempInfo()
{
    if (COMMONINTERFACE::currentCameraID() != m_lCameraID)
        return;
    const QMap<int, int> current = tempCurrentValues();
    for (int i = 0; i < kCurveWindow; ++i) {
        if (m_aDisplayWindowParam[i].bEnable)
            TempWindowDisplayTools::updateCurrentData(i, current.value(i, 0));
    }
    if (!m_aDisplayWindowParam[kCurveWindow].bEnable)
        return;

    QVector<float> curve;
    bool restarted = false;
    QDateTime start;
    {
        std::lock_guard<std::mutex> lock(m_mutexTempCurve);
        if (m_vecTempCurve.isEmpty())
            return;
        if (m_vecTempCurve.size() > kCurveLimit) {
            m_vecTempCurve.remove(0, kCurveCut);
            m_bCurveRestarted = true;
        }
        restarted = m_bCurveRestarted;
        m_bCurveRestarted = false;
        curve = m_vecTempCurve;
        start = m_dtCurveStart;
        if (restarted)
            m_dtCurveStart = QDateTime::currentDateTime();
    }
    // The page is called without the lock held.
    TempWindowDisplayTools::updateCurveData(kCurveWindow, curve, restarted, start);
}

void QRenderWidget::resizeTempStrip()
{
    if (!m_pTempStrip || !m_pPreviewWidget)
        return;
    const TaskRef task = findTask();
    if (!task.camera)
        return;
    const _OSD_SETTING_CHANGE_ osd = task.camera->OsdSettingCopy();
    if (osd.nMode != 2 || !osd.bEnable) {
        m_pTempStrip->SetVisible(false);
        return;
    }
    const int w = m_pPreviewWidget->width();
    const int h = m_pPreviewWidget->height();
    m_pTempStrip->SetMaxRect(w, h);
    m_pTempStrip->SetCurrentGem(
        w - kStripRightInset, (h - kStripBarHeight) / 2 - 20, kStripBarWidth, kStripBarHeight);
    m_pTempStrip->SetVisible(true);
}

void QRenderWidget::OnFullScreenTmpChanged()
{
    if (!m_pTempStrip)
        return;
    const TaskRef task = findTask();
    if (!task.camera)
        return;
    const _FULL_SCREEN_TEMP_INFO_ record = task.camera->FullScreenTempCopy();
    // The camera's values are signed tenths of a degree.
    m_pTempStrip->SetCurrentTemp(float(int32_t(record.nValue[1])), float(int32_t(record.nValue[0])));
}

QMap<int, int> QRenderWidget::tempCurrentValues() const
{
    std::lock_guard<std::mutex> lock(m_mutexTempCurve);
    return m_mapTempCurValue;
}

QVector<float> QRenderWidget::tempCurve() const
{
    std::lock_guard<std::mutex> lock(m_mutexTempCurve);
    return m_vecTempCurve;
}

QDateTime QRenderWidget::tempCurveStart() const
{
    std::lock_guard<std::mutex> lock(m_mutexTempCurve);
    return m_dtCurveStart;
}

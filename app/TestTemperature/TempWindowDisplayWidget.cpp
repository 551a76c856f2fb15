#include "TempWindowDisplayWidget.h"

#include "WindowDisplayItemWidget.h"

#include <COMMONINTERFACE.h>
#include <IVeskRenderView.h>

#include <QEvent>
#include <QVBoxLayout>

#include <new>

TempWindowDisplayWidget::TempWindowDisplayWidget(QWidget* parent)
    : QWidget(parent)
{
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
}

TempWindowDisplayWidget::~TempWindowDisplayWidget()
{
    Release();
}

void TempWindowDisplayWidget::Release()
{
}

bool TempWindowDisplayWidget::InitWidget()
{
    return InitCtrl() && InitSignals() && InitLayout();
}

bool TempWindowDisplayWidget::InitCtrl()
{
    for (int i = 0; i < kWindows; ++i) {
        WindowDisplayItemWidget* item = nullptr;
        try {
            item = new WindowDisplayItemWidget(i, this);
        } catch (const std::bad_alloc&) {
            return false;
        }
        item->setObjectName(QStringLiteral("WindowDisplayItem%1").arg(i));
        // Shown by the first relabelling, as its window says.
        item->hide();
        m_vecItems.append(item);
    }
    return true;
}

bool TempWindowDisplayWidget::InitSignals()
{
    return true;
}

bool TempWindowDisplayWidget::InitLayout()
{
    auto* layout = new (std::nothrow) QVBoxLayout;
    if (!layout)
        return false;
    layout->setContentsMargins(20, 11, 17, 12);
    layout->setSpacing(0);
    for (WindowDisplayItemWidget* item : qAsConst(m_vecItems))
        layout->addWidget(item);
    layout->addStretch();
    setLayout(layout);
    return true;
}

void TempWindowDisplayWidget::ResetCamaraID(long lCameraID)
{
    m_lCameraID = lCameraID;
    auto* view = dynamic_cast<IVeskRenderView*>(COMMONINTERFACE::renderWidgetInstance(lCameraID));
    if (!view)
        return;
    DisplayWindowParam* windows = view->GetDisplayWindowParam();
    QMap<int, TempRegionRowParam*>* regions = view->GetTempRegionParamMap();
    if (windows && regions)
        updateLabelInfo(windows, *regions);
}

void TempWindowDisplayWidget::updateLabelInfo(
    DisplayWindowParam* pWindows, QMap<int, TempRegionRowParam*>& mapRegions)
{
    if (!pWindows)
        return;
    for (int i = 0; i < m_vecItems.size(); ++i) {
        WindowDisplayItemWidget* item = m_vecItems[i];
        const DisplayWindowParam& window = pWindows[i];
        item->setVisible(window.bEnable);
        item->SetROIName(window.nRegionID);
        item->SetSourceType(window.nValueType);
        item->ResetCurve();
        // A region the map does not hold leaves the row's alarm as it was.
        const TempRegionRowParam* region = mapRegions.value(window.nRegionID, nullptr);
        if (!region)
            continue;
        const float threshold = region->stAlarmReference.fCurValue;
        if (region->bAlarm && region->nAlarmSource == window.nValueType)
            item->SetAlarmParam(region->nAlarmCondition, threshold);
        else
            item->SetAlarmParam(2, threshold);
    }
}

void TempWindowDisplayWidget::updateCurrentData(int nWindow, int nValue)
{
    if (nWindow < 0 || nWindow >= m_vecItems.size())
        return;
    m_vecItems[nWindow]->SetCurrentTemp(float(double(nValue) * 0.1));
}

void TempWindowDisplayWidget::updateCurveData(
    int nWindow, const QVector<float>& vecData, bool bReset, QDateTime start)
{
    if (nWindow != kWindows - 1 || nWindow >= m_vecItems.size())
        return;
    m_vecItems[nWindow]->SetCurveTemp(vecData, bReset, start);
}

void TempWindowDisplayWidget::changeEvent(QEvent* event)
{
    // The rows' texts are rebuilt for the stored camera in the new language.
    if (event->type() == QEvent::LanguageChange)
        ResetCamaraID(m_lCameraID);
    QWidget::changeEvent(event);
}

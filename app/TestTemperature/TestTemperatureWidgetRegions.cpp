#include "TestTemperatureWidget.h"

#include <viewpane/Viewpane.h>

// The region list, region selection and drawing on the still image.

namespace {

constexpr int kShapeGroup = 0x1001;

} // namespace

bool TestTemperatureWidget::InitROIListWidget()
{
    // Filled by the region list code.
    return true;
}

void TestTemperatureWidget::AddROIEditItem()
{
    // Filled by the region list code.
}

void TestTemperatureWidget::DeleteROIEditItem(ROIActionType oType, int nRow)
{
    // Filled by the region list code.
    Q_UNUSED(oType);
    Q_UNUSED(nRow);
}

void TestTemperatureWidget::EditROI(ROIActionType oType, int nRow)
{
    // Filled by the region list code.
    Q_UNUSED(oType);
    Q_UNUSED(nRow);
}

void TestTemperatureWidget::OnListCurrentItemChanged()
{
    // Filled by the region list code.
}

void TestTemperatureWidget::ResetBtnState(CustomPushButton* pBtn)
{
    // Filled by the region list code.
    Q_UNUSED(pBtn);
}

void TestTemperatureWidget::ClearToolShapes()
{
    if (!m_pViewpane)
        return;
    m_pViewpane->ClearPoints(kShapeGroup);
    m_pViewpane->ClearLines(kShapeGroup);
    m_pViewpane->ClearPolygons(kShapeGroup);
    m_pViewpane->ClearCircles(kShapeGroup);
}

void TestTemperatureWidget::ShowRecordShape(const TempRegionRowParam* pParam, bool bUpdate)
{
    // Filled by the region list code.
    Q_UNUSED(pParam);
    Q_UNUSED(bUpdate);
}

void TestTemperatureWidget::OnDrawShapeDone(int nShapeType, int nIndex)
{
    // The end of drawing a shape is filled by the region list code; hiding
    // (0x1002) only takes the tool's shapes off the image.
    Q_UNUSED(nShapeType);
    if (nIndex == 0x1002)
        ClearToolShapes();
}

void TestTemperatureWidget::OnShowAllRoi()
{
    // Filled by the region list code.
}

QMap<int, TempRegionRowParam*>& TestTemperatureWidget::GetTempRegionParamMap()
{
    // Filled by the region list code.
    static QMap<int, TempRegionRowParam*> emptyMap;
    return emptyMap;
}

TempRegionRowParam* TestTemperatureWidget::GetRowTempParam(int nRegion)
{
    // Filled by the region list code.
    Q_UNUSED(nRegion);
    return nullptr;
}

TempRegionRowParam* TestTemperatureWidget::GetRowTempParamByRow(int nRow)
{
    // Filled by the region list code.
    Q_UNUSED(nRow);
    return nullptr;
}

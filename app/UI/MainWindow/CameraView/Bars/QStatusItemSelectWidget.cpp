#include "QStatusItemSelectWidget.h"

#include "VeskViewSkin.h"

#include <QLocalCfg.h>

#include <skinkit/CustomCheckBox.h>

#include <QButtonGroup>
#include <QEvent>
#include <QVBoxLayout>

#include <new>

namespace {

bool inItemRange(int index)
{
    return index >= 0 && index < QStatusItemSelectWidget::BoxCount;
}

} // namespace

int QStatusItemSelectWidget::maskBit(int item)
{
    switch (item) {
    case Bandwidth:
        return 0x10;
    case Resolution:
        return 0x8;
    default:
        return item >= 0 && item < All ? 1 << item : 0;
    }
}

QStatusItemSelectWidget::QStatusItemSelectWidget(QWidget* parent)
    : CustomMainWindow(parent)
{
    cSetTitleVisible(false);
    cSetBorderWidth(1, Custom::AllEdge);
    cSetBorderColor(QStringLiteral("DB_COLOR_QStatusItemSelectWidgetColor_Border"), Custom::AllEdge);
    cSetBackgroundColor(QStringLiteral("DB_COLOR_QStatusItemSelectWidgetColor_Background"));
    cEnableDefualtShadow();
    setFixedHeight(420);
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
}

QStatusItemSelectWidget::~QStatusItemSelectWidget() = default;

bool QStatusItemSelectWidget::InitWidget()
{
    return InitCtrl() && InitLayout() && InitSignals();
}

bool QStatusItemSelectWidget::InitCtrl()
{
    m_pContainer = new QWidget(this);
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setExclusive(false);
    for (int i = 0; i < BoxCount; ++i) {
        auto* box = new CustomCheckBox(m_pContainer, CustomCheckBox::DarkBlack);
        m_pButtonGroup->addButton(box, i);
        m_vecBoxes.append(box);
    }
    RefreshWidgetInfo();
    return true;
}

bool QStatusItemSelectWidget::InitLayout()
{
    m_pLayout = new QVBoxLayout(m_pContainer);
    m_pLayout->setContentsMargins(20, 8, 40, 8);
    for (CustomCheckBox* box : qAsConst(m_vecBoxes))
        m_pLayout->addWidget(box);
    cSetCentralWidget(m_pContainer);
    return true;
}

bool QStatusItemSelectWidget::InitSignals()
{
    return bool(
        connect(m_pButtonGroup, &QButtonGroup::idClicked, this, &QStatusItemSelectWidget::OnBtnClicked));
}

void QStatusItemSelectWidget::Release()
{
    delete m_pButtonGroup;
    m_pButtonGroup = nullptr;
}

CustomCheckBox* QStatusItemSelectWidget::itemBox(int index) const
{
    return inItemRange(index) && index < m_vecBoxes.size() ? m_vecBoxes.at(index) : nullptr;
}

bool QStatusItemSelectWidget::boxChecked(int index) const
{
    CustomCheckBox* box = itemBox(index);
    return box && box->isChecked();
}

void QStatusItemSelectWidget::setBoxChecked(int index, bool checked)
{
    if (CustomCheckBox* box = itemBox(index))
        box->setChecked(checked);
}

void QStatusItemSelectWidget::RefreshWidgetInfo()
{
    if (m_vecBoxes.size() != BoxCount)
        return;
    const QString texts[BoxCount] = {
        tr("Line Rate"),
        tr("Acquisition Rate"),
        tr("Image Number"),
        tr("Bandwidth"),
        tr("Resolution"),
        tr("Errors"),
        tr("Packets Lost"),
        tr("Packets Requested to Resend"),
        tr("Packets Resent"),
        tr("Display Rate"),
        tr("Location"),
        tr("RGB"),
        tr("YUV"),
        tr("Zoom"),
        tr("Temperature"),
        tr("Current Frames / Total Frames"),
        tr("All"),
    };
    for (int i = 0; i < BoxCount; ++i)
        m_vecBoxes.at(i)->setText(texts[i]);

    // The longest text sizes the chooser.
    setFixedWidth(VeskViewSkin::fixWidthToText(m_vecBoxes.at(PacketsRequested)) + 60);
    if (m_nLocalFileMode == 1)
        setFixedSize(VeskViewSkin::fixWidthToText(m_vecBoxes.at(PacketsResent)) + 50, 150);
    else if (m_nLocalFileMode == 2)
        setFixedSize(VeskViewSkin::fixWidthToText(m_vecBoxes.at(FrameProcess)) + 50, 210);
}

int QStatusItemSelectWidget::GetStatusFlage()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    return cfg ? cfg->GetStatusShowFlage() : 0;
}

int QStatusItemSelectWidget::GenerateStatusFlage()
{
    int mask = 0;
    for (int i = 0; i < All; ++i) {
        CustomCheckBox* box = itemBox(i);
        if (box && box->isChecked() && box->isVisible())
            mask |= maskBit(i);
    }
    return mask;
}

void QStatusItemSelectWidget::LoadFromXmlFile()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg || m_vecBoxes.size() != BoxCount)
        return;
    const int mask = cfg->GetStatusShowFlage();
    bool all = true;
    for (int i = 0; i < FrameProcess; ++i) {
        const bool set = (mask & maskBit(i)) != 0;
        // Items that do not apply to this camera are kept checked.
        const bool notApplicable
            = (i == LineRate && !m_bLineCamera) || (i >= PacketsLost && i <= PacketsResent && !m_bGigeCamera);
        const bool checked = set || notApplicable;
        setBoxChecked(i, checked);
        all = all && checked;
    }
    setBoxChecked(All, all);
    m_vecBoxes.at(FrameProcess)->hide();
}

void QStatusItemSelectWidget::LoadLocalFileFromXmlFile()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg || m_vecBoxes.size() != BoxCount)
        return;
    const int mask = cfg->GetLocalFileStatusShowFlage();
    bool all = true;
    for (int i : { int(Resolution), int(Location), int(Rgb), int(Yuv) }) {
        const bool set = (mask & maskBit(i)) != 0;
        setBoxChecked(i, set);
        all = all && set;
    }
    if (mask & maskBit(FrameProcess)) {
        setBoxChecked(FrameProcess, true);
    } else if (m_nLocalFileMode == 2) {
        setBoxChecked(FrameProcess, false);
        all = false;
    } else {
        setBoxChecked(FrameProcess, true);
    }
    setBoxChecked(All, all);
}

void QStatusItemSelectWidget::SaveToXmlFile()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    const int mask = GenerateStatusFlage();
    if (m_nLocalFileMode == 1 || m_nLocalFileMode == 2)
        cfg->SetLocalFileStatusShowFlage(mask);
    else
        cfg->SetStatusShowFlage(mask);
}

bool QStatusItemSelectWidget::IsItemChecked(int index)
{
    if (!inItemRange(index))
        return false;
    if (index == LineRate && !m_bLineCamera)
        return false;
    if (index >= PacketsLost && index <= PacketsResent && !m_bGigeCamera)
        return false;
    return boxChecked(index);
}

void QStatusItemSelectWidget::SetItemVisible(int index, bool visible)
{
    if (CustomCheckBox* box = itemBox(index))
        box->setVisible(visible);
}

void QStatusItemSelectWidget::SetAllItemChecked(bool checked)
{
    for (CustomCheckBox* box : qAsConst(m_vecBoxes))
        box->setChecked(checked);
}

void QStatusItemSelectWidget::SetLineCamera(bool lineCamera)
{
    SetItemVisible(LineRate, lineCamera);
    m_bLineCamera = lineCamera;
    LoadFromXmlFile();
}

void QStatusItemSelectWidget::SetIsGigeCamera(bool gige)
{
    for (int i = PacketsLost; i <= PacketsResent; ++i)
        SetItemVisible(i, gige);
    m_bGigeCamera = gige;
    LoadFromXmlFile();
}

void QStatusItemSelectWidget::SetLocalFile(bool singleImage)
{
    for (int i : { 0, 1, 2, 3, 5, 6, 7, 8, 9, 13, 14 })
        SetItemVisible(i, false);
    for (int i : { int(Resolution), int(Location), int(Rgb), int(Yuv) })
        SetItemVisible(i, true);
    m_nLocalFileMode = singleImage ? 1 : 2;
    SetItemVisible(FrameProcess, !singleImage);
    RefreshWidgetInfo();
    LoadLocalFileFromXmlFile();
}

void QStatusItemSelectWidget::OnBtnClicked(int nBtnIndex)
{
    if (!inItemRange(nBtnIndex) || m_vecBoxes.size() != BoxCount)
        return;
    if (nBtnIndex == All) {
        const bool all = boxChecked(All);
        for (int i = 0; i < All; ++i)
            setBoxChecked(i, all);
    } else {
        bool all = true;
        for (int i = 0; i < All; ++i) {
            CustomCheckBox* box = m_vecBoxes.at(i);
            if (!box->isHidden() && !box->isChecked())
                all = false;
        }
        setBoxChecked(All, all);
    }
    SaveToXmlFile();
    emit SigItemToggled(nBtnIndex, boxChecked(nBtnIndex));
    emit SigStatusChanged(GenerateStatusFlage());
}

void QStatusItemSelectWidget::changeEvent(QEvent* event)
{
    CustomMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QStatusItemSelectWidget::moveEvent(QMoveEvent* event)
{
    CustomMainWindow::moveEvent(event);
}

void QStatusItemSelectWidget::resizeEvent(QResizeEvent* event)
{
    CustomMainWindow::resizeEvent(event);
}

#include "TestTemperatureWidget.h"

#include "AlarmFeature.h"
#include "DisplayFeature.h"
#include "ROIEditItemWidget.h"
#include "TemperatureFeature.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>
#include <VeskFeaturePageAccess.h>
#include <VeskFeatureTree.h>

#include <basekit/VeskFunction.h>
#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTitleBar.h>
#include <skinkit/CustomToolBar.h>
#include <skinkit/CustomWidget.h>
#include <viewpane/Viewpane.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QMutexLocker>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <new>

namespace {

// Every shape of the tool lives under this group of the image view.
constexpr int kShapeGroup = 0x1001;
// The still-image job's pause between passes.
constexpr int kImagePassMs = 15;

const QString kImageFolder = QStringLiteral("/TempImage");
const QString kImageFile = QStringLiteral("/TempImage/TestTemperature.bmp");
const QString kShapeImage = QStringLiteral(":/Vesk/Temperature/icon_ROI_%1_%2.png");

int saveWithTask(QCameraTask* task, QString& path)
{
    return task->SaveCurrentFrame(path, 0, false);
}

QString colourName(const char* key)
{
    return Custom::getDataBaseColor(QString::fromLatin1(key)).color().name();
}

// The task's camera half, or null; any thread (the registry locks itself).
QCameraTask* cameraTask(qint64 cameraId)
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(long(cameraId), false, false) : nullptr;
    return task ? task->_CameraTak() : nullptr;
}

void setShapeImages(CustomPushButton* button, const QString& kind)
{
    button->cSetBackgroundImage(kShapeImage.arg(kind, QStringLiteral("normal")), Custom::Normal);
    button->cSetBackgroundImage(kShapeImage.arg(kind, QStringLiteral("hover")), Custom::Hover);
    button->cSetBackgroundImage(kShapeImage.arg(kind, QStringLiteral("click")), Custom::Pressed);
    button->cSetBackgroundImage(kShapeImage.arg(kind, QStringLiteral("disable")), Custom::Disabled);
}

QHBoxLayout* plainRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

QVBoxLayout* plainColumn()
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

QPointer<TestTemperatureWidget> TestTemperatureWidget::m_pInstance;
std::atomic<TestTemperatureWidget::SaveFrameFn> TestTemperatureWidget::s_saveFrame { &saveWithTask };
std::atomic<TestTemperatureWidget::SaveJobHookFn> TestTemperatureWidget::s_saveJobHook { nullptr };

QString GetTabCutString(QString text)
{
    QFont font(Custom::globalFontFamily());
    font.setPixelSize(13);
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, 80);
}

TestTemperatureWidget::TestTemperatureWidget(QWidget* parent)
    : CustomMainWindow(parent)
{
    InitWidget();
    setModal(true);
    // The texts stand from the start, also for a camera that never gives a frame.
    UpdateWidgetText();
    for (_VESKCC_INTVALUE_EX_T* range : { &m_stPointXRange, &m_stPointYRange, &m_stRadiusRange }) {
        *range = _VESKCC_INTVALUE_EX_T {};
        range->nCurValue = -1;
    }
}

TestTemperatureWidget::~TestTemperatureWidget()
{
    Release();
}

TestTemperatureWidget* TestTemperatureWidget::instance()
{
    return m_pInstance.data();
}

void TestTemperatureWidget::SetSaveFrameFunction(SaveFrameFn fn)
{
    s_saveFrame = fn ? fn : &saveWithTask;
}

TestTemperatureWidget::SaveFrameFn TestTemperatureWidget::saveFrameFunction()
{
    return s_saveFrame;
}

void TestTemperatureWidget::SetSaveJobHook(SaveJobHookFn fn)
{
    s_saveJobHook = fn;
}

void TestTemperatureWidget::StartWindows(qint64 lCameraID)
{
    // Owned by the main window, which lives as long as the program; should it
    // go first, the pointer clears itself and the next call makes a new tool.
    if (!m_pInstance)
        m_pInstance = new (std::nothrow) TestTemperatureWidget(COMMONINTERFACE::mainWindow());
    TestTemperatureWidget* tool = m_pInstance.data();
    if (!tool)
        return;
    CustomLoadingDialog::showLoading(tr("Updating Parameters..."), 0);
    QCoreApplication::processEvents();
    tool->BeforeStartWindows(lCameraID);
    CustomLoadingDialog::hideLoading(0);
    QCoreApplication::processEvents();
    QPointer<TestTemperatureWidget> alive(tool);
    tool->exec();
    if (alive) {
        alive->grabKeyboard();
        alive->releaseKeyboard();
    }
}

void TestTemperatureWidget::HideWindows(qint64 lCameraID)
{
    if (m_pInstance && m_pInstance->m_lCameraID == lCameraID)
        m_pInstance->reject();
}

QImage TestTemperatureWidget::currentImage()
{
    QMutexLocker lock(&m_mutexImage);
    return m_imgCurrent;
}

bool TestTemperatureWidget::InitWidget()
{
    if (!InitCtrl() || !InitSignals() || !InitLayout()) {
        Release();
        return false;
    }
    cTitleBar()->cSetTitleControls(CustomTitleBar::CloseBtn);
    setFixedSize(1180, 660);
    return true;
}

bool TestTemperatureWidget::InitCtrl()
{
    m_pViewpane = new (std::nothrow) Viewpane(this, false);
    if (!m_pViewpane)
        return false;
    m_pShapeToolBar = new (std::nothrow) CustomToolBar(this);
    if (!m_pShapeToolBar)
        return false;
    m_pSplitter = new (std::nothrow) QSplitter(Qt::Horizontal, this);
    if (!m_pSplitter)
        return false;

    struct ShapeButton {
        CustomPushButton** field;
        ROIActionType kind;
        const char* image;
        const char* name;
    };
    const ShapeButton shapes[] = {
        { &m_pPointBtn, ROI_ACTION_POINT, "dot", "PointButton" },
        { &m_pPolygonBtn, ROI_ACTION_POLYGON, "polygon", "PolygonButton" },
        { &m_pLineBtn, ROI_ACTION_LINE, "line", "LineButton" },
        { &m_pCircleBtn, ROI_ACTION_CIRCLE, "circle", "CircleButton" },
    };
    bool first = true;
    for (const ShapeButton& shape : shapes) {
        if (!first)
            m_pShapeToolBar->cAddSpacing(10);
        first = false;
        CustomPushButton* button = m_pShapeToolBar->cAddButton();
        if (!button)
            return false;
        *shape.field = button;
        button->setObjectName(QString::fromLatin1(shape.name));
        button->cSetUserData(int(shape.kind));
        button->setFixedSize(32, 32);
        setShapeImages(button, QString::fromLatin1(shape.image));
    }

    m_pRegionListLabel = new (std::nothrow) CustomLabel(this);
    if (!m_pRegionListLabel)
        return false;
    m_pRegionListLabel->setFixedHeight(32);
    QFont labelFont = m_pRegionListLabel->font();
    labelFont.setPixelSize(13);
    labelFont.setWeight(75);
    m_pRegionListLabel->setFont(labelFont);
    m_pRegionListLabel->setContentsMargins(8, 0, 0, 0);

    m_pShowAllBtn = new (std::nothrow) CustomPushButton(this, CustomPushButton::GrayWhite);
    if (!m_pShowAllBtn)
        return false;
    m_pShowAllBtn->setObjectName(QStringLiteral("ShowAllButton"));
    m_pShowAllBtn->setFixedHeight(24);

    m_pRegionList = new (std::nothrow) CustomListWidget(this);
    if (!m_pRegionList)
        return false;
    m_pRegionList->setObjectName(QStringLiteral("RegionList"));
    m_pRegionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pRegionList->setAutoScroll(false);
    if (!InitROIListWidget())
        return false;

    m_pViewpane->setObjectName(QStringLiteral("TemperatureViewpane"));
    m_pViewpane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pViewpane->setMinimumSize(582, 575);
    m_pViewpane->SetDisplayType(RENDER_DISPLAY_IMAGE);
    m_pViewpane->SetMaxDragDrawNum(2147483647);
    m_pViewpane->SetImageZoomRange(0.1f, 16.0f);
    m_pViewpane->SetDrawPolygonMaxPointNum(20);
    m_pViewpane->SetCurrentEditType(kShapeGroup);

    m_pTabWidget = new (std::nothrow) QTabWidget(this);
    if (!m_pTabWidget)
        return false;
    try {
        m_pTemperatureFeature = new TemperatureFeature(this);
        m_pAlarmFeature = new AlarmFeature(this);
        m_pDisplayFeature = new DisplayFeature(this);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_pTabWidget->setObjectName(QStringLiteral("TemperatureTabs"));
    for (QWidget* page : { static_cast<QWidget*>(m_pTabWidget), static_cast<QWidget*>(m_pTemperatureFeature),
             static_cast<QWidget*>(m_pAlarmFeature), static_cast<QWidget*>(m_pDisplayFeature) })
        page->setMinimumWidth(333);
    m_pTabWidget->addTab(m_pTemperatureFeature, QString());
    m_pTabWidget->addTab(m_pAlarmFeature, QString());
    m_pTabWidget->addTab(m_pDisplayFeature, QString());

    m_pBottomBar = new (std::nothrow) CustomToolBar(this);
    if (!m_pBottomBar)
        return false;
    m_pBottomBar->setObjectName(QStringLiteral("BottomBar"));
    m_pBottomBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pBottomBar->setFixedHeight(32);
    m_pBottomBar->cSetBorderRadius(3, Custom::LeftBottom);
    m_pBottomBar->cSetBorderRadius(3, Custom::RightBottom);
    m_pBottomBar->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_TestTemperature_TestTemperatureWidget_BottomBarWidget_Background"),
        Custom::Normal);
    m_pApplyBtn = new (std::nothrow) CustomPushButton(m_pBottomBar, CustomPushButton::GrayWhite);
    m_pOKBtn = new (std::nothrow) CustomPushButton(m_pBottomBar, CustomPushButton::GrayWhite);
    m_pCancelBtn = new (std::nothrow) CustomPushButton(m_pBottomBar, CustomPushButton::GrayWhite);
    if (!m_pApplyBtn || !m_pOKBtn || !m_pCancelBtn)
        return false;
    m_pApplyBtn->setObjectName(QStringLiteral("ApplyButton"));
    m_pOKBtn->setObjectName(QStringLiteral("OKButton"));
    m_pCancelBtn->setObjectName(QStringLiteral("CancelButton"));
    m_pApplyBtn->resize(76, 24);
    m_pApplyBtn->setFixedHeight(24);
    m_pOKBtn->setFixedSize(66, 24);
    m_pCancelBtn->setFixedSize(66, 24);
    m_pBottomBar->cAddSpacing(14);
    m_pBottomBar->cAddButton(m_pApplyBtn);
    m_pBottomBar->cAddEnd();
    m_pBottomBar->cAddButton(m_pOKBtn);
    m_pBottomBar->cAddSpacing(10);
    m_pBottomBar->cAddButton(m_pCancelBtn);
    m_pBottomBar->cAddSpacing(13);

    m_pSplitter->setObjectName(QStringLiteral("TemperatureSplitter"));
    ApplySkinColours();
    return true;
}

void TestTemperatureWidget::ApplySkinColours()
{
    m_pRegionList->setStyleSheet(
        QStringLiteral("QListWidget{ background:%1; outline:0px; border:0px; } "
                       "QListWidget::item { border-left:0px solid %1; } "
                       "QListWidget::item:selected { background:%2; border-left:2px solid %3; }")
            .arg(colourName("TestTemperature_TestTemperatureWidget_ListROI_Background"),
                colourName("TestTemperature_TestTemperatureWidget_ListROI_SelectBackground"),
                colourName("TestTemperature_TestTemperatureWidget_ListROI_Border")));
    m_pRegionList->verticalScrollBar()->setStyleSheet(Custom::styleSheet(Custom::CustomScrollBar)
        + QStringLiteral(
            "QScrollBar::handle:vertical { background:%1; border-radius:2px; border:1px solid %2; "
            "width:10px; min-height: 15px; } ")
              .arg(colourName("TestTemperature_TestTemperatureWidget_ScrollBar_Background"),
                  colourName("TestTemperature_TestTemperatureWidget_ScrollBar_Border")));
    m_pViewpane->setStyleSheet(
        QStringLiteral("QLabel{background-color:%1;}")
            .arg(colourName("TestTemperature_TestTemperatureWidget_Render_Background")));
    m_pTabWidget->setStyleSheet(
        QStringLiteral(
            "QTabWidget::pane { border:0px; margin:0px; } "
            "QTabWidget::tab-bar { padding:0px; border:0px; margin:0px; left: 0px; right:0px; } "
            "QTabBar{ font-family:'%1'; } "
            "QTabBar::tab { width:111px; height:36px; text-align:center; font-size:13px; color:%2; "
            "font-weight:bold; background-color:%3; border:0px; } "
            "QTabBar::tab:selected, QTabBar::tab:hover { background-color:%4; border-bottom:2px solid "
            "%5; color:%2; }")
            .arg(Custom::globalFontFamily(), colourName("TestTemperature_TestTemperatureWidget_TabBar_Font"),
                colourName("TestTemperature_TestTemperatureWidget_TabBar_Background"),
                Custom::color2String(Custom::getDataBaseColor(
                    QStringLiteral("TestTemperature_TestTemperatureWidget_TabBar_SelectBackground"))
                                         .color()),
                colourName("TestTemperature_TestTemperatureWidget_TabBar_SelectBorder")));
    m_pSplitter->setStyleSheet(
        QStringLiteral("QSplitter::handle{background:%1;} QSplitter::handle:horizontal{width: 1px;} "
                       "QSplitter::handle:vertical{height: 1px;}")
            .arg(colourName("TestTemperature_TestTemperatureWidget_Splitter_Background")));
    m_pRegionListLabel->cSetFontColor(
        QStringLiteral("DB_COLOR_TestTemperature_TestTemperatureWidget_ROILabel_Font"), Custom::Normal);
    cTitleBar()->cSetFontColor(
        QStringLiteral("DB_COLOR_TestTemperature_TestTemperatureWidget_Title_Font"), Custom::Normal);
    // The bar passes the colour on to its caption when it lays itself out again.
    cTitleBar()->updateGeometry();
}

void TestTemperatureWidget::customEvent(QEvent* event)
{
    CustomMainWindow::customEvent(event);
    // The region list sets the skin's own list sheet again on the same event,
    // maybe after the dialog got it: the dialog's sheets follow once every
    // widget has.
    if (event && event->type() == ChangeSkinEvent::EventType && m_pSplitter)
        QMetaObject::invokeMethod(
            this, [this] { ApplySkinColours(); }, Qt::QueuedConnection);
}

bool TestTemperatureWidget::InitLayout()
{
    QHBoxLayout* caption = plainRow();
    caption->addWidget(m_pRegionListLabel);
    caption->addStretch();
    caption->addWidget(m_pShowAllBtn);
    caption->addSpacing(8);

    QVBoxLayout* panelLayout = plainColumn();
    panelLayout->addWidget(m_pShapeToolBar);
    panelLayout->addSpacing(6);
    panelLayout->addLayout(caption);
    panelLayout->addSpacing(5);
    panelLayout->addWidget(m_pRegionList);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("RegionPanel"));
    panel->setMinimumWidth(234);
    panel->setLayout(panelLayout);

    m_pSplitter->setContentsMargins(8, 8, 0, 0);
    m_pSplitter->addWidget(panel);
    m_pSplitter->addWidget(m_pViewpane);
    m_pSplitter->addWidget(m_pTabWidget);
    m_pSplitter->setHandleWidth(8);
    m_pSplitter->setChildrenCollapsible(false);
    // The image takes what the dialog's width leaves beside the two panes.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    m_pSplitter->setStretchFactor(2, 0);

    QVBoxLayout* content = plainColumn();
    content->setContentsMargins(8, 8, 0, 0);
    content->addWidget(m_pSplitter);

    auto* central = new CustomWidget(this);
    central->setObjectName(QStringLiteral("TemperatureCentral"));
    QVBoxLayout* centralLayout = plainColumn();
    centralLayout->addLayout(content);
    centralLayout->addWidget(m_pBottomBar);
    central->setLayout(centralLayout);
    cSetCentralWidget(central);
    return true;
}

bool TestTemperatureWidget::InitSignals()
{
    return connect(m_pApplyBtn, &CustomPushButton::clicked, this, &TestTemperatureWidget::OnSingleSetParam)
        && connect(m_pOKBtn, &CustomPushButton::clicked, this, &TestTemperatureWidget::cOnOKClicked)
        && connect(m_pCancelBtn, &CustomPushButton::clicked, this, &TestTemperatureWidget::cOnCancelCliked)
        && connect(m_pViewpane, &Viewpane::SigShapeChanged, this, &TestTemperatureWidget::OnDrawShapeDone)
        && connect(
            this, &TestTemperatureWidget::SigEndSaveResult, this, &TestTemperatureWidget::OnEndSaveResult)
        && connect(m_pPointBtn, &CustomPushButton::clicked, this, &TestTemperatureWidget::AddROIEditItem)
        && connect(m_pLineBtn, &CustomPushButton::clicked, this, &TestTemperatureWidget::AddROIEditItem)
        && connect(m_pPolygonBtn, &CustomPushButton::clicked, this, &TestTemperatureWidget::AddROIEditItem)
        && connect(m_pCircleBtn, &CustomPushButton::clicked, this, &TestTemperatureWidget::AddROIEditItem)
        && connect(m_pRegionList, &CustomListWidget::itemSelectionChanged, this,
            &TestTemperatureWidget::OnListCurrentItemChanged)
        && connect(m_pTabWidget, &QTabWidget::currentChanged, this, &TestTemperatureWidget::onTabIndexChange)
        && connect(m_pShowAllBtn, &CustomPushButton::clicked, this, &TestTemperatureWidget::OnShowAllRoi)
        && connect(
            this, &TestTemperatureWidget::SigUpdateImage, this, &TestTemperatureWidget::OnSigUpdateImage);
}

void TestTemperatureWidget::UpdateWidgetText()
{
    if (!m_pApplyBtn)
        return; // construction failed: the dialog has no content
    cTitleBar()->cSetTitleText(tr("Temperature Screening Region Settings"));
    cTitleBar()->cSetFontSize(14, Custom::Normal);
    cTitleBar()->cSetFontColor(
        QStringLiteral("DB_COLOR_TestTemperature_TestTemperatureWidget_Title_Font"), Custom::Normal);

    m_pApplyBtn->setText(tr("Apply Param"));
    m_pApplyBtn->setFixedWidth(m_pApplyBtn->sizeHint().width() + 16);
    m_pOKBtn->setText(tr("OK"));
    m_pCancelBtn->setText(tr("Cancel"));
    m_pRegionListLabel->setText(tr("Region List"));
    m_pShowAllBtn->setText(tr("Show All"));
    m_pShowAllBtn->setFixedWidth(m_pShowAllBtn->sizeHint().width() + 16);

    bool rows = true;
    for (int row = 0; rows && row < m_pRegionList->count(); ++row) {
        QListWidgetItem* item = m_pRegionList->item(row);
        auto* widget = item ? qobject_cast<ROIEditItemWidget*>(m_pRegionList->itemWidget(item)) : nullptr;
        if (!widget)
            rows = false;
        else
            widget->UpdateWidgetText();
    }
    if (rows) {
        const QString tabs[] = { tr("Screening"), tr("Alarm"), tr("Display") };
        for (int tab = 0; tab < 3; ++tab) {
            m_pTabWidget->setTabText(tab, GetTabCutString(tabs[tab]));
            m_pTabWidget->setTabToolTip(tab, tabs[tab]);
        }
        m_pAlarmFeature->UpdateWidgetText();
        m_pDisplayFeature->UpdateWidgetText();
        VeskFeatureTree* tree
            = m_lCameraID >= 0 ? VeskFeaturePageAccess::featureTree(long(m_lCameraID)) : nullptr;
        if (tree) {
            BindTemperaturePage(tree);
            m_pTemperatureFeature->UpdateWidgetText();
        }
        m_lTextsCameraID = tree ? m_lCameraID : -1;
    }
}

void TestTemperatureWidget::BindTemperaturePage(VeskFeatureTree* tree)
{
    m_pTemperatureFeature->setIsCanEdit(tree->isCanEdit());
    m_pTemperatureFeature->resetCamaraID(long(m_lCameraID));
}

void TestTemperatureWidget::RefreshTextsForLoad()
{
    // Loading the same camera again in the same language makes the same
    // texts; the page's editable state may have changed since.
    VeskFeatureTree* tree = m_pTemperatureFeature && m_lCameraID >= 0 && m_lTextsCameraID == m_lCameraID
        ? VeskFeaturePageAccess::featureTree(long(m_lCameraID))
        : nullptr;
    if (tree)
        BindTemperaturePage(tree);
    else
        UpdateWidgetText();
}

void TestTemperatureWidget::onTabIndexChange(int index)
{
    if (index != 0 || !m_pTemperatureFeature || m_lCameraID < 0)
        return;
    if (VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(long(m_lCameraID))) {
        m_pTemperatureFeature->setIsCanEdit(tree->isCanEdit());
        m_pTemperatureFeature->resetCamaraID(long(m_lCameraID));
    }
}

void TestTemperatureWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_lTextsCameraID = -1;
        UpdateWidgetText();
    }
    CustomMainWindow::changeEvent(event);
}

void TestTemperatureWidget::resizeEvent(QResizeEvent* event)
{
    if (m_pRegionList) {
        m_pRegionList->setFixedWidth(234);
        m_pRegionList->setMaximumSize(16777215, 16777215);
        m_pRegionList->repaint();
    }
    CustomMainWindow::resizeEvent(event);
}

void TestTemperatureWidget::StartImageJob()
{
    if (m_futureImage.isRunning())
        return;
    // Cleared here, before the job starts, so that a stop asked for right
    // after the start is never overwritten by the job.
    m_bStopImage = false;
    m_futureImage = QtConcurrent::run([this] { RenderThreadFunc(); });
}

void TestTemperatureWidget::StopImageJob()
{
    m_bStopImage = true;
    m_futureImage.waitForFinished();
}

void TestTemperatureWidget::WaitSaveJob()
{
    m_futureSave.waitForFinished();
}

void TestTemperatureWidget::RenderThreadFunc()
{
    const QString root = VeskInterface::userDataPath();
    QDir().mkpath(root + kImageFolder);
    const QString file = root + kImageFile;
    const qint64 cameraId = m_lCameraID;
    // A frame is saved once: the camera's rate bounds the files written, and
    // a thermal camera writes its grey and temperature planes beside each.
    bool saved = false;
    quint32 lastFrame = 0;
    while (!m_bStopImage) {
        QCameraTask* task = cameraTask(cameraId);
        if (!task)
            break;
        _LUMO_FRAME_INFO_ info {};
        if (task->GetFrameInfo(info) && (!saved || info.nFrameNum != lastFrame)) {
            QString path = file;
            if (s_saveFrame.load()(task, path) == 0) {
                saved = true;
                lastFrame = info.nFrameNum;
                QImage image;
                image.load(path, "bmp");
                {
                    QMutexLocker lock(&m_mutexImage);
                    m_imgCurrent.swap(image);
                }
                emit SigUpdateImage();
            }
        }
        QThread::msleep(kImagePassMs);
    }
}

void TestTemperatureWidget::OnSigUpdateImage()
{
    QMutexLocker lock(&m_mutexImage);
    if (m_imgCurrent.isNull()
        || (m_nFrameWidth > 0 && m_imgCurrent.size() != QSize(m_nFrameWidth, m_nFrameHeight))) {
        // A missing or foreign picture keeps the frame's own scale, with
        // which the regions are converted to camera pixels.
        m_nImageWidth = m_nFrameWidth > 0 ? m_nFrameWidth : 1;
        m_nImageHeight = m_nFrameHeight > 0 ? m_nFrameHeight : 1;
    } else {
        m_nImageWidth = m_imgCurrent.width();
        m_nImageHeight = m_imgCurrent.height();
    }
    if (m_pViewpane)
        m_pViewpane->SetQImage(m_imgCurrent);
}

bool TestTemperatureWidget::AskClose()
{
    return CustomMessageBox::ask(this, tr("Are you sure you have set the parameter?"), QString()) == 1;
}

void TestTemperatureWidget::closeEvent(QCloseEvent* event)
{
    if (AskClose())
        CustomMainWindow::closeEvent(event);
    else
        event->ignore();
}

void TestTemperatureWidget::cOnCancelCliked()
{
    if (AskClose())
        CustomMainWindow::cOnCancelCliked();
}

void TestTemperatureWidget::hideEvent(QHideEvent* event)
{
    StopImageJob();
    // A save still writing when the dialog goes (rejected for a camera gone
    // offline, say) ends first: what follows may delete the dialog.
    WaitSaveJob();
    if (m_pTemperatureFeature)
        m_pTemperatureFeature->removeCameraID(long(m_lCameraID));
    OnDrawShapeDone(0, 0x1002);
    CustomMainWindow::hideEvent(event);
}

void TestTemperatureWidget::Release()
{
    StopImageJob();
    // The save job works on the records and the plan released here.
    WaitSaveJob();
    qDeleteAll(m_mapMultiAlarm);
    m_mapMultiAlarm.clear();
}

/*
 * Builds the histogram window and joins the display callback of a camera or local file, the frame
 * intake and a worker living on its own thread. Frames go to the intake through
 * displayFrameDataFunc, and the worker reports results with genrated, which arrives here as a
 * queued call. The keep methods copy control values into the intake as they change, so the frame
 * side need not touch widgets. Opening the window starts the worker and closing it stops it, while
 * the thread runs on until destruction. Teardown has a fixed order: callbacks, worker, thread,
 * then the intake they point to.
 */
#include "VeskHistogramWidget.h"

#include "CurveTracker.h"
#include "HistogramPlot.h"
#include "VeskHistogramIntake.h"
#include "VeskHistogramWorker.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalTask.h>
#include <QTaskManager.h>
#include <basekit/VeskSystemInfo_linux.h>
#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomCheckHeaderView.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>
#include <skinkit/CustomTableWidget.h>
#include <skinkit/CustomTitleBar.h>

#include <qwt_plot_curve.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QThread>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// The header's 32 pixels plus three rows of kRowHeight: 32 + 3 * 32 = 128. A change to the row or
// header height has to be carried over here.
constexpr int kTableHeight = 128;
constexpr int kRowHeight = 32;
constexpr int kRightPanelWidth = 300;
constexpr int kLocationMax = 10240;

CustomLabel* makeLabel(QWidget* parent)
{
    auto* label = new CustomLabel(parent);
    label->cSetFontSize(14);
    label->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"));
    label->setFixedHeight(32);
    return label;
}

CustomSpinBox* makeSpin(QWidget* parent, const char* name)
{
    auto* spin = new CustomSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setFixedSize(72, 32);
    return spin;
}

// Gives a skin colour as text, for use in a style sheet. The text is a snapshot of the current
// skin, so applySkin asks again after a skin change.
QString skinColourName(const char* key)
{
    return Custom::color2String(
        Custom::getDataBaseColor(QStringLiteral("DB_COLOR_") + QLatin1String(key)).color());
}

} // namespace

VeskHistogramWidget::VeskHistogramWidget(long cameraId, QWidget* parent)
    : CustomMainWindow(parent)
    , m_lCameraId(cameraId)
{
    setObjectName(QStringLiteral("VeskHistogramWidget"));
    // Qt can carry this type through a queued signal only once it is registered.
    qRegisterMetaType<_DataRange_>("_DataRange_");
    m_pIntake.reset(new VeskHistogramIntake(cameraId));
    m_pThread = new QThread;
    m_pWorker = new VeskHistogramWorker(cameraId, m_pIntake.get());
    // Intake and worker refer to each other. The worker takes the intake in its constructor, so
    // the way back has to be set afterwards.
    m_pIntake->setWorker(m_pWorker);
    // From here on, queued calls to the worker's slots, such as doWork, run on m_pThread and not
    // on the GUI thread.
    m_pWorker->moveToThread(m_pThread);
    m_pThread->start();
    // The steps below work on the controls, so a failed build ends here and no callback gets
    // registered.
    if (!InitUI()) {
        qCritical("VeskHistogramWidget: the window's controls could not all be built.");
        return;
    }
    updateText();
    if (!InitConnections())
        return;
    // The controls got their first values before the connections existed, so no signal has carried
    // them to the intake. They are sent by hand, and before the callback is registered, so that
    // the first frame already finds them.
    keepChoices();
    registerCallback();
}

VeskHistogramWidget::~VeskHistogramWidget()
{
    m_bTaskGone = true;
    // Off the render managers first: once this returns no render job is
    // inside pushData, and none starts again.
    unregisterCallback();
    // Blocks until an export still running has finished, while the objects released below still
    // exist.
    m_exportJob.waitForFinished();
    // The intake lets go of the worker before the worker is deleted.
    m_pIntake->setWorker(nullptr);
    // quit() ends the thread's event loop only after the running slot has returned, so the worker
    // is told to stop first. wait() then blocks until the thread has ended.
    m_pWorker->stopWork();
    m_pThread->quit();
    m_pThread->wait();
    // Deleting the worker from this thread is allowed because its own thread has finished.
    delete m_pWorker;
    m_pWorker = nullptr;
    delete m_pThread;
    m_pThread = nullptr;
    // The intake goes last: the worker was built with a pointer to it, and the callbacks carried
    // it as user data.
    m_pIntake.reset();
}

// ---- building --------------------------------------------------------------------------

bool VeskHistogramWidget::InitUI()
{
    cEnableDefualtShadow();
    setMinimumSize(1366, 768);
    cSetBackgroundColor(QStringLiteral("DB_COLOR_VeskHistogramWidget_Left_Background"));
    cSetStrechEdges(CustomMainWindow::StrechEdges());
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleControls(CustomTitleBar::CloseBtn);

    auto* central = new QWidget(this);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(14, 20, 2, 32);
    left->setSpacing(12);

    // Created without a parent; central becomes its parent when the left layout is added to the
    // whole one at the end.
    m_pPlot = new HistogramPlot;
    m_pPlot->setObjectName(QStringLiteral("VeskHistogramWidget_Plot"));
    // Panner and magnifier belong to the canvas, which deletes them, so no pointer is kept.
    new QwtPlotPanner(m_pPlot->canvas());
    new QwtPlotMagnifier(m_pPlot->canvas());
    m_pTracker = new CurveTracker(m_pPlot->canvas());
    m_pPlot->setTracker(m_pTracker);
    // The curves start off the plot, in step with the table rows, which start hidden below.
    for (int row = 0; row < kRows; ++row)
        m_pPlot->GetPlotCurve(row)->detach();
    left->addWidget(m_pPlot, 1);

    m_pTable = new CustomTableWidget(central);
    m_pTable->setObjectName(QStringLiteral("VeskHistogramWidget_Table"));
    auto* header = new CustomCheckHeaderView(m_pTable);
    m_pTable->setHorizontalHeader(header);
    m_pTable->setColumnCount(kColumns);
    m_pTable->setRowCount(kRows);
    header->setFixedHeight(32);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Stretch is set for the whole header first and then taken back for column 0, which holds the
    // check boxes at a fixed 38 pixels. The column must already exist when its own mode is set, so
    // setColumnCount comes earlier.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    m_pTable->setColumnWidth(0, 38);
    m_pTable->setShowGrid(true);
    m_pTable->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTable->setFixedHeight(kTableHeight);
    // Three rows fill the table's height exactly; a colour format's rows
    // need no scrolling.
    m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (QHeaderView* vertical = m_pTable->verticalHeader())
        vertical->hide();
    // Each cell gets its item here, so later code can look one up and set its text; updateText
    // does so for the names in column 1.
    for (int row = 0; row < kRows; ++row) {
        m_pTable->setRowHeight(row, kRowHeight);
        for (int column = 0; column < kColumns; ++column)
            m_pTable->setItem(row, column, new QTableWidgetItem);
        m_pTable->setCheckBoxVisible(row, 0, true);
        m_pTable->setCellCheckState(row, 0, Qt::Checked, false);
        m_pTable->setRowHidden(row, true);
    }
    left->addWidget(m_pTable);

    // The right panel.
    auto* right = new QFrame(central);
    right->setObjectName(QStringLiteral("VeskHistogramWidget_Right"));
    right->setFixedWidth(kRightPanelWidth);
    m_pRightPanel = right;
    auto* panel = new QVBoxLayout(right);
    panel->setContentsMargins(20, 20, 20, 32);
    panel->setSpacing(12);

    auto* modeRow = new QHBoxLayout;
    m_pViewModeLabel = makeLabel(right);
    m_pViewMode = new CustomComboBox(right);
    m_pViewMode->setObjectName(QStringLiteral("VeskHistogramWidget_ViewMode"));
    m_pViewMode->setFixedSize(162, 32);
    // The index of an entry is the view mode itself: keepChoices sends currentIndex() to the
    // intake as 0, 1 or 2. The texts are empty until updateText fills them in by the same index.
    for (int mode = 0; mode < 3; ++mode)
        m_pViewMode->addItem(QString(), mode);
    modeRow->addWidget(m_pViewModeLabel);
    modeRow->addStretch();
    modeRow->addWidget(m_pViewMode);
    panel->addLayout(modeRow);

    m_pLocationRow = new QWidget(right);
    m_pLocationRow->setObjectName(QStringLiteral("VeskHistogramWidget_LocationRow"));
    m_pLocationRow->setFixedHeight(44);
    auto* locationRow = new QHBoxLayout(m_pLocationRow);
    locationRow->setContentsMargins(0, 0, 0, 0);
    m_pLocationLabel = makeLabel(m_pLocationRow);
    m_pLocationX = makeSpin(m_pLocationRow, "VeskHistogramWidget_LocationX");
    m_pLocationY = makeSpin(m_pLocationRow, "VeskHistogramWidget_LocationY");
    for (CustomSpinBox* box : { m_pLocationX, m_pLocationY })
        box->setRange(0, kLocationMax);
    CustomLabel* comma = makeLabel(m_pLocationRow);
    comma->setText(QStringLiteral(","));
    locationRow->addWidget(m_pLocationLabel);
    locationRow->addStretch();
    locationRow->addWidget(m_pLocationX);
    locationRow->addWidget(comma);
    locationRow->addWidget(m_pLocationY);
    m_pLocationRow->hide();
    panel->addWidget(m_pLocationRow);

    auto* separator = new QWidget(right);
    separator->setFixedHeight(1);
    // A plain widget paints its background only with this set. The colour comes from the palette
    // that applySkin fills in; the dash further down works the same way.
    separator->setAutoFillBackground(true);
    m_pSeparator = separator;
    panel->addWidget(separator);

    auto* axisRow = new QHBoxLayout;
    axisRow->setSpacing(4);
    m_pAxisLabel = makeLabel(right);
    m_pFrom = makeSpin(right, "VeskHistogramWidget_From");
    m_pTo = makeSpin(right, "VeskHistogramWidget_To");
    auto* dash = new QWidget(right);
    dash->setFixedSize(10, 1);
    dash->setAutoFillBackground(true);
    m_pDash = dash;
    axisRow->addWidget(m_pAxisLabel);
    axisRow->addStretch();
    axisRow->addWidget(m_pFrom);
    axisRow->addWidget(dash);
    axisRow->addWidget(m_pTo);
    panel->addLayout(axisRow);

    m_pRoiRow = new QWidget(right);
    m_pRoiRow->setObjectName(QStringLiteral("VeskHistogramWidget_RoiRow"));
    auto* roiRow = new QHBoxLayout(m_pRoiRow);
    roiRow->setContentsMargins(0, 0, 0, 0);
    m_pRoiLabel = makeLabel(m_pRoiRow);
    m_pRoiBtn = new CustomPushButton(m_pRoiRow);
    m_pFullBtn = new CustomPushButton(m_pRoiRow);
    m_pRoiBtn->setObjectName(QStringLiteral("VeskHistogramWidget_Roi"));
    m_pFullBtn->setObjectName(QStringLiteral("VeskHistogramWidget_Full"));
    // Four buttons share the slot onButtonClicked, and each carries a different number: region 1,
    // full frame 0, restore 3 and export 2.
    m_pRoiBtn->cSetUserData(QStringLiteral("1"));
    m_pFullBtn->cSetUserData(QStringLiteral("0"));
    // Flat: the skin's button colour would hide the images in some skins.
    for (CustomPushButton* button : { m_pRoiBtn, m_pFullBtn }) {
        button->setFixedSize(32, 32);
        for (Custom::ItemStatus status : { Custom::Normal, Custom::Hover, Custom::Pressed, Custom::Disabled })
            button->cSetBackgroundColor(QStringLiteral("transparent"), status);
        button->cSetBorderWidth(0);
    }
    m_pRoiBtn->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/ROI_retangle_normal.png"), Custom::Normal);
    m_pRoiBtn->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/ROI_retangle_click.png"), Custom::Hover);
    m_pRoiBtn->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/ROI_retangle_click.png"), Custom::Pressed);
    m_pFullBtn->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/ROI_full-screen_normal.png"), Custom::Normal);
    m_pFullBtn->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/ROI_full-screen_click.png"), Custom::Hover);
    m_pFullBtn->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/ROI_full-screen_click.png"), Custom::Pressed);
    roiRow->addWidget(m_pRoiLabel);
    roiRow->addStretch();
    roiRow->addWidget(m_pRoiBtn);
    roiRow->addWidget(m_pFullBtn);
    panel->addWidget(m_pRoiRow);
    // A Raspberry Pi's view cannot lay the region tool over its image.
    if (VeskInterface::systemName() == 8)
        m_pRoiRow->hide();

    m_pLogCheck = new CustomCheckBox(right);
    m_pLogCheck->setObjectName(QStringLiteral("VeskHistogramWidget_Log"));
    m_pLogCheck->setFixedHeight(32);
    m_pLogCheck->setChecked(false);
    panel->addWidget(m_pLogCheck);
    panel->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_pRestoreBtn = new CustomPushButton(right);
    m_pExportBtn = new CustomPushButton(right);
    m_pRestoreBtn->setObjectName(QStringLiteral("VeskHistogramWidget_Restore"));
    m_pExportBtn->setObjectName(QStringLiteral("VeskHistogramWidget_Export"));
    m_pRestoreBtn->cSetUserData(QStringLiteral("3"));
    m_pExportBtn->cSetUserData(QStringLiteral("2"));
    // Both sit on the skin's button colour; the labels' text colour would not
    // read on it in the light skin.
    for (CustomPushButton* button : { m_pRestoreBtn, m_pExportBtn }) {
        button->setFixedSize(90, 32);
        button->cSetFontSize(14);
        button->cSetFontColor(QStringLiteral("DB_COLOR_Custom_Button_Font"));
    }
    m_pExportBtn->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Default"), Custom::Normal);
    m_pExportBtn->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Hover"), Custom::Hover);
    m_pExportBtn->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Clicked"), Custom::Pressed);
    m_pExportBtn->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Disable"), Custom::Disabled);
    buttons->addStretch();
    buttons->addWidget(m_pRestoreBtn);
    buttons->addWidget(m_pExportBtn);
    buttons->addStretch();
    panel->addLayout(buttons);

    auto* whole = new QHBoxLayout(central);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->setSpacing(0);
    whole->addLayout(left, 1);
    whole->addWidget(right);
    cSetCentralWidget(central);
    // Called once by hand for the first colours, after the panel, separator and dash exist; later
    // calls come from customEvent.
    applySkin();
    return true;
}

void VeskHistogramWidget::applySkin()
{
    // The leading dot limits the rule to objects whose class is exactly QFrame. Without it,
    // widgets inside the panel that derive from QFrame, as QLabel does, would get the background
    // and border too.
    if (m_pRightPanel)
        m_pRightPanel->setStyleSheet(QStringLiteral(".QFrame{background-color: %1;border-left:1px solid %2}")
                                         .arg(skinColourName("VeskHistogramWidget_Right_Background"),
                                             skinColourName("CommonColor_Widget_Border")));
    const auto fill = [](QWidget* line, const char* key) {
        if (!line)
            return;
        // Works on a copy of the line's palette, so that the other colour roles keep their values.
        QPalette palette = line->palette();
        palette.setBrush(
            QPalette::Window, Custom::getDataBaseColor(QStringLiteral("DB_COLOR_") + QLatin1String(key)));
        line->setPalette(palette);
    };
    fill(m_pSeparator, "CommonColor_SeparatorLine_Light");
    fill(m_pDash, "CommonColor_Font_Little_Black");
}

void VeskHistogramWidget::customEvent(QEvent* event)
{
    if (event && event->type() == ChangeSkinEvent::EventType)
        applySkin();
    // The event is passed on after a skin change as well, so that the base class can react to it
    // too.
    CustomMainWindow::customEvent(event);
}

bool VeskHistogramWidget::InitConnections()
{
    // Logs a failed connection by name and hands the result back, so that the calls can be chained
    // with || below.
    auto check = [](bool connected, const char* what) {
        if (!connected)
            qCritical().noquote() << QStringLiteral("VeskHistogramWidget: connect %1 failed.").arg(what);
        return connected;
    };
    // The chain stops at the first failure, and the constructor then returns without registering
    // the callback. The intake's and the worker's signals come from other threads; queuing them
    // brings the handling to the GUI thread. onShow is queued the other way, so that doWork runs
    // on the worker's thread.
    if (!check(connect(this, &VeskHistogramWidget::sigUpDateSpin, this, &VeskHistogramWidget::onUpDateSpin),
            "sigUpDateSpin onUpDateSpin")
        || !check(connect(m_pIntake.get(), &VeskHistogramIntake::sigUpDateSpin, this,
                      &VeskHistogramWidget::sigUpDateSpin, Qt::QueuedConnection),
            "intake sigUpDateSpin")
        || !check(connect(m_pWorker, &VeskHistogramWorker::genrated, this, &VeskHistogramWidget::onGenrated,
                      Qt::QueuedConnection),
            "genrated onGenrated")
        || !check(connect(this, &VeskHistogramWidget::onShow, m_pWorker, &VeskHistogramWorker::doWork,
                      Qt::QueuedConnection),
            "onShow doWork")
        || !check(
            connect(m_pLogCheck, &QCheckBox::stateChanged, this, &VeskHistogramWidget::onCheckStateChanged),
            "stateChanged onCheckStateChanged"))
        return false;
    for (CustomPushButton* button : { m_pRestoreBtn, m_pExportBtn, m_pFullBtn, m_pRoiBtn }) {
        if (!check(connect(button, &QPushButton::clicked, this, &VeskHistogramWidget::onButtonClicked),
                "clicked onButtonClicked"))
            return false;
    }
    // Connected before the keepChoices lambda further down. Qt calls slots in the order of
    // connection, so onComboboxChanged has run by the time keepChoices reads the controls.
    if (!check(connect(m_pViewMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                   &VeskHistogramWidget::onComboboxChanged),
            "currentIndexChanged onComboboxChanged"))
        return false;
    // Without a QFunction instance the window still works, but onNotify gets no notices through
    // it.
    if (QFunction* function = QFunction::Instance()) {
        if (!check(connect(function, &QFunction::SigNotify, this, &VeskHistogramWidget::onNotify),
                "SigNotify onNotify"))
            return false;
    }
    // Queued, so that the slot runs from the GUI thread's event loop even if the signal is emitted
    // on another thread.
    if (!check(connect(this, &VeskHistogramWidget::SigEndExportCSV, this,
                   &VeskHistogramWidget::OnEndExportCSV, Qt::QueuedConnection),
            "SigEndExportCSV OnEndExportCSV"))
        return false;
    // What pushData reads is kept in the intake as it changes here.
    connect(
        m_pViewMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { keepChoices(); });
    for (CustomSpinBox* box : { m_pLocationX, m_pLocationY })
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { keepLocation(); });
    // keepRangeValues also sends which of the two boxes has the focus, and that can change without
    // a change of value, hence the two extra signals.
    for (CustomSpinBox* box : { m_pFrom, m_pTo }) {
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { keepRangeValues(); });
        connect(box, &CustomSpinBox::SigForceIn, this, [this] { keepRangeValues(); });
        connect(box, &CustomSpinBox::SigForceOut, this, [this] { keepRangeValues(); });
    }
    return true;
}

void VeskHistogramWidget::keepChoices()
{
    // Sends the full set of choices again, whichever one changed; sending an unchanged one just
    // stores the same value.
    if (!m_pIntake || !m_pViewMode)
        return;
    m_pIntake->setViewMode(m_pViewMode->currentIndex());
    m_pIntake->setFullFrame(m_bFullFrame);
    m_pIntake->setRoi(m_roi);
    keepLocation();
    keepRangeValues();
}

void VeskHistogramWidget::keepLocation()
{
    if (m_pIntake && m_pLocationX && m_pLocationY)
        m_pIntake->setLocation(m_pLocationX->value(), m_pLocationY->value());
}

void VeskHistogramWidget::keepRangeValues()
{
    if (!m_pIntake || !m_pFrom || !m_pTo)
        return;
    // Values and focus go together, so that the intake can tell a box being edited from one at
    // rest.
    m_pIntake->setXRangeValues(m_pFrom->value(), m_pTo->value());
    m_pIntake->setXRangeFocus(m_pFrom->hasFocus(), m_pTo->hasFocus());
}

void VeskHistogramWidget::updateText()
{
    // Sets the visible texts in one place. The constructor calls this once and changeEvent again
    // after a language change, so a running window can switch languages.
    const QString title = tr("Histogram");
    setWindowTitle(title);
    if (CustomTitleBar* bar = cTitleBar())
        bar->cSetTitleText(title);
    if (m_pTable) {
        m_pTable->setHorizontalHeaderLabels(
            { QString(), tr("Channel"), tr("Min"), tr("Max"), tr("Mean"), tr("Std.Deviation") });
        // QT_TR_NOOP only marks the names for the translation tools. The static array keeps the
        // source texts, and tr() translates them at each call, so a new language takes effect.
        static const char* const kRowNames[kRows] = { QT_TR_NOOP("Grey"), QT_TR_NOOP("Red"),
            QT_TR_NOOP("Green"), QT_TR_NOOP("Blue"), QT_TR_NOOP("Y"), QT_TR_NOOP("U"), QT_TR_NOOP("V") };
        for (int row = 0; row < kRows; ++row) {
            if (QTableWidgetItem* item = m_pTable->item(row, 1))
                item->setText(tr(kRowNames[row]));
        }
    }
    if (m_pViewMode) {
        m_pViewMode->setItemText(0, tr("Histogram"));
        m_pViewMode->setItemText(1, tr("Line Profile"));
        m_pViewMode->setItemText(2, tr("Column Profile"));
    }
    if (m_pViewModeLabel)
        m_pViewModeLabel->setText(tr("View Mode"));
    if (m_pRoiLabel)
        m_pRoiLabel->setText(tr("ROI"));
    if (m_pLogCheck)
        m_pLogCheck->setText(tr("Logarithmic Scale"));
    if (m_pRestoreBtn)
        m_pRestoreBtn->setText(tr("Restore X"));
    if (m_pExportBtn)
        m_pExportBtn->setText(tr("Export"));
    if (m_pLocationLabel)
        m_pLocationLabel->setText(tr("Location"));
    if (m_pAxisLabel && m_pViewMode) {
        const int mode = m_pViewMode->currentIndex();
        // The axis label depends on the view mode as well as on the language, and the tracker's
        // tip takes the same text as its prefix.
        m_pAxisLabel->setText(mode == 1 ? tr("Line Axis") : mode == 2 ? tr("Column Axis") : tr("Axis X"));
        if (m_pTracker)
            m_pTracker->SetTipPrefix(m_pAxisLabel->text());
    }
    if (m_pIntake && m_pIntake->getDisplayChannels()) {
        for (CustomSpinBox* box : { m_pLocationX, m_pLocationY, m_pFrom, m_pTo })
            setRangeTip(box);
    }
}

void VeskHistogramWidget::setRangeTip(CustomSpinBox* box)
{
    // Reads the limits the box has now, so the tip must be set again after a setRange. A location
    // box as first built shows "Range:0 to 10240".
    if (box)
        box->setToolTip(tr("Range:%1 to %2").arg(box->minimum()).arg(box->maximum()));
}

void VeskHistogramWidget::changeEvent(QEvent* event)
{
    CustomMainWindow::changeEvent(event);
    if (event && event->type() == QEvent::LanguageChange)
        updateText();
}

// ---- the camera's callback and notices ---------------------------------------------------

void VeskHistogramWidget::registerCallback()
{
    // Looks the task up by its id on each call and gives up quietly where a step yields nothing. A
    // later NOTIFY_NO_DISPLAY_CALLBACK repeats the attempt, so a camera that is not there yet can
    // still be picked up.
    QTaskManager* tasks = QTaskManager::Instance();
    if (!tasks || !m_pIntake)
        return;
    QTaskManager::TaskRef task = tasks->GetTaskRefByID(m_lCameraId, false, false);
    if (!task)
        return;
    QCameraBasicTask::CameraTaskRef camera = task->_CameraTaskRef();
    if (!camera)
        return;
    // The intake travels as a raw pointer, so the callback must be taken off before the intake is
    // destroyed; the destructor keeps to that order.
    camera->setDisplaycallBack(&displayFrameDataFunc, m_pIntake.get());
    // A weak reference: the window does not keep the camera alive, and unregisterCallback has to
    // lock it before use.
    m_registeredCamera = camera;
}

void VeskHistogramWidget::unregisterCallback()
{
    // lock() gives nothing once the camera is gone, and then there is no callback left to take
    // off.
    if (QCameraBasicTask::CameraTaskRef camera = m_registeredCamera.lock())
        camera->setDisplaycallBack(nullptr, nullptr);
    m_registeredCamera.reset();
    if (m_pRegisteredLocal)
        m_pRegisteredLocal->setDisplaycallBack(nullptr, nullptr);
    m_pRegisteredLocal.clear();
}

void VeskHistogramWidget::LocalFileSetCallBack(QLocalTask* task)
{
    if (!task || !m_pIntake)
        return;
    task->setDisplaycallBack(&displayFrameDataFunc, m_pIntake.get());
    // Remembered so that unregisterCallback can take the intake's pointer back from the task.
    m_pRegisteredLocal = task;
}

void VeskHistogramWidget::onNotify(long lCamID, unsigned int nNotify)
{
    // The notice carries a camera id, and those for other cameras are ignored.
    if (lCamID != m_lCameraId)
        return;
    if (nNotify == QFunction::NOTIFY_NO_DISPLAY_CALLBACK) {
        // Sent for every frame shown without a callback: registering again
        // replaces the same registration.
        registerCallback();
    } else if (nNotify == QFunction::NOTIFY_TASK_DESTROYED) {
        // The camera's callback is taken off while its object can still be locked. A callback on a
        // local file is left alone.
        m_bTaskGone = true;
        if (QCameraBasicTask::CameraTaskRef camera = m_registeredCamera.lock())
            camera->setDisplaycallBack(nullptr, nullptr);
        m_registeredCamera.reset();
    }
}

void VeskHistogramWidget::SetWork(bool on)
{
    if (m_pIntake)
        m_pIntake->SetWork(on);
}

// ---- showing and closing -----------------------------------------------------------------

void VeskHistogramWidget::showEvent(QShowEvent* event)
{
    CustomMainWindow::showEvent(event);
    // closeEvent hides the region on the view, so it has to be asked for again when the window
    // comes back in region mode.
    if (!m_bFullFrame)
        emit sigROIVisible(true, true);
    // Starts the worker through the queued connection to doWork. closeEvent sets the flag again,
    // so reopening restarts the work, while a hide and show through onSubHistogramShow does not.
    if (m_bFirstShowPending)
        emit onShow();
    emit sigShow(true);
    m_bFirstShowPending = false;
    m_bShownOnce = true;
    // The intake keeps its own copy of the flag for the frame side, so both have to change
    // together, here and in closeEvent.
    if (m_pIntake)
        m_pIntake->setFirstShowPending(false);
}

void VeskHistogramWidget::closeEvent(QCloseEvent* event)
{
    emit SigCloseHistogram();
    CustomMainWindow::closeEvent(event);
    m_bFirstShowPending = true;
    if (m_pIntake)
        m_pIntake->setFirstShowPending(true);
    emit sigROIVisible(false, false);
    // Ends the work but not the thread, whose event loop must stay alive for the next onShow to
    // reach doWork.
    if (m_pWorker)
        m_pWorker->stopWork();
}

void VeskHistogramWidget::onSubHistogramShow(bool const& b)
{
    // True means that the overlay is visible. hide() does not pass through closeEvent, so the
    // worker is not stopped and the region stays on the view while the overlay stands in.
    if (b)
        hide();
    else
        show();
}

void VeskHistogramWidget::onMousePos(QPoint stPoint)
{
    if (!m_pLocationX || !m_pLocationY || !m_pIntake)
        return;
    {
        // The lock ends with this block, before setValue. A changed value leads through
        // keepLocation to the intake's setLocation, whose data the same mutex guards; std::mutex
        // is not recursive, so holding it there would deadlock.
        std::lock_guard<std::mutex> lock(m_pIntake->mutex());
        if (!m_pIntake->collectingChannels())
            return;
    }
    // The box limits what it takes: with the first range, an x of 12000 becomes 10240. X and Y go
    // to the intake one after the other, each by its own valueChanged.
    m_pLocationX->setValue(stPoint.x());
    m_pLocationY->setValue(stPoint.y());
}

void VeskHistogramWidget::onROIChanged(QRect stRect)
{
    // Kept here as well as in the intake, because keepChoices sends m_roi again when the mode
    // changes. The corners are inclusive: (10, 20) to (109, 69) is a region of 100 by 50.
    m_roi = QRect(QPoint(stRect.left(), stRect.top()), QPoint(stRect.right(), stRect.bottom()));
    if (m_pIntake)
        m_pIntake->setRoi(m_roi);
}

/*
 * Builds the button row of one view and keeps the buttons' pictures, tips, sizes and visibility in
 * step with a set of state flags. The constructor joins the listener bus, then makes the buttons
 * and files them twice: in m_pButtons by number and in a QButtonGroup by command identifier, so
 * that a click reaches onBtnClicked as a command. The Update methods that take a state store it
 * first and then redraw from it. ChangedToolBar refills the row for the normal or full-screen
 * arrangement and replays those methods with the stored flags. fitZoomControls separately hides
 * the zoom controls when the left group leaves them no room.
 */
#include "QRenderToolBar.h"

#include "VeskRecordModeWidget.h"

#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>
#include <VeskListenTools.h>

#include <basekit/VeskSystemInfo_linux.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomToolBar.h>

#include <QButtonGroup>
#include <QLayout>

#include <new>

namespace {

// One function object shared by the toolbars. As a local static it is built on first use, so a
// caller does not depend on the order in which global objects are initialised.
QRenderToolBar::PlatformCodeFn& platformCodeFn()
{
    static QRenderToolBar::PlatformCodeFn fn;
    return fn;
}

// The ":/" prefix reads from Qt's resource system. File names are appended directly, so the
// closing slash has to stay.
const QString kPictureFolder = QStringLiteral(":/VeskToolBarBtn/");
// The zoom rate's label is at least this wide.
constexpr int kZoomRateWidth = 55;

// A platform that leaves out the cross-line and grid tools.
constexpr int kPlatformWithoutHelpers = 8;

} // namespace

// An installed function does not redraw toolbars that exist already. They ask for the code again
// when they are next rearranged or SetSimpleMode is called.
void QRenderToolBar::SetPlatformCodeFn(PlatformCodeFn fn)
{
    platformCodeFn() = std::move(fn);
}

int QRenderToolBar::platformCode()
{
    // An empty std::function tests false, and calling one would throw, so the test picks the
    // system's own code in that case.
    const PlatformCodeFn& fn = platformCodeFn();
    return fn ? fn() : VeskInterface::systemName();
}

QRenderToolBar::QRenderToolBar(long lCameraID, QWidget* parent)
    : CustomMainWindow(parent)
    , m_lCameraID(lCameraID)
{
    setAttribute(Qt::WA_TranslucentBackground);
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
    if (!InitWidget()) {
        Release();
        // The bus must not keep a listener that is never built.
        VeskListenTools::instance()->removeListener(this);
        // The destructor does not run for an object whose constructor throws, so the removal there
        // cannot stand in for the one above.
        throw std::bad_alloc();
    }
    cSetWindowLever(CustomMainWindow::BottomLever);
    // Qt::Dialog makes the toolbar a window of its own even though it has a parent. The last flag
    // keeps the window from taking keyboard focus from the view when it is shown or clicked.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setWindowTitle(tr("ToolBar"));
}

QRenderToolBar::~QRenderToolBar()
{
    VeskListenTools::instance()->removeListener(this);
}

bool QRenderToolBar::InitWidget()
{
    // The order matters: InitCtrl creates the button group that InitSignals connects and the inner
    // toolbar that InitLayout installs. The first failure skips the steps after it.
    return InitCtrl() && InitSignals() && InitLayout();
}

// Number and command are separate keys for the same button. Grabbing, for example, sits in
// m_pButtons[1] but has the group identifier 46, which is the value idClicked delivers.
CustomPushButton* QRenderToolBar::addButton(int number, const char* objectName, int command)
{
    auto* b = m_pCustomToolBar->cAddButton(new CustomPushButton(m_pCustomToolBar, CustomPushButton::Default));
    b->setObjectName(QLatin1String(objectName));
    b->cSetParentClassName(QStringLiteral("QRenderToolBar"));
    // Without this a click on the button would move keyboard focus away from the widget that had
    // it.
    b->setFocusPolicy(Qt::NoFocus);
    b->installEventFilter(this);
    m_pButtonGroup->addButton(b, command);
    m_pButtons[number] = b;
    return b;
}

bool QRenderToolBar::InitCtrl()
{
    m_pCustomToolBar = new CustomToolBar(this);
    m_pButtonGroup = new QButtonGroup(this);

    cSetTitleVisible(false);
    cSetBorderWidth(0, Custom::AllEdge);
    cSetBackgroundColor(QStringLiteral("DB_COLOR_QRenderToolBarColor_Background"));
    cSetBorderRadius(2, Custom::AllCorner);

    // The calls put the buttons in the row from left to right, so their order is the order on
    // screen. It lasts until ChangedToolBar first refills the row, which also moves the zoom rate
    // between the two zoom buttons.
    m_pCustomToolBar->cAddSpacing(6);
    addButton(BtnGrabbing, "VeskGrabbing", CmdGrabbing);
    m_pCustomToolBar->cAddSpacing(5);
    addButton(BtnRunOnce, "VeskRunOnce", CmdRunOnce);
    m_pCustomToolBar->cAddSpacing(5);
    addButton(BtnDisplay, "VeskDisplay", CmdDisplay);
    m_pCustomToolBar->cAddSpacing(5);
    addButton(BtnSaveImg, "VeskSaveImg", CmdSaveImg);
    m_pCustomToolBar->cAddSpacing(5);
    addButton(BtnRecord, "VeskRecord", CmdRecord);
    addButton(BtnRecordEdit, "VeskRecordEdit", CmdRecordMode);
    addButton(BtnCrossHelper, "VeskCrossHelper", CmdCrossHelper);
    addButton(BtnHelperEdit, "VeskHelperEdit", CmdCrossHelperEdit);
    addButton(BtnGrid, "VeskGrid", CmdGrid);
    addButton(BtnGridEditor, "VeskGridEditor", CmdGridEdit);
    addButton(BtnHistogram, "VeskHistogram", CmdHistogram);
    addButton(BtnRGBExport, "VeskRGBExport", CmdRGBExport);
    addButton(BtnTemperatureSet, "TemperatureSet", CmdTemperature);
    m_pCustomToolBar->cAddEnd();
    addButton(BtnZoomOut, "VeskZoomOut", CmdZoomOut);
    addButton(BtnZoomIn, "VeskZoomIn", CmdZoomIn);
    m_pLabelZoomRate = m_pCustomToolBar->cAddLabel(new CustomLabel(m_pCustomToolBar));
    addButton(BtnFitActual, "VeskFitToWindowActialSize", CmdFitToWindow);

    m_pLabelZoomRate->setFixedSize(kZoomRateWidth, 26);
    m_pLabelZoomRate->cSetFontSize(12);
    m_pLabelZoomRate->cSetFontColor(QStringLiteral("DB_COLOR_QRenderToolBarColor_Label_Font_ZoomRate"));
    m_pLabelZoomRate->setText(QStringLiteral("-100%-"));

    for (int n : { BtnGrabbing, BtnRunOnce, BtnDisplay, BtnRecordEdit, BtnHelperEdit, BtnGridEditor,
             BtnZoomOut, BtnZoomIn, BtnFitActual })
        m_pButtons[n]->cSetControlClickEvent(true);
    for (int n : { BtnRecordEdit, BtnHelperEdit, BtnGridEditor, BtnZoomOut, BtnZoomIn, BtnFitActual })
        m_pButtons[n]->cSetBackgroundAlign(Qt::AlignLeft | Qt::AlignBottom);
    for (int n : { BtnDisplay, BtnZoomOut, BtnZoomIn, BtnFitActual })
        m_pButtons[n]->setFixedSize(34, 34);

    // Has to follow the addButton calls, because it returns without setting a tip while one of the
    // required buttons is still null.
    RefreshWidgetInfo();
    // Comes after RefreshWidgetInfo, which gives this button a different tip that would otherwise
    // win.
    m_pButtons[BtnTemperatureSet]->setToolTip(tr("Temperature Screening Settings"));

    UpdateContinousShotBtn(false);
    UpdateRunOnceBtnImg(true);
    // Also sets m_bLiveView, whose initial value is false. A new toolbar therefore starts with the
    // "NotRender" picture and the "Stop Live View" tip.
    UpdateRenderBtnImg(true);
    UpdateCaptureBtnImg();
    UpdateRecordBtnImg(false);
    UpdateRecordBtnEdit();
    UpdateCrossHelperBtnImg(false);
    UpdateGridBtnImg(false);
    UpdateCrossHelperEditBtnImg();
    UpdateGridEditBtnImg();
    UpdateHistogramBtnImg(false);
    UpdateZoomBtnImg();
    UpdateFitToWindowActualSizeBtnImg(false);
    hideHelperButtonsOnPlatform8();
    return true;
}

bool QRenderToolBar::InitLayout()
{
    cSetCentralWidget(m_pCustomToolBar);
    return true;
}

bool QRenderToolBar::InitSignals()
{
    return connect(m_pButtonGroup, &QButtonGroup::idClicked, this, &QRenderToolBar::onBtnClicked);
}

// Returns null while the inner toolbar does not exist. Otherwise the first call builds the pop-up,
// hidden, and later calls return the same one, which the toolbar owns as its parent.
VeskRecordModeWidget* QRenderToolBar::recordModeWidget()
{
    if (m_pRecordModeWidget || !m_pCustomToolBar)
        return m_pRecordModeWidget;
    // Made when the record-mode button first asks for it: most views never
    // open it.
    m_pRecordModeWidget = new VeskRecordModeWidget(this);
    // ChangedToolBar passes the arrangement on only to a pop-up that exists, so one made later has
    // to be told the present arrangement here.
    m_pRecordModeWidget->setIsFullScreen(m_bFullScreenLayout);
    m_pRecordModeWidget->hide();
    connect(m_pRecordModeWidget, &VeskRecordModeWidget::SigRecordModeChanged, this,
        &QRenderToolBar::onRecordModeClicked);
    return m_pRecordModeWidget;
}

// Numbers run from 1 to 16. The array has 17 slots, so a number is its own index and slot 0 stays
// null. Numbers outside the range give null, which the setters below take as nothing to do.
CustomPushButton* QRenderToolBar::button(int number) const
{
    return number >= 1 && number <= ButtonCount ? m_pButtons[number] : nullptr;
}

void QRenderToolBar::setButtonVisible(int number, bool visible)
{
    if (CustomPushButton* b = button(number))
        b->setVisible(visible);
}

void QRenderToolBar::setButtonEnabled(int number, bool enabled)
{
    if (CustomPushButton* b = button(number))
        b->setEnabled(enabled);
}

// The buttons are square, and the present arrangement picks the side. With 34 and 50, a button is
// 34 by 34 in the normal row and 50 by 50 in the full-screen one.
void QRenderToolBar::setButtonSize(int number, int normal, int full)
{
    if (CustomPushButton* b = button(number)) {
        const int side = m_bFullScreenLayout ? full : normal;
        b->setFixedSize(side, side);
    }
}

void QRenderToolBar::setButtonStates(
    int number, const QString& normal, const QString& hover, const QString& pressed, const QString& disabled)
{
    CustomPushButton* b = button(number);
    if (!b)
        return;
    b->cSetBackgroundImage(normal, Custom::Normal);
    b->cSetBackgroundImage(hover, Custom::Hover);
    b->cSetBackgroundImage(pressed, Custom::Pressed);
    b->cSetBackgroundImage(disabled, Custom::Disabled);
    b->update();
}

void QRenderToolBar::setButtonPictures(int number, const QString& base, bool selectedLook)
{
    const QString b = kPictureFolder + base;
    const QString sel = b + QStringLiteral("_sel.png");
    setButtonStates(
        number, selectedLook ? sel : b + QStringLiteral(".png"), sel, sel, b + QStringLiteral("_dis.png"));
}

// Buttons 12 and 13 are RGB export and temperature. The tip methods check this once and then use
// the other pointers directly, while RefreshWidgetInfo tests these two one by one.
bool QRenderToolBar::allButtonsBut12And13() const
{
    for (int n = 1; n <= ButtonCount; ++n) {
        if (n != BtnRGBExport && n != BtnTemperatureSet && !m_pButtons[n])
            return false;
    }
    return true;
}

// Only hides and never shows again, so it has to run after a step that may have made one of these
// buttons visible, as SetSimpleMode does.
void QRenderToolBar::hideHelperButtonsOnPlatform8()
{
    if (platformCode() != kPlatformWithoutHelpers)
        return;
    for (int n : { BtnCrossHelper, BtnHelperEdit, BtnGrid, BtnGridEditor })
        setButtonVisible(n, false);
}

// Two conditions must hold together: the row has room, and the full-screen mode is Normal or
// RenderMode_3. Each place that shows the zoom controls asks here, so that a redraw cannot bring
// them back into a row that is too narrow.
bool QRenderToolBar::zoomControlsShown() const
{
    const int mode = COMMONINTERFACE::renderFullScreenMode();
    return m_bZoomRoom
        && (mode == COMMONINTERFACE::RenderMode_Normal || mode == COMMONINTERFACE::RenderMode_3);
}

// Sums the layout's margins, its fixed gaps and the buttons that are not hidden, up to the
// stretch. Without a layout the result is 0.
int QRenderToolBar::leftGroupWidth() const
{
    QLayout* layout = m_pCustomToolBar ? m_pCustomToolBar->layout() : nullptr;
    if (!layout)
        return 0;
    const QMargins margins = layout->contentsMargins();
    int width = margins.left() + margins.right();
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // The stretch ends the left group.
        if (!item->widget() && (item->expandingDirections() & Qt::Horizontal))
            break;
        if (QWidget* w = item->widget()) {
            // isHidden reads the button's own flag and not whether its parents are on screen. A
            // button hidden by SetSimpleMode or by the platform thus takes no width.
            if (!w->isHidden())
                width += (w->minimumWidth() > 0 ? w->minimumWidth() : w->sizeHint().width())
                    + qMax(0, layout->spacing());
        } else {
            width += item->sizeHint().width();
        }
    }
    return width;
}

int QRenderToolBar::zoomGroupWidth() const
{
    // Three gaps separate the four controls. With the normal gap of 5, three buttons of 34 and the
    // label at 55, the sum is 15 + 102 + 55 = 172. Hidden controls count as well: if they did not,
    // hiding them would seem to make room and the controls would switch on and off.
    int width = 3 * m_nZoomGap;
    for (QWidget* w : { static_cast<QWidget*>(button(BtnZoomOut)), static_cast<QWidget*>(button(BtnZoomIn)),
             static_cast<QWidget*>(button(BtnFitActual)), static_cast<QWidget*>(m_pLabelZoomRate) }) {
        if (w)
            width += w->width();
    }
    return width;
}

void QRenderToolBar::fitZoomControls()
{
    // A toolbar not yet laid out has no width to go by.
    if (!m_pCustomToolBar || !isVisible())
        return;
    // With a left group of 400 and a zoom group of 172 the controls stay from a width of 572
    // upwards and go at 571.
    const bool room = leftGroupWidth() + zoomGroupWidth() <= m_pCustomToolBar->width();
    if (room == m_bZoomRoom)
        return;
    // Must be stored before zoomControlsShown is called, since that reads it.
    m_bZoomRoom = room;
    const bool shown = zoomControlsShown();
    setButtonVisible(BtnZoomOut, shown);
    setButtonVisible(BtnZoomIn, shown);
    setButtonVisible(BtnFitActual, shown);
    if (m_pLabelZoomRate)
        m_pLabelZoomRate->setVisible(shown);
}

// ---- arrangements --------------------------------------------------------

void QRenderToolBar::ChangedToolBar(bool bFullScreen)
{
    // Set before the redraw below, because the picture and size helpers read this flag to choose
    // between the two arrangements. It is kept even when there is no inner toolbar yet.
    m_bFullScreenLayout = bFullScreen;
    if (!m_pCustomToolBar)
        return;
    CustomToolBar* bar = m_pCustomToolBar;
    // Empties the row so that it can be refilled in order. The same button objects go back in, so
    // their group identifiers and the pointers in m_pButtons stay valid.
    bar->cClear();
    const int gap = bFullScreen ? 8 : 5;
    m_nZoomGap = gap;
    bar->cAddSpacing(bFullScreen ? 20 : 6);
    for (int n : { BtnGrabbing, BtnRunOnce, BtnDisplay, BtnSaveImg }) {
        bar->cAddButton(m_pButtons[n]);
        bar->cAddSpacing(gap);
    }
    // No gap comes between the record button and its narrow mode button, so the two read as one
    // control. The cross-line and grid pairs below are joined in the same way.
    bar->cAddButton(m_pButtons[BtnRecord]);
    bar->cAddButton(m_pButtons[BtnRecordEdit]);
    if (bFullScreen)
        bar->cAddSpacing(8);
    if (platformCode() != kPlatformWithoutHelpers) {
        bar->cAddButton(m_pButtons[BtnCrossHelper]);
        bar->cAddButton(m_pButtons[BtnHelperEdit]);
        if (bFullScreen)
            bar->cAddSpacing(8);
        bar->cAddButton(m_pButtons[BtnGrid]);
        bar->cAddButton(m_pButtons[BtnGridEditor]);
        if (bFullScreen)
            bar->cAddSpacing(8);
    }
    bar->cAddButton(m_pButtons[BtnHistogram]);
    bar->cAddSpacing(bFullScreen ? 8 : 5);
    bar->cAddButton(m_pButtons[BtnRGBExport]);
    bar->cAddSpacing(bFullScreen ? 4 : 2);
    bar->cAddButton(m_pButtons[BtnTemperatureSet]);
    if (!bFullScreen)
        bar->cAddSpacing(2);
    bar->cAddEnd();
    bar->cAddButton(m_pButtons[BtnZoomOut]);
    bar->cAddSpacing(gap);
    bar->cAddLabel(m_pLabelZoomRate);
    bar->cAddSpacing(gap);
    bar->cAddButton(m_pButtons[BtnZoomIn]);
    bar->cAddSpacing(gap);
    bar->cAddButton(m_pButtons[BtnFitActual]);

    if (m_pRecordModeWidget)
        m_pRecordModeWidget->setIsFullScreen(bFullScreen);
    // Passing the stored flags back redraws the buttons without changing the state. Two enabled
    // states are worked out afresh on the way: run once needs no acquisition and no busy frame,
    // and the record-mode button needs no recording.
    UpdateContinousShotBtn(m_bGrabbing);
    UpdateRunOnceBtnImg(!m_bGrabbing);
    UpdateRenderBtnImg(m_bLiveView);
    UpdateCaptureBtnImg();
    UpdateHistogramBtnImg(m_bHistogramShown);
    UpdateRecordBtnImg(m_bRecording);
    UpdateRecordBtnEdit();
    UpdateCrossHelperBtnImg(m_bCrossLineShown);
    UpdateGridBtnImg(m_bGridShown);
    UpdateCrossHelperEditBtnImg();
    UpdateGridEditBtnImg();
    UpdateZoomBtnImg();
    UpdateFitToWindowActualSizeBtnImg(m_bFitToWindow);
    UpdateRGBExportBtnImg();
    UpdateTemperatureSetBtnImg();
    hideHelperButtonsOnPlatform8();
}

void QRenderToolBar::SetSimpleMode(bool bSimple)
{
    for (int n : { BtnGrid, BtnGridEditor, BtnRGBExport })
        setButtonVisible(n, !bSimple);
    // Entering simple mode also clears m_bGridShown, so the grid button comes back unselected when
    // the mode ends.
    if (bSimple) {
        UpdateGridBtnImg(false);
        UpdateRGBExportBtnImg();
    }
    // Leaving simple mode has just made the grid buttons visible, which would be wrong on a
    // platform without them.
    hideHelperButtonsOnPlatform8();
}

// Brings the view's other toolbar to the same state. The histogram and fit-to-window flags and the
// arrangement are not copied, so the other toolbar keeps its own. A null target or the toolbar
// itself is ignored.
void QRenderToolBar::copyInfoTo(QRenderToolBar* other)
{
    if (!other || other == this)
        return;
    other->m_bGrabbing = m_bGrabbing;
    other->m_bRecordVideo = m_bRecordVideo;
    other->m_bRecording = m_bRecording;
    other->m_bLiveView = m_bLiveView;
    other->m_bCrossLineShown = m_bCrossLineShown;
    other->m_bGridShown = m_bGridShown;
    other->m_bSharpnessOpen = m_bSharpnessOpen;
    for (int n : { BtnRGBExport, BtnTemperatureSet, BtnCrossHelper }) {
        if (m_pButtons[n] && other->m_pButtons[n])
            other->m_pButtons[n]->setEnabled(m_pButtons[n]->isEnabled());
    }
    // Comes last, because it draws the other toolbar from the flags just copied, in that toolbar's
    // own arrangement.
    other->ChangedToolBar(other->m_bFullScreenLayout);
}

// ---- tool tips -------------------------------------------------------------

QString QRenderToolBar::GetShortCutString(_SHORTCUT_KEY_EVENT_ action)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return QString();
    // The two leading spaces set the shortcut apart from the tip's text. Without a configuration
    // the result is empty and the tip is the text alone.
    return QStringLiteral("  ") + cfg->GenerateShortCutString(action, nullptr);
}

QString QRenderToolBar::tip(const QString& text, _SHORTCUT_KEY_EVENT_ action)
{
    return text + GetShortCutString(action);
}

void QRenderToolBar::setGrabbingTip()
{
    if (CustomPushButton* b = button(BtnGrabbing))
        b->setToolTip(
            tip(m_bGrabbing ? tr("Stop Acquisition") : tr("Start Acquisition"), SHORTCUT_KEY_GRABBING));
}

void QRenderToolBar::setDisplayTip()
{
    if (CustomPushButton* b = button(BtnDisplay))
        b->setToolTip(tip(m_bLiveView ? tr("Stop Live View") : tr("Start Live View"), SHORTCUT_KEY_RENDER));
}

// Four texts are possible, from video or image capture and running or not. Video mode while
// running gives "Stop Recording", and image mode while idle gives "Continuous Capture".
void QRenderToolBar::setRecordTips()
{
    if (CustomPushButton* b = button(BtnRecord)) {
        QString text;
        if (m_bRecordVideo)
            text = m_bRecording ? tr("Stop Recording") : tr("Start Recording");
        else
            text = m_bRecording ? tr("Stop Capturing") : tr("Continuous Capture");
        b->setToolTip(tip(text, SHORTCUT_KEY_RECORD));
    }
    if (CustomPushButton* b = button(BtnRecordEdit))
        b->setToolTip(m_bRecordVideo ? tr("Change Capture Mode") : tr("Change Record Mode"));
}

void QRenderToolBar::setFitTip()
{
    if (CustomPushButton* b = button(BtnFitActual)) {
        b->setToolTip(m_bFitToWindow ? tip(tr("Fit To Window"), SHORTCUT_KEY_FITTOWINDOW)
                                     : tip(tr("Actual Size"), SHORTCUT_KEY_ACTUALSIZE));
    }
}

void QRenderToolBar::UpdateCrossHelperTip(bool bShown)
{
    if (CustomPushButton* b = button(BtnCrossHelper))
        b->setToolTip(bShown ? tr("Hide Cross Line") : tr("Show Cross Line"));
}

void QRenderToolBar::UpdateGridTip(bool bShown)
{
    if (CustomPushButton* b = button(BtnGrid))
        b->setToolTip(bShown ? tr("Hide Grid") : tr("Show Grid"));
}

// The texts are looked up through tr on every call and the toggles read their flags, so running
// this again after a change of language renews the tips without losing the state shown.
void QRenderToolBar::RefreshWidgetInfo()
{
    if (!allButtonsBut12And13())
        return;
    setGrabbingTip();
    m_pButtons[BtnRunOnce]->setToolTip(tr("Run Once"));
    setDisplayTip();
    m_pButtons[BtnSaveImg]->setToolTip(tip(tr("Capture and Save"), SHORTCUT_KEY_IMGSAVE));
    setRecordTips();
    UpdateCrossHelperTip(m_bCrossLineShown);
    m_pButtons[BtnHelperEdit]->setToolTip(tr("Cross Line Configurator"));
    UpdateGridTip(m_bGridShown);
    m_pButtons[BtnGridEditor]->setToolTip(tr("Grid Configurator"));
    m_pButtons[BtnHistogram]->setToolTip(tr("Histogram"));
    if (m_pButtons[BtnRGBExport])
        m_pButtons[BtnRGBExport]->setToolTip(tr("RGB Export"));
    if (m_pButtons[BtnTemperatureSet])
        m_pButtons[BtnTemperatureSet]->setToolTip(tr("Temperature Set"));
    m_pButtons[BtnZoomOut]->setToolTip(tip(tr("Zoom Out"), SHORTCUT_KEY_ZOOMOUT));
    m_pButtons[BtnZoomIn]->setToolTip(tip(tr("Zoom In"), SHORTCUT_KEY_ZOOMIN));
    setFitTip();
}

// Narrower than RefreshWidgetInfo: the cross-line, grid, histogram, RGB export and temperature
// tips, which carry no shortcut, are left as they are.
void QRenderToolBar::UpdateShortCutTips()
{
    if (!allButtonsBut12And13())
        return;
    setGrabbingTip();
    m_pButtons[BtnRunOnce]->setToolTip(tr("Run Once"));
    setDisplayTip();
    m_pButtons[BtnSaveImg]->setToolTip(tip(tr("Capture and Save"), SHORTCUT_KEY_IMGSAVE));
    setRecordTips();
    m_pButtons[BtnZoomOut]->setToolTip(tip(tr("Zoom Out"), SHORTCUT_KEY_ZOOMOUT));
    m_pButtons[BtnZoomIn]->setToolTip(tip(tr("Zoom In"), SHORTCUT_KEY_ZOOMIN));
    setFitTip();
}

// ---- button pictures -----------------------------------------------------

void QRenderToolBar::setArrangedPictures(int number, const QString& base, bool selectedLook)
{
    // "_full" goes in before the state suffix is added, so "capture" in full screen leads to
    // capture_full.png, capture_full_sel.png and capture_full_dis.png.
    setButtonPictures(number, m_bFullScreenLayout ? base + QStringLiteral("_full") : base, selectedLook);
}

// These files name the state before the arrangement, the reverse of setArrangedPictures. The
// prefix "ic_grid_" gives ic_grid_click.png in the normal row and ic_grid_click_full.png in full
// screen.
void QRenderToolBar::setStatePictures(int number, const QString& prefix, bool shown)
{
    const QString suffix = m_bFullScreenLayout ? QStringLiteral("_full.png") : QStringLiteral(".png");
    const QString click = kPictureFolder + prefix + QStringLiteral("click") + suffix;
    setButtonStates(number, shown ? click : kPictureFolder + prefix + QStringLiteral("normal") + suffix,
        click, click, kPictureFolder + prefix + QStringLiteral("disable") + suffix);
}

// The narrow button beside a tool that opens its options. It is 16 by 26 in the normal row and 13
// by 50 in full screen, where it matches the height of the 50-pixel tool beside it.
void QRenderToolBar::drawMoreButton(int number)
{
    if (CustomPushButton* b = button(number)) {
        setArrangedPictures(number, QStringLiteral("more"), false);
        b->setFixedSize(m_bFullScreenLayout ? QSize(13, 50) : QSize(16, 26));
    }
}

void QRenderToolBar::UpdateContinousShotBtn(bool bGrabbing)
{
    m_bGrabbing = bGrabbing;
    setGrabbingTip();
    setArrangedPictures(BtnGrabbing,
        bGrabbing ? QStringLiteral("stop") : QStringLiteral("render_tool_run_continuously"), false);
    setButtonSize(BtnGrabbing, 34, 50);
}

void QRenderToolBar::UpdateRunOnceBtnImg(bool bEnable)
{
    // The caller's wish alone is not enough: while a single frame is still marked busy the button
    // stays disabled, even if acquisition is stopped.
    setButtonEnabled(BtnRunOnce, bEnable && !m_bRunOnceBusy);
    setArrangedPictures(BtnRunOnce, QStringLiteral("render_tool_run_once"), false);
    setButtonSize(BtnRunOnce, 34, 50);
}

void QRenderToolBar::UpdateRenderBtnImg(bool bDisplay)
{
    m_bLiveView = bDisplay;
    setDisplayTip();
    setArrangedPictures(BtnDisplay, bDisplay ? QStringLiteral("NotRender") : QStringLiteral("render"), false);
    setButtonSize(BtnDisplay, 34, 50);
}

void QRenderToolBar::UpdateCaptureBtnImg()
{
    setArrangedPictures(BtnSaveImg, QStringLiteral("capture"), false);
    setButtonSize(BtnSaveImg, 34, 50);
}

void QRenderToolBar::UpdateRecordBtnImg(bool bRecording)
{
    // Stored first, because setRecordTips chooses its text from this flag.
    m_bRecording = bRecording;
    setRecordTips();
    setArrangedPictures(
        BtnRecord, m_bRecordVideo ? QStringLiteral("record") : QStringLiteral("MultiCapture"), bRecording);
    setButtonSize(BtnRecord, 34, 50);
    // The mode cannot be switched during a recording, so the button that offers the switch is
    // disabled until the recording ends.
    setButtonEnabled(BtnRecordEdit, !bRecording);
}

void QRenderToolBar::UpdateRecordBtnEdit()
{
    setRecordTips();
    drawMoreButton(BtnRecordEdit);
}

void QRenderToolBar::UpdateCrossHelperBtnImg(bool bShown)
{
    m_bCrossLineShown = bShown;
    UpdateCrossHelperTip(bShown);
    setArrangedPictures(BtnCrossHelper, QStringLiteral("crossHelperLine"), bShown);
    setButtonSize(BtnCrossHelper, 34, 50);
}

void QRenderToolBar::UpdateGridBtnImg(bool bShown)
{
    m_bGridShown = bShown;
    UpdateGridTip(bShown);
    setStatePictures(BtnGrid, QStringLiteral("ic_grid_"), bShown);
    setButtonSize(BtnGrid, 34, 50);
}

void QRenderToolBar::UpdateHistogramBtnImg(bool bShown)
{
    m_bHistogramShown = bShown;
    setStatePictures(BtnHistogram, QStringLiteral("ic_histogram_"), bShown);
    setButtonSize(BtnHistogram, 34, 50);
}

void QRenderToolBar::UpdateCrossHelperEditBtnImg()
{
    drawMoreButton(BtnHelperEdit);
}

void QRenderToolBar::UpdateGridEditBtnImg()
{
    drawMoreButton(BtnGridEditor);
}

void QRenderToolBar::UpdateRGBExportBtnImg()
{
    setArrangedPictures(BtnRGBExport, QStringLiteral("RGBExport"), false);
}

void QRenderToolBar::UpdateTemperatureSetBtnImg()
{
    const QString prefix = m_bFullScreenLayout
        ? QStringLiteral(":/Vesk/Temperature/tabicon_temperature_large_")
        : QStringLiteral(":/Vesk/Temperature/tabicon_temperature_");
    setButtonStates(BtnTemperatureSet, prefix + QStringLiteral("normal.png"),
        prefix + QStringLiteral("hover.png"), prefix + QStringLiteral("click.png"),
        prefix + QStringLiteral("disable.png"));
}

void QRenderToolBar::UpdateZoomBtnImg()
{
    // Visibility is worked out again at each redraw, so a change of full-screen mode reaches the
    // zoom controls through this call.
    const bool shown = zoomControlsShown();
    setButtonVisible(BtnZoomOut, shown);
    setButtonVisible(BtnZoomIn, shown);
    if (m_pLabelZoomRate)
        m_pLabelZoomRate->setVisible(shown);
    setButtonPictures(BtnZoomOut, QStringLiteral("ZoomOut"), false);
    setButtonPictures(BtnZoomIn, QStringLiteral("ZoomIn"), false);
}

void QRenderToolBar::UpdateFitToWindowActualSizeBtnImg(bool bFitToWindow)
{
    CustomPushButton* b = button(BtnFitActual);
    if (!b)
        return;
    b->setVisible(zoomControlsShown());
    // The flag picks the tip and the picture together: true gives "Fit To Window" with its
    // picture, false gives "Actual Size". It has to be set before setFitTip reads it.
    m_bFitToWindow = bFitToWindow;
    setFitTip();
    setButtonPictures(
        BtnFitActual, bFitToWindow ? QStringLiteral("FitToWindow") : QStringLiteral("ActualSize"), false);
    // The zoom controls have one picture set and keep the 34-pixel size in both arrangements,
    // unlike the tools at the left.
    b->setFixedSize(34, 34);
    b->repaint();
}

void QRenderToolBar::UpdateZoomRateText(const QString& strRate)
{
    if (!m_pLabelZoomRate)
        return;
    // The text "150" becomes "-150%-": only %1 is a placeholder, and the percent sign after it
    // stays as it is.
    m_pLabelZoomRate->setText(QStringLiteral("-%1%-").arg(strRate));
    // A rate of more digits widens the label rather than run under the zoom
    // buttons beside it.
    const int needed = m_pLabelZoomRate->fontMetrics().horizontalAdvance(m_pLabelZoomRate->text()) + 4;
    // A text 60 pixels wide needs 64 and widens the label to that, while one of 40 needs 44 and
    // leaves it at 55. The width shrinks again with a shorter rate, and zoomGroupWidth counts
    // whatever it is at the time.
    m_pLabelZoomRate->setFixedWidth(qMax(kZoomRateWidth, needed));
}

// ---- positions -------------------------------------------------------------

QPoint QRenderToolBar::getCrossEditorPosition()
{
    CustomPushButton* edit = button(BtnHelperEdit);
    CustomPushButton* grid = button(BtnGrid);
    if (!edit || !grid)
        return QPoint();
    // Lines up with the left edge of the configurator button but drops by the grid button's
    // height. In the normal row the configurator button is only 26 high, so its own height would
    // end above the bottom of the 34-pixel tools.
    return edit->mapToGlobal(QPoint(0, grid->height()));
}

// The point is in screen coordinates, at the lower left of the grid button itself and not of its
// configurator button. Without a grid button it is (0, 0).
QPoint QRenderToolBar::getGridEditorPosition()
{
    CustomPushButton* grid = button(BtnGrid);
    if (!grid)
        return QPoint();
    return grid->mapToGlobal(QPoint(0, grid->height()));
}

// Does nothing until recordModeWidget has made the pop-up, so that call has to come first.
void QRenderToolBar::CaclModeChangePos()
{
    CustomPushButton* record = button(BtnRecord);
    if (!record || !m_pRecordModeWidget)
        return;
    const QRect g = record->geometry();
    // One pixel less than the full height lets the pop-up touch the button without a gap. A button
    // at top 4 and 34 high puts the pop-up at 37.
    const QPoint below(g.left(), g.top() + g.height() - 1);
    // The button's geometry is relative to the inner toolbar, but the mapping starts from this
    // window. The result relies on the inner toolbar filling the window from its top left corner,
    // with the title hidden and the border 0 as InitCtrl sets them.
    m_pRecordModeWidget->move(mapToGlobal(below));
}

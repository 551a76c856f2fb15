// The window framework in one skin: a framed dialog with title bar, menu,
// tool bar, dock, sliders, combo boxes and button bar; an open menu; a tool
// tip; and a message box of each kind.
#include "DialogGallery.h"

#include "GalleryFit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "skinkit/CustomComboBox.h"
#include "skinkit/CustomDockTitleBar.h"
#include "skinkit/CustomDockWidget.h"
#include "skinkit/CustomDotSlider.h"
#include "skinkit/CustomDrawSlider.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomMainWindow.h"
#include "skinkit/CustomMenu.h"
#include "skinkit/CustomMessageBox.h"
#include "skinkit/CustomProcessSlider.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomSlider.h"
#include "skinkit/CustomTitleBar.h"
#include "skinkit/CustomToolBar.h"
#include "skinkit/CustomToolTip.h"
#include "skinkit/CustomTwoHandleSlider.h"
#include "skinkit/CustomWidget.h"

namespace {

// grab() renders the widget itself and doesn't copy the screen, so windows lying over it don't get
// into the picture. A failed write counts as 1 and skips the text check; otherwise the result of
// textsCut() is the count.
int save(QWidget* widget, const QString& path)
{
    QApplication::processEvents();
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return textsCut(widget, path);
}

// Builds a new menu on each call, so the title bar's two entries don't share one. It mixes plain,
// checked and disabled entries, separators and a submenu to show each state in one picture. The
// parent owns the result.
CustomMenu* fileMenu(QWidget* parent)
{
    auto* menu = new CustomMenu(parent);
    // Qt draws the text after the tab in the shortcut column; it registers no shortcut.
    menu->addAction("Open project...\tCtrl+O");
    menu->addAction("Save project\tCtrl+S");
    menu->addSeparator();
    QAction* checked = menu->addAction("Show grid");
    checked->setCheckable(true);
    checked->setChecked(true);
    QAction* disabled = menu->addAction("Export (no camera)");
    disabled->setEnabled(false);
    // addMenu() doesn't take ownership of a submenu, so the parent given here is what gets it
    // deleted.
    auto* recent = new CustomMenu("Recent files", menu);
    recent->addAction("line-scan.ubx");
    menu->addMenu(recent);
    menu->addSeparator();
    menu->addAction("Exit");
    return menu;
}

// Puts a caption in front of a slider and takes the slider over: callers create it without a
// parent and it ends up a child of the row. The caption has a fixed width, so the sliders of all
// rows begin at the same x.
QWidget* sliderRow(const QString& name, QWidget* slider, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new CustomLabel(name, row);
    caption->cSetStyleSelector("Secondary");
    caption->setFixedWidth(110);
    layout->addWidget(caption);
    slider->setParent(row);
    // The stretch factor gives the slider all the width left beside the caption.
    layout->addWidget(slider, 1);
    return row;
}

// Builds the whole sample dialog without showing it; the caller owns it. menuOut must not be null.
// It receives the "File" menu, which is a child of the title bar and so is gone once the dialog is
// deleted.
CustomMainWindow* framedDialog(QWidget** menuOut)
{
    auto* dialog = new CustomMainWindow;
    dialog->setFixedSize(820, 600);
    CustomTitleBar* bar = dialog->cTitleBar();
    bar->cSetTitleControls(CustomTitleBar::MinBtn | CustomTitleBar::MaxBtn | CustomTitleBar::CloseBtn
        | CustomTitleBar::StayOnTopBtn);
    bar->cSetTitleText("Camera settings");
    CustomMenu* menu = fileMenu(bar);
    bar->cAddMenu("File", menu);
    bar->cAddMenu("View", fileMenu(bar));
    *menuOut = menu;

    // A main window inside the dialog, because a dock widget can only be docked in a QMainWindow.
    // It starts without a parent and is handed to the dialog once it is filled.
    auto* content = new QMainWindow;
    auto* central = new CustomWidget(content);
    central->cSetStyleSelector("Window");
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* tools = new CustomToolBar(central);
    tools->cSetStyleSelector("ToolBar");
    tools->setFixedHeight(36);
    tools->cAddSpacing(10);
    // cAddButton() returns a pointer to what was added, so the size can be set in the same
    // statement.
    tools->cAddButton(new CustomPushButton("Connect", tools, CustomPushButton::LittleBase))
        ->setFixedSize(80, 26);
    tools->cAddSpacing(6);
    tools->cAddButton(new CustomPushButton("Grab", tools, CustomPushButton::LittleBase))
        ->setFixedSize(64, 26);
    tools->cAddSpacing(10);
    tools->cAddSeperator();
    tools->cAddSpacing(10);
    tools->cAddLabel(new CustomLabel("Trigger", tools));
    tools->cAddSpacing(8);
    CustomComboBox* trigger = tools->cAddCommBox();
    trigger->addItems({ "Off", "Line 0", "Software" });
    trigger->setFixedSize(120, 26);
    tools->cAddEnd();
    column->addWidget(tools);

    auto* page = new QWidget(central);
    auto* form = new QVBoxLayout(page);
    form->setContentsMargins(20, 16, 20, 16);
    form->setSpacing(14);
    // The sliders below have no parent yet; sliderRow() gives them one.
    auto* plain = new CustomDrawSlider;
    plain->cSetRange(0, 100);
    plain->cSetValue(35);
    plain->cSetShowTextTip(true, { "Min", "Max" }, CustomDrawSlider::TextAtEnds);
    plain->setFixedHeight(28);
    form->addWidget(sliderRow("Gain", plain, page));
    auto* exposure = new CustomDrawSlider;
    exposure->cSetRange(0, 1000000);
    // Only 1.2 percent of the range, which puts the value close to the left end.
    exposure->cSetValue(12000);
    exposure->cSetShowToolTip(true);
    exposure->setFixedHeight(44);
    form->addWidget(sliderRow("Exposure (us)", exposure, page));
    auto* dots = new CustomDotSlider;
    dots->cSetRange(0, 4);
    dots->cSetValue(2);
    dots->setFixedHeight(46);
    form->addWidget(sliderRow("Sharpness", dots, page));
    auto* range = new CustomTwoHandleSlider;
    range->cSetRange(0, 255);
    range->cInitValue(40, 200);
    range->setFixedHeight(46);
    form->addWidget(sliderRow("Level range", range, page));
    auto* process = new CustomProcessSlider;
    process->cSetRange(0, 600);
    process->cInitValue(420, 180);
    process->setFixedHeight(46);
    form->addWidget(sliderRow("Playback", process, page));
    auto* qt = new CustomSlider(Qt::Horizontal);
    qt->setRange(0, 10);
    qt->setValue(6);
    form->addWidget(sliderRow("Plain slider", qt, page));

    auto* combos = new QHBoxLayout;
    combos->setSpacing(12);
    auto* single = new CustomComboBox(page, CustomComboBox::Default, false);
    single->addItems({ "Mono8", "BayerRG8", "RGB8" });
    single->setFixedSize(150, 28);
    combos->addWidget(single);
    auto* multi = new CustomComboBox(page, CustomComboBox::Default, true);
    multi->cSetMultiCheckItems({ { 1, "Exposure" }, { 2, "Gain" }, { 4, "White balance" } });
    // The item values 1, 2 and 4 are separate bits, so 5 = 1 + 4 means "Exposure" and "White
    // balance", without "Gain".
    multi->cSetMultiCheckValue(5);
    multi->setFixedSize(200, 28);
    combos->addWidget(multi);
    auto* dark = new CustomComboBox(page, CustomComboBox::DarkBlack, false);
    dark->addItems({ "1x1", "2x2", "3x3" });
    dark->setFixedSize(100, 28);
    combos->addWidget(dark);
    auto* off = new CustomComboBox(page, CustomComboBox::Default, false);
    off->addItem("Disabled");
    off->setEnabled(false);
    off->setFixedSize(110, 28);
    combos->addWidget(off);
    combos->addStretch();
    form->addLayout(combos);
    // Takes up the spare height, so the rows above keep their spacing.
    form->addStretch();
    column->addWidget(page, 1);
    content->setCentralWidget(central);

    auto* dock = new CustomDockWidget("Device", content);
    auto* dockBar = new CustomDockTitleBar(dock);
    dockBar->SetTitle("Device");
    dockBar->cSetTitleControls(CustomDockTitleBar::DockExpandBtn | CustomDockTitleBar::DockCloseBtn);
    dock->setTitleBarWidget(dockBar);
    auto* dockBody = new CustomWidget(dock);
    dockBody->cSetStyleSelector("Panel");
    auto* dockLayout = new QVBoxLayout(dockBody);
    dockLayout->addWidget(new CustomLabel("GigE  192.168.1.20", dockBody));
    dockLayout->addWidget(new CustomLabel("USB3  SN 00412", dockBody));
    dockLayout->addStretch();
    dockBody->setMinimumWidth(200);
    dock->setWidget(dockBody);
    // The user can't move, float or close the dock. This doesn't stop code from doing so, and
    // setFloating() below still works.
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    content->addDockWidget(Qt::LeftDockWidgetArea, dock);
    // The dock is built as a frameless window of its own; docking it is the owner's call.
    dock->setFloating(false);

    dialog->cSetCentralWidget(content);
    // The button's name is given first, then CustomBtn in the next call includes it among the
    // buttons.
    dialog->cAddCustomButtons({ "Apply" });
    dialog->cSetButtons(CustomMainWindow::CustomBtn | CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
    dialog->cSetMainButton(-1);
    return dialog;
}

} // namespace

// Shows each window without blocking, grabs it and goes on, so no user input is needed. The menu
// and the tool tip depend on the dialog, which is why it is deleted only after their pictures; the
// message boxes stand alone. Returns the sum of what save() reported, and a failure doesn't stop
// the pictures after it.
int writeDialogGallery(const QString& skin, const QString& outDir)
{
    int failures = 0;
    QWidget* menu = nullptr;
    CustomMainWindow* dialog = framedDialog(&menu);
    dialog->move(40, 40);
    dialog->show();
    failures += save(dialog, QStringLiteral("%1/Dialog_%2.png").arg(outDir, skin));

    // Valid because framedDialog() stores a CustomMenu in this pointer.
    auto* openMenu = static_cast<CustomMenu*>(menu);
    // popup() returns at once, whereas exec() would wait for a choice and the picture would never
    // be taken.
    openMenu->popup(QPoint(60, 80));
    QApplication::processEvents();
    // Highlights the first entry to show the selected state. The check is needed because first()
    // must not be called on an empty list.
    if (!openMenu->actions().isEmpty())
        openMenu->setActiveAction(openMenu->actions().first());
    failures += save(openMenu, QStringLiteral("%1/Menu_%2.png").arg(outDir, skin));
    openMenu->hide();

    CustomToolTip::showText(
        QPoint(300, 300), "Exposure time of the sensor\r\nin microseconds", dialog, QRect(), 60000, true);
    QApplication::processEvents();
    // showText() is used without getting the tip's widget back, so it is searched for among the
    // top-level windows by object name. The visibility check passes over a tip that exists but is
    // hidden.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("CustomToolTip_label") && w->isVisible())
            failures += save(w, QStringLiteral("%1/ToolTip_%2.png").arg(outDir, skin));
    }
    delete dialog;

    // One row for each kind of box. The name only goes into the file name. "Warning" has no
    // heading and "Ask" no text, so the pictures also show the layout with one of the two missing.
    const struct {
        const char* name;
        CustomMessageBox::HintIconStyle icon;
        const char* heading;
        const char* text;
        CustomMainWindow::Buttons buttons;
    } boxes[] = {
        { "Information", CustomMessageBox::Information, "Recording finished",
            "312 frames were written to disk.", CustomMainWindow::OKBtn },
        { "Warning", CustomMessageBox::Warning, "", "The disk is nearly full.", CustomMainWindow::OKBtn },
        { "Error", CustomMessageBox::Error, "Connect Failed [Error Code : 0x90006003]",
            "The camera did not answer within the time-out; check the cable and the network card.",
            CustomMainWindow::OKBtn },
        { "Ask", CustomMessageBox::Ask, "Disconnect all cameras?", "",
            CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn },
        { "Success", CustomMessageBox::Success, "Firmware updated", "Restart the camera to use it.",
            CustomMainWindow::OKBtn },
    };
    for (const auto& b : boxes) {
        // A new box for each row, so no text or button of the previous one carries over.
        auto* box = new CustomMessageBox;
        box->cSetButtons(b.buttons);
        box->cSetContent(b.text);
        box->cSetTextTitle(b.heading);
        box->cSetHintStyle(b.icon);
        // Comes after the last setter and before show(), so the box is complete when it appears.
        box->cEndSetParameter();
        box->show();
        failures += save(box, QStringLiteral("%1/MessageBox_%2_%3.png").arg(outDir, b.name, skin));
        delete box;
    }
    return failures;
}

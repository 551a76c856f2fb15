/*
 * Builds pages of sample controls, grabs them as PNG pictures and adds up the failures. The page
 * builders return a window without a parent, which writeControlGallery() shows, passes to save()
 * and deletes before it builds the next; the pop-up slider, the save hint and the loading dialog
 * are windows of their own and are grabbed separately. The skin argument only goes into the file
 * names, so the skin must be in force before the call, and the output directory must exist,
 * because saving a picture doesn't create it.
 */
#include "ControlGallery.h"

#include "GalleryFit.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QVBoxLayout>
#include <cstdio>

#include "skinkit/CustomAdaptiveStringWidget.h"
#include "skinkit/CustomCheckHeaderView.h"
#include "skinkit/CustomDotSelector.h"
#include "skinkit/CustomDoubleSpinBox.h"
#include "skinkit/CustomFolderSelectWidget.h"
#include "skinkit/CustomFrame.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomLineEdit.h"
#include "skinkit/CustomListWidget.h"
#include "skinkit/CustomLoadingDialog.h"
#include "skinkit/CustomSaveDoneHintDlg.h"
#include "skinkit/CustomSelectWidget.h"
#include "skinkit/CustomSliderSpinBox.h"
#include "skinkit/CustomSpinBox.h"
#include "skinkit/CustomSpinBox64.h"
#include "skinkit/CustomSwitchButton.h"
#include "skinkit/CustomTableWidget.h"
#include "skinkit/CustomTextEdit.h"
#include "skinkit/CustomTreeWidget.h"

namespace {

// Returns 1 if the picture can't be written, and otherwise what textsCut() reports for the widget,
// so one call covers both the file and the texts in it. The paths of written files go to stdout
// and errors to stderr.
int save(QWidget* widget, const QString& path)
{
    // Lets pending layout and style events run first, or the picture could show the widget half
    // arranged.
    QApplication::processEvents();
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return textsCut(widget, path);
}

CustomLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new CustomLabel(text, parent);
    l->cSetStyleSelector("Secondary");
    return l;
}

// All controls are children of the returned frame, so deleting the frame is enough. The size is
// fixed, which keeps the pictures of different skins comparable.
QWidget* inputs()
{
    auto* window = new CustomFrame;
    window->setFixedSize(760, 470);
    auto* grid = new QGridLayout(window);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    int row = 0;
    // Puts one caption and control on the next grid row. It captures row by reference, so the
    // calls fill the grid from top to bottom in the order they are made.
    auto add = [&](const QString& name, QWidget* w) {
        grid->addWidget(caption(name, window), row, 0);
        grid->addWidget(w, row, 1);
        ++row;
    };
    auto* edit = new CustomLineEdit("Camera 1", window);
    add("Line edit", edit);
    auto* search = new CustomLineEdit("Search features", window);
    search->cSetEnableSearchButton(true);
    add("Line edit with search", search);
    auto* select = new CustomSelectWidget(window);
    select->setText("Mono8");
    add("Select widget", select);
    auto* folder = new CustomFolderSelectWidget(window);
    folder->setText("/opt/Tarvo/bin/Temp/Data");
    add("Folder select", folder);

    auto* spins = new QWidget(window);
    auto* spinRow = new QHBoxLayout(spins);
    // Without margins the first spin box lines up with the controls in the rows above and below.
    spinRow->setContentsMargins(0, 0, 0, 0);
    auto* s1 = new CustomSpinBox(spins);
    s1->setRange(0, 100);
    s1->setValue(42);
    auto* s2 = new CustomDoubleSpinBox(spins);
    s2->setRange(-10, 10);
    s2->setValue(2.5);
    auto* s3 = new CustomSpinBox64(spins);
    // The upper limit is the largest signed 64-bit number, and the value 9000000000 lies beyond
    // the 2147483647 that a 32-bit int can hold, so this shows what the plain spin box couldn't.
    s3->setRange(0, 9223372036854775807LL);
    s3->setValue(9000000000LL);
    s3->setMinimumWidth(130);
    auto* s4 = new CustomSpinBox(spins, Custom::GrayWhite);
    s4->setValue(7);
    auto* s5 = new CustomSpinBox(spins);
    s5->setEnabled(false);
    // The spin boxes have different classes, and a braced list in a range-for needs one common
    // type, hence the casts.
    for (QWidget* s : { static_cast<QWidget*>(s1), static_cast<QWidget*>(s2), static_cast<QWidget*>(s3),
             static_cast<QWidget*>(s4), static_cast<QWidget*>(s5) })
        spinRow->addWidget(s);
    add("Spin boxes", spins);

    auto* slider = new CustomSliderSpinBox(window, Custom::Default, CustomSliderSpinBox::SliderBeside);
    slider->cSetRange(0, 1000);
    slider->cSetValue(350);
    slider->setFixedHeight(30);
    add("Slider spin box", slider);
    // Unlike the slider above, this one keeps its slider in a separate window, which isn't part of
    // the page's picture; writeControlGallery() looks it up through cPopupWindow().
    auto* popup = new CustomSliderSpinBox(window, Custom::Default, CustomSliderSpinBox::SliderPopup);
    popup->cSetRange(-100, 100);
    popup->cSetValue(25);
    popup->setFixedSize(120, 30);
    add("Pop-up slider spin box", popup);

    auto* sw = new CustomSwitchButton(window);
    sw->cSetButtonNames({ "Continuous", "Software", "Hardware" });
    sw->cSetCheckIndex(1);
    sw->setFixedHeight(30);
    add("Switch button", sw);
    auto* dots = new CustomDotSelector(window);
    dots->cSetDotNumber(5);
    dots->cSetCurrentDot(2);
    dots->setFixedSize(180, 20);
    add("Dot selector", dots);
    auto* text = new CustomTextEdit(window);
    text->setPlainText("A skinned text edit.\nIts sheet is built from the skin attributes.");
    text->setFixedHeight(70);
    add("Text edit", text);
    // After ten calls of add(), row is 10, one past the last used row. The empty row takes the
    // spare height and the controls stay packed at the top.
    grid->setRowStretch(row, 1);
    return window;
}

QWidget* itemViews()
{
    auto* window = new CustomFrame;
    window->setFixedSize(760, 520);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(8);

    layout->addWidget(caption("Tree widget: check box and progress cells", window));
    auto* tree = new CustomTreeWidget(window);
    tree->setColumnCount(3);
    tree->setHeaderLabels({ "Device", "Enabled", "Upload" });
    auto* gige = new QTreeWidgetItem(tree, QStringList { "GigE" });
    auto* cam1 = new QTreeWidgetItem(gige, QStringList { "Camera 192.168.1.20" });
    auto* cam2 = new QTreeWidgetItem(gige, QStringList { "Camera 192.168.1.21" });
    // Expands only items that already exist, so it has to follow the creation of the camera items;
    // otherwise they would stay hidden under their parent.
    tree->expandAll();
    tree->setColumnWidth(0, 260);
    tree->setColumnWidth(1, 90);
    tree->setCheckBoxVisible(cam1, 1, true);
    tree->setCellCheckState(cam1, 1, Qt::Checked, false);
    tree->setCheckBoxVisible(cam2, 1, true);
    tree->setProgressBarVisible(cam1, 2, true, 0, 100);
    tree->updateProgressBarValue(cam1, 2, 65);
    // A range that doesn't start at zero: 75 is 25 steps into the 100 between 50 and 150, a
    // quarter of the way, whereas the cell above is at 65 of 100.
    tree->setProgressBarVisible(cam2, 2, true, 50, 150);
    tree->updateProgressBarValue(cam2, 2, 75);
    tree->setFixedHeight(130);
    layout->addWidget(tree);

    layout->addWidget(caption("Table widget with a sort and check header", window));
    auto* table = new CustomTableWidget(window);
    auto* header = new CustomCheckHeaderView(table);
    // Replaced before the columns are created; the header's check box and sort settings follow
    // once the columns they refer to exist.
    table->setHorizontalHeader(header);
    table->connetSectionResized(true);
    table->setColumnCount(4);
    table->setRowCount(4);
    table->setHorizontalHeaderLabels({ "", "Level", "Content", "Progress" });
    header->setCheckBoxVisible(0, true);
    // Partially checked to agree with the rows, of which only 1 and 3 are checked further down.
    header->setCheckState(0, Qt::PartiallyChecked, false);
    header->enableSort(1, true);
    header->showSortIcon(1);
    header->setSortRule(1, true);
    const char* levels[] = { "Information", "Warning", "Critical", "Information" };
    for (int r = 0; r < 4; ++r) {
        table->setItem(r, 1, new QTableWidgetItem(levels[r]));
        table->setItem(r, 2, new QTableWidgetItem(QString("Message number %1 of the log").arg(r + 1)));
        // The last row uses the other kind of check box, so that both appear in one picture.
        if (r < 3)
            table->setCheckBoxVisible(r, 0, true);
        else
            table->setBlockCheckBoxVisible(r, 0, true);
        table->setProgressBarVisible(r, 3, true, 0, 100);
        // Gives 0, 33, 66 and 99, from an empty bar to a nearly full one.
        table->updateProgressBarValue(r, 3, r * 33);
    }
    table->setCellCheckState(1, 0, Qt::Checked, false);
    table->setCellCheckState(3, 0, Qt::Checked, false);
    table->setColumnWidth(0, 60);
    table->setColumnWidth(1, 110);
    table->setColumnWidth(2, 260);
    table->setFixedHeight(190);
    layout->addWidget(table);

    layout->addWidget(caption("List widget", window));
    auto* list = new CustomListWidget(window);
    list->addItems({ "Layout 1x1", "Layout 2x2", "Layout 3x3", "Custom layout" });
    list->setCurrentRow(1);
    list->setFixedHeight(110);
    layout->addWidget(list);
    layout->addStretch();
    return window;
}

QWidget* hints()
{
    auto* window = new CustomFrame;
    window->setFixedSize(760, 300);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(caption("Adaptive hint widgets", window));
    auto* row = new QVBoxLayout;
    row->addWidget(new CustomAdaptiveStringWidget(window, "The camera was found on the network.",
        CustomAdaptiveStringWidget::Information, "Camera found", QSize(340, 90)));
    // No title, a longer text and less height than the hint above, to show how the widget arranges
    // itself without a heading.
    row->addWidget(new CustomAdaptiveStringWidget(window,
        "The packet size is larger than the network card accepts; frames may be lost until it is lowered.",
        CustomAdaptiveStringWidget::Warning, QString(), QSize(340, 60)));
    layout->addLayout(row);
    layout->addStretch();
    return window;
}

} // namespace

int writeControlGallery(const QString& skin, const QString& outDir)
{
    int failures = 0;
    QWidget* a = inputs();
    a->show();
    // Passing both values in one arg() call replaces the markers in a single pass, so a percent
    // sign in the directory name can't be taken for a marker.
    failures += save(a, QStringLiteral("%1/Inputs_%2.png").arg(outDir, skin));
    // The pop-up slider, opened under its spin box.
    for (auto* box : a->findChildren<CustomSliderSpinBox*>()) {
        // Sliders without a pop-up window return null here and are skipped.
        if (box->cPopupWindow()) {
            // Nothing here shows the pop-up directly: opening it is left to the spin box gaining
            // the focus, and the events are processed before the grab.
            box->getSpinBox()->setFocus();
            QApplication::processEvents();
            failures += save(box->cPopupWindow(), QStringLiteral("%1/PopupSlider_%2.png").arg(outDir, skin));
        }
    }
    // Only after the loop, because the boxes and the pop-up come from this page.
    delete a;

    QWidget* b = itemViews();
    b->show();
    failures += save(b, QStringLiteral("%1/ItemViews_%2.png").arg(outDir, skin));
    delete b;

    QWidget* c = hints();
    c->show();
    failures += save(c, QStringLiteral("%1/Hints_%2.png").arg(outDir, skin));
    delete c;

    // Lives on the stack without a parent, so it is destroyed on return and must not be deleted.
    CustomSaveDoneHintDlg done(nullptr, "The image was saved.", "/opt/Tarvo/bin/Temp/Data/Image_0001.bmp");
    done.resize(460, 70);
    done.show();
    failures += save(&done, QStringLiteral("%1/SaveDone_%2.png").arg(outDir, skin));
    done.hide();

    CustomLoadingDialog::showLoading("Connecting the camera...", 0);
    // The same 0 is used to show, fetch and hide the dialog. It is fetched while it is showing,
    // and hidden only after its picture is taken.
    failures
        += save(CustomLoadingDialog::loadingDialog(0), QStringLiteral("%1/Loading_%2.png").arg(outDir, skin));
    CustomLoadingDialog::hideLoading(0);
    return failures;
}

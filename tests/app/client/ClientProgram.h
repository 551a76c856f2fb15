// What the client tests share: the program's own start-up in this process
// under X, the virtual producer in its folder, and the few looks and clicks
// a user makes on the program's widgets (device rows, toolbar buttons,
// feature rows, the exit question).
#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>

class CustomPushButton;
class QComboBox;
class VeskCCMWidget;
class QCameraTask;
class QDevListWidget;
class QRenderToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QVeskMainWindow;
class VeskMultiFrameSelectWidget;
class TempDataRoot;

namespace ClientProgram {

// The program's producer folder with the virtual GenTL producer, its files
// named absolutely, as run.sh puts it.
void placeVirtualProducer(const TempDataRoot& root);

QDevListWidget* deviceList(QVeskMainWindow* w);
// The list's tree of devices showing that serial number (the information
// box below it is a tree too); null until a pass has listed it.
QTreeWidget* deviceTree(QDevListWidget* list, const QString& serial);
// The device list's tree once a pass has listed the camera, with the
// camera's id; null when no pass listed it in time.
QTreeWidget* listedCamera(QVeskMainWindow* w, const QString& serial, long* id, int timeoutMs = 10000);

QCameraTask* cameraTask(long id);
bool connected(long id);
bool grabbing(long id);
unsigned framesOf(long id);

// The device list's row of a camera, found by the serial number it shows.
QTreeWidgetItem* rowOf(QTreeWidget* tree, const QString& serial);
// A click and a double-click on the camera's row, as a user opens it.
bool doubleClickRow(QTreeWidget* tree, const QString& serial);
// The camera listed, its row double-clicked and the camera connected with
// its view, within 10 s each; its id in *id once listed.
bool openListedCamera(QVeskMainWindow* w, const QString& serial, long* id);
// The selected row's button at its right end (disconnect for an open camera).
bool clickRowButton(QTreeWidget* tree, const QString& serial);

// The shown button of a camera view's toolbar with that name: the embedded
// one or, where the mode floats it, the floating one.
CustomPushButton* viewButton(long id, const char* name);
bool clickViewButton(long id, const char* name);

// Clicks the row showing that text in any of the window's item views.
bool clickRow(QWidget* window, const QString& text);
// The shown editor of a feature row, once it takes input.
template <class Editor> Editor* featureEditor(QWidget* window, const QString& feature, int timeoutMs = 5000);

QStringList filesBelow(const QString& folder, const QString& pattern);

// Presses the button with that text on the next modal box that comes up
// with it, polling every 200 ms; *asked turns true when it did.
void answerNextModal(QWidget* owner, const QString& button, bool* asked);
// Closes the window from its title bar's close button, answering the exit
// question with OK.
void quitFromTitleBar(QVeskMainWindow* w, bool* asked);

// The shown status-bar text of a camera view that starts with the caption
// (empty when no such text is shown).
QString viewStatusText(long id, const QString& caption);
// The number in a status text after its caption ("Image Number: 120"), -1
// when there is none.
double statusNumber(const QString& text, const QString& caption);

// The shown message box (a window of the program) one of whose texts holds
// the text; null while none is up.
QWidget* messageBoxShowing(const QString& text);
// Clicks the button with that text on the box.
bool clickBoxButton(QWidget* box, const QString& button);

// Answers the next file dialog that comes up, polling every 100 ms: the
// folder and name it proposes go to *proposed, the answer made of them is
// typed into its file-name field and taken with Return.
void answerNextFileDialog(
    QWidget* owner, std::function<QString(const QString& proposed)> answer, QString* proposed);

// Unchecks (or checks) one item of a camera view's status-item chooser, which
// the status bar's button opens, and closes the chooser again.
bool toggleStatusItem(long id, const QString& item);

// The frames a video file holds, counted by decoding them; -1 when it does
// not open.
int framesInVideo(const QString& path, int* width = nullptr);
// The size of an image file decoded by the image library, invalid when it
// does not decode.
QSize decodedByImageLibrary(const QString& path);

} // namespace ClientProgram

template <class Editor>
Editor* ClientProgram::featureEditor(QWidget* window, const QString& feature, int timeoutMs)
{
    Editor* edit = nullptr;
    const bool ready = QTest::qWaitFor(
        [&] {
            edit = nullptr;
            for (Editor* e : window->findChildren<Editor*>(feature)) {
                if (e->isVisible())
                    edit = e;
            }
            return edit && edit->isEnabled() && !edit->isReadOnly();
        },
        timeoutMs);
    return ready ? edit : nullptr;
}

namespace ClientProgram {

// A shown, enabled editor with that object name (a feature row's node) that
// is on screen in the window, once there is one; null after the timeout.
template <class Editor> Editor* shownEditor(QWidget* window, const QString& node, int timeoutMs = 5000);

} // namespace ClientProgram

template <class Editor>
Editor* ClientProgram::shownEditor(QWidget* window, const QString& node, int timeoutMs)
{
    Editor* found = nullptr;
    QTest::qWaitFor(
        [&] {
            found = nullptr;
            for (Editor* e : window->findChildren<Editor*>(node)) {
                if (e->isVisible() && e->isEnabled() && !e->visibleRegion().isEmpty())
                    found = e;
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}
namespace ClientProgram {

// The texts of a modal box (or any widget): its labels' texts as plain text,
// joined by new lines.
QString textsOf(QWidget* widget);

// Watches the modal boxes that come up while it lives: keeps the texts of
// each and presses the button with that text on it (every box that has
// one). Polls every 50 ms.
class ModalWatcher {
public:
    ModalWatcher(QWidget* owner, const QString& button);
    ~ModalWatcher();
    ModalWatcher(const ModalWatcher&) = delete;
    ModalWatcher& operator=(const ModalWatcher&) = delete;

    const QStringList& seen() const { return m_seen; }
    // True when a box seen so far holds every one of these texts.
    bool sawBoxWith(const QStringList& texts) const;
    bool sawText(const QString& text) const;

private:
    QStringList m_seen;
    QObject* m_timer = nullptr;
    // Tracked, so that a later box built where a deleted one was is still
    // seen as new.
    QPointer<QWidget> m_last;
};

// Keeps the texts each busy indicator (loading dialog) showed, read as it
// goes away: the indicator can come and go between two polls.
class LoadingTexts {
public:
    LoadingTexts();
    ~LoadingTexts();
    LoadingTexts(const LoadingTexts&) = delete;
    LoadingTexts& operator=(const LoadingTexts&) = delete;

    const QStringList& seen() const { return m_seen; }

private:
    QStringList m_seen;
    QObject* m_filter = nullptr;
};

// The view bound to the multi-view's cell that begins at (row, column).
QWidget* cellView(int row, int column);
// The shared placeholder view that stands for no camera, when it exists.
QWidget* placeholderView();

// Whether the message log (the central window's "Log Information" window)
// holds an entry whose content contains the text.
bool messageLogHas(QWidget* window, const QString& text);
// The texts of the message log's first entry whose content contains the
// text, column by column (level, date, content, source); empty when none.
QStringList messageLogEntry(QWidget* window, const QString& text);

// Whether the camera's row in the device list shows it open (bold).
bool rowShowsOpen(QTreeWidget* tree, const QString& serial);

// Clicks the shown button of any top-level window whose tooltip is that
// text (e.g. a toolbar pop-up's button).
bool clickButtonWithToolTip(const QString& toolTip);

// Opens a menu of the title bar with a click on its button (found by the
// button's or the menu's object name) and clicks the entry with that object
// name in it. The entry's work (its dialogs and waits) runs before this
// returns. False when the menu did not come up or the entry was not there
// and enabled.
bool chooseMenuEntry(QWidget* window, const QString& menu, const QString& entry);

// Opens the record-mode pop-up of a view toolbar and takes the mode it
// offers. False when the pop-up did not come up or did not close; why, when
// given, then says which.
bool switchRecordMode(QRenderToolBar* bar, QString* why = nullptr);

// The multi-view's grid, its cells and the views in them.
// The middle of the cell at (row, column) of an even grid of that many
// columns and rows, in the grid's own coordinates.
QPoint gridCellMiddle(QWidget* grid, int row, int column, int columns = 2, int rows = 2);
// The camera whose view the cell shows (-1 for none, -2 and below for a
// local file).
long cameraInCell(int row, int column);
// Drags from `from` (in `source`) to the screen position `to` through the X
// server's drag and drop, as a camera's row is dragged onto a cell.
void dragOnto(QWidget* source, const QPoint& from, const QPoint& to);
// The camera becomes the current one with a click on its picture.
bool pickCamera(long id);
// In a multi-window division the view's toolbar floats and comes up when the
// pointer enters its band, for the current camera while the program is
// active; false when it did not come up.
bool raiseViewToolBar(QWidget* window, long id);
// The button of the camera's floating (or embedded) toolbar, clicked once
// the toolbar is up; empty when it was, else why not.
QString clickRaisedViewButton(QWidget* window, long id, const char* name);
// A double-click on the camera's picture, which the cell's frame takes.
void doubleClickPicture(long id);
// The camera opened by a double-click on its row, dragged onto the grid's
// cell and started from its view's toolbar, grabbing; empty when it is,
// else why not.
QString openIntoCell(QVeskMainWindow* w, const QString& serial, int row, int column, long* id);

// The shown window (or child) of that class once one is up, null when none
// came up in time.
QWidget* waitForShown(const char* className, int timeoutMs = 5000);

// Presses the main window's "Window Division" button; `inChooser` works the
// pop-up while it is up. False when the pop-up did not come up.
bool withDivisionChooser(
    QVeskMainWindow* w, const std::function<void(VeskMultiFrameSelectWidget*)>& inChooser);
// Clicks the pop-up's button (0-2 one, four, nine windows, 3 the editor, 4-7
// a saved division); false when it is not shown.
bool chooseDivision(VeskMultiFrameSelectWidget* chooser, int id);

// Clicks the row with that text in the Features dock's navigator.
bool clickNavigatorRow(QWidget* window, const QString& text);
// An integer feature as the camera holds it; -1 when it cannot be read.
qint64 integerOfCamera(long id, const char* node);
// A shown, enabled push button with that text or object name in the widget.
CustomPushButton* shownButton(QWidget* in, const QString& textOrName, int timeoutMs = 5000);
// A press on the preview, the pointer moved with the button held and a
// release, as a rectangle is drawn over the picture.
void dragOnPreview(QWidget* preview, const QPoint& from, const QPoint& to);
// The region dialog over the preview while it shows, else null.
QWidget* drawDialogOf(QWidget* preview);

// Keeps the texts of every message box and save notice that comes up while
// it lives (a notice with the folder it names), and answers a message box
// that nobody else answered once it has been up for a while with its OK or
// Cancel, so that a box a step did not expect fails that step instead of
// holding the walk. Notices close themselves.
class BoxKeeper {
public:
    BoxKeeper();
    ~BoxKeeper();
    BoxKeeper(const BoxKeeper&) = delete;
    BoxKeeper& operator=(const BoxKeeper&) = delete;

    // The texts seen so far, one entry a box, oldest first.
    const QStringList& seen() const { return m_seen; }
    // How many of them were message boxes answered here.
    int answered() const { return m_answered; }

private:
    void look();
    QObject* m_timer = nullptr;
    QPointer<QWidget> m_box;
    qint64 m_since = 0;
    QList<QPointer<QWidget>> m_kept;
    QStringList m_seen;
    int m_answered = 0;
};

// Runs the script once on the first shown top-level window of that class.
// A window opened from a queued call or inside a modal loop is reached so:
// a timer of the application polls every 50 ms, and the script runs inside
// the window's own event loop. The poll ends after timeoutMs.
void whenWindowShown(const char* className, std::function<void(QWidget*)> script, int timeoutMs = 30000);
// The camera's white-balance ratios, red, green and blue, read through its
// selector (which is left as it was); -1 for one that cannot be read.
std::array<qint64, 3> balanceRatiosOf(QCameraTask* task);

// The editors of the Features dock's rows and pages.
// Picks the combo box's entry with that text with the keys, as a user steps
// through it; false when it has none.
bool chooseEntry(QComboBox* combo, const QString& text);
// The colour-matrix editor of the page's row, shown, once it shows a read.
VeskCCMWidget* shownMatrixEditor(QWidget* page);
// Types the value into the matrix cell (3 x row + column) and takes it with
// Return; true when the cell then shows it.
bool typeIntoMatrixCell(VeskCCMWidget* editor, int index, const QString& text);
// Clicks the page's matrix switch ("Custom_CCMEnable").
bool clickMatrixEnable(QWidget* page);
// The camera's colour matrix, row by row, read through its selector.
std::array<float, 9> colourMatrixOf(QCameraTask* task);
// The camera's LUT as its memory holds it behind "LUTValue_Reg" (4096
// entries of 32-bit big-endian values at 0x8000); empty when unreadable.
QVector<int> lutTableOf(long id);
bool writeLutTable(long id, const QVector<int>& values);
// A press, a move with the button held and a release on the widget (a curve
// editor's plot), at widget points.
void stroke(QWidget* editor, const QPoint& from, const QPoint& to);

// The texts of the flat-field tool's step log, newest first.
QStringList flatFieldSteps(QWidget* tool);

} // namespace ClientProgram

/*
 * Drives the client's widgets from inside the test's own process: finds them, sends clicks and
 * keys through QTest, and reads back what the camera tasks, labels, tables and written files then
 * show. A serial number leads to a row of the device tree and a camera identifier; the identifier
 * leads through QTaskManager to the camera's task and through COMMONINTERFACE to its view. Menus,
 * pop-ups and dialogs may run their own event loop inside the click that opens them, so the
 * helpers arm a timer first and answer from its ticks. Nothing here asserts: a function that can
 * report failure returns false, null, -1 or a text for the test to judge. The waits pump the event
 * loop, so the calls belong on the GUI thread with the application object alive.
 */
#include "ClientProgram.h"

#include "COMMONINTERFACE.h"
#include "IVeskMultiView.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QRenderToolBar.h"
#include "QRenderWidget.h"
#include "QTaskManager.h"
#include "QVeskCentralWindow.h"
#include "QVeskMainWindow.h"

#include "TempDataRoot.h"
#include "VeskCCMWidget.h"
#include "VeskMultiFrameSelectWidget.h"
#include "VeskRecordModeWidget.h"
#include "VirtualProducer.h"

#include <QPropertyLineEdit.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSaveDoneHintDlg.h>
#include <skinkit/CustomTableWidget.h>

#include <Pixmill.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ClientProgram {

// On Linux /proc/self/exe links to the running binary, and canonicalPath() gives the folder the
// link's target lies in, so the producer is taken from vesksim beside the test program whatever
// the working directory is. The leading :: names the global function that takes the folder.
void placeVirtualProducer(const TempDataRoot& root)
{
    ::placeVirtualProducer(
        root, QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/vesksim"));
}

QDevListWidget* deviceList(QVeskMainWindow* w)
{
    QVeskCentralWindow* central = w ? w->centralWindow() : nullptr;
    // The cast gives null when the central window's list is of another class, so callers see one
    // null for no window, no central window and no fitting list.
    return central ? qobject_cast<QDevListWidget*>(central->devListWidget()) : nullptr;
}

// The list may hold several trees; the first one with a matching row is the one to click in. Null
// means that no tree shows the serial number at this moment, which listedCamera uses as its sign
// to go on polling.
QTreeWidget* deviceTree(QDevListWidget* list, const QString& serial)
{
    if (!list)
        return nullptr;
    for (QTreeWidget* t : list->findChildren<QTreeWidget*>()) {
        if (rowOf(t, serial))
            return t;
    }
    return nullptr;
}

// Three things must hold in the same poll: the tree shows the serial number, the list gives an
// identifier that is not negative, and IsEnumDeviceOnce(false) returns true. *id is written at
// every poll, so after a timeout it holds the last lookup's result although the function returns
// null.
QTreeWidget* listedCamera(QVeskMainWindow* w, const QString& serial, long* id, int timeoutMs)
{
    QDevListWidget* list = deviceList(w);
    QTreeWidget* tree = nullptr;
    const bool listed = QTest::qWaitFor(
        [&] {
            *id = list->findCamera(IVeskDevListWidget::FindBySerialNumber, serial);
            tree = deviceTree(list, serial);
            return tree && *id >= 0 && list->IsEnumDeviceOnce(false);
        },
        timeoutMs);
    return listed ? tree : nullptr;
}

// Looks the task up afresh at each call, and connected, grabbing and framesOf go through here
// every time, so none of them keeps a task pointer while the event loop runs and a camera may
// close. Null stands for no registry, no entry or an entry without a task.
QCameraTask* cameraTask(long id)
{
    QTaskManager* registry = QTaskManager::Instance();
    QCameraBasicTask* entry = registry ? registry->GetTaskByID(id, false, false) : nullptr;
    return entry ? entry->_CameraTak() : nullptr;
}

bool connected(long id)
{
    QCameraTask* task = cameraTask(id);
    return task && task->IsConnect();
}

bool grabbing(long id)
{
    QCameraTask* task = cameraTask(id);
    return task && task->IsShotting();
}

// Zero is returned both for a camera without a task and for one that has received nothing yet; ask
// connected or grabbing as well where the difference matters.
unsigned framesOf(long id)
{
    QCameraTask* task = cameraTask(id);
    return task ? task->GetRecvFrameNum() : 0;
}

// Searches column 0, the default of findItems, down through all levels, and takes the first row
// whose text contains the serial number. Because it is a part match, a serial that is the
// beginning of another one can find the other's row.
QTreeWidgetItem* rowOf(QTreeWidget* tree, const QString& serial)
{
    const auto rows = tree->findItems(serial, Qt::MatchContains | Qt::MatchRecursive);
    return rows.isEmpty() ? nullptr : rows.first();
}

bool doubleClickRow(QTreeWidget* tree, const QString& serial)
{
    QTreeWidgetItem* row = tree ? rowOf(tree, serial) : nullptr;
    if (!row)
        return false;
    // Scrolled first, because visualItemRect gives a place inside the viewport only for a row that
    // is in view. The events then go to the viewport, which is where an item view takes its mouse
    // input and whose coordinates that rectangle uses.
    tree->scrollToItem(row);
    const QPoint at = tree->visualItemRect(row).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// Returns true only once the task is connected and the view exists as well. The two need not come
// together, and a helper that looks for the view straight after the connection could still find
// none.
bool openListedCamera(QVeskMainWindow* w, const QString& serial, long* id)
{
    QTreeWidget* tree = listedCamera(w, serial, id);
    return tree && doubleClickRow(tree, serial)
        && QTest::qWaitFor([&] { return connected(*id) && COMMONINTERFACE::findRenderWidget(*id); }, 10000);
}

bool clickRowButton(QTreeWidget* tree, const QString& serial)
{
    QTreeWidgetItem* row = tree ? rowOf(tree, serial) : nullptr;
    if (!row)
        return false;
    const QRect rect = tree->visualItemRect(row);
    // The pointer over the selected row brings its button up.
    QTest::mouseMove(tree->viewport(), rect.center());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    // One pixel further on, so that the tree gets a move to a new position after the click has
    // selected the row; the wait then leaves time for the button to show.
    QTest::mouseMove(tree->viewport(), rect.center() + QPoint(1, 0));
    QTest::qWait(200);
    const QPoint middle = tree->viewport()->mapToGlobal(rect.center());
    // The button is a child of the tree and not tied to its item, so it is matched by height on
    // the screen: its span must cover the row's middle. A button whose top is at 300 and which is
    // 24 high spans 300 to 323 and is taken for a row whose middle is at 310. Its horizontal place
    // does not matter.
    for (CustomPushButton* b : tree->findChildren<CustomPushButton*>()) {
        const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (b->isVisible() && at.top() <= middle.y() && middle.y() <= at.bottom()) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// Looks through the view's own children first and then through the floating toolbar, passing over
// hidden buttons, so null can mean that the button exists but is not shown now.
CustomPushButton* viewButton(long id, const char* name)
{
    QWidget* view = COMMONINTERFACE::findRenderWidget(id);
    if (!view)
        return nullptr;
    for (CustomPushButton* b : view->findChildren<CustomPushButton*>(QLatin1String(name))) {
        if (b->isVisible())
            return b;
    }
    // In a multi-window division the floating toolbar belongs to the grid,
    // not to the view it serves.
    if (auto* render = qobject_cast<QRenderWidget*>(view)) {
        if (QRenderToolBar* floating = render->floatToolBar()) {
            for (CustomPushButton* b : floating->findChildren<CustomPushButton*>(QLatin1String(name))) {
                if (b->isVisible())
                    return b;
            }
        }
    }
    return nullptr;
}

// The button is looked up again at every poll, since the toolbar that shows it may change while
// the event loop runs. It must be both shown and enabled within 5 seconds.
bool clickViewButton(long id, const char* name)
{
    CustomPushButton* b = nullptr;
    if (!QTest::qWaitFor([&] { return (b = viewButton(id, name)) && b->isEnabled(); }, 5000))
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

// Takes the first visible view with an entry whose displayed text is exactly the one given. The
// search starts at the model's first index, goes down through the children in column 0 and stops
// at one hit; empty models are skipped because they have no first index to start from.
bool clickRow(QWidget* window, const QString& text)
{
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        if (!view->isVisible() || !model || model->rowCount() == 0)
            continue;
        const QModelIndexList found = model->match(
            model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty())
            continue;
        view->scrollTo(found.first());
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(found.first()).center());
        return true;
    }
    return false;
}

// The paths come in the order the directory walk meets them, which is not sorted, and a folder
// that does not exist gives an empty list.
QStringList filesBelow(const QString& folder, const QString& pattern)
{
    QStringList out;
    QDirIterator it(folder, { pattern }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

// Returns at once; the answer is given later from a timer that ticks every 200 ms, belongs to
// owner and dies with it. What asked points to must therefore live until the box has been
// answered. The flag is set before the click, so it is already true if that click ends the
// program's event loop.
void answerNextModal(QWidget* owner, const QString& button, bool* asked)
{
    auto* answer = new QTimer(owner);
    QObject::connect(answer, &QTimer::timeout, owner, [answer, button, asked] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        // A busy indicator shown modally meanwhile (a camera connecting) has
        // no such button: the box is still to come.
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
            // The ampersand marks a button's shortcut letter and is not shown, so a button whose
            // text is "&OK" is found as "OK".
            if (b->text().remove(QLatin1Char('&')) == button) {
                if (asked)
                    *asked = true;
                // Stopped before the click: the click may run a nested event loop, in which
                // further ticks would answer the next box too.
                answer->stop();
                answer->deleteLater();
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
    });
    answer->start(200);
}

// The zero timer puts the close off to the next pass of the event loop, so the caller can enter
// that loop first. The answer to the question is armed before the click, because a modal question
// would hold the click until somebody answers it.
void quitFromTitleBar(QVeskMainWindow* w, bool* asked)
{
    QTimer::singleShot(0, w, [w, asked] {
        answerNextModal(w, QStringLiteral("OK"), asked);
        auto* close = w->findChild<QAbstractButton*>(QStringLiteral("CloseBtn"));
        if (close)
            QTest::mouseClick(close, Qt::LeftButton);
        else
            w->close();
    });
}

// Takes the first visible label that begins with the caption. The empty string means either no
// view or no such label; statusNumber turns it into -1 for any caption that is not empty.
QString viewStatusText(long id, const QString& caption)
{
    QWidget* view = COMMONINTERFACE::findRenderWidget(id);
    if (!view)
        return QString();
    for (QLabel* label : view->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().startsWith(caption))
            return label->text();
    }
    return QString();
}

// Reads the unsigned number that directly follows the caption: "FPS: 24.50 fps" with the caption
// "FPS:" gives 24.5. The pattern takes no minus sign, so -1 can stand for a missing caption or
// number without being mistaken for a value.
double statusNumber(const QString& text, const QString& caption)
{
    if (!text.startsWith(caption))
        return -1.0;
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^\\s*([0-9]+(\\.[0-9]+)?)")).match(text.mid(caption.size()));
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}

QWidget* messageBoxShowing(const QString& text)
{
    // The box wraps its texts to its width.
    const auto bare = [](QString t) {
        // Applied to both sides, so that a text broken by the box as "Save the<br>file" is still
        // found as "Save the file": both become "Savethefile". The comparison then asks for a part
        // only, so an empty text would be found in the first visible message box.
        return t.remove(QStringLiteral("<br>")).remove(QRegularExpression(QStringLiteral("\\s")));
    };
    const QString wanted = bare(text);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<CustomMessageBox*>(top);
        if (!box || !box->isVisible())
            continue;
        if (bare(box->windowTitle()).contains(wanted))
            return box;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (bare(label->text()).contains(wanted))
                return box;
        }
    }
    return nullptr;
}

// Accepts a null box, so the result of messageBoxShowing can be handed straight in. The text must
// match exactly once the shortcut mark is taken out.
bool clickBoxButton(QWidget* box, const QString& button)
{
    if (!box)
        return false;
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == button) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

void answerNextFileDialog(
    QWidget* owner, std::function<QString(const QString& proposed)> answer, QString* proposed)
{
    // Each 100 ms tick takes the dialog as far as it can: find it, wait for its name field, get
    // the focus, ask for the answer, type it, press Return. The function has returned long before,
    // so the state the ticks share lives in shared pointers, and owner and proposed must outlast
    // the dialog.
    auto* poll = new QTimer(owner);
    auto dialog = std::make_shared<QPointer<QFileDialog>>();
    // Doubles as the flag for having answered: empty means the answer is still to be asked for,
    // and a dialog that is gone while this is filled ends the polling. The answer callback must
    // therefore return a path that is not empty.
    auto typed = std::make_shared<QString>();
    // Counts the ticks spent waiting for the focus. Thirty of them at 100 ms are about 3 seconds,
    // after which the path is typed without it.
    auto unfocused = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, answer, proposed, dialog, typed, unfocused] {
        if (!*dialog) {
            // Not up yet, or answered and gone.
            if (!typed->isEmpty()) {
                poll->stop();
                poll->deleteLater();
                return;
            }
            *dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!*dialog)
                return;
        }
        auto* name = (*dialog)->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name || !name->isVisible())
            return;
        // Typed without the keyboard focus, the field leaves the dialog's
        // list holding each prefix of the path it matched ("/" first), and
        // the dialog returns that: the dialog gets the focus first, as a
        // user's click on it gives (on a loaded machine the X server may not
        // have given it yet), for a few seconds at most.
        if (!name->hasFocus() && ++*unfocused <= 30) {
            (*dialog)->activateWindow();
            name->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (typed->isEmpty()) {
            const QString offered = (*dialog)->directory().absolutePath() + QLatin1Char('/') + name->text();
            if (proposed)
                *proposed = offered;
            *typed = answer(offered);
        }
        // The name field completes from the folder: a completion list that
        // came up takes the Return, so it is closed first and the Return
        // given again until the dialog goes.
        if (QCompleter* completer = name->completer()) {
            if (completer->popup() && completer->popup()->isVisible())
                completer->popup()->hide();
        }
        // Retyped only when the field differs from the answer, so later ticks merely repeat the
        // Return. Control+A selects the dialog's own proposal, and the first key typed replaces
        // it.
        if (name->text() != *typed) {
            QTest::mouseClick(name, Qt::LeftButton);
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, *typed);
            if (QCompleter* completer = name->completer()) {
                if (completer->popup() && completer->popup()->isVisible())
                    completer->popup()->hide();
            }
        }
        QTest::keyClick(name, Qt::Key_Return);
    });
    poll->start(100);
}

bool toggleStatusItem(long id, const QString& item)
{
    QWidget* view = COMMONINTERFACE::findRenderWidget(id);
    QList<CustomPushButton*> buttons;
    if (view) {
        for (CustomPushButton* b : view->findChildren<CustomPushButton*>()) {
            if (b->isVisible() && b->parentWidget() && b->parentWidget()->inherits("QPrevStatusBar"))
                buttons << b;
        }
    }
    // The button is known only by its parent's class, so exactly one visible candidate is
    // accepted; with none or several it would be unclear what to click.
    if (buttons.size() != 1)
        return false;
    bool toggled = false;
    // The chooser runs its own loop until it closes: it is answered from a
    // timer started before the click.
    auto* poll = new QTimer(view);
    QObject::connect(poll, &QTimer::timeout, view, [poll, item, &toggled] {
        QWidget* chooser = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->inherits("QStatusItemSelectWidget"))
                chooser = top;
        }
        if (!chooser)
            return;
        poll->stop();
        poll->deleteLater();
        for (QAbstractButton* box : chooser->findChildren<QAbstractButton*>()) {
            if (box->isVisible() && box->text() == item) {
                // On its mark: the box takes clicks on its mark and text only.
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
                toggled = true;
                break;
            }
        }
        // Sent whether or not the item was found, with close() as the second way out: the
        // chooser's loop holds the click on the status bar's button until the chooser goes.
        QTest::keyClick(chooser, Qt::Key_Escape);
        if (chooser->isVisible())
            chooser->close();
    });
    poll->start(100);
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    // A chooser that never came leaves the timer behind.
    QTest::qWait(300);
    return toggled;
}

// Decodes the video to its end and counts, rather than asking for the frame count the container
// states, so only frames that can be read are counted. -1 means the file did not open, 0 that it
// opened without a readable frame; *width is left alone when it did not open.
int framesInVideo(const QString& path, int* width)
{
    cv::VideoCapture video(path.toStdString());
    if (!video.isOpened())
        return -1;
    if (width)
        *width = int(video.get(cv::CAP_PROP_FRAME_WIDTH));
    int frames = 0;
    cv::Mat frame;
    while (video.read(frame))
        ++frames;
    return frames;
}

QSize decodedByImageLibrary(const QString& path)
{
    void* handle = VESK_MP_CreateHandle();
    if (!handle)
        return QSize();
    QByteArray file = path.toUtf8();
    // The library is called twice with the same parameters. In the first call the
    // value-initialised structure has no target buffer, and the call fills in nImageLen; the
    // second decodes into a buffer of that length. The QByteArray named file must outlive both
    // calls, since the structure keeps only a pointer into it.
    _VESK_DECODE_FROM_FILE_PARAM_EX_ p {};
    p.pcImagePath = file.data();
    // Stays the invalid default size unless both calls succeed, so isValid() on the result tells
    // whether the image was decoded. The handle is destroyed on either outcome.
    QSize size;
    if (VESK_MP_DecodeFromFileEx(handle, &p) == VESK_MP_OK && p.nImageLen > 0) {
        std::vector<unsigned char> pixels(p.nImageLen);
        p.pDstBuffer = pixels.data();
        p.nDstBufferSize = unsigned(pixels.size());
        if (VESK_MP_DecodeFromFileEx(handle, &p) == VESK_MP_OK)
            size = QSize(int(p.nWidth), int(p.nHeight));
    }
    VESK_MP_DestroyHandle(handle);
    return size;
}

} // namespace ClientProgram

namespace ClientProgram {

// Joins the texts of all labels below the widget, hidden ones included, one label to a line.
// Breaks inside a label are taken out, so every newline in the result separates two labels; the
// rich text "Sav<br>ed" comes out as "Saved".
QString textsOf(QWidget* widget)
{
    QStringList texts;
    if (!widget)
        return QString();
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        QString text = label->text();
        if (Qt::mightBeRichText(text)) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        // Long texts are broken into lines where the box runs out of room,
        // also inside words: the breaks are not part of the text.
        text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar::LineSeparator);
        if (!text.isEmpty())
            texts << text;
    }
    return texts.join(QLatin1Char('\n'));
}

ModalWatcher::ModalWatcher(QWidget* owner, const QString& button)
{
    auto* timer = new QTimer(owner);
    m_timer = timer;
    // Looks at the active modal widget every 50 ms, records its texts once and presses the wanted
    // button if it has one. A box without that button is recorded as well but stays up, so the
    // test has to close it some other way.
    QObject::connect(timer, &QTimer::timeout, owner, [this, button] {
        QWidget* box = QApplication::activeModalWidget();
        // The busy indicator is modal too, but it asks nothing.
        if (!box || box == m_last || qobject_cast<CustomLoadingDialog*>(box))
            return;
        QAbstractButton* press = nullptr;
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->text().remove(QLatin1Char('&')) == button)
                press = b;
        }
        // A box still being built shows no texts yet.
        const QString texts = textsOf(box);
        if (texts.isEmpty() && !press)
            return;
        // Remembered and recorded before the click. The click may close the box, or bring up
        // another that this same timer must be able to see while the click is still running.
        m_last = box;
        m_seen << texts;
        if (press)
            QTest::mouseClick(press, Qt::LeftButton);
    });
    timer->start(50);
}

// The timer's slot uses this object, so the timer must not outlive it, even when the owner does.
ModalWatcher::~ModalWatcher()
{
    delete m_timer;
}

// All the texts must stand in one and the same box; parts found in different boxes do not add up.
// An empty list is met by any recorded box, and nothing is met while no box has been seen.
bool ModalWatcher::sawBoxWith(const QStringList& texts) const
{
    for (const QString& box : m_seen) {
        bool all = true;
        for (const QString& t : texts)
            all = all && box.contains(t);
        if (all)
            return true;
    }
    return false;
}

bool ModalWatcher::sawText(const QString& text) const
{
    return sawBoxWith({ text });
}

namespace {

class LoadingFilter : public QObject {
public:
    LoadingFilter(QStringList* seen)
        : m_seen(seen)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Read as the dialog hides, so a text set after it was shown is the one recorded, and a
        // dialog that changed its text in between leaves only the last. The filter returns false
        // throughout, so it never holds an event back.
        if (event->type() == QEvent::Hide) {
            if (auto* dialog = qobject_cast<CustomLoadingDialog*>(watched)) {
                const QString text = textsOf(dialog);
                if (!text.isEmpty())
                    *m_seen << text;
            }
        }
        return false;
    }

private:
    QStringList* m_seen;
};

} // namespace

// A filter on the application object sees the events of every widget, so loading dialogs are
// caught without knowing who creates them. An object of this class must be created after the
// application and destroyed before it.
LoadingTexts::LoadingTexts()
    : m_filter(new LoadingFilter(&m_seen))
{
    qApp->installEventFilter(m_filter);
}

LoadingTexts::~LoadingTexts()
{
    qApp->removeEventFilter(m_filter);
    delete m_filter;
}

QWidget* cellView(int row, int column)
{
    IVeskMultiView* multi = COMMONINTERFACE::multiView();
    return multi ? multi->renderWidget(row, column) : nullptr;
}

// Asks for the view registered under -1, the value that cameraInCell also returns for a cell
// without a camera view.
QWidget* placeholderView()
{
    return COMMONINTERFACE::findRenderWidget(-1);
}

bool messageLogHas(QWidget* window, const QString& text)
{
    QWidget* log = window ? window->findChild<QWidget*>(QStringLiteral("VeskMessageLogWidget")) : nullptr;
    if (!log)
        return false;
    for (QTableWidget* table : log->findChildren<QTableWidget*>()) {
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c) {
                const QTableWidgetItem* item = table->item(r, c);
                if (item && item->text().contains(text))
                    return true;
            }
        }
    }
    return false;
}

// Unlike messageLogHas, which accepts the text in any cell, this looks in column 2 only and
// returns the whole first matching row. A cell without an item becomes an empty string, so
// positions in the list equal column numbers.
QStringList messageLogEntry(QWidget* window, const QString& text)
{
    QWidget* log = window ? window->findChild<QWidget*>(QStringLiteral("VeskMessageLogWidget")) : nullptr;
    if (!log)
        return {};
    for (QTableWidget* table : log->findChildren<QTableWidget*>()) {
        for (int r = 0; r < table->rowCount(); ++r) {
            const QTableWidgetItem* content = table->columnCount() > 2 ? table->item(r, 2) : nullptr;
            if (!content || !content->text().contains(text))
                continue;
            QStringList row;
            for (int c = 0; c < table->columnCount(); ++c)
                row << (table->item(r, c) ? table->item(r, c)->text() : QString());
            return row;
        }
    }
    return {};
}

// The tree tells an open camera only by a bold font on column 0. A row whose font was never set
// gives an invalid variant and counts as not open.
bool rowShowsOpen(QTreeWidget* tree, const QString& serial)
{
    QTreeWidgetItem* row = tree ? rowOf(tree, serial) : nullptr;
    if (!row)
        return false;
    const QVariant font = row->data(0, Qt::FontRole);
    return font.isValid() && font.value<QFont>().bold();
}

bool clickButtonWithToolTip(const QString& toolTip)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QAbstractButton* b : top->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->isEnabled() && b->toolTip() == toolTip) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        }
    }
    return false;
}

bool chooseMenuEntry(QWidget* window, const QString& menuName, const QString& entry)
{
    // menuName may be the object name of the button or of the menu itself; the second search
    // covers a button that carries no such name. The entry is likewise matched by the action's
    // object name and not by its displayed text, so a translated menu is still found.
    auto* button = window->findChild<QPushButton*>(menuName);
    if (!button || !button->menu()) {
        button = nullptr;
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            if (b->menu() && b->menu()->objectName() == menuName)
                button = b;
        }
    }
    QMenu* menu = button ? button->menu() : nullptr;
    if (!menu)
        return false;
    QAction* action = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->objectName() == entry)
            action = a;
    }
    if (!action)
        return false;
    // The two flags differ: cameUp ends the attempts as soon as the menu was seen, while chosen
    // tells whether the entry could be clicked. A menu that came up with the entry disabled or
    // hidden is not tried again, and the result is false.
    bool chosen = false;
    bool cameUp = false;
    // On a loaded machine a pop-up menu now and then closes before it is
    // seen (its pointer grab refused while another window still held it):
    // a menu that never came up is asked for again, as a user clicks again.
    for (int attempt = 0; attempt < 3 && !cameUp; ++attempt) {
        if (attempt > 0)
            QTest::qWait(200);
        QPointer<QTimer> poll = new QTimer(window);
        QObject::connect(poll, &QTimer::timeout, window, [&chosen, &cameUp, poll, menu, action] {
            if (!menu->isVisible())
                return;
            poll->stop();
            cameUp = true;
            const QRect at = menu->actionGeometry(action);
            if (at.isEmpty() || !action->isEnabled() || !action->isVisible()) {
                // Hidden so that the menu's own loop ends and the click on the button can return.
                menu->hide();
                return;
            }
            chosen = true;
            QTest::mouseMove(menu, at.center());
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at.center());
        });
        poll->start(50);
        QTest::mouseClick(button, Qt::LeftButton);
        // A menu that never came up leaves its timer behind.
        QTest::qWait(100);
        // The slot refers to the local flags, so the timer must be gone before they are.
        delete poll.data();
    }
    return chosen;
}

namespace {

// Counts the pop-up's shows and hides, whatever closes it.
class ShowCounter : public QObject {
public:
    int shown = 0;
    int hidden = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        else if (event->type() == QEvent::Hide)
            ++hidden;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The pop-up runs its own event loop, inside the click that opens it: when
// the click returns without the poll having seen it, the pop-up never came
// up or was closed at once (the tests share one X server, where another
// program may hold the pointer grab a pop-up takes, or have taken the
// focus). Such a click is tried again.
bool switchRecordMode(QRenderToolBar* bar, QString* why)
{
    // Takes the reason when the caller passed no string, so that every failure below can write one
    // without asking.
    QString none;
    QString& reason = why ? *why : none;
    CustomPushButton* edit = bar->button(QRenderToolBar::BtnRecordEdit);
    VeskRecordModeWidget* popup = bar->recordModeWidget();
    if (!edit || !popup) {
        reason = QStringLiteral("the toolbar has no record-mode button or pop-up");
        return false;
    }
    // The toolbar follows the camera's state on its own timers.
    if (!QTest::qWaitFor([&] { return edit->isVisible() && edit->isEnabled(); }, 3000)) {
        reason = QStringLiteral("the record-mode button is %1")
                     .arg(edit->isVisible() ? QStringLiteral("disabled") : QStringLiteral("hidden"));
        return false;
    }
    // Lives on the stack and is taken off the pop-up after the attempts; an early return put in
    // between would skip that removal.
    ShowCounter counter;
    popup->installEventFilter(&counter);
    bool taken = false;
    int attempts = 0;
    for (; attempts < 3 && !taken; ++attempts) {
        // Past the button's guard against repeated clicks.
        if (attempts > 0) {
            QTest::qWait(300);
            if (QWidget* window = bar->window()) {
                window->activateWindow();
                QTest::qWaitForWindowActive(window, 1000);
            }
        }
        QPointer<QTimer> poll = new QTimer(bar);
        QObject::connect(poll, &QTimer::timeout, bar, [=, &taken] {
            if (!popup->isVisible())
                return;
            poll->stop();
            taken = true;
            QTest::mouseClick(popup->modeButton(), Qt::LeftButton);
            // A pop-up the click did not close fails the test instead of
            // holding it.
            if (popup->isVisible())
                popup->hide();
        });
        // At every pass of the pop-up's loop.
        poll->start(0);
        // Returns only when the pop-up's loop has ended, so the poll must already be running.
        // Deleting the timer afterwards also ends its reference to the local flag.
        QTest::mouseClick(edit, Qt::LeftButton);
        delete poll.data();
    }
    popup->removeEventFilter(&counter);
    if (!taken) {
        reason = QStringLiteral("%1 clicks on the record-mode button: the pop-up was shown %2 and hidden %3 "
                                "times without the poll seeing it; the program's window is %4active")
                     .arg(attempts)
                     .arg(counter.shown)
                     .arg(counter.hidden)
                     .arg(QApplication::activeWindow() ? QString() : QStringLiteral("not "));
        return false;
    }
    if (popup->isVisible()) {
        reason = QStringLiteral("the pop-up stayed up after its button was clicked");
        return false;
    }
    return true;
}

// The middle of column c among n columns lies at (2c + 1) / (2n) of the width. In a grid of 800 by
// 600 with two columns and two rows, row 0 and column 1 give x = 3 * 800 / 4 = 600 and y = 1 * 600
// / 4 = 150. Multiplying before dividing keeps the loss from integer division below one pixel.
QPoint gridCellMiddle(QWidget* grid, int row, int column, int columns, int rows)
{
    return QPoint(
        (2 * column + 1) * grid->width() / (2 * columns), (2 * row + 1) * grid->height() / (2 * rows));
}

long cameraInCell(int row, int column)
{
    auto* view = qobject_cast<QRenderWidget*>(cellView(row, column));
    return view ? view->GetCameraID() : -1;
}

// The press and first move start the platform's drag loop, inside which the
// pointer is warped to the target and released.
void dragOnto(QWidget* source, const QPoint& from, const QPoint& to)
{
    QWidget* top = source->window();
    QWindow* window = top->windowHandle();
    // from is in the source widget's coordinates and to in the screen's; both become window
    // coordinates here, because the mouse events go to the native window. The cursor itself is set
    // in screen coordinates.
    const QPoint start = source->mapTo(top, from);
    const QPoint end = top->mapFromGlobal(to);
    const QPoint mid = (start + end) / 2;
    QCursor::setPos(top->mapToGlobal(start));
    QApplication::processEvents();
    // Each step arms the next, so that on a loaded machine the moves and the
    // release still come in their order, each some time after the one
    // before: timers armed at once all fire together after a late start,
    // the release before the drag had begun. The drag's own loop runs
    // inside whichever move starts it, and the later steps fire there.
    QTimer::singleShot(150, top, [=] {
        QTimer::singleShot(150, top, [=] {
            QTimer::singleShot(200, top, [=] { QTest::mouseRelease(window, Qt::LeftButton, {}, end); });
            QCursor::setPos(to);
            QTest::mouseMove(window, end);
        });
        QCursor::setPos(top->mapToGlobal(mid));
        QTest::mouseMove(window, mid);
    });
    // A drag that never ends is cancelled, so that the test fails instead of
    // hanging. The guard goes with the drag: a late Escape would close
    // whatever menu is up by then.
    auto* guard = new QTimer(top);
    guard->setSingleShot(true);
    QObject::connect(guard, &QTimer::timeout, top, [=] { QTest::keyClick(window, Qt::Key_Escape); });
    guard->start(8000);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // Qt starts a drag once the pointer has left the press by the start distance, 10 pixels by
    // default. The first move goes 12 pixels, and the second follows at 24.
    QTest::mouseMove(window, start + QPoint(12, 0));
    QTest::mouseMove(window, start + QPoint(24, 0));
    QTest::qWaitFor([&] { return !QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); }, 7000);
    QTest::qWait(200);
    delete guard;
}

// The cell's frame holds the click back a moment to tell it from a
// double-click.
bool pickCamera(long id)
{
    if (COMMONINTERFACE::currentCameraID() == id)
        return true;
    QWidget* view = COMMONINTERFACE::findRenderWidget(id);
    if (!view)
        return false;
    // On the picture, clear of the frame's strip at the top, a press of
    // which drags the cell.
    const QPoint at = view->mapToGlobal(view->rect().center());
    // The topmost widget at that point gets the click, usually something lying inside the view. If
    // it belongs to another window that covers the view, the event goes to the view directly.
    QWidget* under = QApplication::widgetAt(at);
    if (!under || !view->isAncestorOf(under))
        under = view;
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(at));
    return QTest::qWaitFor([&] { return COMMONINTERFACE::currentCameraID() == id; }, 3000);
}

// The camera is made current and the window active before the pointer moves, and a shown
// "VeskSaveImg" button is the sign that the toolbar is up. If it is up already, the pointer is
// left where it is.
bool raiseViewToolBar(QWidget* window, long id)
{
    QWidget* view = COMMONINTERFACE::findRenderWidget(id);
    if (!view || !pickCamera(id))
        return false;
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        QTest::qWaitForWindowActive(window);
    }
    auto up = [&] {
        CustomPushButton* b = viewButton(id, "VeskSaveImg");
        return b && b->isVisible();
    };
    if (up())
        return true;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Two points well apart, so that the pointer really moves even if it already rested on one
        // of them. In a view 300 pixels high it goes from y = 75 to y = 220, and the toolbar then
        // has 1.5 seconds to show before the next of three attempts.
        QCursor::setPos(view->mapToGlobal(QPoint(view->width() / 2, view->height() / 4)));
        QTest::qWait(100);
        QCursor::setPos(view->mapToGlobal(QPoint(view->width() / 2, 2 * view->height() / 3 + 20)));
        if (QTest::qWaitFor(up, 1500))
            return true;
    }
    return false;
}

// An empty string means that the button was clicked, anything else is the reason it was not. The
// button is looked up only after the toolbar is up, since viewButton finds shown buttons only.
QString clickRaisedViewButton(QWidget* window, long id, const char* name)
{
    if (!raiseViewToolBar(window, id))
        return QStringLiteral("the view's toolbar did not come up");
    CustomPushButton* b = nullptr;
    if (!QTest::qWaitFor([&] { return (b = viewButton(id, name)) && b->isEnabled(); }, 5000))
        return QStringLiteral("no shown enabled %1").arg(QLatin1String(name));
    QTest::mouseClick(b, Qt::LeftButton);
    return QString();
}

void doubleClickPicture(long id)
{
    QWidget* view = COMMONINTERFACE::findRenderWidget(id);
    if (!view)
        return;
    const QPoint at = view->mapToGlobal(view->rect().center());
    // The grid looks where the pointer is, as for a real double-click.
    QCursor::setPos(at);
    QWidget* under = QApplication::widgetAt(at);
    if (!under || !view->isAncestorOf(under))
        under = view;
    QTest::mouseDClick(under, Qt::LeftButton, {}, under->mapFromGlobal(at));
}

namespace {

// What of a drag reached a widget: for a failure's message.
class DragSeen : public QObject {
public:
    explicit DragSeen(QWidget* target)
        : m_target(target)
    {
        target->installEventFilter(this);
    }
    ~DragSeen() override
    {
        if (m_target)
            m_target->removeEventFilter(this);
    }
    QString text() const
    {
        // The drop is asked about first, because a drag that was dropped has entered the grid as
        // well and both flags are then set.
        return m_dropped ? QStringLiteral("dropped there")
            : m_entered  ? QStringLiteral("dragged over it, no drop")
                         : QStringLiteral("no drag reached the grid");
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DragEnter)
            m_entered = true;
        else if (event->type() == QEvent::Drop)
            m_dropped = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_target;
    bool m_entered = false;
    bool m_dropped = false;
};

} // namespace

// Lists and opens the camera, drags its row into the cell and starts the acquisition. Each step
// waits for the result of the one before, and the text returned names the step that failed; an
// empty text is success. The cell is found with gridCellMiddle's default division, so the grid
// must be divided that way when this is called.
QString openIntoCell(QVeskMainWindow* w, const QString& serial, int row, int column, long* id)
{
    QWidget* grid = COMMONINTERFACE::multiRenderWidget();
    QTreeWidget* tree = listedCamera(w, serial, id);
    if (!grid || !tree)
        return QStringLiteral("%1 not listed").arg(serial);
    const long camera = *id;
    if (!doubleClickRow(tree, serial) || !QTest::qWaitFor([&] { return connected(camera); }, 10000)
        || !QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(camera) != nullptr; }, 5000))
        return QStringLiteral("%1 not opened").arg(serial);
    // The list drags a camera only once its row shows it open (in bold),
    // which comes a moment after the camera opened, later on a loaded
    // machine: as a user, the drag waits for it.
    if (!QTest::qWaitFor([&] { return rowShowsOpen(tree, serial); }, 10000))
        return QStringLiteral("%1 open, its row not shown open").arg(serial);
    // Asked for again after the waits, since the event loop has run meanwhile and the tree may
    // have replaced its items.
    QTreeWidgetItem* item = rowOf(tree, serial);
    DragSeen seen(grid);
    dragOnto(tree->viewport(), tree->visualItemRect(item).center(),
        grid->mapToGlobal(gridCellMiddle(grid, row, column)));
    w->activateWindow();
    QTest::qWaitForWindowActive(w);
    if (!QTest::qWaitFor([&] { return cameraInCell(row, column) == camera; }, 10000))
        return QStringLiteral("%1 not in cell %2, %3 (%4)").arg(serial).arg(row).arg(column).arg(seen.text());
    const QString why = clickRaisedViewButton(w, camera, "VeskGrabbing");
    if (!why.isEmpty())
        return why;
    // Asks for more than five received frames as well as the grabbing state, so the caller gets a
    // camera whose frames really arrive.
    return QTest::qWaitFor([&] { return grabbing(camera) && framesOf(camera) > 5; }, 5000)
        ? QString()
        : QStringLiteral("%1 not grabbing").arg(serial);
}

// The class is matched by name through the meta-object, so a derived class fits too, and the
// class's header is not needed here. In each visible top-level window the window itself is tried
// before its children; null means that nothing fitted in time.
QWidget* waitForShown(const char* className, int timeoutMs)
{
    QWidget* found = nullptr;
    QTest::qWaitFor(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (!top->isVisible())
                    continue;
                if (top->inherits(className))
                    found = top;
                for (QWidget* child : top->findChildren<QWidget*>()) {
                    if (!found && child->isVisible() && child->inherits(className))
                        found = child;
                }
                if (found)
                    return true;
            }
            return false;
        },
        timeoutMs);
    return found;
}

namespace {
// The main toolbar's "Window Division" button.
constexpr int kDivisionCommand = 66;
} // namespace

bool withDivisionChooser(
    QVeskMainWindow* w, const std::function<void(VeskMultiFrameSelectWidget*)>& inChooser)
{
    bool shown = false;
    whenWindowShown(
        "VeskMultiFrameSelectWidget",
        [&](QWidget* window) {
            QTest::qWait(150);
            shown = true;
            // The static_cast rests on whenWindowShown, which calls the script only with a window
            // whose meta-object inherits the class of that name.
            inChooser(static_cast<VeskMultiFrameSelectWidget*>(window));
        },
        8000);
    QAbstractButton* division = w->toolButtonGroup()->button(kDivisionCommand);
    if (!division)
        return false;
    QTest::mouseClick(division, Qt::LeftButton);
    QTest::qWait(200);
    return shown;
}

bool chooseDivision(VeskMultiFrameSelectWidget* chooser, int id)
{
    CustomPushButton* b = chooser->button(id);
    if (!b || !b->isVisible())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

// Works like clickRow but only in views of exactly this class, so that the same text in another
// view of the window is not clicked by mistake. A class derived from it would not be taken.
bool clickNavigatorRow(QWidget* window, const QString& text)
{
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || qstrcmp(view->metaObject()->className(), "CFeatureGroupTreeView") != 0)
            continue;
        QAbstractItemModel* model = view->model();
        const QModelIndexList found = model->match(
            model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty())
            continue;
        view->scrollTo(found.first());
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(found.first()).center());
        return true;
    }
    return false;
}

// -1 stands for no task or a failed read, so the result is of use only for nodes that cannot hold
// -1 themselves.
qint64 integerOfCamera(long id, const char* node)
{
    QCameraTask* task = cameraTask(id);
    _VESKCC_INTVALUE_EX_T v {};
    return task && task->GetIntegerNodePropertyValue(QLatin1String(node), &v) ? v.nCurValue : -1;
}

CustomPushButton* shownButton(QWidget* in, const QString& textOrName, int timeoutMs)
{
    CustomPushButton* found = nullptr;
    QTest::qWaitFor(
        [&] {
            // Cleared at each poll, so that a button seen earlier but hidden or disabled since is
            // not returned. When several fit, the last one found wins.
            found = nullptr;
            for (CustomPushButton* b : in->findChildren<CustomPushButton*>()) {
                if (b->isVisible() && b->isEnabled()
                    && (b->text() == textOrName || b->objectName() == textOrName))
                    found = b;
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// The region tool over the preview follows the pointer in its own steps.
void dragOnPreview(QWidget* preview, const QPoint& from, const QPoint& to)
{
    QCursor::setPos(preview->mapToGlobal(from));
    QTest::qWait(250);
    QWidget* surface = QApplication::widgetAt(QCursor::pos());
    if (!surface)
        return;
    QTest::mousePress(surface, Qt::LeftButton, {}, surface->mapFromGlobal(QCursor::pos()));
    for (int k = 1; k <= 8; ++k) {
        // Moves the real pointer in eight steps, the last landing exactly on the target. From (10,
        // 10) to (90, 50) the first step is at (20, 15). The pause after each lets the tool take
        // up the position before the next one replaces it.
        QCursor::setPos(preview->mapToGlobal(from + (to - from) * k / 8));
        QTest::qWait(60);
    }
    QTest::qWait(250);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, surface->mapFromGlobal(QCursor::pos()));
    QTest::qWait(300);
}

QWidget* drawDialogOf(QWidget* preview)
{
    for (QWidget* w : preview->findChildren<QWidget*>()) {
        if (qstrcmp(w->metaObject()->className(), "CustomDrawRectDialog") == 0 && w->isVisible())
            return w;
    }
    return nullptr;
}

// The timer hangs on the application and calls into this object, so the destructor has to delete
// it.
BoxKeeper::BoxKeeper()
{
    auto* timer = new QTimer(qApp);
    m_timer = timer;
    QObject::connect(timer, &QTimer::timeout, qApp, [this] { look(); });
    timer->start(50);
}

BoxKeeper::~BoxKeeper()
{
    delete m_timer;
}

// Each tick records boxes and notices not seen before. Notices are only recorded, together with
// the folder they name, while a message box is answered after it has stayed up for a while, so
// that a test which wants to answer it itself has the time to do so.
void BoxKeeper::look()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        auto* notice = qobject_cast<CustomSaveDoneHintDlg*>(top);
        auto* box = qobject_cast<CustomMessageBox*>(top);
        if (!notice && !box)
            continue;
        // A box still being built shows no texts yet.
        const QString texts = textsOf(top).simplified();
        if (texts.isEmpty())
            continue;
        // The kept pointers turn null when their widget is destroyed, so a later box that happens
        // to get the same address still counts as new. A box that is only hidden and shown again
        // is not recorded twice.
        if (!m_kept.contains(QPointer<QWidget>(top))) {
            m_kept << QPointer<QWidget>(top);
            m_seen << (notice ? texts + QLatin1Char(' ') + QDir::toNativeSeparators(notice->cFolderPath())
                              : texts);
        }
        if (!box)
            continue;
        // The clock starts at the tick that first meets the box. If that is at 0 ms, ticks up to
        // 1499 ms pass it by and the first one from 1500 ms on answers it.
        if (top != m_box) {
            m_box = top;
            m_since = QDateTime::currentMSecsSinceEpoch();
            continue;
        }
        if (QDateTime::currentMSecsSinceEpoch() - m_since < 1500)
            continue;
        // Cleared before the answer, because the click may destroy the box or let this timer tick
        // again inside it. A box that stays up all the same gets a fresh 1.5 seconds.
        m_box = nullptr;
        ++m_answered;
        for (const char* answer : { "OK", "Cancel" }) {
            if (clickBoxButton(top, QLatin1String(answer)))
                return;
        }
        top->close();
        // The loop is left after an answer, as closing one box may have destroyed other widgets
        // that the list of windows still names.
        return;
    }
}

// Returns at once and runs the script later, from a timer on the application, for the first
// visible top-level window of that class. After timeoutMs it gives up without a word, so the
// script itself must leave a sign if the caller has to know that it ran.
void whenWindowShown(const char* className, std::function<void(QWidget*)> script, int timeoutMs)
{
    auto* poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Copied, since the caller's characters need not last until the timer's later ticks.
    const QByteArray name(className);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, script, clock, name, timeoutMs] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->inherits(name.constData())) {
                // Stopped before the script runs: the script may wait in an event loop of its own,
                // and another tick there would start it a second time.
                poll->stop();
                poll->deleteLater();
                script(top);
                return;
            }
        }
        if (clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(50);
}

std::array<qint64, 3> balanceRatiosOf(QCameraTask* task)
{
    std::array<qint64, 3> out { -1, -1, -1 };
    if (!task)
        return out;
    // The ratio node shows one channel at a time, chosen by the selector, so reading all three
    // means switching the camera's selector. The entry that was set before is remembered here and
    // put back at the end. A channel that cannot be selected or read stays -1.
    _VESKCC_ENUMVALUE_T kept {};
    task->GetEnumerationNodePropertyValue(QStringLiteral("BalanceRatioSelector"), &kept);
    for (unsigned entry = 0; entry < 3; ++entry) {
        _VESKCC_INTVALUE_EX_T v {};
        if (task->SetEnumerationNodePropertyValue(QStringLiteral("BalanceRatioSelector"), entry)
            && task->GetIntegerNodePropertyValue(QStringLiteral("BalanceRatio"), &v))
            out[entry] = v.nCurValue;
    }
    task->SetEnumerationNodePropertyValue(QStringLiteral("BalanceRatioSelector"), kept.nCurValue);
    return out;
}

bool chooseEntry(QComboBox* combo, const QString& text)
{
    const int wanted = combo->findText(text);
    if (wanted < 0)
        return false;
    combo->setFocus();
    // Walks entry by entry with the arrow keys, as a user would: from entry 1 to entry 4 it
    // presses Down three times. The number of presses is bounded by the number of entries, so a
    // combo box that does not follow the keys ends the loop, and the last line reports it.
    for (int guard = 0; combo->currentIndex() != wanted && guard < combo->count(); ++guard)
        QTest::keyClick(combo, combo->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    return combo->currentIndex() == wanted;
}

VeskCCMWidget* shownMatrixEditor(QWidget* page)
{
    VeskCCMWidget* found = nullptr;
    QTest::qWaitFor(
        [&] {
            found = nullptr;
            for (VeskCCMWidget* e : page->findChildren<VeskCCMWidget*>()) {
                // A filled ninth field is taken as the sign that the editor has received its
                // values; one that is visible but still empty is passed over until a later poll.
                if (e->isVisible() && e->lineEdit(8) && !e->lineEdit(8)->text().isEmpty())
                    found = e;
            }
            return found != nullptr;
        },
        8000);
    return found;
}

bool typeIntoMatrixCell(VeskCCMWidget* editor, int index, const QString& text)
{
    QPropertyLineEdit* edit = editor->lineEdit(index);
    if (!edit || !edit->isEnabled())
        return false;
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    // The editor shows an accepted value with four decimals, so "1.5" must come back as "1.5000".
    // A value that the editor alters or refuses gives false.
    return edit->text() == QString::number(text.toDouble(), 'f', 4);
}

bool clickMatrixEnable(QWidget* page)
{
    auto* enable = shownEditor<CustomCheckBox>(page, QStringLiteral("Custom_CCMEnable"));
    if (!enable)
        return false;
    // Clicked near the left edge at half height, as toggleStatusItem does, and not in the middle,
    // where QTest would click by default.
    QTest::mouseClick(enable, Qt::LeftButton, Qt::NoModifier, QPoint(8, enable->height() / 2));
    return true;
}

// Reads the nine coefficients through a selector, one at a time, and leaves the selector at entry
// 0 afterwards, whatever it was before. A coefficient that cannot be read comes out as 0, just as
// a true zero does.
std::array<float, 9> colourMatrixOf(QCameraTask* task)
{
    std::array<float, 9> out {};
    if (!task)
        return out;
    for (unsigned entry = 0; entry < 9; ++entry) {
        _VESKCC_FLOATVALUE_T f {};
        task->SetEnumerationNodePropertyValue(QStringLiteral("ColorTransformationValueSelector"), entry);
        task->GetFloatNodePropertyValue(QStringLiteral("ColorTransformationValue"), &f);
        out[entry] = f.fCurValue;
    }
    task->SetEnumerationNodePropertyValue(QStringLiteral("ColorTransformationValueSelector"), 0);
    return out;
}

namespace {

constexpr long long kLutBase = 0x8000;
// At 4 bytes an entry the table takes 16384 bytes, so it covers the registers from 0x8000 to
// 0xBFFF.
constexpr int kLutEntries = 4096;

} // namespace

QVector<int> lutTableOf(long id)
{
    QCameraTask* task = cameraTask(id);
    QVector<int> values;
    QByteArray bytes(kLutEntries * 4, '\0');
    long long address = kLutBase;
    if (!task || !task->GetValueFromReg(address, bytes.data(), bytes.size()))
        return values;
    // Read as unsigned bytes and widened before the shift: a byte from 0x80 up would otherwise
    // spread its sign over the other bits. The most significant byte comes first, so 00 00 0F FF
    // gives 4095. An empty vector means that the read failed.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (int i = 0; i < kLutEntries; ++i)
        values.append(int((uint32_t(b[4 * i]) << 24) | (uint32_t(b[4 * i + 1]) << 16)
            | (uint32_t(b[4 * i + 2]) << 8) | uint32_t(b[4 * i + 3])));
    return values;
}

// The reverse of lutTableOf, with the same byte order: 4660, which is 0x1234, is written as 00 00
// 12 34. As many entries are written as the vector holds, from the start of the table, so a
// shorter vector leaves the rest as it was.
bool writeLutTable(long id, const QVector<int>& values)
{
    QCameraTask* task = cameraTask(id);
    QByteArray bytes(values.size() * 4, '\0');
    for (int i = 0; i < values.size(); ++i) {
        const uint32_t v = uint32_t(values[i]);
        bytes[4 * i] = char(v >> 24);
        bytes[4 * i + 1] = char(v >> 16);
        bytes[4 * i + 2] = char(v >> 8);
        bytes[4 * i + 3] = char(v);
    }
    long long address = kLutBase;
    return task && task->SetValueFromReg(address, bytes.data(), bytes.size());
}

void stroke(QWidget* editor, const QPoint& from, const QPoint& to)
{
    auto send = [&](QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
        // Sent straight to the editor, so neither the real pointer nor a window lying over the
        // editor matters, and every event has been handled when the call returns. The last
        // argument of send is the set of buttons still held, which no longer includes the left one
        // at the release.
        QMouseEvent event(type, at, editor->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(editor, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    const int steps = 12;
    // Twelve moves between press and release, the last one on the end point. From (0, 0) to (120,
    // 60) they lie (10, 5) apart, so the editor sees a continuous line and not one jump.
    for (int k = 1; k <= steps; ++k)
        send(QEvent::MouseMove, from + (to - from) * k / steps, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

QStringList flatFieldSteps(QWidget* tool)
{
    QStringList out;
    auto* table
        = tool ? tool->findChild<CustomTableWidget*>(QStringLiteral("FlatFiledCorrectDlg_StepLog")) : nullptr;
    // The texts come from column 1, and a row without an item there gives an empty string, so that
    // positions in the list equal rows of the table. Without a tool or its table the list is
    // empty.
    for (int row = 0; table && row < table->rowCount(); ++row)
        out << (table->item(row, 1) ? table->item(row, 1)->text() : QString());
    return out;
}

} // namespace ClientProgram

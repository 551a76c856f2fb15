/*
 * Checks the service behind QFunction: its HTML conversion, its signals, its prompts and its life
 * as a single shared object. Tests that need signals or prompts send them from a worker thread,
 * wait for that worker, assert that nothing has arrived, and only then let the GUI thread run its
 * events. What arrives must have been handled on the GUI thread. Most prompt tests swap the modal
 * box for a recorder, while the last one lets a real box open and closes it from a timer. The
 * service, the box runner and the main window pointer are process-wide, so whatever a test sets
 * there has to be undone before the next one.
 */
#include "QFunction.h"
#include "COMMONINTERFACE.h"

#include <skinkit/Custom.h>
#include <skinkit/CustomMessageBox.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Filled by position from a braced list in RecordingBoxes, so the order of the fields must match
// that list.
struct BoxCall {
    QWidget* parent = nullptr;
    QString content;
    QString heading;
    QString title;
    int icon = -1;
    QThread* thread = nullptr;
};

// Replaces the modal box with a recorder for the lifetime of a test.
class RecordingBoxes {
public:
    // The runner keeps a pointer to this object and appends to its calls, so the recorder must
    // stay where it was built. The result is handed back as the box's answer.
    explicit RecordingBoxes(int result = 1)
    {
        QFunction::setMessageBoxRunner([this, result](QWidget* parent, const QString& content,
                                           const QString& heading, const QString& title, int icon) {
            calls.push_back({ parent, content, heading, title, icon, QThread::currentThread() });
            return result;
        });
    }
    // An empty runner takes the recorder out again; otherwise a later prompt would write into a
    // destroyed object.
    ~RecordingBoxes() { QFunction::setMessageBoxRunner({}); }
    std::vector<BoxCall> calls;
};

class QFunctionTest : public ::testing::Test {
protected:
    // Each test of this fixture starts without a service, and connections made to the old one end
    // with it.
    void TearDown() override { QFunction::Release(); }
};

// Runs fn on a thread of its own and waits for it.
void runOnWorker(std::function<void()> fn)
{
    // The calling thread blocks in wait and runs no events meanwhile. Tests rely on this: whatever
    // the worker queues for the GUI thread is still undelivered when this function returns.
    QThread* worker = QThread::create(std::move(fn));
    worker->start();
    // On a timeout the function returns before the delete, because destroying a QThread that is
    // still running aborts the program.
    ASSERT_TRUE(worker->wait(5000));
    delete worker;
}

} // namespace

TEST(QFunctionHtml, EscapesMarkupQuotesAndLineEnds)
{
    // Carriage return and line feed are replaced one by one, so "\r\n" yields two <br> tags. The
    // ampersand has to be escaped before the other characters, or the "&lt;" made from "<" would
    // turn into "&amp;lt;".
    const QString html
        = QFunction::stringToHtmlFilter(QStringLiteral("a<b & \"c\"\r\nd"), QColor(255, 0, 0), true);
    const QString family = Custom::globalFontFamily(Custom::En_us);
    EXPECT_EQ(html.toStdString(),
        QStringLiteral("<span style=\" color:#ff0000; font-size:13px;font-family:%1 ;font-weight:bold\">"
                       "a&lt;b &amp; &quot;c&quot;<br><br>d</span>")
            .arg(family)
            .toStdString());
}

TEST(QFunctionHtml, CasesTable)
{
    struct Case {
        const char* text;
        QColor colour;
        bool bold;
        const char* expectedBody;
        const char* expectedColour;
    };
    // Text that already looks escaped is escaped again: "&amp;" becomes "&amp;amp;", so the reader
    // sees exactly what was typed. Colours keep their leading zeros, as in 1, 2, 3 giving
    // "010203".
    const Case cases[] = {
        { "", QColor(0, 0, 0), false, "", "000000" },
        { "it's > 2", QColor(0xab, 0x0c, 0xff), false, "it&#39;s &gt; 2", "ab0cff" },
        { "&amp;", QColor(1, 2, 3), false, "&amp;amp;", "010203" },
        // Placeholders in the user's text are text, not template slots.
        { "100%3 of %1, %2 and %4", QColor(0, 128, 0), true, "100%3 of %1, %2 and %4", "008000" },
        { "line\nnext\rlast", QColor(255, 255, 255), false, "line<br>next<br>last", "ffffff" },
    };
    const QString family = Custom::globalFontFamily(Custom::En_us);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString html = QFunction::stringToHtmlFilter(QString::fromUtf8(c.text), c.colour, c.bold);
        // Joined by hand rather than with arg(), which would treat "%1" in the sample text as a
        // slot. The space and semicolon after the font family stay even when no bold style
        // follows.
        const QString expected = QStringLiteral("<span style=\" color:#") + QLatin1String(c.expectedColour)
            + QStringLiteral("; font-size:13px;font-family:") + family + QStringLiteral(" ;")
            + (c.bold ? QStringLiteral("font-weight:bold") : QString()) + QStringLiteral("\">")
            + QString::fromUtf8(c.expectedBody) + QStringLiteral("</span>");
        EXPECT_EQ(html.toStdString(), expected.toStdString());
    }
}

TEST_F(QFunctionTest, ShowMessagePutsTextAndDetailInPlace)
{
    struct Case {
        QString text, detail, title;
        int icon;
        QString content, heading, shownTitle;
    };
    // Without a detail the text itself is the content and the heading stays empty. With a detail
    // the two change places: the detail becomes the content and the text moves up to the heading.
    // An empty title is shown as "Prompt".
    const Case cases[] = {
        { "Saved.", "", "", 1, "Saved.", "", "Prompt" },
        { "Connect Failed", "The device is in use.", "Camera", 3, "The device is in use.", "Connect Failed",
            "Camera" },
        { "", "", "", 2, "", "", "Prompt" },
    };
    QWidget parent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A new recorder for each case starts with an empty list, and 7 differs from the default
        // result of 1, so the return value must really come from the runner.
        RecordingBoxes boxes(7);
        EXPECT_EQ(QFunction::ShowMessage(&parent, c.text, c.detail, c.title, c.icon), 7);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].parent, &parent);
        EXPECT_EQ(boxes.calls[0].content, c.content);
        EXPECT_EQ(boxes.calls[0].heading, c.heading);
        EXPECT_EQ(boxes.calls[0].title, c.shownTitle);
        EXPECT_EQ(boxes.calls[0].icon, c.icon);
    }
}

TEST_F(QFunctionTest, NoCameraEmitsNothing)
{
    QFunction* f = QFunction::Instance();
    QSignalSpy stop(f, &QFunction::SigStopRender);
    QSignalSpy notify(f, &QFunction::SigNotify);
    // Only -1 means that there is no camera. Other negative ids are passed on, as -2 shows below.
    f->SendStopRender(-1);
    f->Notify(-1, QFunction::NOTIFY_TASK_DESTROYED);
    EXPECT_EQ(stop.count(), 0);
    EXPECT_EQ(notify.count(), 0);

    f->SendStopRender(-2);
    f->Notify(5, QFunction::NOTIFY_NO_DISPLAY_CALLBACK);
    ASSERT_EQ(stop.count(), 1);
    EXPECT_EQ(stop.at(0).at(0).value<long>(), -2L);
    ASSERT_EQ(notify.count(), 1);
    EXPECT_EQ(notify.at(0).at(0).value<long>(), 5L);
    EXPECT_EQ(notify.at(0).at(1).toUInt(), 16u);
}

TEST_F(QFunctionTest, WorkerSignalsAreHandledOnTheGuiThread)
{
    QFunction* f = QFunction::Instance();
    QObject receiver;
    std::vector<QThread*> threads;
    QStringList messages;
    // The receiver lives on the GUI thread, so a signal emitted on the worker is queued for it.
    // The lambdas therefore run on one thread and may fill the lists without a lock.
    QObject::connect(f, &QFunction::SigShowMessage, &receiver, [&](int level, QString source, QString msg) {
        threads.push_back(QThread::currentThread());
        // Source and message go in with a single arg() call, so a percent sign in the source
        // cannot be taken for the message's slot.
        messages << QStringLiteral("%1|%2|%3").arg(level).arg(source, msg);
    });
    QObject::connect(f, &QFunction::SigNotify, &receiver, [&](long id, unsigned code) {
        threads.push_back(QThread::currentThread());
        // Adding the two checks both in one number: 40 plus the code 17 gives the 57 expected
        // below.
        messages << QString::number(id + code);
    });
    QObject::connect(f, &QFunction::SigStopRender, &receiver, [&](long id) {
        threads.push_back(QThread::currentThread());
        messages << QString::number(id);
    });

    runOnWorker([f] {
        QString source = QStringLiteral("Camera 1");
        QString text = QStringLiteral("Connect Failed [Error Code : 0x90006003]");
        f->InsertMessageLog(MESSAGE_LOG_CRITICAL, source, text);
        // Arguments travel by value: the sender may drop its strings at once.
        source.clear();
        text.clear();
        f->Notify(40, QFunction::NOTIFY_TASK_DESTROYED);
        f->SendStopRender(9);
    });
    EXPECT_TRUE(messages.isEmpty()) << "delivered before the GUI thread ran its events";
    // This loop runs the GUI thread's events. Queued calls to one receiver keep their order, which
    // is why the messages can be checked by index.
    QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 3, 5000);
    EXPECT_EQ(messages.at(0), QStringLiteral("2|Camera 1|Connect Failed [Error Code : 0x90006003]"));
    EXPECT_EQ(messages.at(1), QStringLiteral("57"));
    EXPECT_EQ(messages.at(2), QStringLiteral("9"));
    for (QThread* t : threads)
        EXPECT_EQ(t, qApp->thread());
}

TEST_F(QFunctionTest, PromptFromWorkerOpensLaterOnGuiThreadOverMainWindow)
{
    QWidget mainWindow;
    // Set before the worker starts, because the prompt takes its parent from here.
    COMMONINTERFACE::setMainWindow(&mainWindow);
    RecordingBoxes boxes;
    // The worker asks for the service first: it must still belong to the GUI thread.
    std::atomic<QFunction*> seen { nullptr };
    runOnWorker([&seen] {
        QFunction* f = QFunction::Instance();
        seen = f;
        f->SendShowPromptSignal(3, QStringLiteral("The display engine cannot show this format."),
            QStringLiteral("Display Failed"));
    });
    ASSERT_NE(seen.load(), nullptr);
    EXPECT_EQ(seen.load()->thread(), qApp->thread());
    // The worker has finished although nobody has seen the prompt yet.
    EXPECT_TRUE(boxes.calls.empty());
    // The macro compares values of one type, hence the cast to size_t.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.calls.size(), size_t(1), 5000);
    const BoxCall& call = boxes.calls[0];
    EXPECT_EQ(call.thread, qApp->thread());
    EXPECT_EQ(call.parent, &mainWindow);
    EXPECT_EQ(call.content, QStringLiteral("The display engine cannot show this format."));
    EXPECT_EQ(call.heading, QStringLiteral("Display Failed"));
    EXPECT_EQ(call.title, QStringLiteral("Prompt"));
    EXPECT_EQ(call.icon, 3);
    // The window is a local variable, so the shared pointer must not outlive it.
    COMMONINTERFACE::setMainWindow(nullptr);
}

TEST_F(QFunctionTest, ManyWorkersAskingFirstShareOneService)
{
    std::vector<QThread*> workers;
    // Atomic: QThread::wait orders the workers' writes before the reads
    // below inside Qt, where the race checker does not see it.
    std::vector<std::atomic<QFunction*>> seen(8);
    // Atomics cannot be copied, so the vector gets its full size at once and the slots are
    // assigned in place.
    for (auto& slot : seen)
        slot = nullptr;
    // The index is captured by value, which gives each worker a slot of its own.
    for (size_t i = 0; i < seen.size(); ++i)
        workers.push_back(QThread::create([&seen, i] { seen[i] = QFunction::Instance(); }));
    // Starting is a loop of its own, so that creating the threads does not space out their first
    // calls to Instance.
    for (QThread* w : workers)
        w->start();
    for (QThread* w : workers) {
        ASSERT_TRUE(w->wait(5000));
        delete w;
    }
    for (const auto& f : seen)
        EXPECT_EQ(f.load(), QFunction::Instance());
}

TEST_F(QFunctionTest, ReleaseDeletesAndALaterUseCreatesAnew)
{
    QFunction* first = QFunction::Instance();
    QSignalSpy destroyed(first, &QObject::destroyed);
    QFunction::Release();
    // No events have run since the release, so the object must have been deleted directly and not
    // through deleteLater.
    EXPECT_EQ(destroyed.count(), 1);
    QFunction* second = QFunction::Instance();
    // The two addresses are not compared, since the allocator may hand out the same memory again.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->thread(), qApp->thread());
}

TEST_F(QFunctionTest, RealPromptIsASkinnedModalBoxOverTheMainWindow)
{
    QWidget mainWindow;
    mainWindow.show();
    COMMONINTERFACE::setMainWindow(&mainWindow);
    // The box runs its own modal loop inside the slot; a timer inside that
    // loop looks at it and closes it.
    CustomMessageBox* seenBox = nullptr;
    QWidget* seenParent = nullptr;
    QTimer closer;
    closer.setInterval(10);
    // No recorder is installed here, so the real box opens. Ticks before that find no modal widget
    // and return; the first one that finds the box notes its parent and rejects it, which ends the
    // modal loop.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<CustomMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Kept only to be compared with null later; the box may be gone by then and must not be
        // used through this pointer.
        seenBox = box;
        seenParent = box->parentWidget();
        box->reject();
    });
    closer.start();

    std::atomic<bool> senderDone { false };
    runOnWorker([&senderDone] {
        QFunction::Instance()->SendShowPromptSignal(CustomMessageBox::Warning,
            QStringLiteral("Disk nearly full."), QStringLiteral("Capture stopped"));
        senderDone = true;
    });
    // The sender finishes before the box can open, so it does not wait for the user's answer.
    EXPECT_TRUE(senderDone.load());
    QTRY_VERIFY_WITH_TIMEOUT(seenBox != nullptr, 5000);
    EXPECT_EQ(seenParent, &mainWindow);
    COMMONINTERFACE::setMainWindow(nullptr);
}

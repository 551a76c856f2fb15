/*
 * Tests the process-wide state behind COMMONINTERFACE: the registry of render views by camera id,
 * the window pointers and display modes, and the favorites list with its XML file. A view lookup
 * returns an existing entry or, on the GUI thread, may create one through an injected factory,
 * with a task probe deciding whether a camera gets its own view. Removing a view tells the
 * listeners first and deletes it afterwards, while clearing is silent. All this state outlives a
 * single test, so fixtures and tests put back what they change.
 */
#include "COMMONINTERFACE.h"
#include "TempDataRoot.h"
#include "VeskListenTools.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextCodec>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include <unistd.h>

namespace {

// Reacts to the removal event alone, whose data points to a long holding the id. It looks the view
// up from inside the notification, which shows whether the registry still hands out the old one at
// that moment.
class EventCounter : public IVeskListen {
public:
    void notify(int event, void* data) override
    {
        if (event != VESK_EVENT_RENDER_WIDGET_REMOVE)
            return;
        ++removals;
        lastId = *static_cast<long*>(data);
        viewDuringNotify = COMMONINTERFACE::renderWidgetInstance(lastId);
    }
    int removals = 0;
    long lastId = 0;
    QWidget* viewDuringNotify = nullptr;
};

// The factory counts creations per id, and the probe answers from the tasks map, so a test gives a
// camera a task by adding an entry. Both lambdas capture the fixture and therefore have to be
// removed before it goes away.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        COMMONINTERFACE::setRenderWidgetFactory([this](long id) {
            ++created[id];
            return new QWidget;
        });
        COMMONINTERFACE::setTaskProbe([this](long id, int* itemType) {
            auto it = tasks.find(id);
            if (it == tasks.end())
                return false;
            *itemType = it->second;
            return true;
        });
    }
    void TearDown() override
    {
        // Listeners that a test put on its stack are already gone here, so the views have to be
        // cleared without an event. Releasing the listener registry last drops those
        // registrations.
        COMMONINTERFACE::clearRenderWidget();
        COMMONINTERFACE::setRenderWidgetFactory(nullptr);
        COMMONINTERFACE::setTaskProbe(nullptr);
        VeskListenTools::release();
    }
    std::map<long, int> created;
    std::map<long, int> tasks; // camera id -> device-tree item type
};

TEST_F(RegistryTest, CamerasWithoutTaskShareThePlaceholderView)
{
    // Camera 5 has no task, so it gets the view stored under -1. The factory runs once, for -1,
    // and 5 itself does not become a key.
    QWidget* first = COMMONINTERFACE::renderWidgetInstance(5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(COMMONINTERFACE::renderWidgetInstance(5), first);
    EXPECT_EQ(COMMONINTERFACE::renderWidgetInstance(-1), first);
    EXPECT_EQ(COMMONINTERFACE::renderWidgetInstance(6), first);
    EXPECT_EQ(created, (std::map<long, int> { { -1, 1 } }));
    EXPECT_FALSE(COMMONINTERFACE::allRenderWidgets().contains(5));
    // The factory returns a plain, unnamed QWidget, so the name is given by the registry.
    EXPECT_EQ(first->objectName(), QStringLiteral("VeskRenderWidget"));
}

TEST_F(RegistryTest, LocalFileViewsAndCamerasWithTaskGetTheirOwnView)
{
    // A camera needs an entry in the probe to get a view of its own, while the negative id -5 gets
    // one without a task.
    tasks[7] = 11;
    QWidget* local = COMMONINTERFACE::renderWidgetInstance(-5);
    QWidget* camera = COMMONINTERFACE::renderWidgetInstance(7);
    ASSERT_NE(local, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(local, camera);
    EXPECT_EQ(COMMONINTERFACE::renderWidgetInstance(-5), local);
    EXPECT_EQ(COMMONINTERFACE::allRenderWidgets().keys(), (QList<long> { -5, 7 }));
    // A camera whose task went away keeps its view until it is removed.
    tasks.clear();
    // An existing entry is returned before the probe is asked; otherwise camera 7 would now fall
    // back to the placeholder.
    EXPECT_EQ(COMMONINTERFACE::renderWidgetInstance(7), camera);
}

TEST_F(RegistryTest, WithoutAFactoryLookupsOnlyFind)
{
    // Without a factory a failed lookup returns null and must not leave a null entry in the map
    // either.
    COMMONINTERFACE::setRenderWidgetFactory(nullptr);
    EXPECT_EQ(COMMONINTERFACE::renderWidgetInstance(-3), nullptr);
    EXPECT_TRUE(COMMONINTERFACE::allRenderWidgets().isEmpty());
}

TEST_F(RegistryTest, RemoveTellsTheListenersOnceWhileTheViewStillExists)
{
    EventCounter listener;
    VeskListenTools::instance()->addListener(&listener, 1);
    QWidget* raw = COMMONINTERFACE::renderWidgetInstance(-2);
    // QPointer turns null when the widget is destroyed. No event loop runs before the check, so a
    // deferred deletion would still show a live view.
    QPointer<QWidget> view = raw;
    COMMONINTERFACE::removeRenderWidget(-2);
    EXPECT_EQ(listener.removals, 1);
    EXPECT_EQ(listener.lastId, -2);
    // Equal to the original pointer, so the entry was neither gone nor replaced by a new view
    // while the listeners were told.
    EXPECT_EQ(listener.viewDuringNotify, raw);
    EXPECT_TRUE(view.isNull()) << "deleted at once";
    EXPECT_FALSE(COMMONINTERFACE::allRenderWidgets().contains(-2));

    // Removing an id twice, or one that was never there, does nothing and sends no event.
    COMMONINTERFACE::removeRenderWidget(-2);
    COMMONINTERFACE::removeRenderWidget(1234);
    EXPECT_EQ(listener.removals, 1);
}

TEST_F(RegistryTest, ClearDeletesEveryViewWithoutEvents)
{
    EventCounter listener;
    VeskListenTools::instance()->addListener(&listener, 1);
    tasks[1] = 12;
    QPointer<QWidget> a = COMMONINTERFACE::renderWidgetInstance(-1);
    QPointer<QWidget> b = COMMONINTERFACE::renderWidgetInstance(1);
    QPointer<QWidget> c = COMMONINTERFACE::renderWidgetInstance(-9);
    // The registry is not told about this deletion, so clearing must cope with an entry whose
    // widget is already gone.
    delete c.data(); // a view deleted elsewhere leaves a null entry
    COMMONINTERFACE::clearRenderWidget();
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(COMMONINTERFACE::allRenderWidgets().isEmpty());
    EXPECT_EQ(listener.removals, 0);
}

// The thermal frame-processing job looks its view up from a pool thread: it
// must never create a widget there, and its result reaches the view on the
// GUI thread only if the view still exists by then.
TEST_F(RegistryTest, WorkerThreadsOnlyFindAndHandOverToTheGuiThread)
{
    // Created here on the GUI thread, so the worker below has one id to find and one, -8, that is
    // missing.
    QWidget* existing = COMMONINTERFACE::renderWidgetInstance(-4);
    QWidget* foundExisting = nullptr;
    // Starts as a non-null dummy, so the null checked later can only come from the lookup in the
    // worker.
    QWidget* foundMissing = reinterpret_cast<QWidget*>(1);
    std::unique_ptr<QThread> worker(QThread::create([&] {
        foundExisting = COMMONINTERFACE::renderWidgetInstance(-4);
        foundMissing = COMMONINTERFACE::renderWidgetInstance(-8);
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    EXPECT_EQ(foundExisting, existing);
    EXPECT_EQ(foundMissing, nullptr);
    EXPECT_EQ(created.count(-8), 0u);

    QThread* deliveredOn = nullptr;
    int deliveries = 0;
    std::unique_ptr<QThread> processing(QThread::create([&] {
        // The callback captures locals of the test by reference, so it has to run before the test
        // body ends; the wait for the delivery below ensures that.
        COMMONINTERFACE::invokeOnRenderWidget(-4, [&](QWidget* view) {
            EXPECT_EQ(view, existing);
            deliveredOn = QThread::currentThread();
            ++deliveries;
        });
        // There is no view for -6, so this callback must not run; if it did, the count would end
        // at 2.
        COMMONINTERFACE::invokeOnRenderWidget(-6, [&](QWidget*) { ++deliveries; });
    }));
    processing->start();
    ASSERT_TRUE(processing->wait(5000));
    // Waiting for the thread does not process events on this one, so the queued call is still
    // pending. It runs only when the next line spins the event loop.
    EXPECT_EQ(deliveries, 0);
    QTRY_COMPARE_WITH_TIMEOUT(deliveries, 1, 5000);
    EXPECT_EQ(deliveredOn, qApp->thread());

    // Removed before the hand-over runs: nothing is called.
    std::unique_ptr<QThread> late(
        QThread::create([&] { COMMONINTERFACE::invokeOnRenderWidget(-4, [&](QWidget*) { ++deliveries; }); }));
    late->start();
    ASSERT_TRUE(late->wait(5000));
    // The hand-over was requested while the view existed and is removed before events are
    // processed, so the view has to be checked again at delivery.
    COMMONINTERFACE::removeRenderWidget(-4);
    QTest::qWait(20);
    EXPECT_EQ(deliveries, 1);
}

TEST_F(RegistryTest, DeviceTreeItemType)
{
    tasks[3] = 13;
    // Negative ids are always type 3 here. Other ids get the type the probe reports, and 11 when
    // the probe knows no task or is not set.
    EXPECT_EQ(COMMONINTERFACE::deviceTreeItemType(-1), 3);
    EXPECT_EQ(COMMONINTERFACE::deviceTreeItemType(-7), 3);
    EXPECT_EQ(COMMONINTERFACE::deviceTreeItemType(0), 11);
    EXPECT_EQ(COMMONINTERFACE::deviceTreeItemType(3), 13);
    COMMONINTERFACE::setTaskProbe(nullptr);
    EXPECT_EQ(COMMONINTERFACE::deviceTreeItemType(3), 11);
    EXPECT_TRUE(COMMONINTERFACE::IsJumbPacketEnabled(0xC0A80101u));
}

TEST(Registry, WindowsAndModes)
{
    // These checks read the initial values, so they hold only if nothing earlier in the process
    // has changed them. For the same reason the setters below are undone after use.
    EXPECT_EQ(COMMONINTERFACE::currentCameraID(), -1);
    EXPECT_EQ(COMMONINTERFACE::mainWindow(), nullptr);
    EXPECT_EQ(COMMONINTERFACE::renderFullScreenMode(), COMMONINTERFACE::RenderMode_Normal);
    EXPECT_EQ(COMMONINTERFACE::drawingMode(), COMMONINTERFACE::DrawingMode_None);
    EXPECT_TRUE(COMMONINTERFACE::projectFile().isEmpty());
    EXPECT_FALSE(COMMONINTERFACE::isShortcutSetting());

    // Allocated on the heap so that it can be deleted in the middle of the test. The other three
    // live on the stack and are unset by hand before they go out of scope.
    auto* main = new QWidget;
    QWidget central, devList, multi;
    COMMONINTERFACE::setMainWindow(main);
    COMMONINTERFACE::setCentralWindow(&central);
    COMMONINTERFACE::setDevListWidget(&devList);
    COMMONINTERFACE::setMultiRenderWidget(&multi);
    EXPECT_EQ(COMMONINTERFACE::mainWindow(), main);
    EXPECT_EQ(COMMONINTERFACE::centralWindow(), &central);
    EXPECT_EQ(COMMONINTERFACE::devListWidget(), &devList);
    EXPECT_EQ(COMMONINTERFACE::multiRenderWidget(), &multi);
    delete main; // a window that goes away is no longer handed out
    EXPECT_EQ(COMMONINTERFACE::mainWindow(), nullptr);
    COMMONINTERFACE::setCentralWindow(nullptr);
    COMMONINTERFACE::setDevListWidget(nullptr);
    COMMONINTERFACE::setMultiRenderWidget(nullptr);

    COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_CUSTOM, QStringLiteral("Mine"));
    QString name;
    EXPECT_EQ(COMMONINTERFACE::renderWidgetLayout(name), RENDER_WIDGET_LAYOUT_CUSTOM);
    EXPECT_EQ(name, QStringLiteral("Mine"));
    EXPECT_EQ(COMMONINTERFACE::renderWidgetLayout(), RENDER_WIDGET_LAYOUT_CUSTOM);
    COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_1X1, QString());

    COMMONINTERFACE::setCurrentCameraID(12);
    EXPECT_EQ(COMMONINTERFACE::currentCameraID(), 12);
    COMMONINTERFACE::setCurrentCameraID(-1);
    COMMONINTERFACE::setProjectFile(QStringLiteral("/p/a.mcfg"));
    EXPECT_EQ(COMMONINTERFACE::projectFile(), QStringLiteral("/p/a.mcfg"));
    COMMONINTERFACE::setProjectFile(QString());
    // Of the modes 0 to 5, only 1, 4 and 5 count as full screen.
    for (int mode = 0; mode <= 5; ++mode)
        EXPECT_EQ(COMMONINTERFACE::isFullScreenMode(COMMONINTERFACE::RenderFullScreenMode(mode)),
            mode == 1 || mode == 4 || mode == 5);
}

TEST(SharedConstants, ProjectFileSeparators)
{
    for (const QString* s : { &g_DeviceDivisionGUID, &g_FeatureDivisionGUID }) {
        // Two line-break characters at each end leave 36 between them, the length of a GUID
        // written with hyphens and without braces.
        EXPECT_EQ(s->size(), 40);
        EXPECT_TRUE(s->startsWith(QStringLiteral("\r\n")));
        EXPECT_TRUE(s->endsWith(QStringLiteral("\r\n")));
    }
    EXPECT_NE(g_DeviceDivisionGUID, g_FeatureDivisionGUID);
    EXPECT_EQ(VeskConstants::s_strC, QString(QChar(0x2103)));
    // exactMatch needs the whole string to fit, so a single letter after digits is enough to fail.
    EXPECT_TRUE(VeskConstants::c_DigitalRegex.exactMatch(QStringLiteral("0123")));
    EXPECT_FALSE(VeskConstants::c_DigitalRegex.exactMatch(QStringLiteral("12a")));
}

// The favorites list is a process-wide object handed out by reference, so it is emptied after each
// test to keep entries from leaking into the next.
class FavoritesTest : public ::testing::Test {
protected:
    void TearDown() override { COMMONINTERFACE::GetFavoritesFeatureMap().clear(); }
    QByteArray fileBytes()
    {
        QFile f(COMMONINTERFACE::favoritesXmlPath());
        // The marker for an unopenable file differs from an empty array, so a comparison tells a
        // missing file from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void writeFile(const QByteArray& bytes)
    {
        QFile f(COMMONINTERFACE::favoritesXmlPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    TempDataRoot root;
};

const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";

TEST_F(FavoritesTest, EmptyAndAsciiListsAreWrittenInTheFixedLayout)
{
    COMMONINTERFACE::saveFavoritesXml();
    // An empty list is written as an opening and a closing tag, not as a self-closing one, and
    // nothing follows the closing tag. The comparison is byte for byte.
    EXPECT_EQ(fileBytes(), kDeclaration + "<Favorites></Favorites>");

    // A reference to the live list: assigning to it changes what the next save writes.
    auto& list = COMMONINTERFACE::GetFavoritesFeatureMap();
    list = { { QStringLiteral("ExposureTime"), QStringLiteral("Exposure Time") },
        { QStringLiteral("Gain"), QStringLiteral("Gain") } };
    COMMONINTERFACE::saveFavoritesXml();
    EXPECT_EQ(fileBytes(),
        kDeclaration
            + "<Favorites><Feature><Name>ExposureTime</Name><DisplayName>Exposure "
              "Time</DisplayName></Feature>"
              "<Feature><Name>Gain</Name><DisplayName>Gain</DisplayName></Feature></Favorites>");
    // A real copy is needed, because loading refills the very object that list refers to.
    const auto saved = list;
    COMMONINTERFACE::loadFavoritesXml();
    EXPECT_EQ(list, saved);
}

TEST_F(FavoritesTest, ReservedAndNonAsciiCharactersRoundTrip)
{
    auto& list = COMMONINTERFACE::GetFavoritesFeatureMap();
    // Each row covers one risk: XML markup characters, text that GB2312 can encode, accented Latin
    // letters, characters GB2312 has no code for, and quotes with the ]]> sequence. The
    // unencodable ones must be written in some other form, as a plain conversion would lose them.
    const QList<QPair<QString, QString>> names = {
        { QStringLiteral("Black&White"), QStringLiteral("Black & White <mono>") },
        { QStringLiteral("Gain"), QString::fromUtf8("\xE5\xA2\x9E\xE7\x9B\x8A") }, // Chinese
        { QStringLiteral("Exposure"),
            QString::fromUtf8("Belichtungsdauer \xC3\xA9\xC3\xB1") }, // Latin-1 range
        { QStringLiteral("Smile"), QString::fromUtf8("\xF0\x9F\x98\x80 \xE0\xB8\x81") }, // outside GB2312
        { QStringLiteral("Quote\"s"), QStringLiteral("it's \"quoted\" ]]> too") },
    };
    list = names;
    COMMONINTERFACE::saveFavoritesXml();
    const QByteArray bytes = fileBytes();
    EXPECT_TRUE(bytes.startsWith(kDeclaration));
    // Written in the declared encoding: the GB2312 bytes of the Chinese text.
    QTextCodec* codec = QTextCodec::codecForName("GB2312");
    ASSERT_NE(codec, nullptr);
    EXPECT_TRUE(bytes.contains(codec->fromUnicode(names[1].second))) << bytes.constData();
    // Finding the GB2312 bytes while the UTF-8 bytes are absent shows that the text matches the
    // encoding named in the declaration.
    EXPECT_FALSE(bytes.contains(names[1].second.toUtf8()));

    // Emptied first, so what is compared below must have come from the file.
    list.clear();
    COMMONINTERFACE::loadFavoritesXml();
    ASSERT_EQ(list.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(list[i].first, names[i].first) << qPrintable(list[i].first);
        EXPECT_EQ(list[i].second, names[i].second) << qPrintable(list[i].second);
    }
}

TEST_F(FavoritesTest, LoadAcceptsOtherLayoutsAndDropsIncompleteEntries)
{
    // The names of the root and entry elements do not matter, and unknown children such as Extra
    // are skipped. B, C and the entry without a Name are dropped because one half is empty or
    // absent. For E the last DisplayName wins, which gives Echo.
    writeFile(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Root>\n"
        "  <Entry>\n    <Name>A</Name>\n    <Extra>x</Extra>\n    <DisplayName>Alpha</DisplayName>\n  "
        "</Entry>\n"
        "  <Feature><Name>B</Name><DisplayName></DisplayName></Feature>\n"
        "  <Feature><Name>C</Name></Feature>\n"
        "  <Feature><DisplayName>Delta</DisplayName></Feature>\n"
        "  <Feature><Name>E</Name><DisplayName>first</DisplayName><DisplayName>Echo</DisplayName></Feature>\n"
        "</Root>\n");
    COMMONINTERFACE::loadFavoritesXml();
    EXPECT_EQ(COMMONINTERFACE::GetFavoritesFeatureMap(),
        (QList<QPair<QString, QString>> { { "A", "Alpha" }, { "E", "Echo" } }));
}

// Kept at namespace scope because qInstallMessageHandler takes a plain function pointer, which
// cannot carry captured state.
QStringList g_critical;
void keepCritical(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg)
        g_critical << text;
}

// No file is the first start and no fault; a file that cannot be read is.
TEST_F(FavoritesTest, MissingOrMalformedFileGivesAnEmptyList)
{
    auto& list = COMMONINTERFACE::GetFavoritesFeatureMap();
    // Collects the critical messages of one load only. The previous handler is put back before
    // returning, so messages from the test itself go their normal way.
    const auto load = [] {
        g_critical.clear();
        QtMessageHandler previous = qInstallMessageHandler(keepCritical);
        COMMONINTERFACE::loadFavoritesXml();
        qInstallMessageHandler(previous);
        return g_critical;
    };
    // Filled beforehand, so an empty list afterwards shows that loading discards old entries even
    // when there is nothing to read.
    list = { { QStringLiteral("X"), QStringLiteral("Y") } };
    QFile::remove(COMMONINTERFACE::favoritesXmlPath());
    EXPECT_TRUE(load().isEmpty()) << "a fresh data root";
    EXPECT_TRUE(list.isEmpty());

    const QStringList failed { QStringLiteral("loadFavoritesXml failed.") };
    list = { { QStringLiteral("X"), QStringLiteral("Y") } };
    // Broken in two ways: the bare ampersand is not valid XML, and the open elements are never
    // closed.
    writeFile(kDeclaration + "<Favorites><Feature><Name>A&B</Name>");
    EXPECT_EQ(load(), failed);
    EXPECT_TRUE(list.isEmpty());

    writeFile(QByteArray());
    EXPECT_EQ(load(), failed) << "no root element";
    // Root can read a file whatever its permission bits say, so this check would not work under
    // that user. The content is well formed here, which leaves the permission as the only cause of
    // failure.
    if (::geteuid() != 0) {
        writeFile(kDeclaration + "<Favorites/>");
        QFile::setPermissions(COMMONINTERFACE::favoritesXmlPath(), QFileDevice::WriteOwner);
        EXPECT_EQ(load(), failed) << "unreadable";
        QFile::setPermissions(
            COMMONINTERFACE::favoritesXmlPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

} // namespace

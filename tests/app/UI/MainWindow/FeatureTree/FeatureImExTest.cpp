// The import/export worker of a camera's feature tree over virtual cameras:
// project files made as the central window makes them (the file emptied,
// each camera's tree exporting after the previous one ended) and read back
// section by section; the zero byte, failing SDK calls, job data given
// while a job runs, the quiet stop, files that cannot be written, kinds the
// worker does not handle, and non-ASCII texts under any locale.

#include "FeatureFilesTestSupport.h"
#include "FeatureTreeFixture.h"

#include <COMMONINTERFACE.h>
#include <IVeskFeatureTree.h>
#include <QCameraTask.h>
#include <QTaskManager.h>
#include <VeskFeatureImExThread.h>

#include <basekit/VeskFunction.h>
#include <basekit/VeskStringUtil.h>

#include <VeskCameraSim.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <tuple>

// The ThreadSanitizer runtime looks this function up by its name at start-up and reads its
// suppressions from the returned text. The default visibility and the used attribute keep the
// symbol findable although nothing in the program calls it; in a build without the sanitizer it
// has no effect.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // One suppression per line. A race report is dropped when a frame of its stacks lies in one of
    // these three libraries, so a race between the worker and the test's own code is still
    // reported.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeatureTreeTest;
using namespace FeatureFilesTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

using ImEx = VeskFeatureImExThread;

// The id also ends up in file names: featureFile(81) writes direct-81.ubx, and
// ALoadIsTriedOnceMore spells that name out, so the two change together.
constexpr long kMono = 81; // VKGM0001
constexpr long kColour = 82; // VKGC0002
constexpr long kOther = 88; // a camera of the test's own configuration

// The arguments of one end signal. The kind stays a plain int because the worker is also given
// numbers it does not handle, such as -1 and 10, and has to hand them back unchanged.
struct End {
    int kind;
    bool ok;
    int code;
};

// The central window's part in a project file: it empties the file, then
// has each camera's tree export into it, the next one when the previous
// one has ended; on opening, it hands each camera the text of its section.
class CentralProject : public QObject {
    Q_OBJECT
public:
    // The exports append to the file, so it is emptied once here and not by the trees. The
    // connections stand before next() starts the first export, so that no end is missed. The
    // result is true when as many exports have ended as there are cameras and none of them failed.
    bool save(const QList<long>& cameras, const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // Closed before the first export, because the exporting trees get only the path and open
        // the file themselves.
        file.close();
        m_path = path;
        m_queue = cameras;
        m_ends.clear();
        m_bOk = true;
        // A second save on the same object would connect the same slots again; the unique
        // connection keeps one end from being counted twice and from starting two exports.
        for (long id : cameras)
            QObject::connect(tree(id)->qobject(), SIGNAL(SigEndExportFeature(bool, long)), this,
                SLOT(OnEndFeatureExport(bool, long)), Qt::UniqueConnection);
        next();
        return runUntil([&] { return m_ends.size() == cameras.size(); }) && m_bOk;
    }
    // Unlike save(), all imports are started without waiting for one another. The result says only
    // that all of them have ended; whether they succeeded stands in m_imports, in the order of
    // their ends.
    bool open(const QMap<long, QString>& texts)
    {
        m_imports.clear();
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
            QObject::connect(tree(it.key())->qobject(), SIGNAL(SigEndImportFeature(bool, long)), this,
                SLOT(OnEndFeatureImport(bool, long)), Qt::UniqueConnection);
            tree(it.key())->LoadCamFeatures(true, it.value());
        }
        return runUntil([&] { return m_imports.size() == texts.size(); });
    }
    static IVeskFeatureTree* tree(long id) { return COMMONINTERFACE::featurePanel()->featureTree(id, false); }

    QList<long> m_ends;
    QList<std::pair<long, bool>> m_imports;
    bool m_bOk = true;

public slots:
    void OnEndFeatureExport(bool ok, long id)
    {
        // One failure makes the whole save fail, yet the chain goes on: the remaining cameras
        // still export, and save() still gets the number of ends it waits for.
        m_bOk = m_bOk && ok;
        m_ends << id;
        next();
    }
    void OnEndFeatureImport(bool ok, long id) { m_imports << std::make_pair(id, ok); }

private:
    void next()
    {
        // The camera leaves the queue before its export is asked for, so an end signalled from
        // within the call would already find the next camera at the front. With an empty queue
        // nothing is started and the chain stops.
        if (!m_queue.isEmpty())
            tree(m_queue.takeFirst())->SaveCamFeatures(true, m_path);
    }
    QString m_path;
    QList<long> m_queue;
};

class FeatureImEx : public FeatureTreeWiring {
protected:
    void SetUp() override
    {
        FeatureTreeWiring::SetUp();
        VeskInterface::SetEncodingType(ENCODING_TYPE_UTF8);
        // Named after the running test, so tests of this fixture do not share files. The folder is
        // removed before it is made, since a run that was broken off may have left files in it.
        m_folder = VeskInterface::userDataPath() + QStringLiteral("/imex-")
            + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir(m_folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }
    void TearDown() override
    {
        FeatureTreeWiring::TearDown();
        // FilesThatCannotBeWrittenFailTheJob puts a directory where a camera's temporary file
        // belongs. The path depends on the camera id and not on the test, so a directory left
        // there would block the jobs of later tests.
        for (long id : { kMono, kColour, kOther }) {
            QFileInfo temp(ImEx::featureBagTempFile(id));
            if (temp.isDir())
                QDir(temp.filePath()).removeRecursively();
        }
        QDir(m_folder).removeRecursively();
    }
    // Gives the tree back even when the first read did not end in time, with the failure recorded.
    // Callers assert that the result is not null before they use the camera.
    VeskFeatureTree* open(long id, const char* serial)
    {
        VeskFeatureTree* tree = connect(id, LUMO_INTERFACE_GIGE, serial);
        EXPECT_NE(tree, nullptr);
        if (tree) {
            EXPECT_TRUE(waitFirstRead(tree));
        }
        return tree;
    }
    // What the SDK writes for the camera now, as text.
    QString featureFile(long id)
    {
        // Saved through the camera itself and not through the worker, which makes the text an
        // independent reference for what the worker writes. The file stays in the test's folder
        // and can be loaded again.
        const QString path = m_folder + QStringLiteral("/direct-%1.ubx").arg(id);
        EXPECT_EQ(camera(id)->SaveFeatures(path), 0u);
        return QString::fromUtf8(readBytes(path));
    }
    // Runs one job on the worker and waits for its end.
    static End run(ImEx& worker, ImEx::ThreadType kind, const QString& path)
    {
        // Values for the case that no signal arrives: -100 is a kind no test starts, so a job that
        // did not end cannot pass for one that did.
        End end { -100, false, -1 };
        bool ended = false;
        // Gives the lambda a receiver in the test's thread, so a signal emitted in the worker's
        // thread is delivered by the event loop that runUntil() turns. Declared after end and
        // ended, it is destroyed before them, and the connection to these locals goes with it.
        QObject context;
        QObject::connect(&worker, &ImEx::SigEndFeatureImExThread, &context, [&](int k, bool ok, int code) {
            end = End { k, ok, code };
            ended = true;
        });
        worker.setThreadInfo(kind, path);
        worker.start();
        EXPECT_TRUE(runUntil([&] { return ended; }));
        // The end signal can arrive while the thread is still finishing. Job data given to a
        // running worker are ignored, so the next run() on the same worker needs the thread to be
        // over.
        worker.wait();
        return end;
    }
    static float gain(long id)
    {
        _VESKCC_FLOATVALUE_T v {};
        camera(id)->GetFloatNodePropertyValue(QStringLiteral("Gain"), &v, nullptr, false);
        return v.fCurValue;
    }
    static QString userId(long id)
    {
        QString text;
        camera(id)->GetStringRegNodePropertyValue(
            QStringLiteral("DeviceUserID"), text, nullptr, nullptr, false);
        return text;
    }

    QString m_folder;
};

} // namespace

TEST_F(FeatureImEx, TwoCamerasSavedIntoOneProjectFileComeBackUnchanged)
{
    ASSERT_NE(open(kMono, "VKGM0001"), nullptr);
    ASSERT_NE(open(kColour, "VKGC0002"), nullptr);
    ASSERT_TRUE(camera(kMono)->SetFloatNodePropertyValue(QStringLiteral("Gain"), 2.5f));
    ASSERT_TRUE(camera(kColour)->SetFloatNodePropertyValue(QStringLiteral("Gain"), 6.5f));
    const QString mono = featureFile(kMono);
    const QString colour = featureFile(kColour);
    // Makes sure the reference text really holds the value set above; otherwise the comparisons
    // below could agree on a text without it.
    ASSERT_TRUE(mono.contains(QStringLiteral("Gain=2.5\n")));

    // A project file with something in it already: the save empties it.
    const QString path = m_folder + QStringLiteral("/two.mcfg");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // A whole section, so a save that only appended would still give a readable project, but
        // with three sections where two are expected.
        old.write(ImEx::projectSection(QStringLiteral("OLD"), QStringLiteral("stale")));
    }
    CentralProject central;
    ASSERT_TRUE(central.save({ kMono, kColour }, path));
    EXPECT_EQ(central.m_ends, (QList<long> { kMono, kColour }));
    EXPECT_FALSE(QFile::exists(ImEx::featureBagTempFile(kMono)));
    EXPECT_FALSE(QFile::exists(ImEx::featureBagTempFile(kColour)));

    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.startsWith(g_DeviceDivisionGUID.toUtf8()));
    EXPECT_EQ(bytes.count(g_DeviceDivisionGUID.toUtf8()), 2);
    // Starts as true, so the check below passes only if readProject() itself clears it.
    bool malformed = true;
    const QList<Section> sections = readProject(path, &malformed);
    EXPECT_FALSE(malformed);
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].serial, QStringLiteral("VKGM0001"));
    EXPECT_EQ(sections[0].features, mono);
    EXPECT_EQ(sections[1].serial, QStringLiteral("VKGC0002"));
    EXPECT_EQ(sections[1].features, colour);

    // Opening the project gives each camera its section back.
    ASSERT_TRUE(camera(kMono)->SetFloatNodePropertyValue(QStringLiteral("Gain"), 20.0f));
    ASSERT_TRUE(camera(kColour)->SetFloatNodePropertyValue(QStringLiteral("Gain"), 21.0f));
    // Both gains were moved away from their saved values, 2.5 to 20 and 6.5 to 21, so finding the
    // old values again proves that the sections were loaded.
    ASSERT_TRUE(central.open({ { kMono, sections[0].features }, { kColour, sections[1].features } }));
    // Looked up by content and not by position, because the two imports run at the same time and
    // may end in either order.
    EXPECT_TRUE(central.m_imports.contains(std::make_pair(kMono, true)));
    EXPECT_TRUE(central.m_imports.contains(std::make_pair(kColour, true)));
    EXPECT_FLOAT_EQ(gain(kMono), 2.5f);
    EXPECT_FLOAT_EQ(gain(kColour), 6.5f);
    EXPECT_FALSE(QFile::exists(ImEx::featureBagTempFile(kMono)));
}

// Three rounds of two workers on one file give 3 x 2 = 6 sections. Nothing empties the file
// between the rounds, so a worker that overwrote instead of appending would leave fewer.
TEST_F(FeatureImEx, ExportsRunningAtOnceWriteWholeSectionsOneAfterTheOther)
{
    ASSERT_NE(open(kMono, "VKGM0001"), nullptr);
    ASSERT_NE(open(kColour, "VKGC0002"), nullptr);
    const QString mono = featureFile(kMono);
    const QString colour = featureFile(kColour);
    const QString path = m_folder + QStringLiteral("/parallel.mcfg");
    // Slows the SDK's save, so that the two jobs of a round really overlap. The latency is set
    // back to 0 below because it belongs to the simulator and not to a worker.
    VeskSim_SetLatency("VESK_CC_FeatureSave", 30);
    for (int round = 0; round < 3; ++round) {
        ImEx a(kMono), b(kColour);
        QList<long> ended;
        // Declared after the workers and the list, hence destroyed first, so no end can reach the
        // lambdas once the list is gone.
        QObject context;
        for (ImEx* w : { &a, &b }) {
            // A failed job is noted as -1 in place of its camera id. The list therefore reaches
            // size 2 either way, and the failure shows in the check after the wait.
            QObject::connect(w, &ImEx::SigEndFeatureImExThread, &context,
                [&ended, w](int, bool ok, int) { ended << (ok ? w->cameraId() : -1); });
            w->setThreadInfo(ImEx::ExportProject, path);
        }
        a.start();
        b.start();
        ASSERT_TRUE(runUntil([&] { return ended.size() == 2; }));
        EXPECT_FALSE(ended.contains(-1));
    }
    VeskSim_SetLatency("VESK_CC_FeatureSave", 0);
    bool malformed = true;
    const QList<Section> sections = readProject(path, &malformed);
    EXPECT_FALSE(malformed);
    ASSERT_EQ(sections.size(), 6);
    // Which camera gets to the file first is open, so the order is not checked. Each section must
    // match the full text of its own camera, which two mixed writes would not.
    for (const Section& s : sections) {
        ASSERT_TRUE(s.serial == QLatin1String("VKGM0001") || s.serial == QLatin1String("VKGC0002"));
        EXPECT_EQ(s.features, s.serial == QLatin1String("VKGM0001") ? mono : colour);
    }
}

TEST_F(FeatureImEx, AZeroByteEndsTheFeatureText)
{
    ASSERT_NE(open(kMono, "VKGM0001"), nullptr);
    const QString before = featureFile(kMono);
    // The array holds 8 characters and the terminating zero, 9 bytes in all, so sizeof trailer - 1
    // passes 8. A length found by strlen would be 0, as the text starts with the zero byte.
    static const char trailer[] = "\0Gain=9\n";
    ASSERT_EQ(VeskSim_SetFeatureFileTrailer("VKGM0001", trailer, sizeof trailer - 1), 0);
    ImEx worker(kMono);
    const QString path = m_folder + QStringLiteral("/zero.mcfg");
    const End end = run(worker, ImEx::ExportProject, path);
    EXPECT_TRUE(end.ok);
    const QList<Section> sections = readProject(path);
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].features, before);

    // A section text holding a zero byte loads what stands before it.
    ASSERT_TRUE(camera(kMono)->SetFloatNodePropertyValue(QStringLiteral("Gain"), 4.0f));
    // The camera stands at 4 before the import. A result of 3 shows that the part before the zero
    // byte was loaded and the Gain=9 behind it was not; 4 would mean that nothing was loaded.
    const QString text = QStringLiteral("Model=VK-GM2448\nGain=3\n") + QChar(0) + QStringLiteral("Gain=9\n");
    EXPECT_TRUE(run(worker, ImEx::ImportProject, text).ok);
    EXPECT_FLOAT_EQ(gain(kMono), 3.0f);
}

TEST_F(FeatureImEx, AFailedSaveStillPutsTheCameraIntoTheProjectWithNoFeatures)
{
    ASSERT_NE(open(kMono, "VKGM0001"), nullptr);
    // The code does not fit a positive int and turns negative in the conversion, which is why the
    // results below are compared as unsigned.
    const int refused = int(0x80000004u);
    // The fault strikes once and is used up by the direct save, which tells what status the camera
    // makes of it. It is then injected again for the worker, whose end must carry that same
    // status.
    VeskSim_InjectFault("VESK_CC_FeatureSave", refused, VESKSIM_FAULT_ONCE, 1);
    const unsigned expected = camera(kMono)->SaveFeatures(m_folder + QStringLiteral("/probe.ubx"));
    ASSERT_NE(expected, 0u);
    VeskSim_InjectFault("VESK_CC_FeatureSave", refused, VESKSIM_FAULT_ONCE, 1);
    ImEx worker(kMono);
    const QString path = m_folder + QStringLiteral("/failed.mcfg");
    const End end = run(worker, ImEx::ExportProject, path);
    EXPECT_EQ(end.kind, int(ImEx::ExportProject));
    EXPECT_FALSE(end.ok);
    EXPECT_EQ(unsigned(end.code), expected);
    const QList<Section> sections = readProject(path);
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].serial, QStringLiteral("VKGM0001"));
    EXPECT_TRUE(sections[0].features.isEmpty());
    EXPECT_FALSE(QFile::exists(ImEx::featureBagTempFile(kMono)));
}

TEST_F(FeatureImEx, ALoadIsTriedOnceMore)
{
    ASSERT_NE(open(kMono, "VKGM0001"), nullptr);
    ASSERT_TRUE(camera(kMono)->SetFloatNodePropertyValue(QStringLiteral("Gain"), 7.0f));
    const QString text = featureFile(kMono);
    const int refused = int(0x80000004u);
    VeskSim_InjectFault("VESK_CC_FeatureLoad", refused, VESKSIM_FAULT_ONCE, 1);
    // Loads the file that featureFile() has just written, so the injected fault is the reason for
    // the failure, and expected is the status the worker should report after two failed tries.
    const unsigned expected = camera(kMono)->LoadFeatures(m_folder + QStringLiteral("/direct-81.ubx"));
    ASSERT_NE(expected, 0u);

    struct Case {
        unsigned failures;
        bool ok;
    };
    // With one failure the first load is refused and the second succeeds: code 0, and the gain
    // goes from 12 to 7. With two failures both loads are refused: the code is that of the camera,
    // and the gain stays at 12. Both cases make exactly two loads.
    for (const Case c : { Case { 1, true }, Case { 2, false } }) {
        SCOPED_TRACE(c.failures);
        ASSERT_TRUE(camera(kMono)->SetFloatNodePropertyValue(QStringLiteral("Gain"), 12.0f));
        VeskSim_InjectFault("VESK_CC_FeatureLoad", refused, VESKSIM_FAULT_TIMES, c.failures);
        // The simulator's counter keeps rising over the whole test, the probe above included, so
        // only the difference tells what this job called.
        const uint64_t loads = VeskSim_CallCount("VESK_CC_FeatureLoad");
        ImEx worker(kMono);
        const End end = run(worker, ImEx::ImportProject, text);
        EXPECT_EQ(end.ok, c.ok);
        EXPECT_EQ(unsigned(end.code), c.ok ? 0u : expected);
        EXPECT_EQ(VeskSim_CallCount("VESK_CC_FeatureLoad") - loads, 2u);
        EXPECT_FLOAT_EQ(gain(kMono), c.ok ? 7.0f : 12.0f);
        EXPECT_FALSE(QFile::exists(ImEx::featureBagTempFile(kMono)));
        // Holds after the failed job too: the status of a failure comes with the end signal and
        // not through getLastError().
        EXPECT_EQ(worker.getLastError(), 0);
        EXPECT_TRUE(worker.getImportFeatureDiff().isEmpty());
    }
}

TEST_F(FeatureImEx, AFeatureFileThatCannotBeReadFailsWithTheCameraUnchanged)
{
    ASSERT_NE(open(kMono, "VKGM0001"), nullptr);
    ASSERT_TRUE(camera(kMono)->SetFloatNodePropertyValue(QStringLiteral("Gain"), 8.0f));
    const QString folder = m_folder + QStringLiteral("/a-folder.ubx");
    ASSERT_TRUE(QDir().mkpath(folder));
    ImEx worker(kMono);
    // ImportFile takes a path, where ImportProject takes the text of the section itself. Neither
    // path can be read as a feature file, yet both still lead to two load calls: the SDK finds the
    // failure, and the retry applies to it as well.
    for (const QString& path : { m_folder + QStringLiteral("/missing.ubx"), folder }) {
        SCOPED_TRACE(path.toStdString());
        const uint64_t loads = VeskSim_CallCount("VESK_CC_FeatureLoad");
        const End end = run(worker, ImEx::ImportFile, path);
        EXPECT_EQ(end.kind, int(ImEx::ImportFile));
        EXPECT_FALSE(end.ok);
        EXPECT_NE(end.code, 0);
        EXPECT_EQ(VeskSim_CallCount("VESK_CC_FeatureLoad") - loads, 2u);
        EXPECT_FLOAT_EQ(gain(kMono), 8.0f);
    }
}

TEST_F(FeatureImEx, JobDataGivenWhileAJobRunsChangeNothingAndAQuietStopSaysNothing)
{
    ASSERT_NE(open(kMono, "VKGM0001"), nullptr);
    // Holds the first job inside the save long enough for the new job data to be given while it
    // runs.
    VeskSim_SetLatency("VESK_CC_FeatureSave", 200);
    ImEx worker(kMono);
    QList<End> ends;
    QObject context;
    QObject::connect(&worker, &ImEx::SigEndFeatureImExThread, &context, [&ends](int k, bool ok, int code) {
        ends << End { k, ok, code };
    });
    const QString first = m_folder + QStringLiteral("/first.ubx");
    worker.setThreadInfo(ImEx::ExportFile, first);
    worker.start();
    ASSERT_TRUE(worker.isRunning());
    // Both setters are tried on the running worker. Kind and path must remain those of the first
    // job, since the thread is still working with them.
    worker.setThreadInfo(ImEx::ImportFile, m_folder + QStringLiteral("/second.ubx"));
    worker.setThreadInfo1(ImEx::ImportProject);
    EXPECT_EQ(worker.threadType(), ImEx::ExportFile);
    EXPECT_EQ(worker.threadPath(), first);
    ASSERT_TRUE(runUntil([&] { return ends.size() == 1; }));
    EXPECT_EQ(ends[0].kind, int(ImEx::ExportFile));
    EXPECT_TRUE(ends[0].ok);
    EXPECT_TRUE(QFile::exists(first));

    // Stopped quietly: the job still runs to its end, with no signal.
    const QString quiet = m_folder + QStringLiteral("/quiet.ubx");
    worker.setThreadInfo(ImEx::ExportFile, quiet);
    worker.start();
    // Returns after the thread has ended, so the written file can be checked at once although no
    // end signal tells of it.
    worker.stopFriendly();
    EXPECT_FALSE(worker.isRunning());
    // Turns the event loop for a while: a signal queued by the worker would be delivered now and
    // make the list longer than 1.
    spin(50);
    EXPECT_EQ(ends.size(), 1);
    EXPECT_TRUE(QFile::exists(quiet));
    VeskSim_SetLatency("VESK_CC_FeatureSave", 0);
}

TEST_F(FeatureImEx, FilesThatCannotBeWrittenFailTheJob)
{
    ASSERT_NE(open(kMono, "VKGM0001"), nullptr);
    ImEx worker(kMono);
    // A project in a folder that does not exist, or a folder in its place.
    for (const QString& path : { m_folder + QStringLiteral("/missing/project.mcfg"), QString(m_folder) }) {
        SCOPED_TRACE(path.toStdString());
        const End end = run(worker, ImEx::ExportProject, path);
        EXPECT_FALSE(end.ok);
        // The worker's own status, as the project file is written by the worker. A refused save or
        // load carries the status of the camera call instead.
        EXPECT_EQ(end.code, ImEx::kStatusFileOperation);
        EXPECT_FALSE(QFile::exists(ImEx::featureBagTempFile(kMono)));
    }
    EXPECT_FALSE(QDir(m_folder + QStringLiteral("/missing")).exists());

    // A temporary file that cannot be written: nothing is loaded, whatever
    // stood there before.
    const QString text = featureFile(kMono);
    // A directory in the place of the temporary file makes opening it for writing fail. It stays
    // for the export below and is removed in TearDown().
    ASSERT_TRUE(QDir().mkpath(ImEx::featureBagTempFile(kMono)));
    const uint64_t loads = VeskSim_CallCount("VESK_CC_FeatureLoad");
    const End end = run(worker, ImEx::ImportProject, text);
    EXPECT_FALSE(end.ok);
    EXPECT_EQ(end.code, ImEx::kStatusFileOperation);
    // Contrast with a missing file given to ImportFile, which costs two load calls: here the job
    // ends before the SDK is asked at all.
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_FeatureLoad"), loads);

    // Exporting through it: the SDK cannot write it either.
    const QString path = m_folder + QStringLiteral("/blocked.mcfg");
    const End save = run(worker, ImEx::ExportProject, path);
    EXPECT_FALSE(save.ok);
    EXPECT_NE(save.code, 0);
    const QList<Section> sections = readProject(path);
    // The project file itself can be written, so the camera still gets its section, just with no
    // features in it.
    ASSERT_EQ(sections.size(), 1);
    EXPECT_TRUE(sections[0].features.isEmpty());
}

TEST_F(FeatureImEx, KindsOfTheSecondWayAndUnreachableCamerasEndAtOnce)
{
    ASSERT_NE(open(kMono, "VKGM0001"), nullptr);
    const uint64_t calls
        = VeskSim_CallCount("VESK_CC_FeatureSave") + VeskSim_CallCount("VESK_CC_FeatureLoad");
    ImEx worker(kMono);
    // Numbers outside the four handled jobs. Each ends with a signal that carries its own number
    // back, and the call count at the end shows that none of them reached the SDK.
    for (int kind : { 4, 5, 6, 7, 8, 9, 10, -1 }) {
        SCOPED_TRACE(kind);
        const End end = run(worker, ImEx::ThreadType(kind), m_folder + QStringLiteral("/x.ubx"));
        EXPECT_EQ(end.kind, kind);
        EXPECT_FALSE(end.ok);
        EXPECT_EQ(end.code, ImEx::kStatusUnsupportedJob);
    }
    ImEx nobody(9999);
    for (ImEx::ThreadType kind :
        { ImEx::ExportFile, ImEx::ImportFile, ImEx::ExportProject, ImEx::ImportProject }) {
        SCOPED_TRACE(int(kind));
        const End end = run(nobody, kind, m_folder + QStringLiteral("/nobody.mcfg"));
        EXPECT_FALSE(end.ok);
        // No camera has the id 9999. The job fails with code 0, so a code of 0 alone does not mean
        // success; ok has to be read as well.
        EXPECT_EQ(end.code, 0);
        // Differs from a failed save, which leaves a section without features: with no camera
        // there is no serial to write, and the project file is not even created.
        EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("/nobody.mcfg")));
        EXPECT_FALSE(QFile::exists(ImEx::featureBagTempFile(9999)));
    }
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_FeatureSave") + VeskSim_CallCount("VESK_CC_FeatureLoad"), calls);
}

TEST_F(FeatureImEx, ACameraRemovedDuringAJobStaysWholeUntilTheJobEnds)
{
    ASSERT_NE(open(kMono, "VKGM0001"), nullptr);
    VeskSim_SetLatency("VESK_CC_FeatureSave", 300);
    const uint64_t saves = VeskSim_CallCount("VESK_CC_FeatureSave");
    ImEx worker(kMono);
    bool ended = false;
    QObject context;
    QObject::connect(
        &worker, &ImEx::SigEndFeatureImExThread, &context, [&](int, bool, int) { ended = true; });
    const QString path = m_folder + QStringLiteral("/removed.mcfg");
    worker.setThreadInfo(ImEx::ExportProject, path);
    worker.start();
    // Waits until the SDK's save has been called, so the removal below falls into the running job
    // and not before its start. The latency of 300 leaves the time for it.
    ASSERT_TRUE(runUntil([&] { return VeskSim_CallCount("VESK_CC_FeatureSave") > saves; }));
    // The registry lets the camera go while the SDK still saves its features.
    QTaskManager::Instance()->DelTaskByID(kMono, false);
    // The registry no longer knows the camera, yet the finished section must carry its serial: the
    // job cannot depend on looking the camera up again by its id.
    EXPECT_EQ(QTaskManager::Instance()->GetTaskByID(kMono, false, false), nullptr);
    ASSERT_TRUE(runUntil([&] { return ended; }));
    worker.wait();
    VeskSim_SetLatency("VESK_CC_FeatureSave", 0);
    const QList<Section> sections = readProject(path);
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].serial, QStringLiteral("VKGM0001"));
}

// Also run with LC_ALL=C (see the CMake file); the locale's codec is set
// to one that is not UTF-8 as well, as on a system whose default is such.
TEST_F(FeatureImEx, NonAsciiSerialAndUserNameComeBackUnderAnyLocale)
{
    const QByteArray serial = QStringLiteral("VKG\u00c40008").toUtf8();
    const QString userName = QStringLiteral("Zeile-\u00df\u7ebf");
    ASSERT_TRUE(loadCustomCameras(m_folder + QStringLiteral("/sim"), { { serial, userName.toUtf8() } }));
    ASSERT_NE(open(kOther, serial.constData()), nullptr);
    ASSERT_EQ(userId(kOther), userName);

    // Sets the codec back to the system's own at the end of the test, also when an ASSERT leaves
    // the function early. Otherwise later tests in this process would run with the last codec of
    // the loop.
    struct LocaleCodec {
        ~LocaleCodec() { QTextCodec::setCodecForLocale(nullptr); }
    } restore;
    // The empty name stands for the system's default codec. ISO-8859-1 has the sharp s but not the
    // Chinese character, and ISO-8859-5 has neither, so a text that passed through the locale's
    // codec on its way would come back changed.
    for (const char* codec : { "", "ISO-8859-1", "ISO-8859-5" }) {
        SCOPED_TRACE(codec);
        QTextCodec::setCodecForLocale(*codec ? QTextCodec::codecForName(codec) : nullptr);
        ASSERT_TRUE(camera(kOther)->SetStringRegNodePropertyValue(QStringLiteral("DeviceUserID"), userName));
        const QString path = m_folder + QStringLiteral("/utf8-%1.mcfg").arg(QLatin1String(codec));
        CentralProject central;
        ASSERT_TRUE(central.save({ kOther }, path));
        // Compares raw bytes: the umlaut of the serial takes two bytes in UTF-8 but one in
        // ISO-8859-1, so this fails if the section was written with the locale's codec.
        EXPECT_TRUE(readBytes(path).contains(serial));
        const QList<Section> sections = readProject(path);
        ASSERT_EQ(sections.size(), 1);
        EXPECT_EQ(sections[0].serial, QString::fromUtf8(serial));
        EXPECT_TRUE(sections[0].features.contains(QStringLiteral("DeviceUserID=") + userName))
            << sections[0].features.toStdString();

        // Replaces the name by a plain one, so the check after opening cannot pass on the value
        // that was there before.
        ASSERT_TRUE(camera(kOther)->SetStringRegNodePropertyValue(
            QStringLiteral("DeviceUserID"), QStringLiteral("plain")));
        ASSERT_TRUE(central.open({ { kOther, sections[0].features } }));
        ASSERT_EQ(central.m_imports.size(), 1);
        EXPECT_TRUE(central.m_imports[0].second);
        EXPECT_EQ(userId(kOther), userName);
    }
}

#include "FeatureImExTest.moc"

// The capture statistics thread over the program's task registry and the
// virtual cameras of the SDK stand-in, whose transport counters the tests
// script reading by reading: loss texts and the loss flag, USB and GenTL
// transports, rates, line rate and temperature, the stop under SDK latency
// and the GUI thread's refresh racing the loop.

#include "CaptureTestSupport.h"

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"

#include <VeskCaptureInfoThread.h>

#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>

#include <grabwire/Grabwire.h>

#include <VeskCameraSim.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QVector>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // ThreadSanitizer calls this function by name at start-up, so it must be exported and kept
    // although nothing here calls it. Each line silences one kind of report whose stack passes
    // through the named library; reports from other code still appear.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

namespace {

using Info = VeskCaptureInfoThread::CCaptureInfo;
using CaptureTestSupport::waitFor;

const QString kDegrees = QString(QChar(0x2103));
// The cast comes before the shift, because shifting a plain int this far would overflow.
constexpr qint64 k2p31 = qint64(1) << 31;
constexpr qint64 k2p32 = qint64(1) << 32;

// Every record the thread emits, in order, from whichever thread emits it.
class Recorder {
public:
    // The direct connection runs the lambda on the thread that emits, before the emit returns, so
    // no event loop is needed and the order is kept. The lambda holds a bare pointer to the
    // recorder, so the thread must have ended before the recorder is destroyed.
    explicit Recorder(VeskCaptureInfoThread& thread)
    {
        QObject::connect(
            &thread, &VeskCaptureInfoThread::SigUpdateCaputure, &thread,
            [this](const QVariant& v) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_records.push_back(v.value<Info>());
            },
            Qt::DirectConnection);
    }
    int count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records.size();
    }
    Info at(int i) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An index out of range yields a default record and does not crash, so a test that got too
        // few records fails on its texts.
        return m_records.value(i);
    }
    Info last() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records.isEmpty() ? Info() : m_records.last();
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.clear();
    }

private:
    // Mutable, because the const readers have to lock it as well: records arrive from the loop
    // while the test is reading.
    mutable std::mutex m_mutex;
    QVector<Info> m_records;
};

// Starts from zeros, so a counter that a test does not set reads 0. The first argument is in
// bytes; tests that think in packets multiply by the packet size.
VESKSIM_TRANSPORT_COUNTERS netReading(qint64 bytes, qint64 lost)
{
    VESKSIM_TRANSPORT_COUNTERS c {};
    c.nFlags = VESKSIM_COUNT_BYTES;
    c.nBytesReceived = bytes;
    c.nPacketsLost = lost;
    return c;
}

// The texts of a thread that has measured nothing: counts are 0, while rates and the temperature
// show dashes because no value is known.
void expectReset(const Info& info)
{
    EXPECT_FALSE(info.bLostPacketSerious);
    EXPECT_EQ(info.strErrors, "0");
    EXPECT_EQ(info.strPacketsLost, "0");
    EXPECT_EQ(info.strPacketsRequestedToResend, "0");
    EXPECT_EQ(info.strPacketsResent, "0");
    EXPECT_EQ(info.strImageNumber, "0");
    EXPECT_EQ(info.strLineRate, "--");
    EXPECT_EQ(info.strAcquisitionRate, "--");
    EXPECT_EQ(info.strBandwidth, "--");
    EXPECT_EQ(info.strDisplayRate, "--");
    EXPECT_EQ(info.strTemperature, "--" + kDegrees);
}

// The record's texts that are plain numbers.
bool isWholeNumber(const QString& text)
{
    // Tells a number from the dashes. An empty text and one with decimals such as 25.00 fail as
    // well, while a negative number passes.
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

// A producer of two GenTL cameras whose transport-layer texts are a GigE
// Vision and a USB3 Vision one in lower case.
std::string writeLowerCaseProducer(const TempDataRoot& root)
{
    const QString models = QStringLiteral(TARVO_SIM_DIR "/models/");
    const QString path = root.filePath(QStringLiteral("LowerCase.cti"));
    QFile file(path);
    // An empty path tells the caller that nothing was written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return std::string();
    QString text = QStringLiteral("[Producer]\nVendor=Vesk\nModel=VK-Test-Producer\n\n"
                                  "[Interface.VKTST-IF0]\nTLType=CXP\nDisplayName=Test Port 0\n"
                                  "Model=VK-T\nSerial=VKT-P0\nVersion=1.0.0\nManufacturer=Vesk\n"
                                  "UserName=Port0\nXML=%1gentl_interface.xml\n\n")
                       .arg(models);
    // Serial, transport text and device number. The two transport texts are in lower case on
    // purpose, so that the comparison in the thread is tested for ignoring case.
    const char* const devices[][3] = { { "VKGT0101", "gev", "0" }, { "VKUT0102", "u3v", "1" } };
    for (const auto& d : devices) {
        // All four arguments go into one arg() call, which replaces them in a single pass and
        // fills every place that has the same number, such as the three uses of %3.
        text += QStringLiteral("[Device.%1]\nInterface=VKTST-IF0\nDeviceID=VKTST-IF0-Dev%3\nTLType=%2\n"
                               "Model=VK-T%3\nManufacturer=Vesk\nVersion=1.0.0\nUserName=T%3\n"
                               "XML=%4cxp_camera.xml\nWidth=640\nHeight=480\nPixelFormat=Mono8\n"
                               "FrameRate=30\n\n")
                    .arg(QLatin1String(d[0]), QLatin1String(d[1]), QLatin1String(d[2]), models);
    }
    // The file is closed by its destructor on return, so the content is complete before a caller
    // opens the producer.
    file.write(text.toUtf8());
    return path.toStdString();
}

// Searches every interface of the producer for the serial. The record is copied into out, so it
// stays usable after the local enumerator is gone; out is left untouched when nothing matches.
bool findOnProducer(const std::string& producer, const char* serial, _LUMO_DEVICE_INFO_EX_* out)
{
    Grabwire enumerator;
    _LUMO_GENTL_IF_INFO_LIST_ interfaces = {};
    if (enumerator.EnumInterfacesByGenTL(&interfaces, producer.c_str()) != 0)
        return false;
    for (unsigned i = 0; i < interfaces.nInterfaceNum; ++i) {
        _LUMO_DEVICE_INFO_LIST_ list = {};
        // An interface that cannot be listed is skipped, as the camera may sit on another one.
        if (enumerator.EnumDevicesByGenTL(interfaces.pIFInfo[i], &list) != 0)
            continue;
        for (unsigned k = 0; k < list.nDeviceNum; ++k) {
            if (std::strcmp(list.pDeviceInfo[k]->chSerialNumber, serial) == 0) {
                *out = *list.pDeviceInfo[k];
                return true;
            }
        }
    }
    return false;
}

} // namespace

// ---- the rules behind the texts ---------------------------------------

TEST(CaptureInfoRules, DisplayRateFollowsTheAcquisitionRate)
{
    // The acquisition rate is passed as the text shown beside it, so dashes have to be understood
    // as no rate. The last three flags are checked one at a time, with the rates good, and each of
    // them alone forces 0.
    const struct {
        float render;
        const char* acquisition;
        bool frame, grabbing, displaying;
        const char* shown;
    } cases[] = {
        { 59.7f, "60.20", true, true, true, "59" }, // floored above 30
        { 29.6f, "60.20", true, true, true, "30" }, // rounded at or below 30
        { 50.0f, "--", true, true, true, "0" }, // no acquisition rate yet: 0
        { 59.7f, "40.00", true, true, true, "40" }, // never above the acquisition rate
        { 29.6f, "25.00", true, true, true, "25" }, { 30.4f, "30.40", true, true, true, "30" },
        { -1.0f, "30.00", true, true, true, "0" }, // negative rate
        { std::nanf(""), "30.00", true, true, true, "0" },
        { 30.0f, "30.00", false, true, true, "0" }, // no frame yet
        { 30.0f, "30.00", true, false, true, "0" }, // not grabbing
        { 30.0f, "30.00", true, true, false, "0" }, // display off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.render) + " / " + c.acquisition);
        EXPECT_EQ(VeskCaptureInfoThread::displayRateText(
                      c.render, QLatin1String(c.acquisition), c.frame, c.grabbing, c.displaying),
            QLatin1String(c.shown));
    }
}

TEST(CaptureInfoRules, RatesTemperatureAndCounts)
{
    EXPECT_EQ(VeskCaptureInfoThread::rateText(25.0f, 2), "25.00");
    EXPECT_EQ(VeskCaptureInfoThread::rateText(123.46f, 1), "123.5");
    // A rate of 0 is a valid reading and is printed; negative, NaN and infinite values show
    // dashes.
    EXPECT_EQ(VeskCaptureInfoThread::rateText(0.0f, 2), "0.00");
    EXPECT_EQ(VeskCaptureInfoThread::rateText(-1.0f, 2), "--");
    EXPECT_EQ(VeskCaptureInfoThread::rateText(std::nanf(""), 1), "--");
    EXPECT_EQ(VeskCaptureInfoThread::rateText(std::numeric_limits<float>::infinity(), 1), "--");

    EXPECT_EQ(VeskCaptureInfoThread::temperatureText(true, 41.54f), "41.5" + kDegrees);
    // Unlike a rate, a temperature may be negative. The flag says whether the reading succeeded,
    // and false hides even a plausible value.
    EXPECT_EQ(VeskCaptureInfoThread::temperatureText(true, -3.0f), "-3.0" + kDegrees);
    EXPECT_EQ(VeskCaptureInfoThread::temperatureText(false, 41.5f), "--" + kDegrees);
    EXPECT_EQ(VeskCaptureInfoThread::temperatureText(true, std::nanf("")), "--" + kDegrees);

    // The ignore number is subtracted and the result stops at 0: 150 with 100 shows 50, and 40
    // with 100 shows 0. The rows beyond 2^31 and 2^32 would come out wrong with 32-bit arithmetic.
    // In the last row, subtracting -1 from the largest value would overflow, so the text stays at
    // the maximum.
    const struct {
        qint64 count, ignore;
        const char* text;
    } counts[] = {
        { 40, 100, "0" },
        { 150, 100, "50" },
        { 100, 100, "0" },
        { -5, 0, "0" }, // a device's nonsense is never shown negative
        { k2p31 + 150, 100, "2147483698" },
        { k2p32 + 150, 100, "4294967346" },
        { std::numeric_limits<qint64>::max(), -1, "9223372036854775807" },
    };
    for (const auto& c : counts)
        EXPECT_EQ(VeskCaptureInfoThread::countAboveIgnore(c.count, c.ignore), QLatin1String(c.text))
            << c.count << " " << c.ignore;
}

TEST(CaptureInfoRules, TheRecordTravelsInAQueuedSignalUnderItsName)
{
    VeskCaptureInfoThread thread;
    // The lookup by name comes after the thread is constructed. A queued signal needs the type
    // registered under exactly this name, and it must be the same type id that QVariant uses.
    const int type = QMetaType::type("VeskCaptureInfoThread::CCaptureInfo");
    ASSERT_NE(type, int(QMetaType::UnknownType));
    EXPECT_EQ(type, qMetaTypeId<VeskCaptureInfoThread::CCaptureInfo>());
    // A new thread holds the reset record and is not running.
    EXPECT_FALSE(thread.isRunning());
    // -1 stands for no camera, and setting it is also how the other tests stop a thread.
    EXPECT_EQ(thread.cameraID(), -1);
    expectReset(thread.captureInfo());
}

TEST(CaptureInfoRules, LossRatioAndTransports)
{
    // The arguments are the packets lost and received since the last reading, the total lost, and
    // the ignore number. All conditions must hold: the ratio is above 0.1 and the total is not
    // below the ignore number.
    EXPECT_TRUE(VeskCaptureInfoThread::lossSerious(11, 100, 11, 5)); // 0.11
    EXPECT_FALSE(VeskCaptureInfoThread::lossSerious(11, 100, 11, 100)); // below the ignore number
    EXPECT_FALSE(VeskCaptureInfoThread::lossSerious(10, 100, 10, 5)); // 0.1 is not above 0.1
    EXPECT_FALSE(VeskCaptureInfoThread::lossSerious(500, 0, 500, 5)); // nothing received
    // Both differences are negative, so the bare quotient would be 0.53 and look serious. The
    // signs have to be checked before the division.
    EXPECT_FALSE(VeskCaptureInfoThread::lossSerious(-4800, -9000, 200, 5)); // counters went back
    EXPECT_FALSE(VeskCaptureInfoThread::lossSerious(50, -900, 200, 5));

    using K = VeskCaptureInfoThread;
    // GigE and USB3 are decided by the interface type. For GenTL the text of the transport layer
    // decides, in either case, and an unknown or empty text means no statistics.
    const struct {
        unsigned type;
        const char* genTL;
        K::StatisticsKind kind;
    } kinds[] = {
        { LUMO_INTERFACE_GIGE, "", K::NetworkStatistics },
        { LUMO_INTERFACE_USB3, "", K::UsbStatistics },
        { LUMO_INTERFACE_CAMERALINK, "", K::NoStatistics },
        { LUMO_INTERFACE_GENTL, "GEV", K::NetworkStatistics },
        { LUMO_INTERFACE_GENTL, "gev", K::NetworkStatistics },
        { LUMO_INTERFACE_GENTL, "u3v", K::UsbStatistics },
        { LUMO_INTERFACE_GENTL, "CXP", K::NoStatistics },
        { LUMO_INTERFACE_GENTL, "", K::NoStatistics },
    };
    for (const auto& k : kinds)
        EXPECT_EQ(K::statisticsKind(k.type, QLatin1String(k.genTL)), k.kind) << k.type << " " << k.genTL;
}

// ---- through the real task ---------------------------------------------

class CaptureInfoThread : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assertion that fails here ends SetUp at once, and GoogleTest then skips the test
        // body.
        ASSERT_TRUE(m_root.isValid());
        CameraTaskFixture::resetSdk();
        QLocalCfg::Instance()->SetSDKBufferSize(5);
        QLocalCfg::Instance()->SetDisplayRate(30);
        // The ignore number of 100 is what the expected texts below rest on, unless a test sets
        // its own.
        QLocalCfg::Instance()->SetIgnoreNumber(100, false);
    }
    void TearDown() override
    {
        // Faults and latency go first, so that the cameras are taken down through an SDK that
        // answers normally. The configuration is released last.
        VeskSim_ClearFaults();
        VeskSim_SetLatency("*", 0);
        VeskSim_SetLatency("VESK_CC_GetAllMatchInfo", 0);
        CaptureTestSupport::clearRegistry();
        QLocalCfg::ReleaseInstance();
    }

    // One run of the thread until it emitted `records` records, then stopped.
    void runUntil(VeskCaptureInfoThread& thread, Recorder& recorder, long id, int records, int mask = 0)
    {
        // Clearing first lets one recorder serve several runs; index 0 is then the reset record of
        // this run.
        recorder.clear();
        thread.setCameraID(id);
        thread.setStatusFlage(mask);
        thread.start();
        ASSERT_TRUE(waitFor([&] { return recorder.count() >= records; }))
            << "only " << recorder.count() << " records";
        // Setting -1 stops the loop and waits for it, which the next line checks. After that the
        // records no longer change and can be read at leisure.
        thread.setCameraID(-1);
        EXPECT_TRUE(thread.isFinished());
    }

    // Adds the camera to the registry under the id that the thread will look up, then starts it.
    // The pointer is not the caller's to delete: TearDown empties the registry.
    QCameraTask* grabbing(long id, unsigned type, const char* serial)
    {
        QCameraTask* camera = CaptureTestSupport::addCamera(id, type, serial, QLatin1String(serial));
        if (!CaptureTestSupport::startGrabbing(camera))
            return nullptr;
        return camera;
    }

    // Returns 0 when the node cannot be read, so a test must check for that before multiplying by
    // it.
    static qint64 packetSize(QCameraTask* camera)
    {
        _VESKCC_INTVALUE_EX_T v {};
        return camera->GetIntegerNodePropertyValue(QStringLiteral("GevSCPSPacketSize"), &v) ? v.nCurValue : 0;
    }

    TempDataRoot m_root;
};

TEST_F(CaptureInfoThread, ConnectedButNotGrabbingEmitsTheResetRecordOnceAndEnds)
{
    const struct {
        long id;
        unsigned type;
        const char* serial;
    } cameras[] = {
        { 1, LUMO_INTERFACE_GIGE, "VKGM0001" },
        { 2, LUMO_INTERFACE_USB3, "VKUC0003" },
        { 3, LUMO_INTERFACE_GENTL, "VKCX0007" },
    };
    for (const auto& c : cameras) {
        SCOPED_TRACE(c.serial);
        ASSERT_NE(CaptureTestSupport::addCamera(c.id, c.type, c.serial, QLatin1String(c.serial)), nullptr);
        VeskCaptureInfoThread thread;
        Recorder recorder(thread);
        thread.setCameraID(c.id);
        // All bits and the line flag are set, yet the record must show dashes: without grabbing
        // nothing is measured, whatever is asked for.
        thread.setStatusFlage(0xFFFF);
        thread.SetLineCamera(true);
        thread.start();
        // The thread has to end by itself here, as nobody sets the id to -1.
        ASSERT_TRUE(thread.wait(5000));
        ASSERT_EQ(recorder.count(), 1);
        expectReset(recorder.at(0));
    }
    // No task at all: the same.
    VeskCaptureInfoThread thread;
    Recorder recorder(thread);
    thread.setCameraID(77);
    thread.start();
    ASSERT_TRUE(thread.wait(5000));
    ASSERT_EQ(recorder.count(), 1);
    expectReset(recorder.at(0));
}

TEST_F(CaptureInfoThread, NetworkLossTextsAndFlagFromScriptedCounters)
{
    QCameraTask* camera = grabbing(10, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    const qint64 p = packetSize(camera);
    ASSERT_GT(p, 0);
    struct Reading {
        qint64 received, lost;
    };
    // Large enough to keep the ratio low even when more than 2^31 packets are lost: 2147483658 of
    // 30000000000 is about 0.07, so the flag stays off and the text alone is tested.
    const qint64 big = 30000000000LL; // received packets beyond 2^32
    // The first reading is compared with zero, so 150 lost of 1000 is flagged at once. Later
    // readings are compared with the one before: 0 to 11 lost while 1000 grows to 1100 is 0.11.
    // The text uses the total, less the ignore number: 11 - 5 = 6. When the counters go back from
    // 5000 to 200, the flag drops and the text is 195.
    const struct {
        const char* name;
        int ignore;
        std::vector<Reading> readings;
        std::vector<bool> flags; // per reading
        const char* lostText; // of the last reading
        bool failPacketSize = false;
    } cases[] = {
        { "40 lost below ignore 100", 100, { { 1000, 40 } }, { false }, "0" },
        { "150 lost above ignore 100", 100, { { 1000, 150 } }, { true }, "50" },
        { "ratio 0.11 with ignore 5", 5, { { 1000, 0 }, { 1100, 11 } }, { false, true }, "6" },
        { "ratio 0.11 with ignore 100", 100, { { 1000, 0 }, { 1100, 11 } }, { false, false }, "0" },
        { "ratio 0.1 with ignore 5", 5, { { 1000, 0 }, { 1100, 10 } }, { false, false }, "5" },
        { "equal received counts", 5, { { 1000, 0 }, { 1000, 500 } }, { false, false }, "495" },
        { "counters back after a replug", 5, { { 10000, 5000 }, { 1000, 200 } }, { true, false }, "195" },
        { "lost above 2^31", 100, { { big, k2p31 + 10 }, { big + 1000, k2p31 + 15 } }, { false, false },
            "2147483563" },
        { "lost above 2^32", 100, { { 2 * big, k2p32 + 150 } }, { false }, "4294967346" },
        { "received above 2^32", 5, { { k2p32 + 1000, 0 }, { k2p32 + 1100, 11 } }, { false, true }, "6" },
        { "unreadable packet size", 5, { { 1000, 0 }, { 1100, 900 } }, { false, false }, "895", true },
    };
    VeskCaptureInfoThread thread;
    Recorder recorder(thread);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLocalCfg::Instance()->SetIgnoreNumber(c.ignore, false);
        // Readings left over from the previous case would be served before those of this one.
        ASSERT_EQ(VeskSim_ClearTransportCounters("VKGM0001"), 0);
        for (const Reading& r : c.readings) {
            // The SDK reports bytes while the table counts packets, and the thread divides by the
            // packet size to get back to them.
            VESKSIM_TRANSPORT_COUNTERS counters = netReading(r.received * p, r.lost);
            counters.nFramesLost = 130;
            counters.nPacketsResendRequested = 40;
            counters.nPacketsResent = 38;
            ASSERT_EQ(VeskSim_PushTransportCounters("VKGM0001", &counters), 0);
        }
        // The fault strikes a single time, yet neither reading may be flagged, although 900 lost
        // would be far above the ratio. A run that failed to read the packet size therefore goes
        // without the flag, while the texts still work.
        if (c.failPacketSize) {
            ASSERT_EQ(
                VeskSim_InjectFault("VESK_CC_GetIntValueEx", int(0x80000106), VESKSIM_FAULT_ONCE, 0), 0);
        }
        // The reset record, then one record per reading.
        const int n = int(c.readings.size());
        runUntil(thread, recorder, 10, n + 1);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(recorder.at(i + 1).bLostPacketSerious, c.flags[size_t(i)]) << "reading " << i;
        const Info info = recorder.at(n);
        EXPECT_EQ(info.strPacketsLost, QLatin1String(c.lostText));
        // The frames lost are reduced by the ignore number too: 130 gives 30 with 100 and 125 with
        // 5. The two resend counts below are shown as they are.
        EXPECT_EQ(info.strErrors, QString::number(std::max(0, 130 - c.ignore)));
        EXPECT_EQ(info.strPacketsRequestedToResend, "40");
        EXPECT_EQ(info.strPacketsResent, "38");
        EXPECT_TRUE(isWholeNumber(info.strImageNumber));
        EXPECT_NE(info.strAcquisitionRate, "--");
    }
}

TEST_F(CaptureInfoThread, FailingQueryShowsZerosAndTheLoopGoesOn)
{
    QCameraTask* camera = grabbing(11, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    VESKSIM_TRANSPORT_COUNTERS counters = netReading(1000 * packetSize(camera), 900);
    counters.nFramesLost = 500;
    ASSERT_EQ(VeskSim_PushTransportCounters("VKGM0001", &counters), 0);
    // The scripted counters would show 800 lost packets and 400 errors, so the zeros below can
    // only come from the failed query.
    ASSERT_EQ(VeskSim_InjectFault("VESK_CC_GetAllMatchInfo", int(0x80000203), VESKSIM_FAULT_ALWAYS, 0), 0);
    VeskCaptureInfoThread thread;
    Recorder recorder(thread);
    runUntil(thread, recorder, 11, 5);
    // Starts at 1 because record 0 is the reset record, which shows zeros anyway.
    for (int i = 1; i < 5; ++i) {
        const Info info = recorder.at(i);
        EXPECT_EQ(info.strPacketsLost, "0");
        EXPECT_EQ(info.strErrors, "0");
        EXPECT_EQ(info.strPacketsRequestedToResend, "0");
        EXPECT_EQ(info.strPacketsResent, "0");
        EXPECT_FALSE(info.bLostPacketSerious);
        // The rates do not depend on the failing call and must keep coming.
        EXPECT_NE(info.strAcquisitionRate, "--");
    }
}

TEST_F(CaptureInfoThread, UsbAndGenTLTransportsAndACoaXPressCameraWithRatesOnly)
{
    const std::string lowerCase = writeLowerCaseProducer(m_root);
    ASSERT_FALSE(lowerCase.empty());
    const struct {
        const char* serial;
        const char* producer; // null: not GenTL
        unsigned type;
        bool network, usb;
    } cameras[] = {
        { "VKUC0003", nullptr, LUMO_INTERFACE_USB3, false, true },
        { "VKGT0101", lowerCase.c_str(), LUMO_INTERFACE_GENTL, true, false },
        { "VKUT0102", lowerCase.c_str(), LUMO_INTERFACE_GENTL, false, true },
        { "VKCX0007", nullptr, LUMO_INTERFACE_GENTL, false, false },
    };
    long id = 20;
    for (const auto& c : cameras) {
        SCOPED_TRACE(c.serial);
        // Each camera gets an id of its own, as the earlier ones stay in the registry until
        // TearDown.
        ++id;
        _LUMO_DEVICE_INFO_EX_ record {};
        // The two cameras of the written producer file are looked up there; the others come from
        // the fixture's own search.
        if (c.producer) {
            ASSERT_TRUE(findOnProducer(c.producer, c.serial, &record));
        } else {
            ASSERT_TRUE(CameraTaskFixture::findDevice(c.type, c.serial, &record));
        }
        QCameraTask* camera = CaptureTestSupport::addCamera(id, record, QLatin1String(c.serial));
        ASSERT_TRUE(CaptureTestSupport::startGrabbing(camera));
        // 900 of 100 packets lost between the two readings: only a network
        // transport takes the ratio, once (the last reading then repeats).
        VESKSIM_TRANSPORT_COUNTERS counters = netReading(1000 * 1500, 0);
        counters.nUsbErrorFrames = 150;
        counters.nFramesLost = 120;
        counters.nPacketsResendRequested = 40;
        counters.nPacketsResent = 38;
        ASSERT_EQ(VeskSim_PushTransportCounters(c.serial, &counters), 0);
        counters = netReading(1100 * 1500, 900);
        counters.nUsbErrorFrames = 150;
        counters.nFramesLost = 120;
        counters.nPacketsResendRequested = 40;
        counters.nPacketsResent = 38;
        ASSERT_EQ(VeskSim_PushTransportCounters(c.serial, &counters), 0);
        // Reset after the grabbing has started, so the number read below belongs to the thread
        // alone.
        VeskSim_ResetCallCounts();

        VeskCaptureInfoThread thread;
        Recorder recorder(thread);
        // Four records are the reset record and at least three cycles, so the last scripted
        // reading has been repeated at least once.
        runUntil(thread, recorder, id, 4);
        const Info info = recorder.last();
        const uint64_t queries = VeskSim_CallCount("VESK_CC_GetAllMatchInfo");
        EXPECT_NE(info.strAcquisitionRate, "--");
        EXPECT_TRUE(isWholeNumber(info.strImageNumber));
        // Record 2 comes from the second reading, where 900 packets are newly lost. From record 3
        // on the same reading returns, the difference is 0 and the flag must drop again.
        for (int i = 1; i < recorder.count(); ++i)
            EXPECT_EQ(recorder.at(i).bLostPacketSerious, c.network && i == 2) << "record " << i;
        if (c.network) {
            EXPECT_GE(queries, 3u);
            // 900 lost less 100 ignored, and below it 120 lost frames less 100.
            EXPECT_EQ(info.strPacketsLost, "800");
            EXPECT_EQ(info.strErrors, "20");
            EXPECT_EQ(info.strPacketsRequestedToResend, "40");
            EXPECT_EQ(info.strPacketsResent, "38");
        } else if (c.usb) {
            EXPECT_GE(queries, 3u);
            // For USB the errors come from the USB error frames, 150 - 100 = 50, and not from the
            // 120 lost frames. The scripted packet loss must not show, and resending does not
            // apply, hence the dashes.
            EXPECT_EQ(info.strErrors, "50");
            EXPECT_EQ(info.strPacketsLost, "0");
            EXPECT_EQ(info.strPacketsRequestedToResend, "--");
            EXPECT_EQ(info.strPacketsResent, "--");
        } else {
            // Without statistics the SDK is not even asked, and the counts keep their values from
            // the reset record.
            EXPECT_EQ(queries, 0u);
            EXPECT_EQ(info.strErrors, "0");
            EXPECT_EQ(info.strPacketsLost, "0");
            EXPECT_EQ(info.strPacketsRequestedToResend, "0");
        }
    }
}

TEST_F(CaptureInfoThread, StatusMaskChoosesLineRateAndTemperature)
{
    QCameraTask* area = grabbing(30, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(area, nullptr);
    QCameraTask* line = grabbing(31, LUMO_INTERFACE_CAMERALINK, "VKCL0004");
    ASSERT_NE(line, nullptr);
    qint64 lineRate = 0;
    // Proves first that the camera can report a line rate, so that dashes below cannot be blamed
    // on the camera.
    ASSERT_TRUE(line->GetActualLineRate(lineRate));

    // Bit 0x4000 asks for the temperature and bit 0x1 for the line rate. The line rate needs the
    // line flag as well: the first case has the flag without the bit, the fifth has the bit
    // without the flag, and both show dashes. An empty expected text stands for any real reading.
    const struct {
        const char* name;
        long id;
        int mask;
        bool lineCamera;
        bool failTemperature;
        QString lineText; // empty: a number
        QString temperature;
    } cases[] = {
        { "no bits", 30, 0, true, false, "--", "--" + kDegrees },
        { "temperature", 30, 0x4000, false, false, "--", "41.5" + kDegrees },
        { "unreadable temperature", 30, 0x4000, false, true, "--", "--" + kDegrees },
        { "line rate of an area camera", 30, 0x1, false, false, "--", "--" + kDegrees },
        { "line rate bit without the line flag", 31, 0x1, false, false, "--", "--" + kDegrees },
        { "line rate of a line camera", 31, 0x4001, true, false, QString(), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The temperature fault strikes on every call, so it would spoil the cases after it.
        VeskSim_ClearFaults();
        if (c.failTemperature) {
            ASSERT_EQ(
                VeskSim_InjectFault("VESK_CC_GetFloatValue", int(0x80000106), VESKSIM_FAULT_ALWAYS, 0), 0);
        }
        VeskCaptureInfoThread thread;
        Recorder recorder(thread);
        thread.SetLineCamera(c.lineCamera);
        runUntil(thread, recorder, c.id, 4, c.mask);
        const Info info = recorder.last();
        if (c.lineText.isEmpty()) {
            EXPECT_TRUE(isWholeNumber(info.strLineRate)) << info.strLineRate.toStdString();
        } else {
            EXPECT_EQ(info.strLineRate, c.lineText);
        }
        if (c.temperature.isEmpty()) {
            // The unit alone proves nothing, as the unreadable text carries it too; the dashes
            // have to be excluded.
            EXPECT_TRUE(info.strTemperature.endsWith(kDegrees) && !info.strTemperature.startsWith("--"))
                << info.strTemperature.toStdString();
        } else {
            EXPECT_EQ(info.strTemperature, c.temperature);
        }
    }
}

TEST_F(CaptureInfoThread, DisplayRateWhileDrawingAndZeroInTheLastRecordAfterTheStop)
{
    QCameraTask* camera = grabbing(40, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    VeskCaptureInfoThread thread;
    Recorder recorder(thread);
    thread.setCameraID(40);
    thread.start();
    // Frames are drawn: a whole display rate, never above the acquisition rate.
    ASSERT_TRUE(waitFor([&] {
        const QString shown = recorder.last().strDisplayRate;
        return isWholeNumber(shown) && shown.toInt() > 0;
    })) << recorder.last().strDisplayRate.toStdString();
    const Info drawing = recorder.last();
    // The display rate is a whole number and may have been rounded up, as 29.6 is shown as 30, so
    // half a frame of slack is allowed.
    EXPECT_LE(drawing.strDisplayRate.toFloat(), drawing.strAcquisitionRate.toFloat() + 0.5f);

    // Grabbing ends before the refresh, which is what makes the refreshed display rate 0.
    ASSERT_EQ(camera->StopGrabbing(), 0u);
    // As the view does: the last refresh first, then the stop.
    const int before = recorder.count();
    // The refresh emits on the calling thread, so its record is there as soon as the call returns.
    thread.updateLastInfo();
    ASSERT_EQ(recorder.count(), before + 1);
    const Info last = recorder.last();
    EXPECT_EQ(last.strDisplayRate, "0");
    EXPECT_TRUE(isWholeNumber(last.strImageNumber));
    // Unlike the rate, the image number survives the stop.
    EXPECT_GT(last.strImageNumber.toLongLong(), 0);
    thread.setCameraID(-1);
    EXPECT_TRUE(thread.isFinished());
    // Nothing of the loop arrives after the view's last record.
    EXPECT_EQ(recorder.last().strDisplayRate, "0");
}

TEST_F(CaptureInfoThread, StopUnderSdkLatencyEndsAfterTheCallUnderWayAndQueriesNoMore)
{
    QCameraTask* camera = grabbing(50, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    const unsigned latencyMs = 300;
    ASSERT_EQ(VeskSim_SetLatency("VESK_CC_GetAllMatchInfo", latencyMs), 0);
    // Calls made while the camera was started must not count towards the two awaited below.
    VeskSim_ResetCallCounts();
    VeskCaptureInfoThread thread;
    Recorder recorder(thread);
    thread.setCameraID(50);
    thread.start();
    // The second query has begun and sleeps in the SDK.
    ASSERT_TRUE(waitFor([] { return VeskSim_CallCount("VESK_CC_GetAllMatchInfo") >= 2; }));
    QElapsedTimer timer;
    timer.start();
    // This call blocks until the loop has ended, so the time measured is how long a stop holds up
    // the caller.
    thread.setCameraID(-1);
    const qint64 stopMs = timer.elapsed();
    EXPECT_TRUE(thread.isFinished());
    // The rest of the call under way, no pause and no other cycle.
    EXPECT_LT(stopMs, qint64(latencyMs) + 1000);
    const uint64_t queries = VeskSim_CallCount("VESK_CC_GetAllMatchInfo");
    EXPECT_EQ(queries, 2u);
    // Waits longer than one whole query, so that a loop still running would have been counted
    // again.
    QThread::msleep(latencyMs + 200);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_GetAllMatchInfo"), queries);
    // The first cycle's record and the reset record only.
    EXPECT_EQ(recorder.count(), 2);
}

TEST_F(CaptureInfoThread, TaskRemovedWhileRunningEndsTheLoop)
{
    QCameraTask* camera = grabbing(60, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    VeskCaptureInfoThread thread;
    Recorder recorder(thread);
    thread.setCameraID(60);
    thread.start();
    ASSERT_TRUE(waitFor([&] { return recorder.count() >= 3; }));
    ASSERT_EQ(camera->StopGrabbing(), 0u);
    QTaskManager::Instance()->DelTaskByID(60, false);
    // The loop has to notice by itself that its task is gone; the id is still 60 at this point.
    EXPECT_TRUE(thread.wait(3000));
    thread.setCameraID(-1);
}

// The GUI thread's refresh writes the record while the loop writes it too.
TEST_F(CaptureInfoThread, RefreshOnTheGuiThreadRacingTheLoopIsSerialised)
{
    QCameraTask* camera = grabbing(70, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(camera, nullptr);
    VESKSIM_TRANSPORT_COUNTERS counters = netReading(1000 * packetSize(camera), 500);
    ASSERT_EQ(VeskSim_PushTransportCounters("VKGM0001", &counters), 0);
    VeskCaptureInfoThread thread;
    Recorder recorder(thread);
    thread.SetLineCamera(true);
    thread.setCameraID(70);
    thread.setStatusFlage(0xFFFF);
    thread.start();
    QElapsedTimer timer;
    timer.start();
    int refreshes = 0;
    // Bounded by time and not by a count, so that the loop gets through its own cycles while the
    // refreshes hammer the record.
    while (timer.elapsed() < 800) {
        thread.updateLastInfo();
        const Info copy = thread.captureInfo();
        // Looks for a record caught half written: the image number is filled in from the start and
        // must not be empty in any copy.
        EXPECT_FALSE(copy.strImageNumber.isEmpty());
        // The mask changes under the running loop too, turning the line rate bit on and off.
        thread.setStatusFlage(refreshes % 2 ? 0xFFFF : 0x4000);
        ++refreshes;
        QThread::usleep(500);
    }
    thread.setCameraID(-1);
    EXPECT_GT(refreshes, 100);
    // Each refresh emits one record, so a higher count shows that the loop was emitting at the
    // same time.
    EXPECT_GT(recorder.count(), refreshes);
    // 500 lost less 100 ignored: the race must not have disturbed the loss text.
    EXPECT_EQ(recorder.last().strPacketsLost, "400");
}

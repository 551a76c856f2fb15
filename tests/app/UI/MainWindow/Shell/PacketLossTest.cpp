// The packet-loss notice over a main window, with a multi-view double
// registered and a bandwidth panel of the test's own bound to the program's
// bandwidth bridge; the estimate over the virtual cameras' transport nodes.

#include "CameraTaskFixture.h"
#include "ShellFixture.h"
#include "ZQRecorder.h"

#include <COMMONINTERFACE.h>
#include <IdleMultiView.h>
#include <QTaskManager.h>
#include <VeskBandwidthAdjustInfoTools.h>
#include <VeskLostPacketNotice.h>

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>

#include <VeskCameraSim.h>

#include <QCoreApplication>
#include <QFrame>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

using namespace ShellFixture;

extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

namespace {

using MultiViewDouble = IdleMultiView;

// Records what the bandwidth bridge hands the panel.
class BandwidthPanel : public QWidget {
    Q_OBJECT
public:
    std::vector<std::tuple<long, unsigned, unsigned, unsigned>> rows;

public slots:
    void setBandwidthData(long id, unsigned int value, unsigned int minimum, unsigned int maximum)
    {
        rows.emplace_back(id, value, minimum, maximum);
    }
};

// Prefixes every text of the central window's context.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "QVeskCentralWindow") != 0)
            return QString();
        return QStringLiteral("T:") + QString::fromUtf8(source);
    }
    bool isEmpty() const override { return false; }
};

class PacketLoss : public ::testing::Test {
protected:
    void SetUp() override
    {
        CameraTaskFixture::resetSdk();
        m_main = std::make_unique<QWidget>();
        m_main->resize(1000, 800);
        m_main->show();
        COMMONINTERFACE::setMainWindow(m_main.get());
        COMMONINTERFACE::setMultiView(&m_multiView);
        m_panel = std::make_unique<BandwidthPanel>();
        VeskBandwidthAdjustInfoTools::boundDisplayWidget(m_panel.get());
        m_notice = std::make_unique<VeskLostPacketNotice>();
    }
    void TearDown() override
    {
        m_notice.reset();
        for (long id : { 31L, 32L, 33L, 34L })
            closeTask(id);
        VeskBandwidthAdjustInfoTools::removeDisplayWidget();
        COMMONINTERFACE::setMultiView(nullptr);
        COMMONINTERFACE::setMainWindow(nullptr);
        m_panel.reset();
        m_main.reset();
    }

    bool shown() const { return m_notice->frame() && m_notice->frame()->isVisible(); }
    CustomPushButton* button(const char* name) const
    {
        return m_notice->frame()->findChild<CustomPushButton*>(QString::fromLatin1(name));
    }
    CustomCheckBox* checkBox() const { return m_notice->frame()->findChild<CustomCheckBox*>(); }

    // A camera of the stand-in, connected and grabbing.
    QCameraTask* grabbing(long id, unsigned type, const char* serial)
    {
        QCameraTask* camera = openCamera(id, type, serial, QString::fromLatin1(serial));
        if (!camera)
            return nullptr;
        camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), 64);
        camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), 48);
        camera->SetDisplayWnd(CameraTaskFixture::kWindow, 64, 48);
        return camera->StartGrabbing() == 0 ? camera : nullptr;
    }

    MultiViewDouble m_multiView;
    std::unique_ptr<QWidget> m_main;
    std::unique_ptr<BandwidthPanel> m_panel;
    std::unique_ptr<VeskLostPacketNotice> m_notice;
};

} // namespace

TEST(BandwidthEstimate, PacketSizeOverPacketPlusDelayInMbits)
{
    struct Case {
        long long packetSize, delay;
        unsigned expected;
    };
    const Case cases[] = {
        { 1500, 0, 964 }, // 1464 / 1518 * 1000
        { 1500, 100000, 14 },
        { 9000, 0, 994 },
        { 1500, -1517, 1464000 }, // a denominator of 1
        { 37, 0, 18 },
        // No payload, or no positive denominator: nothing rather than a
        // negative number turned unsigned.
        { 36, 0, 0 },
        { 20, 5, 0 },
        { 100, -118, 0 },
        { 100, -200, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(VeskLostPacketNotice::bandwidthAtDelay(c.packetSize, c.delay), c.expected)
            << c.packetSize << " " << c.delay;
}

TEST_F(PacketLoss, EstimateReadsTheCamerasTransportNodes)
{
    QCameraTask* camera = openCamera(31, LUMO_INTERFACE_GIGE, "VKGM0001", QStringLiteral("Mono"));
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->SetIntegerNodePropertyValue(QStringLiteral("GevSCPSPacketSize"), 1500));
    unsigned current = 1, atMax = 1, atMin = 1;
    ASSERT_TRUE(VeskLostPacketNotice::CalCameraBandwidth(31, current, atMax, atMin));
    EXPECT_EQ(current, 964u);
    EXPECT_EQ(atMax, 14u); // delay 100000
    EXPECT_EQ(atMin, 964u); // delay 0
    ASSERT_TRUE(camera->SetIntegerNodePropertyValue(QStringLiteral("GevSCPD"), 1000));
    ASSERT_TRUE(VeskLostPacketNotice::CalCameraBandwidth(31, current, atMax, atMin));
    EXPECT_EQ(current, 581u);

    // A camera without the GigE transport nodes, one not connected, none.
    // Either node unreadable: the packet size (the first value read), then
    // the delay (the second).
    for (int mode : { VESKSIM_FAULT_ONCE, VESKSIM_FAULT_EVERY_NTH }) {
        ASSERT_EQ(VeskSim_InjectFault("VESK_CC_GetIntValueEx", VESK_ST_GC_ACCESS, mode, 2), VESK_OK);
        EXPECT_FALSE(VeskLostPacketNotice::CalCameraBandwidth(31, current, atMax, atMin)) << mode;
        VeskSim_ClearFaults();
    }
    // A camera not connected, or none.
    addTask(33, QStringLiteral("Idle"));
    EXPECT_FALSE(VeskLostPacketNotice::CalCameraBandwidth(33, current, atMax, atMin));
    EXPECT_FALSE(VeskLostPacketNotice::CalCameraBandwidth(99, current, atMax, atMin));
}

TEST_F(PacketLoss, NoticeIsCentredOverTheMainWindowAndBuiltAgainEachTime)
{
    ASSERT_NE(m_notice->frame(), nullptr);
    EXPECT_FALSE(shown());
    EXPECT_EQ(m_notice->frame()->parentWidget(), m_main.get());
    EXPECT_EQ(m_notice->frame()->objectName(), QStringLiteral("LostpacketNotice"));
    EXPECT_EQ(m_notice->frame()->size(), QSize(308, 176));

    m_notice->OnLossPacketSerious();
    ASSERT_TRUE(shown());
    EXPECT_EQ(m_notice->frame()->pos(), QPoint((1000 - 308) / 2, (800 - 176) / 2));
    EXPECT_EQ(button("IgnoreButton")->size(), QSize(78, 24));
    EXPECT_EQ(button("AdjustButton")->cUserData().toString(), QStringLiteral("Adjust"));
    EXPECT_EQ(m_notice->frame()->findChild<CustomLabel*>()->text(),
        QStringLiteral("Too many packet losses. Please adjust the bandwidth. "));

    // While shown, further reports leave it as it is.
    QFrame* frame = m_notice->frame();
    m_notice->OnLossPacketSerious();
    EXPECT_EQ(m_notice->frame(), frame);
}

TEST_F(PacketLoss, IgnoreWithoutTheCheckBoxLetsTheNextLossShowAgain)
{
    m_notice->OnLossPacketSerious();
    ASSERT_TRUE(shown());
    button("IgnoreButton")->click();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(m_notice->isSuppressed());
    m_notice->OnLossPacketSerious();
    EXPECT_TRUE(shown());
}

TEST_F(PacketLoss, IgnoreWithTheCheckBoxStopsAllFurtherNotices)
{
    m_notice->OnLossPacketSerious();
    checkBox()->setChecked(true);
    button("IgnoreButton")->click();
    EXPECT_FALSE(shown());
    EXPECT_TRUE(m_notice->isSuppressed());
    m_notice->OnLossPacketSerious();
    EXPECT_FALSE(shown());
}

TEST_F(PacketLoss, NoNoticeWhileTheBandwidthPanelIsOpenOrWithoutMultiView)
{
    m_panel->show();
    m_notice->OnLossPacketSerious();
    EXPECT_FALSE(shown());
    m_panel->hide();
    COMMONINTERFACE::setMultiView(nullptr);
    m_notice->OnLossPacketSerious();
    EXPECT_FALSE(shown());
    COMMONINTERFACE::setMultiView(&m_multiView);
    m_notice->OnLossPacketSerious();
    EXPECT_TRUE(shown());
}

TEST_F(PacketLoss, AdjustFillsThePanelWithEveryGrabbingCameraAndOpensIt)
{
    QCameraTask* mono = grabbing(31, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(mono, nullptr);
    ASSERT_NE(grabbing(32, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    ASSERT_NE(grabbing(33, LUMO_INTERFACE_GIGE, "VKGJ0006"), nullptr);
    ASSERT_NE(
        openCamera(34, LUMO_INTERFACE_GIGE, "VKTH0005", QStringLiteral("Idle")), nullptr); // not grabbing
    ASSERT_TRUE(mono->SetIntegerNodePropertyValue(QStringLiteral("GevSCPD"), 1000));

    m_notice->OnLossPacketSerious();
    // The newest camera's packet size cannot be read: it is left out.
    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_GetIntValueEx", VESK_ST_GC_ACCESS, VESKSIM_FAULT_ONCE, 0), VESK_OK);
    button("AdjustButton")->click();
    VeskSim_ClearFaults();
    EXPECT_FALSE(shown());
    EXPECT_TRUE(m_panel->isVisible());
    EXPECT_EQ(m_panel->windowModality(), Qt::ApplicationModal);
    // Newest camera first; the values are current, at the largest delay and
    // at the smallest.
    ASSERT_EQ(m_panel->rows.size(), 2u);
    EXPECT_EQ(std::get<0>(m_panel->rows[0]), 32);
    unsigned current = 0, atMax = 0, atMin = 0;
    ASSERT_TRUE(VeskLostPacketNotice::CalCameraBandwidth(31, current, atMax, atMin));
    EXPECT_EQ(m_panel->rows[1], std::make_tuple(31L, current, atMax, atMin));
    EXPECT_LT(atMax, current);
    EXPECT_LT(current, atMin);

    // With the panel open no notice comes.
    m_notice->OnLossPacketSerious();
    EXPECT_FALSE(shown());
    for (long id : { 31L, 32L, 33L })
        QTaskManager::Instance()->GetTaskByID(id, false, false)->_CameraTak()->StopGrabbing();
}

TEST_F(PacketLoss, TheUnconnectedAdjustSlotSuppressesOrAdjusts)
{
    m_notice->OnSigAdjustMsgBtn(1);
    EXPECT_TRUE(m_panel->isVisible());
    EXPECT_FALSE(m_notice->isSuppressed());
    m_panel->hide();
    m_notice->OnSigAdjustMsgBtn(0);
    EXPECT_TRUE(m_notice->isSuppressed());
}

TEST_F(PacketLoss, TextsFollowALanguageChange)
{
    m_notice->OnLossPacketSerious();
    MarkingTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    QCoreApplication::processEvents();
    EXPECT_EQ(button("IgnoreButton")->text(), QStringLiteral("T:Ignore"));
    EXPECT_EQ(button("AdjustButton")->text(), QStringLiteral("T:Adjust"));
    EXPECT_EQ(checkBox()->text(), QStringLiteral("T:Never show this again"));
    EXPECT_EQ(m_notice->frame()->findChild<CustomLabel*>()->text(),
        QStringLiteral("T:Too many packet losses. Please adjust the bandwidth. "));
    // The buttons still tell which is which.
    EXPECT_EQ(button("IgnoreButton")->cUserData().toString(), QStringLiteral("Ignore"));
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    EXPECT_EQ(button("IgnoreButton")->text(), QStringLiteral("Ignore"));
}

#include "PacketLossTest.moc"

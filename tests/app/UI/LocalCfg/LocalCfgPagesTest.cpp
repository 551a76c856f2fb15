// The Settings dialog's General, Network, Buffer and Resend Packet pages over
// the real settings object in a temporary data root: what each shows of a
// stored value, and what it saves back; their two layouts; the colour
// dialog; and pictures of the pages in each skin and language.

#include "SkinFiles.h"
#include "TempDataRoot.h"
#include "TextFit.h"

#include <QBufferCfg.h>
#include <QGeneralCfgWidget.h>
#include <QIntegerParamSetCtrl.h>
#include <QLocalCfg.h>
#include <QNetworkCfg.h>
#include <VeskRetransmitCfg.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomRadioButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QLayout>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A fresh data root and settings object per test, in the English layout.
class Pages : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::make_unique<TempDataRoot>();
        ASSERT_TRUE(m_root->isValid());
        ASSERT_NE(cfg(), nullptr);
        VeskInterface::setLanguage(QStringLiteral("ENG"));
    }
    void TearDown() override
    {
        QLocalCfg::ReleaseInstance();
        m_root.reset();
    }
    static QLocalCfg* cfg() { return QLocalCfg::Instance(); }

private:
    std::unique_ptr<TempDataRoot> m_root;
};

// Answers the next modal colour dialog with a colour, or cancels it.
void answerColourDialog(const QColor& colour)
{
    QTimer::singleShot(0, [colour]() {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no colour dialog";
            return;
        }
        if (colour.isValid()) {
            dialog->setCurrentColor(colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

} // namespace

TEST_F(Pages, GeneralShowsStoredValuesAndSavesThePagesFallbacks)
{
    struct Case {
        const char* what;
        int level, ack, bayer;
        bool beginner, guru, unicast, broadcast;
        int bayerIndex;
        int savedLevel, savedAck, savedBayer;
    };
    const Case cases[] = {
        { "beginner, broadcast, optimal", 1, 1, 3, true, false, false, true, 2, 1, 1, 3 },
        { "guru, unicast, quick", 0, 0, 0, false, true, true, false, 0, 0, 0, 0 },
        { "balance", 1, 1, 2, true, false, false, true, 1, 1, 1, 2 },
        // Hand-edited values the page does not know: nothing chosen, and OK
        // saves Beginner, Broadcast and Quick.
        { "level 2, mode 5, Bayer 1", 2, 5, 1, false, false, false, false, -1, 1, 1, 0 },
        { "negative values", -1, -1, -7, false, false, false, false, -1, 1, 1, 0 },
    };
    for (const Case& c : cases) {
        cfg()->SetUserLevel(c.level);
        cfg()->SetEnumAckMode(c.ack);
        cfg()->SetBayerInterpolationType(c.bayer);
        QGeneralCfgWidget page;
        EXPECT_EQ(page.beginnerButton()->isChecked(), c.beginner) << c.what;
        EXPECT_EQ(page.guruButton()->isChecked(), c.guru) << c.what;
        EXPECT_EQ(page.unicastButton()->isChecked(), c.unicast) << c.what;
        EXPECT_EQ(page.broadcastButton()->isChecked(), c.broadcast) << c.what;
        EXPECT_EQ(page.bayerBox()->currentIndex(), c.bayerIndex) << c.what;
        EXPECT_TRUE(page.check());
        page.SaveCfgInfo();
        EXPECT_EQ(cfg()->GetUserLevel(), c.savedLevel) << c.what;
        EXPECT_EQ(cfg()->GetEnumAckMode(), c.savedAck) << c.what;
        EXPECT_EQ(cfg()->GetBayerInterpolationType(), c.savedBayer) << c.what;
    }
    // The Bayer box offers the three methods with the values they store.
    QGeneralCfgWidget page;
    ASSERT_EQ(page.bayerBox()->count(), 3);
    EXPECT_EQ(page.bayerBox()->itemText(1), QStringLiteral("Balance"));
    EXPECT_EQ(page.bayerBox()->itemData(1).toInt(), 2);
}

TEST_F(Pages, GeneralKeepsColourTextsAndStoresChosenOnesInLowerCase)
{
    cfg()->SetTestTempFontColor(QStringLiteral("#00FF00"));
    cfg()->SetTestTempNormalColor(QStringLiteral("#00FF00"));
    cfg()->SetTestTempAlarmColor1(QStringLiteral("#FF0000"));
    cfg()->SetTestTempAlarmColor2(QStringLiteral("not a colour"));
    cfg()->SetTestTempOutputLog(true);
    cfg()->SetAutoScanNewDev(false);
    QGeneralCfgWidget page;
    EXPECT_FALSE(page.autoRefreshSwitch()->isChecked());
    EXPECT_TRUE(page.logSwitch()->isChecked());
    // The colour a button paints is its stored one; a text that is no colour
    // paints nothing.
    EXPECT_EQ(page.colourButton(1)->cBackgroundColor(Custom::Normal).color(), QColor(255, 0, 0));
    EXPECT_EQ(page.colourButton(2)->cBackgroundColor(Custom::Normal).style(), Qt::NoBrush);

    // Alarm 1 set again to pure red, normal to blue, and a cancelled choice.
    page.show();
    answerColourDialog(QColor(255, 0, 0));
    QTest::mouseClick(page.colourButton(1), Qt::LeftButton);
    answerColourDialog(QColor(0, 0, 255));
    QTest::mouseClick(page.colourButton(0), Qt::LeftButton);
    answerColourDialog(QColor());
    QTest::mouseClick(page.colourButton(2), Qt::LeftButton);
    EXPECT_EQ(page.colourButton(0)->cBackgroundColor(Custom::Normal).color(), QColor(0, 0, 255));
    // Nothing is stored before OK.
    EXPECT_EQ(cfg()->GetTestTempNormalColor(), QStringLiteral("#00FF00"));
    page.SaveCfgInfo();
    EXPECT_EQ(cfg()->GetTestTempNormalColor(), QStringLiteral("#0000ff"));
    EXPECT_EQ(cfg()->GetTestTempAlarmColor1(), QStringLiteral("#ff0000"));
    EXPECT_EQ(cfg()->GetTestTempAlarmColor2(), QStringLiteral("not a colour"));
    // The screening's font colour is not on the page and goes back exactly.
    EXPECT_EQ(cfg()->GetTestTempFontColor(), QStringLiteral("#00FF00"));
    EXPECT_TRUE(cfg()->GetTestTempOutputLog());
    EXPECT_FALSE(cfg()->GetAutoScanNewDev());
}

TEST_F(Pages, BufferCountsAreShownAndSavedInsideTheirRanges)
{
    struct Case {
        int stream, save;
        int shownStream, shownSave;
    };
    const Case cases[] = {
        { 5, 3, 5, 3 },
        { 1, 20000, 2, 10000 },
        { 0, 0, 2, 1 },
        { -3, -3, 2, 1 },
        { 1000000000, 1000000000, 1000000, 10000 },
    };
    for (const Case& c : cases) {
        cfg()->SetSDKBufferSize(c.stream);
        cfg()->SetImgSaveBufferSize(c.save);
        QBufferCfg page;
        EXPECT_EQ(page.streamBuffers()->value(), c.shownStream) << c.stream;
        EXPECT_EQ(page.saveBuffers()->value(), c.shownSave) << c.save;
        page.SaveCfgInfo();
        EXPECT_EQ(cfg()->GetSDKBufferSize(), c.shownStream) << c.stream;
        EXPECT_EQ(cfg()->GetImgSaveBufferSize(), c.shownSave) << c.save;
    }
}

TEST_F(Pages, ResendRowsFollowTheSwitchAndHiddenValuesAreStillSaved)
{
    struct Case {
        const char* what;
        bool on;
        int percent, time;
        int savedPercent, savedTime;
    };
    const Case cases[] = {
        { "on", true, 80, 60, 80, 60 },
        { "percentage above 100", true, 150, 50, 100, 50 },
        { "negative percentage and timeout", true, -5, -9, 0, 0 },
        { "timeout above 1000", true, 10, 5000, 10, 1000 },
        { "off keeps its hidden values", false, 40, 70, 40, 70 },
    };
    for (const Case& c : cases) {
        cfg()->setIsResendChecked(c.on);
        cfg()->SetResendPercent(c.percent);
        cfg()->SetResendTime(c.time);
        VeskRetransmitCfg page;
        page.show();
        EXPECT_EQ(page.resendSwitch()->isChecked(), c.on) << c.what;
        for (QWidget* row : std::initializer_list<QWidget*> {
                 page.percentLabel(), page.percentControl(), page.timeoutLabel(), page.timeoutSpin() })
            EXPECT_EQ(row->isVisible(), c.on) << c.what;
        page.SaveCfgInfo();
        EXPECT_EQ(cfg()->IsResendChecked(), c.on) << c.what;
        EXPECT_EQ(cfg()->GetResendPercent(), c.savedPercent) << c.what;
        EXPECT_EQ(cfg()->GetResendTime(), c.savedTime) << c.what;
    }
    // Switching shows and hides the value rows at once.
    cfg()->setIsResendChecked(false);
    VeskRetransmitCfg page;
    page.show();
    page.resendSwitch()->click();
    EXPECT_TRUE(page.resendSwitch()->isChecked());
    EXPECT_TRUE(page.percentControl()->isVisible());
    page.resendSwitch()->setChecked(false);
    EXPECT_FALSE(page.timeoutSpin()->isVisible());
}

TEST_F(Pages, WithoutASettingsFileResendIsOnAtAHundredPercentAndFiftyMs)
{
    VeskRetransmitCfg page;
    EXPECT_TRUE(page.resendSwitch()->isChecked());
    EXPECT_EQ(page.percentControl()->GetValue(), 100);
    EXPECT_EQ(page.timeoutSpin()->value(), 50);
}

TEST_F(Pages, NetworkSwitchesFollowTheSettingsAndLeaveThePromptWithoutCentralWindow)
{
    for (bool on : { true, false }) {
        cfg()->SetAutoCheckNetwork(on);
        cfg()->SetAutoCheckThrowFrame(!on);
        QNetworkCfg page;
        EXPECT_EQ(page.detectionSwitch()->isChecked(), on);
        EXPECT_EQ(page.dropFrameSwitch()->isChecked(), !on);
        // No central window: the prompt stays unset.
        EXPECT_FALSE(page.promptSwitch()->isChecked());
        page.detectionSwitch()->setChecked(!on);
        page.SaveCfgInfo();
        EXPECT_EQ(cfg()->GetAutoCheckNetwork(), !on);
        EXPECT_EQ(cfg()->GetAutoCheckThrowFrame(), !on);
    }
}

TEST_F(Pages, EachLanguageGetsItsOwnFixedWidths)
{
    struct Case {
        const char* language;
        int margin; // left page margin
        int bufferName, bufferSpin, resendName, percent, networkName;
    };
    // "eng" is not "ENG": the Chinese layout.
    const Case cases[] = {
        { "ENG", 38, 259, 120, 242, 260, 259 },
        { "CH", 48, 130, 182, 130, 200, -1 },
        { "eng", 48, 130, 182, 130, 200, -1 },
    };
    for (const Case& c : cases) {
        VeskInterface::setLanguage(QString::fromLatin1(c.language));
        QBufferCfg buffer;
        VeskRetransmitCfg resend;
        QNetworkCfg network;
        QGeneralCfgWidget general;
        for (QWidget* page : std::initializer_list<QWidget*> { &buffer, &resend, &network, &general })
            EXPECT_EQ(page->layout()->contentsMargins().left(), c.margin) << c.language;
        EXPECT_EQ(buffer.streamBuffers()->width(), c.bufferSpin) << c.language;
        EXPECT_EQ(buffer.streamBuffers()->minimumWidth(), c.bufferSpin) << c.language;
        EXPECT_EQ(resend.percentLabel()->maximumWidth(), c.resendName) << c.language;
        EXPECT_EQ(resend.percentControl()->maximumWidth(), c.percent) << c.language;
        EXPECT_EQ(resend.timeoutSpin()->maximumWidth(), 120) << c.language;
        const auto labels = buffer.findChildren<CustomLabel*>();
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first()->maximumWidth(), c.bufferName) << c.language;
        const auto networkNames = network.findChildren<CustomLabel*>();
        if (c.networkName > 0)
            EXPECT_EQ(networkNames.first()->maximumWidth(), c.networkName) << c.language;
        else
            EXPECT_EQ(networkNames.first()->maximumWidth(), QWIDGETSIZE_MAX) << c.language;
        // The General page's user levels: 150 wide in English, free else.
        EXPECT_EQ(general.beginnerButton()->maximumWidth(), c.networkName > 0 ? 150 : QWIDGETSIZE_MAX)
            << c.language;
    }
}

class PageScreens : public ::testing::TestWithParam<std::tuple<const char*, const char*>> { };

TEST_P(PageScreens, TheFourPages)
{
    const char* skin = std::get<0>(GetParam());
    const QString language = QString::fromLatin1(std::get<1>(GetParam()));
    TempDataRoot root;
    ASSERT_TRUE(root.isValid());
    SkinFiles::Scope scope(skin, language);
    ASSERT_TRUE(scope.ok());
    {
        QLocalCfg::Instance()->setIsResendChecked(true);
        QLocalCfg::Instance()->SetResendPercent(100);
        QLocalCfg::Instance()->SetResendTime(50);
        const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
        QDir().mkpath(dir);
        const bool english = language == QLatin1String("ENG");
        const QSize size = english ? QSize(610, 460) : QSize(480, 430);
        const struct {
            const char* name;
            std::function<QWidget*()> make;
        } pages[] = {
            { "general", [] { return new QGeneralCfgWidget; } },
            { "network", [] { return new QNetworkCfg; } },
            { "buffer", [] { return new QBufferCfg; } },
            { "resend", [] { return new VeskRetransmitCfg; } },
        };
        for (const auto& p : pages) {
            std::unique_ptr<QWidget> page(p.make());
            page->resize(size.width(), std::max(size.height(), page->sizeHint().height()));
            page->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(TextFit::lowContrast(page.get()).join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_EQ(TextFit::overflows(page.get()), QStringList()) << p.name << " " << skin;
            EXPECT_TRUE(page->grab().save(dir
                + QStringLiteral("/%1_%2_%3.png").arg(QLatin1String(p.name), QLatin1String(skin), language)));
        }
    }
    QLocalCfg::ReleaseInstance();
}

INSTANTIATE_TEST_SUITE_P(SkinsAndLanguages, PageScreens,
    ::testing::Combine(::testing::ValuesIn(SkinFiles::kSkins), ::testing::Values("ENG", "CH")));

// The "Common Features" page over virtual cameras reached through the task
// registry and the operation worker: its groups, the white-balance rows and
// their visibility rule, and the software white balance with an assistant
// the test answers, including the camera's ratios and colour matrix being
// put back whatever the assistant's outcome.

#include "FeaturePanelFixture.h"

#include <COMMONINTERFACE.h>
#include <CTreeEnumationItemValue.h>
#include <CTreeIntergerItemValue.h>
#include <CTreeItemValue.h>
#include <IVeskAnalysisTools.h>
#include <QCameraTask.h>
#include <VeskCommonFeature.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeModel.h>
#include <VeskTriggerFeature.h>

#include <Pixmill.h>

#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>

#include <VeskCameraSim.h>

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <array>
#include <functional>

// The sanitizer finds this function by its name. It needs C linkage and default visibility for
// that, and the used attribute keeps it although no code here calls it.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

constexpr long kUsbColour = 63; // VKUC0003

using Matrix = std::array<float, 9>;
// Element i belongs to entry i of the camera's matrix selector. The values of both matrices are
// exact in binary, so they can be compared with == after a trip through the camera.
const Matrix kIdentity { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
// A matrix a user set up on the camera, which no white balance may lose.
const Matrix kUserMatrix { 1.5f, 0.125f, -0.25f, 0.0625f, 1.25f, 0.f, 0.f, -0.125f, 0.75f };

// The assistant as the test answers it; it records what it was handed and
// what the camera looked like meanwhile.
class StubAssistant : public IVeskAnalysisTools {
public:
    // These three answers merely complete the interface; the tests of this page look at the white
    // balance call alone.
    void execDeadPixelDialog(long, QWidget*) override { }
    QWidget* createFlatFieldDialog(long, QWidget*) override { return nullptr; }
    void flatFieldBeforeDelete(QWidget*) override { }
    int execWhiteBalanceAssistant(_VESK_WHITE_BALANCE_PARAM_* record, long cameraId, int minimum, int maximum,
        float, QWidget* parent) override
    {
        ++calls;
        // Copied before the answer runs, because the answer overwrites the same record with the
        // ratios it chooses.
        shown = { record->nRatioR, record->nRatioG, record->nRatioB };
        this->cameraId = cameraId;
        this->minimum = minimum;
        this->maximum = maximum;
        this->parent = parent;
        // Without an answer the result is 0, which the page takes as cancelled, and the record
        // keeps the ratios it came with.
        return answer ? answer(record) : 0;
    }

    std::function<int(_VESK_WHITE_BALANCE_PARAM_*)> answer;
    int calls = 0;
    std::array<int, 3> shown {};
    long cameraId = -1;
    int minimum = 0;
    int maximum = 0;
    QWidget* parent = nullptr;
};

// What the camera holds of white balance and colour matrix, read without
// leaving the selectors moved.
struct CameraColour {
    unsigned selector = 0;
    std::array<qint64, 3> ratios {};
    Matrix matrix {};
    unsigned matrixSelector = 0;
};

// The camera shows one ratio and one matrix element at a time, picked by a selector. Both
// selectors are therefore saved, moved through their entries and set back. This matters when it is
// called from inside the assistant, where the run goes on afterwards.
CameraColour readColour(QCameraTask* camera)
{
    CameraColour out;
    _VESKCC_ENUMVALUE_T e = {};
    EXPECT_TRUE(camera->GetEnumerationNodePropertyValue(QStringLiteral("BalanceRatioSelector"), &e));
    out.selector = e.nCurValue;
    for (unsigned entry = 0; entry < 3; ++entry) {
        _VESKCC_INTVALUE_EX_T v = {};
        EXPECT_TRUE(camera->SetEnumerationNodePropertyValue(QStringLiteral("BalanceRatioSelector"), entry));
        EXPECT_TRUE(camera->GetIntegerNodePropertyValue(QStringLiteral("BalanceRatio"), &v));
        out.ratios[entry] = v.nCurValue;
    }
    EXPECT_TRUE(
        camera->SetEnumerationNodePropertyValue(QStringLiteral("BalanceRatioSelector"), out.selector));
    EXPECT_TRUE(
        camera->GetEnumerationNodePropertyValue(QStringLiteral("ColorTransformationValueSelector"), &e));
    out.matrixSelector = e.nCurValue;
    for (unsigned entry = 0; entry < 9; ++entry) {
        _VESKCC_FLOATVALUE_T f = {};
        EXPECT_TRUE(camera->SetEnumerationNodePropertyValue(
            QStringLiteral("ColorTransformationValueSelector"), entry));
        EXPECT_TRUE(camera->GetFloatNodePropertyValue(QStringLiteral("ColorTransformationValue"), &f));
        out.matrix[entry] = f.fCurValue;
    }
    EXPECT_TRUE(camera->SetEnumerationNodePropertyValue(
        QStringLiteral("ColorTransformationValueSelector"), out.matrixSelector));
    return out;
}

// Writes straight to the camera and not through the feature tree, so a test that needs the tree to
// know the new selector has to reread it. A failed ASSERT leaves this function but not the calling
// test.
void writeColour(QCameraTask* camera, const CameraColour& c)
{
    for (unsigned entry = 0; entry < 3; ++entry) {
        ASSERT_TRUE(camera->SetEnumerationNodePropertyValue(QStringLiteral("BalanceRatioSelector"), entry));
        ASSERT_TRUE(camera->SetIntegerNodePropertyValue(QStringLiteral("BalanceRatio"), c.ratios[entry]));
    }
    // Comes after the loop, which would otherwise leave the selector on its last entry, 2. The
    // matrix selector below is set last for the same reason.
    ASSERT_TRUE(camera->SetEnumerationNodePropertyValue(QStringLiteral("BalanceRatioSelector"), c.selector));
    for (unsigned entry = 0; entry < 9; ++entry) {
        ASSERT_TRUE(camera->SetEnumerationNodePropertyValue(
            QStringLiteral("ColorTransformationValueSelector"), entry));
        ASSERT_TRUE(
            camera->SetFloatNodePropertyValue(QStringLiteral("ColorTransformationValue"), c.matrix[entry]));
    }
    ASSERT_TRUE(camera->SetEnumerationNodePropertyValue(
        QStringLiteral("ColorTransformationValueSelector"), c.matrixSelector));
}

class CommonFeaturePage : public PanelWiring {
protected:
    void TearDown() override
    {
        // The registered pointer refers to a member of this fixture, so it is withdrawn before the
        // fixture goes away.
        COMMONINTERFACE::setAnalysisTools(nullptr);
        PanelWiring::TearDown();
    }

    VeskCommonFeature* page() const
    {
        return static_cast<VeskCommonFeature*>(
            m_panel->page(VeskMainFeatureWidget::FeatureTabIndex_CommonFeature));
    }
    // Gives null when the camera's page has no such row. The id picks the camera, since each one
    // has rows of its own.
    Item* row(const char* nodeName, long cameraId = kColour) const
    {
        return page()->getItemByNodeName(QLatin1String(nodeName), nullptr, cameraId);
    }
    // Which of the three white-balance rows show: selector, ratio, command.
    std::array<bool, 3> shownRows(long cameraId = kColour) const
    {
        std::array<bool, 3> out {};
        const char* names[]
            = { "Custom_BalanceRatioSelector", "Custom_BalanceRatio", "Custom_BalanceCommand" };
        for (int i = 0; i < 3; ++i) {
            Item* item = row(names[i], cameraId);
            // A missing row counts as hidden. The test of the groups checks separately that the
            // rows exist.
            out[size_t(i)] = item && item->visible();
        }
        return out;
    }
    // The camera with a known colour state, current on the panel.
    VeskFeatureTree* colourCamera(const CameraColour& state, long id = kColour,
        const char* serial = "VKGC0002", unsigned type = LUMO_INTERFACE_GIGE)
    {
        // The camera has to be connected before its state can be written. Null on failure lets the
        // caller stop with its own assertion.
        VeskFeatureTree* tree = connectRead(id, type, serial);
        if (!tree)
            return nullptr;
        writeColour(camera(id), state);
        return tree;
    }
    // The command row edited as the page's model does, then the event loop.
    void runWhiteBalance()
    {
        EXPECT_TRUE(
            page()->setFeatureValue(QStringLiteral("Command"), QStringLiteral("Custom_BalanceCommand"), {}));
        // The assistant is opened from the event loop once the edit has ended, so without this the
        // run would not have taken place when the test checks it.
        spin(100);
    }

    StubAssistant m_assistant;
};

// The three ratios differ from one another and from the neutral 1024, so a swapped or unrestored
// channel shows. Matrix selector 3 is neither the first nor the last entry, so a loop that forgets
// to set it back is noticed as well.
CameraColour userState(unsigned selector)
{
    CameraColour c;
    c.selector = selector;
    c.ratios = { 1100, 1200, 1300 };
    c.matrix = kUserMatrix;
    c.matrixSelector = 3;
    return c;
}

TEST_F(CommonFeaturePage, GroupsHoldTheCamerasOwnItemsInListOrder)
{
    // Three cameras are connected at once, which shows that each keeps its own rows under its own
    // root.
    VeskFeatureTree* colour = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(connectRead(kUsbColour, LUMO_INTERFACE_USB3, "VKUC0003"), nullptr);
    ASSERT_NE(connectRead(kMono, LUMO_INTERFACE_GIGE, "VKGM0001"), nullptr);
    const struct {
        long id;
        int group;
        QStringList names; // the camera's items, in row order
        bool shown;
    } cases[] = {
        { kColour, 0,
            { "AcquisitionFrameRateEnable", "AcquisitionFrameRate", "ResultingFrameRate", "ExposureAuto",
                "ExposureTime", "GainAuto", "Gain", "Width", "Height", "PixelFormat", "TestPattern" },
            true },
        { kColour, 1,
            { "GammaEnable", "Gamma", "Brightness", "HueEnable", "SaturationEnable", "BalanceWhiteAuto",
                "Custom_BalanceRatioSelector", "Custom_BalanceRatio", "Custom_BalanceCommand" },
            true },
        { kColour, 2, { "GevSCPSPacketSize", "GevSCPD" }, true },
        // The USB camera has none of the transport-layer features.
        { kUsbColour, 2, {}, false },
        // The monochrome camera has no white balance: its rows stay hidden.
        { kMono, 1,
            { "Gamma", "Brightness", "Custom_BalanceRatioSelector", "Custom_BalanceRatio",
                "Custom_BalanceCommand" },
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " group " << c.group);
        CentralStandIn::makeCurrent(c.id);
        Item* root = page()->getRootItem(c.id, false);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->childCount(), 3);
        Item* group = root->child(c.group);
        QStringList names;
        // Hidden rows are collected too. The names tell which rows exist, while visibility is
        // checked for the group here and for the white-balance rows after the loop.
        for (Item* child : group->children())
            names << child->value()->m_strNodeName;
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(group->visible(), c.shown);
        VeskFeatureTree* tree = m_panel->featureTree(c.id, false);
        for (Item* child : group->children()) {
            // Rows taken from the feature tree must be the very same items and not copies, so that
            // a value read there shows here at once. The page's own Custom_ rows have no
            // counterpart and are passed over.
            if (child->isFeatureTreeItem())
                EXPECT_EQ(child, tree->propertyItemByName(child->value()->m_strNodeName));
        }
    }
    EXPECT_EQ(shownRows(kMono), (std::array<bool, 3> { false, false, false }));
    EXPECT_EQ(page()->getRootItem(kMono, false)->child(1)->child(0)->value()->displayName(),
        QStringLiteral("Gamma"));
    EXPECT_EQ(page()->getRootItem(kColour, false)->child(1)->value()->displayName(), QStringLiteral("ISP"));
}

TEST_F(CommonFeaturePage, WhiteBalanceRowsFollowTheCamera)
{
    VeskFeatureTree* tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    const qint64 bayer = 0x01080009; // BayerRG8
    const qint64 rgb = 0x02180014; // RGB8Packed
    // The cases follow one rule. Any automatic mode hides all three rows. In manual mode a Bayer
    // format with all four switches off shows the command, while RGB output or any switch turned
    // on shows selector and ratio instead.
    const struct {
        const char* what;
        qint64 balanceAuto;
        qint64 pixelFormat;
        const char* switchOn; // one of the four switches, or none
        std::array<bool, 3> shown; // selector, ratio, command
    } cases[] = {
        { "automatic white balance: none", 2, bayer, nullptr, { false, false, false } },
        { "plain Bayer: the command only", 0, bayer, nullptr, { false, false, true } },
        { "hue on: selector and ratio", 0, bayer, "HueEnable", { true, true, false } },
        { "back to plain Bayer", 0, bayer, nullptr, { false, false, true } },
        // A switch the page watches without showing it.
        { "colour transformation on", 0, bayer, "ColorTransformationEnable", { true, true, false } },
        { "gamma on", 0, bayer, "GammaEnable", { true, true, false } },
        { "saturation on", 0, bayer, "SaturationEnable", { true, true, false } },
        { "RGB output: selector and ratio", 0, rgb, nullptr, { true, true, false } },
        { "automatic once on RGB: none", 1, rgb, nullptr, { false, false, false } },
        { "plain Bayer again", 0, bayer, nullptr, { false, false, true } },
    };
    // The order counts, since the loop below writes them in this sequence and the colour
    // transformation has to be the last.
    const QStringList switches { "HueEnable", "SaturationEnable", "GammaEnable",
        "ColorTransformationEnable" };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written as the tree's own rows are, so that the items tell their
        // views; the switches last, the colour transformation (which the
        // page watches without showing it) last of all.
        ASSERT_EQ(tree->setFeatureValue(
                      tree->propertyItemByName(QStringLiteral("PixelFormat")), QVariant(c.pixelFormat), true),
            0u);
        ASSERT_EQ(tree->setFeatureValue(tree->propertyItemByName(QStringLiteral("BalanceWhiteAuto")),
                      QVariant(c.balanceAuto), true),
            0u);
        // All four switches are written in each case, so one left on by the case before cannot
        // decide the result.
        for (const QString& name : switches) {
            const bool on = c.switchOn && name == QLatin1String(c.switchOn);
            ASSERT_EQ(tree->setFeatureValue(tree->propertyItemByName(name), QVariant(on), true), 0u);
        }
        EXPECT_TRUE(runUntil([&] { return shownRows() == c.shown; }, 5000));
        EXPECT_EQ(shownRows(), c.shown);
    }

    // A failed read of "BalanceWhiteAuto" changes no visibility.
    ASSERT_EQ(shownRows(), (std::array<bool, 3> { false, false, true }));
    // Any read still under way would meet the fault set next and change more than the call under
    // test.
    ASSERT_TRUE(waitIdle(tree));
    ASSERT_EQ(VeskSim_InjectFault("VESK_CC_GetEnumValue", VESK_ST_GC_RUNTIME, VESKSIM_FAULT_ALWAYS, 0), 0);
    // Written directly to the camera, so the page hears of it through the explicit update alone.
    // Hue on would now call for selector and ratio, yet with the read failing the command row has
    // to stay.
    ASSERT_TRUE(camera(kColour)->SetBooleanNodePropertyValue(QStringLiteral("HueEnable"), true));
    page()->updateWhiteBalance(QStringLiteral("HueEnable"), VeskCommonFeature::UpdateWhiteBalance_Value);
    EXPECT_EQ(shownRows(), (std::array<bool, 3> { false, false, true }));
    VeskSim_ClearFaults();
    page()->updateWhiteBalance(QStringLiteral("HueEnable"), VeskCommonFeature::UpdateWhiteBalance_Value);
    EXPECT_EQ(shownRows(), (std::array<bool, 3> { true, true, false }));
}

TEST_F(CommonFeaturePage, SelectorAndRatioRowsWriteTheRealFeatures)
{
    VeskFeatureTree* tree = colourCamera(userState(0));
    ASSERT_NE(tree, nullptr);
    // With hue on, the selector and ratio rows are visible. The value goes to the camera first,
    // and the reread then brings it to the tree and the page.
    ASSERT_TRUE(camera(kColour)->SetBooleanNodePropertyValue(QStringLiteral("HueEnable"), true));
    ASSERT_TRUE(tree->rereadFeatureValue(tree->propertyItemByName(QStringLiteral("HueEnable")), true));
    ASSERT_TRUE(runUntil([&] { return shownRows()[0]; }, 5000));

    // The selector row offers the three colours, whatever the camera calls them.
    auto* selector = dynamic_cast<CTreeEnumationItemValue*>(row("Custom_BalanceRatioSelector")->value());
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->displayList(), (QStringList { "Red", "Green", "Blue" }));
    EXPECT_EQ(selector->valueMap().keys(), (QList<qint64> { 0, 1, 2 }));
    EXPECT_EQ(row("Custom_BalanceRatioSelector")->tagName(), QStringLiteral("Enumeration"));
    EXPECT_FALSE(readOnlyNow(row("Custom_BalanceRatio")));
    auto* ratio = dynamic_cast<CTreeIntergerItemValue*>(row("Custom_BalanceRatio")->value());
    ASSERT_NE(ratio, nullptr);
    EXPECT_EQ(ratio->m_nMinValue, 1);
    EXPECT_EQ(ratio->m_nMaxValue, 16383);

    // The cases build on one another. Selecting 2 leaves the ratios alone, 1777 then lands on
    // blue, selecting 0 again changes no ratio, and 900 lands on red while blue keeps its 1777.
    const struct {
        const char* row;
        const char* tag;
        qint64 value;
        unsigned selector; // the camera's afterwards
        std::array<qint64, 3> ratios;
    } cases[] = {
        { "Custom_BalanceRatioSelector", "Enumeration", 2, 2, { 1100, 1200, 1300 } },
        { "Custom_BalanceRatio", "Integer", 1777, 2, { 1100, 1200, 1777 } },
        { "Custom_BalanceRatioSelector", "Enumeration", 0, 0, { 1100, 1200, 1777 } },
        { "Custom_BalanceRatio", "Integer", 900, 0, { 900, 1200, 1777 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.value);
        EXPECT_TRUE(page()->setFeatureValue(QLatin1String(c.tag), QLatin1String(c.row), c.value));
        const CameraColour now = readColour(camera(kColour));
        EXPECT_EQ(now.selector, c.selector);
        EXPECT_EQ(now.ratios, c.ratios);
    }
    // The tree's items took the values, and through them the page's rows.
    EXPECT_TRUE(runUntil([&] { return ratio->m_nValue == 900; }, 5000));
}

TEST_F(CommonFeaturePage, WhiteBalanceRunPutsTheCameraBack)
{
    COMMONINTERFACE::setAnalysisTools(&m_assistant);
    // The last selector follows from the writing order. A cancelled run writes back 0, 1, 2 and
    // ends at 2. An accepted one starts with the current entry: at green 1, 0, 2 ends at 2, at
    // blue 2, 0, 1 ends at 1, at red 0, 1, 2 ends at 2.
    const struct {
        const char* what;
        unsigned selector; // before the run
        // Just 1 means accepted; both 0 and -1 bring the old ratios back.
        int result;
        std::array<int, 3> chosen; // the assistant's ratios
        std::array<qint64, 3> ratios; // the camera's afterwards
        unsigned selectorAfter;
    } cases[] = {
        { "cancelled", 1, 0, { 2000, 2000, 2000 }, { 1100, 1200, 1300 }, 2 },
        { "closed another way", 0, -1, { 2000, 2000, 2000 }, { 1100, 1200, 1300 }, 2 },
        // Accepted: the current entry's ratio first, then the others in order.
        { "accepted at green", 1, 1, { 1500, 1024, 900 }, { 1500, 1024, 900 }, 2 },
        { "accepted at blue", 2, 1, { 1600, 1000, 950 }, { 1600, 1000, 950 }, 1 },
        { "accepted at red", 0, 1, { 1400, 1010, 980 }, { 1400, 1010, 980 }, 2 },
    };
    VeskFeatureTree* tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeColour(camera(kColour), userState(c.selector));
        // The state was written past the tree, so its selector item is read again to agree with
        // the camera before the run starts.
        ASSERT_TRUE(
            tree->rereadFeatureValue(tree->propertyItemByName(QStringLiteral("BalanceRatioSelector")), true));
        CameraColour during;
        m_assistant.calls = 0;
        m_assistant.answer = [&](_VESK_WHITE_BALANCE_PARAM_* record) {
            // Taken while the assistant is open, the one moment when the neutral ratios and the
            // identity matrix are on the camera.
            during = readColour(camera(kColour));
            record->nRatioR = quint16(c.chosen[0]);
            record->nRatioG = quint16(c.chosen[1]);
            record->nRatioB = quint16(c.chosen[2]);
            return c.result;
        };
        runWhiteBalance();
        ASSERT_EQ(m_assistant.calls, 1);
        // Handed the camera's ratios and range, measured on neutral ratios
        // and an identity matrix.
        EXPECT_EQ(m_assistant.shown, (std::array<int, 3> { 1100, 1200, 1300 }));
        EXPECT_EQ(m_assistant.cameraId, kColour);
        EXPECT_EQ(m_assistant.minimum, 1);
        EXPECT_EQ(m_assistant.maximum, 16383);
        EXPECT_EQ(m_assistant.parent, tree);
        EXPECT_EQ(during.ratios, (std::array<qint64, 3> { 1024, 1024, 1024 }));
        EXPECT_EQ(during.matrix, kIdentity);
        // The preparation steps through the channels too, but the selector is back on the user's
        // entry by the time the assistant opens.
        EXPECT_EQ(during.selector, c.selector);

        const CameraColour after = readColour(camera(kColour));
        EXPECT_EQ(after.ratios, c.ratios);
        EXPECT_EQ(after.selector, c.selectorAfter);
        // The user's matrix is back in either outcome.
        EXPECT_EQ(after.matrix, kUserMatrix);
        EXPECT_EQ(after.matrixSelector, 3u);
    }
}

TEST_F(CommonFeaturePage, RefusedPreparationLeavesTheCameraAsItWas)
{
    COMMONINTERFACE::setAnalysisTools(&m_assistant);
    VeskFeatureTree* tree = colourCamera(userState(1));
    ASSERT_NE(tree, nullptr);
    // The fault below counts calls, so writes still waiting in the worker would shift which one is
    // refused.
    ASSERT_TRUE(waitIdle(tree));
    // Every second ratio write is refused: the green channel's neutral ratio.
    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_SetIntValueEx", VESK_ST_GC_RUNTIME, VESKSIM_FAULT_EVERY_NTH, 2), 0);
    // One neutral ratio is already on the camera when the second write fails, so the run has
    // something to undo. The third write is let through again, which makes that possible.
    runWhiteBalance();
    VeskSim_ClearFaults();
    EXPECT_EQ(m_assistant.calls, 0);
    const CameraColour after = readColour(camera(kColour));
    EXPECT_EQ(after.ratios, (std::array<qint64, 3> { 1100, 1200, 1300 }));
    // Here the selector returns to the user's entry, 1, unlike a cancelled run, which ends at 2.
    EXPECT_EQ(after.selector, 1u);
    EXPECT_EQ(after.matrix, kUserMatrix);
    EXPECT_EQ(after.matrixSelector, 3u);
}

TEST_F(CommonFeaturePage, CameraSwitchedDuringTheRunGetsNothing)
{
    COMMONINTERFACE::setAnalysisTools(&m_assistant);
    CameraColour other = userState(0);
    other.ratios = { 3000, 3100, 3200 };
    ASSERT_NE(colourCamera(other, kUsbColour, "VKUC0003", LUMO_INTERFACE_USB3), nullptr);
    VeskFeatureTree* tree = colourCamera(userState(1));
    ASSERT_NE(tree, nullptr);
    // The run starts on the GigE camera; the assistant's answer then switches to the USB one
    // before it returns.
    CentralStandIn::makeCurrent(kColour);
    // The counter also holds the writes that set up both cameras, so the difference is what
    // counts: three neutral ratios before the assistant opened.
    const quint64 writesBefore = VeskSim_CallCount("VESK_CC_SetIntValueEx");
    quint64 writesDuring = 0;
    m_assistant.answer = [&](_VESK_WHITE_BALANCE_PARAM_* record) {
        CentralStandIn::makeCurrent(kUsbColour);
        writesDuring = VeskSim_CallCount("VESK_CC_SetIntValueEx");
        *record = {};
        // A value found on neither camera beforehand, and accepted with 1, so a 2000 on either one
        // would show that the result was applied after the switch.
        record->nRatioR = record->nRatioG = record->nRatioB = 2000;
        return 1;
    };
    runWhiteBalance();
    ASSERT_EQ(m_assistant.calls, 1);
    EXPECT_EQ(writesDuring - writesBefore, 3u);
    // The new camera is as it was; the signalled one is put back as on cancel.
    const CameraColour usb = readColour(camera(kUsbColour));
    EXPECT_EQ(usb.ratios, other.ratios);
    EXPECT_EQ(usb.selector, 0u);
    EXPECT_EQ(usb.matrix, kUserMatrix);
    const CameraColour gige = readColour(camera(kColour));
    EXPECT_EQ(gige.ratios, (std::array<qint64, 3> { 1100, 1200, 1300 }));
    EXPECT_EQ(gige.selector, 2u);
    EXPECT_EQ(gige.matrix, kUserMatrix);
}

TEST_F(CommonFeaturePage, RatioOutsideTheRangeStopsTheRun)
{
    COMMONINTERFACE::setAnalysisTools(&m_assistant);
    VeskFeatureTree* tree = colourCamera(userState(0));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(
        tree->rereadFeatureValue(tree->propertyItemByName(QStringLiteral("BalanceRatioSelector")), true));
    m_assistant.answer = [](_VESK_WHITE_BALANCE_PARAM_* record) {
        // The value fits the 16-bit field, so it reaches the camera's range check unchanged.
        record->nRatioR = 20000; // above the camera's 16383
        record->nRatioG = 1100;
        record->nRatioB = 1200;
        return 1;
    };
    runWhiteBalance();
    ASSERT_EQ(m_assistant.calls, 1);
    const CameraColour after = readColour(camera(kColour));
    // The refused red ratio ends the run: nothing else was written.
    EXPECT_EQ(after.ratios, (std::array<qint64, 3> { 1024, 1024, 1024 }));
    // Red is the current entry and so the first to be written. The selector still stands on it
    // because the run ended there.
    EXPECT_EQ(after.selector, 0u);
    EXPECT_EQ(after.matrix, kUserMatrix);
    // The tree said why, as for its own rows.
    ASSERT_NE(tree->writer().messageBox(), nullptr);
    EXPECT_TRUE(tree->writer().messageBox()->isVisible());
}

TEST_F(CommonFeaturePage, CommandButtonWithoutAssistantTouchesNothing)
{
    VeskFeatureTree* tree = colourCamera(userState(1));
    ASSERT_NE(tree, nullptr);
    // The button exists only as the editor of a row in view, so the panel must be shown and its
    // tab selected.
    m_panel->show();
    m_panel->onTabIndexChange(VeskMainFeatureWidget::FeatureTabIndex_CommonFeature);
    ASSERT_TRUE(runUntil([&] { return shownRows()[2]; }, 5000));
    ASSERT_TRUE(waitIdle(tree));
    VeskFeatureTreeView* view = page()->treeView();
    auto pressCommand = [&] {
        const QModelIndex index = view->propertyModel()->indexFromItem(row("Custom_BalanceCommand"), 1);
        view->scrollTo(index);
        // The row's editor is made once the row is in view.
        CustomPushButton* button = nullptr;
        // The assignment inside the condition is intended: the search is repeated until the view
        // has made the editor or three seconds have passed.
        runUntil(
            [&] { return (button = qobject_cast<CustomPushButton*>(view->indexWidget(index))) != nullptr; },
            3000);
        if (!button)
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        // Past the button's guard against double clicks, too.
        spin(300);
        return true;
    };
    // Nothing registered: skipped, the camera untouched.
    const quint64 writes
        = VeskSim_CallCount("VESK_CC_SetIntValueEx") + VeskSim_CallCount("VESK_CC_SetEnumValue");
    ASSERT_TRUE(pressCommand());
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_SetIntValueEx") + VeskSim_CallCount("VESK_CC_SetEnumValue"), writes);
    // Registered: the same button opens the assistant after the edit ended.
    COMMONINTERFACE::setAnalysisTools(&m_assistant);
    ASSERT_TRUE(pressCommand());
    EXPECT_EQ(m_assistant.calls, 1);
    // The stub has no answer here and so cancels, after which the ratios are as before.
    EXPECT_EQ(readColour(camera(kColour)).ratios, (std::array<qint64, 3> { 1100, 1200, 1300 }));
    m_panel->hide();
}

TEST_F(CommonFeaturePage, OwnRowsTakeTheirTranslatedNames)
{
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    IVeskFeatureWidget* trigger = m_panel->page(VeskMainFeatureWidget::FeatureTabIndex_Trigger);
    QTranslator chinese;
    // A missing translation file ends the test here, before the translator is installed.
    ASSERT_TRUE(chinese.load(QStringLiteral(TARVO_OUTPUT_DIR "/Translation/Client_zh_CN.qm")));
    QCoreApplication::installTranslator(&chinese);
    const struct {
        IVeskFeatureWidget* page;
        const char* node;
        const char* english;
        QString chinese;
    } cases[] = {
        { page(), "Custom_BasicGroup", "Basic Features", QStringLiteral("基本属性") },
        { page(), "Custom_BalanceCommand", "White Balance", QStringLiteral("白平衡") },
        { page(), "Custom_BalanceRatioSelector", "Balance Ratio Selector", QStringLiteral("白平衡比例选择") },
        { trigger, "Custom_Trigger", "IO Input", QStringLiteral("IO输入") },
        { trigger, "Custom_EnableAutoTrig", "Enable Auto Trigger", QStringLiteral("使能自动触发") },
        { trigger, "Custom_AutoTrigTime", "Auto Trigger Time(ms)", QStringLiteral("自动触发时间(ms)") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        // Called directly, so the check does not wait for the language event to be delivered.
        c.page->translate();
        Item* item = c.page->getItemByNodeName(QLatin1String(c.node), nullptr, kColour);
        ASSERT_NE(item, nullptr);
        // The source text stays in the display name and the translation has a field of its own, so
        // a later change of language can start from the source again.
        EXPECT_EQ(item->value()->m_strDisplayName, QLatin1String(c.english));
        EXPECT_EQ(item->value()->m_strTranslateName, c.chinese);
    }
    QCoreApplication::removeTranslator(&chinese);
    // With the translator removed, a new pass has to bring the English source text back in place
    // of the Chinese one.
    page()->translate();
    EXPECT_EQ(row("Custom_BalanceCommand")->value()->m_strTranslateName, QStringLiteral("White Balance"));
}

} // namespace

// The embedded-information and event rows of the "Advanced Features" page
// over virtual cameras of a test configuration, reached through the task
// registry and the operation worker: how selector entries pair up into rows
// of two boxes, the bits a click writes into the chunk or frame-specific
// register, event notifications per event, the lock node named in the
// camera's XML, and failed camera accesses that must not show a state the
// camera does not hold.

#include "FeaturePanelFixture.h"

#include <CTreeCustomWaterMarkItemValue.h>
#include <CTreeEnumationItemValue.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <VeskEventLockNode.h>
#include <VeskFeatureTreeView.h>
#include <VeskImgProcessingFeature.h>
#include <VeskListenTools.h>
#include <VeskPropertyTransXml.h>
#include <VeskPropertyTreeModel.h>

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <skinkit/CustomLoadingDialog.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// ThreadSanitizer's runtime looks this hook up by its plain C name at start, so it needs C
// linkage, default visibility and the "used" attribute. Without them the symbol could be mangled,
// hidden or dropped, and the suppressions would silently not apply.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // Suppressions stand one to a line. Each "race:" entry drops reports whose stacks pass through
    // the named library, so races among the program's own frames are still reported.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

using Marks = CTreeCustomWaterMarkItemValue;

// Gives a null string when the model file cannot be opened. SetUp tests the colour model for
// emptiness before deriving other cameras from it.
QString modelText(const char* model)
{
    QFile file(QStringLiteral(TARVO_SIM_DIR "/models/%1.xml").arg(QLatin1String(model)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The model with the named entries taken out of one enumeration.
QString withoutEntries(QString xml, const QString& enumeration, const QStringList& entries)
{
    // Plain text search, so the Name attribute has to follow the tag name directly. The closing
    // tag is looked for from the opening one onwards, which picks the end of this same
    // enumeration.
    const int start = xml.indexOf(QStringLiteral("<Enumeration Name=\"%1\"").arg(enumeration));
    const int end = xml.indexOf(QStringLiteral("</Enumeration>"), start);
    // An unknown enumeration gives an empty result instead of the unchanged model, so a caller can
    // tell that nothing was taken out.
    if (start < 0 || end < 0)
        return QString();
    // The slice stops before "</Enumeration>", and entries are removed from this copy alone. An
    // entry of the same name in another enumeration therefore stays. The dot of the pattern does
    // not match a line break, so an entry has to stand on one line to be removed; a name that is
    // not found changes nothing.
    QString node = xml.mid(start, end - start);
    for (const QString& entry : entries)
        node.remove(QRegularExpression(QStringLiteral("<EnumEntry Name=\"%1\" [^>]*>.*?</EnumEntry>")
                                           .arg(QRegularExpression::escape(entry))));
    // The offsets are still those of the untouched text: the copy has shrunk, but the length
    // replaced is that of the original slice.
    return xml.replace(start, end - start, node);
}

// The model with its event nodes outside any group: no lock node is named.
QString withoutEventGroup(QString xml)
{
    // Both strings must match to the byte, line break included. Closing tags at a line's end are
    // removed wherever they stand, so the result stays well-formed only if the model has no other
    // group closed that way. The lock node itself stays in the model; just the group that leads to
    // it goes.
    return xml.remove(QStringLiteral("<Group Comment=\"EventControl\">\n"))
        .remove(QStringLiteral("</Group>\n"));
}

// Cameras of the table.
constexpr long kThreeChunks = 101; // chunk data, the selector offers three of the page's names
// Bit 0x1 is the Timestamp box of this register, so the camera starts with that one box ticked.
constexpr long kFrameSpec = 102; // frame-specific information, register 0x1
constexpr long kAllChunks = 103; // chunk data with every name, four events
// Three of the model's four events are taken out, which leaves AcquisitionStart.
constexpr long kOneEvent = 104;
constexpr long kNoGroup = 105; // events outside the "EventControl" group
// The entries are in the model but the node's access is overridden in the configuration, so the
// page learns none of them.
constexpr long kUnreadable = 106; // "EventSelector" cannot be read
constexpr long kThreeEvents = 107;

// Writes a simulator configuration of seven cameras into a temporary folder and offers helpers
// that look at the page's rows by box name. The helpers read whichever camera is current, so a
// test has to make its camera current before it uses them.
class EmbeddedRows : public PanelWiring {
protected:
    void SetUp() override
    {
        // The base class is set up first and torn down last, so the hooks and texts installed here
        // are undone while the base's set-up still stands.
        PanelWiring::SetUp();
        // A camera's own texts are read as the program reads them.
        QCameraTask::Hooks hooks;
        // The hooks are static to QCameraTask and outlive a single test, hence the reset to
        // default ones in TearDown.
        hooks.parseOneFeature = &parseOneFeature;
        QCameraTask::SetHooks(hooks);
        ASSERT_TRUE(m_folder.isValid());
        const QString colour = modelText("gige_colour");
        ASSERT_FALSE(colour.isEmpty());
        // Six of the page's names go, which leaves Timestamp, Gain and the frame counter for the
        // rows of the three-chunk camera.
        const QStringList others { "Exposure", "BrightnessInfo", "WhiteBalance", "ExtTriggerCount",
            "LineInputOutput", "ROIPosition" };
        const QString threeChunks = withoutEntries(colour, QStringLiteral("ChunkSelector"), others);
        ASSERT_FALSE(threeChunks.isEmpty());
        // The device's own texts of two events, for the Chinese names.
        const QString dictionary = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Translations><Feature Name=\"EventSelector\">"
            "<DisplayName::en>Event Selector</DisplayName::en><DisplayName::cn>事件选择</DisplayName::cn>"
            "<EnumEntry Name=\"ExposureEnd\"><DisplayName::en>Exposure End</DisplayName::en>"
            "<DisplayName::cn>曝光结束</DisplayName::cn></EnumEntry></Feature></Translations>\n");
        // QFile does not create missing directories, so the folder has to exist before the
        // dictionary is opened for writing.
        QDir().mkpath(m_folder.filePath(QStringLiteral("sim")));
        QFile dict(m_folder.filePath(QStringLiteral("sim/events_dict.xml")));
        ASSERT_TRUE(dict.open(QIODevice::WriteOnly));
        // The bytes must be UTF-8, as the XML declaration says, or the Chinese names would not
        // survive the reading.
        dict.write(dictionary.toUtf8());
        // Closing flushes the text to disk before the configuration that names the file is loaded.
        dict.close();

        // The configuration uses the folder the dictionary was written to, which lets the camera
        // below name that file without a path.
        FeatureTreeTest::SimConfig config(m_folder.filePath(QStringLiteral("sim")));
        config.addGigeCamera("FXCH0001", threeChunks,
            { QStringLiteral("EventNotificationPerEvent=1"), QStringLiteral("Dictionary=events_dict.xml") });
        config.addGigeCamera(
            "FXFS0002", modelText("gige_frame_info"), { QStringLiteral("EventNotificationPerEvent=1") });
        config.addGigeCamera("FXCH0003", colour, { QStringLiteral("EventNotificationPerEvent=1") });
        // Has no per-event option, as the case for this camera looks at the pairing of the rows
        // and not at notifications.
        config.addGigeCamera("FXEV0004",
            withoutEntries(
                colour, QStringLiteral("EventSelector"), { "AcquisitionEnd", "ExposureEnd", "FrameEnd" }));
        config.addGigeCamera("FXEV0005", withoutEventGroup(colour));
        config.addGigeCamera("FXEV0006", colour, { QStringLiteral("AccessMode.EventSelector=1") });
        config.addGigeCamera(
            "FXEV0007", withoutEntries(colour, QStringLiteral("EventSelector"), { "FrameEnd" }));
        // Loaded once, after the last camera was added. The serials must match those the tests
        // connect to.
        ASSERT_TRUE(config.load());
    }
    void TearDown() override
    {
        // Default hooks take the place of parseOneFeature, so a later test in the same process
        // starts without it.
        QCameraTask::SetHooks(QCameraTask::Hooks());
        // The language lives in a process-wide object. The Chinese case switches it back itself,
        // but an assertion that fails halfway would skip that, so it is set here again.
        QLocalCfg::Instance()->m_strFeatureLangue = QStringLiteral("ENG");
        CustomLoadingDialog::hideLoading(0);
        PanelWiring::TearDown();
    }

    // The cast is unchecked: the panel has to exist and hold the image processing page at this
    // index.
    VeskImgProcessingFeature* page() const
    {
        return static_cast<VeskImgProcessingFeature*>(
            m_panel->page(VeskMainFeatureWidget::FeatureTabIndex_ImageProcessing));
    }
    // Both groups live on the same page and are told apart by node name. A group that is not found
    // has to be expected as null, which pairs() and half() allow for.
    Item* group(bool events) const
    {
        return page()->getItemByNodeName(
            events ? QStringLiteral("Custom_EventControlGroup") : QStringLiteral("Custom_WaterMarkGroup"));
    }
    // Null for a null row and for a row whose value is not a two-box one, so the result of half()
    // can be passed in directly.
    static Marks* marks(Item* row) { return row ? dynamic_cast<Marks*>(row->value()) : nullptr; }
    // The rows of a group as "left|right" names.
    QStringList pairs(bool events) const
    {
        // A missing group gives an empty list, while a group with one blank row gives a single
        // "|". The unreadable-selector case depends on that difference.
        QStringList out;
        if (Item* g = group(events)) {
            for (Item* row : g->children()) {
                Marks* m = marks(row);
                // An empty right half leaves the bar at the end, as in "Frame Counter|". A row of
                // another value type shows as "?" instead of being skipped, so it cannot go
                // unnoticed in a comparison.
                out << (m ? m->m_strColumn0NodeName + QLatin1Char('|') + m->m_strColumn1NodeName
                          : QStringLiteral("?"));
            }
        }
        return out;
    }
    // The row and column of a half by its name.
    Item* half(bool events, const QString& name, int* column) const
    {
        Item* g = group(events);
        // The empty list stands in for a missing group, so the loop simply does not run.
        for (Item* row : g ? g->children() : QList<Item*>()) {
            Marks* m = marks(row);
            // The left name is compared first and the first match ends the search. The column is
            // written just on a match, which is why callers start it at 0.
            if (m && m->m_strColumn0NodeName == name) {
                *column = 0;
                return row;
            }
            if (m && m->m_strColumn1NodeName == name) {
                *column = 1;
                return row;
            }
        }
        return nullptr;
    }
    // Gives -1 for a name without a box. Qt's check states are 0 to 2, so a missing box cannot
    // pass for an unchecked one.
    int stateOf(bool events, const char* name) const
    {
        int column = 0;
        Item* row = half(events, QLatin1String(name), &column);
        Marks* m = marks(row);
        return !m ? -1 : column == 0 ? m->m_nColumn0CheckState : m->m_nColumn1CheckState;
    }
    // A name without a box also gives false, so a false answer does not prove that the box exists.
    bool disabledOf(bool events, const char* name) const
    {
        int column = 0;
        Marks* m = marks(half(events, QLatin1String(name), &column));
        return m && (column == 0 ? m->m_bColumn0Disabled : m->m_bColumn1Disabled);
    }
    // Returns the label shown, which can differ from the name searched for: the box named "Frame
    // Counter" reads "Frame Number".
    QString textOf(bool events, const char* name) const
    {
        int column = 0;
        Marks* m = marks(half(events, QLatin1String(name), &column));
        return !m ? QString() : column == 0 ? m->m_strColumn0Text : m->m_strColumn1Text;
    }
    // A click on a half's box, as its editor commits it through the model.
    bool click(bool events, const char* name, bool checked)
    {
        int column = 0;
        Item* row = half(events, QLatin1String(name), &column);
        if (!row)
            return false;
        // Goes through setData with the edit role, so the whole path from model to camera runs
        // without an editor widget. The result tells whether the change was accepted; a name that
        // is not found gives false as well.
        VeskPropertyTreeModel* model = page()->treeView()->propertyModel();
        return model->setData(model->indexFromItem(row, column), checked, Qt::EditRole);
    }
    // Reads from the camera and not from the page, so a test can compare what was written with
    // what is shown. A failed read gives -1, which none of the expected register values equals.
    static qint64 intNode(long id, const char* name)
    {
        _VESKCC_INTVALUE_EX_T value {};
        return camera(id)->GetIntegerNodePropertyValue(QLatin1String(name), &value) ? value.nCurValue : -1;
    }
    // An event's own notification as the camera holds it.
    static int notification(long id, unsigned event)
    {
        // Selects the event first, since EventNotification answers for the selected event. The
        // selector is left on that event afterwards, so a call here changes the camera's state for
        // what follows.
        QCameraTask* c = camera(id);
        _VESKCC_ENUMVALUE_T value {};
        // The notification is not read if the selector write failed: it would then belong to
        // another event. Either failure gives -1, which differs from both off (0) and on (1).
        if (!c->SetEnumerationNodePropertyValue(QStringLiteral("EventSelector"), event)
            || !c->GetEnumerationNodePropertyValue(QStringLiteral("EventNotification"), &value))
            return -1;
        return int(value.nCurValue);
    }

    // Its destructor runs after TearDown, so the configuration and dictionary stay on disk while
    // the cameras are in use.
    QTemporaryDir m_folder;
};

// The selector's own numbers for the events. They are what EventSelector is set to and also what
// is passed when the simulator fires an event.
constexpr unsigned kAcquisitionStart = 0x9000;
constexpr unsigned kAcquisitionEnd = 0x9001;
constexpr unsigned kExposureEnd = 0x9003;
constexpr unsigned kFrameEnd = 0x9004;

// Connects the cameras once and runs the table in order within one test. Camera and page state
// carry over from case to case, for instance the chunk mode ticked in the second case, so moving a
// case can change what a later one finds.
TEST_F(EmbeddedRows, CasesOverTheVirtualCameras)
{
    // The ids are the test's own handles, while the serials are those SetUp gave the simulator.
    // The two lists have to stay in step.
    const struct {
        long id;
        const char* serial;
    } cameras[] = { { kThreeChunks, "FXCH0001" }, { kFrameSpec, "FXFS0002" }, { kAllChunks, "FXCH0003" },
        { kOneEvent, "FXEV0004" }, { kNoGroup, "FXEV0005" }, { kUnreadable, "FXEV0006" },
        { kThreeEvents, "FXEV0007" } };
    // A camera that cannot be connected ends the test at once, since the cases below would look at
    // a page without it.
    for (const auto& c : cameras)
        ASSERT_NE(connectRead(c.id, LUMO_INTERFACE_GIGE, c.serial), nullptr) << c.serial;

    const struct {
        const char* what;
        long camera;
        // An ASSERT inside one of these lambdas returns from the lambda alone. The rest of that
        // case is skipped and the loop goes on with the next one.
        std::function<void()> run;
    } cases[] = {
        { "names the chunk selector offers pair up; the rest of its entries give no row", kThreeChunks,
            [&] {
                // Five boxes fill the rows from left to right: chunk mode and All, Timestamp and
                // Gain, then the frame counter with an empty half beside it.
                EXPECT_EQ(pairs(false),
                    QStringList({ "ChunkModeActive|AllWaterMark", "Timestamp|Gain", "Frame Counter|" }));
                QStringList names;
                for (Item* row : group(false)->children()) {
                    names << row->value()->m_strNodeName;
                    EXPECT_EQ(row->tagName(), QStringLiteral("CustomTagNameWatermark"));
                    EXPECT_TRUE(row->visible());
                }
                // The first row has a fixed name and the later ones are numbered from 1, whatever
                // boxes they hold.
                EXPECT_EQ(names,
                    QStringList({ "Custom_AllWaterMarkNodeName", "CustomWaterMark1", "CustomWaterMark2" }));
                EXPECT_TRUE(group(false)->visible());
                EXPECT_EQ(textOf(false, "ChunkModeActive"), QStringLiteral("Chunk Mode Active"));
                EXPECT_EQ(textOf(false, "AllWaterMark"), QStringLiteral("All"));
                // Names and labels are separate. Rows are looked up by "Frame Counter", though the
                // user reads "Frame Number".
                EXPECT_EQ(textOf(false, "Frame Counter"), QStringLiteral("Frame Number"));
            } },
        { "without chunk mode only its own box can be used; ticked, the others follow", kThreeChunks,
            [&] {
                EXPECT_FALSE(disabledOf(false, "ChunkModeActive"));
                EXPECT_EQ(stateOf(false, "ChunkModeActive"), Qt::Unchecked);
                for (const char* name : { "AllWaterMark", "Timestamp", "Gain", "Frame Counter" })
                    EXPECT_TRUE(disabledOf(false, name)) << name;
                // The click must reach the camera. The flag is therefore read back from the node
                // next, and not from the box that was just ticked.
                ASSERT_TRUE(click(false, "ChunkModeActive", true));
                bool active = false;
                ASSERT_TRUE(camera(kThreeChunks)
                                ->GetBooleanNodePropertyValue(QStringLiteral("ChunkModeActive"), &active));
                EXPECT_TRUE(active);
                // The tree reads the node again and the page follows it.
                EXPECT_TRUE(runUntil([&] { return !disabledOf(false, "Gain"); }, 10000));
                EXPECT_FALSE(disabledOf(false, "Frame Counter"));
                EXPECT_EQ(stateOf(false, "ChunkModeActive"), Qt::Checked);
            } },
        { "the tree's re-read of ChunkEnable brings the register's bits to the boxes", kThreeChunks,
            [&] {
                // Written straight to the camera, so the page knows nothing of it until the tree
                // reads ChunkEnable again on the next statement.
                ASSERT_TRUE(camera(kThreeChunks)
                                ->SetIntegerNodePropertyValue(QStringLiteral("ChunkEnable_Reg"), 0x20));
                m_panel->featureTree(kThreeChunks, false)
                    ->UpdateFeatures(1, QStringLiteral("ChunkEnable"), 14, false, false);
                EXPECT_TRUE(runUntil([&] { return stateOf(false, "Timestamp") == Qt::Unchecked; }, 10000));
                // 0x20 is the frame counter's bit alone, so its box is ticked while Timestamp and
                // Gain are clear.
                EXPECT_EQ(stateOf(false, "Frame Counter"), Qt::Checked);
                EXPECT_EQ(stateOf(false, "Gain"), Qt::Unchecked);
                EXPECT_EQ(page()->cachedWatermarkRegister(), 0x20);
            } },
        { "frame-specific: Gain over 0x1 writes 0x3, unchecking Timestamp then 0x2", kFrameSpec,
            [&] {
                // This camera offers no chunk mode box, so All has the first row to itself and the
                // pairs start in the second.
                EXPECT_EQ(pairs(false).mid(0, 3),
                    QStringList({ "AllWaterMark|", "Timestamp|Gain", "Exposure|Brightness Info" }));
                EXPECT_EQ(pairs(false).size(), 6);
                EXPECT_EQ(page()->cachedWatermarkRegister(), 0x1);
                EXPECT_EQ(stateOf(false, "Timestamp"), Qt::Checked);
                EXPECT_EQ(stateOf(false, "Gain"), Qt::Unchecked);
                ASSERT_TRUE(click(false, "Gain", true));
                // The click adds its bit to what the register held: 0x1 | 0x2 = 0x3. Writing 0x2
                // alone would have lost Timestamp.
                EXPECT_EQ(intNode(kFrameSpec, "FrameSpecInfo_Reg"), 0x3);
                ASSERT_TRUE(click(false, "Timestamp", false));
                // Clearing Timestamp takes away just its bit: 0x3 without 0x1 leaves 0x2, so Gain
                // stays on.
                EXPECT_EQ(intNode(kFrameSpec, "FrameSpecInfo_Reg"), 0x2);
                EXPECT_EQ(stateOf(false, "Timestamp"), Qt::Unchecked);
                EXPECT_EQ(stateOf(false, "Gain"), Qt::Checked);
                // One bit of several is set, and All is ticked just when the others are.
                EXPECT_EQ(stateOf(false, "AllWaterMark"), Qt::Unchecked);
            } },
        { "All on a chunk camera with every name sets White Balance 0x100000 and ROI 0x200000", kAllChunks,
            [&] {
                // Starts from zero, so the value checked after the click comes from that click and
                // not from an earlier case.
                ASSERT_TRUE(
                    camera(kAllChunks)->SetIntegerNodePropertyValue(QStringLiteral("ChunkEnable_Reg"), 0));
                ASSERT_TRUE(click(false, "AllWaterMark", true));
                // 0xFE + 0x100000 + 0x200000 = 0x3000FE: bits 1 to 7 and the two high ones. Bit 0
                // stays clear, unlike in the frame-specific register, where 0x1 is Timestamp.
                EXPECT_EQ(intNode(kAllChunks, "ChunkEnable_Reg"), 0x3000FE);
                for (const char* name : { "Timestamp", "White Balance", "ROI Position", "AllWaterMark" })
                    EXPECT_EQ(stateOf(false, name), Qt::Checked) << name;
                ASSERT_TRUE(click(false, "AllWaterMark", false));
                EXPECT_EQ(intNode(kAllChunks, "ChunkEnable_Reg"), 0);
                EXPECT_EQ(stateOf(false, "ROI Position"), Qt::Unchecked);
            } },
        { "a register that cannot be read refuses the click and leaves the boxes in a refresh", kAllChunks,
            [&] {
                VeskFeatureTree* tree = m_panel->featureTree(kAllChunks, false);
                // No reader polls meanwhile: the one failure is the page's.
                tree->StopThread(true);
                ASSERT_TRUE(
                    camera(kAllChunks)->SetIntegerNodePropertyValue(QStringLiteral("ChunkEnable_Reg"), 0x6));
                // Has the page read the register now, so the assertions that follow fix a known
                // starting point: 0x6 holds Timestamp and Gain but not Exposure.
                page()->updateWatermarkState(2, nullptr, nullptr);
                ASSERT_EQ(page()->cachedWatermarkRegister(), 0x6);
                ASSERT_EQ(stateOf(false, "Gain"), Qt::Checked);
                ASSERT_EQ(stateOf(false, "Exposure"), Qt::Unchecked);

                // One failure is enough: a click has to know the register's present value before
                // it can change a single bit. With an unknown value it must refuse, or the other
                // boxes' bits would be overwritten.
                ASSERT_EQ(
                    VeskSim_InjectFault("VESK_CC_GetIntValueEx", VESK_ST_GIGE_COMMAND, VESKSIM_FAULT_ONCE, 1),
                    0);
                EXPECT_FALSE(click(false, "Exposure", true));
                EXPECT_EQ(stateOf(false, "Exposure"), Qt::Unchecked);
                // The fault is used up by the click, so this read gets through and shows that the
                // camera still holds 0x6.
                EXPECT_EQ(intNode(kAllChunks, "ChunkEnable_Reg"), 0x6);

                // The camera now differs from the page on purpose. If both held 0x6, boxes kept
                // after a failed read could not be told from boxes filled by a successful one.
                ASSERT_TRUE(
                    camera(kAllChunks)->SetIntegerNodePropertyValue(QStringLiteral("ChunkEnable_Reg"), 0x8));
                ASSERT_EQ(
                    VeskSim_InjectFault("VESK_CC_GetIntValueEx", VESK_ST_GIGE_COMMAND, VESKSIM_FAULT_ONCE, 1),
                    0);
                page()->updateWatermarkState(2, nullptr, nullptr);
                // The old value stays as a whole, cache and boxes alike. Falling back to 0 would
                // show Timestamp and Gain as off, which nobody has read from the camera.
                EXPECT_EQ(page()->cachedWatermarkRegister(), 0x6);
                for (const char* name : { "Timestamp", "Gain" })
                    EXPECT_EQ(stateOf(false, name), Qt::Checked) << name;
                for (const char* name : { "Exposure", "ROI Position", "AllWaterMark" })
                    EXPECT_EQ(stateOf(false, name), Qt::Unchecked) << name;
                // Read again, the register's bits show.
                page()->updateWatermarkState(2, nullptr, nullptr);
                // 0x8 is Exposure alone, so this refresh turns Exposure on and Gain off together.
                EXPECT_EQ(page()->cachedWatermarkRegister(), 0x8);
                EXPECT_EQ(stateOf(false, "Exposure"), Qt::Checked);
                EXPECT_EQ(stateOf(false, "Gain"), Qt::Unchecked);
            } },
        { "four events give (AllEvent, E1), (E2, E3), (E4, empty)", kAllChunks,
            [&] {
                // With All in front there are five halves, so the third row ends empty. The order
                // is not that of the numbers: AcquisitionEnd is 0x9001 and stands before
                // AcquisitionStart, 0x9000.
                EXPECT_EQ(pairs(true),
                    QStringList({ "AllEvent|AcquisitionEnd", "AcquisitionStart|ExposureEnd", "FrameEnd|" }));
                QStringList names;
                for (Item* row : group(true)->children())
                    names << row->value()->m_strNodeName;
                EXPECT_EQ(names,
                    QStringList(
                        { "Custom_AllEventControlNodeName", "CustomEventControl1", "CustomEventControl2" }));
                EXPECT_EQ(page()->getEventMapValue(QStringLiteral("ExposureEnd")), int(kExposureEnd));
                // An unknown name gives 0, which is none of the event numbers used here.
                EXPECT_EQ(page()->getEventMapValue(QStringLiteral("NoSuchEvent")), 0);
                EXPECT_EQ(textOf(true, "AllEvent"), QStringLiteral("All"));
                EXPECT_EQ(textOf(true, "FrameEnd"), QStringLiteral("FrameEnd"));
            } },
        { "three events give (AllEvent, E1), (E2, E3)", kThreeEvents,
            [&] {
                // All and three events make four halves, which fill two rows exactly; no blank row
                // may follow.
                EXPECT_EQ(
                    pairs(true), QStringList({ "AllEvent|AcquisitionEnd", "AcquisitionStart|ExposureEnd" }));
            } },
        { "a single event shares the first row", kOneEvent,
            [&] { EXPECT_EQ(pairs(true), QStringList({ "AllEvent|AcquisitionStart" })); } },
        { "an event selector that cannot be read gives no event rows", kUnreadable,
            [&] {
                // The group keeps one row with both names empty and is hidden, instead of showing
                // an All box that would control nothing.
                EXPECT_EQ(pairs(true), QStringList({ "|" }));
                EXPECT_FALSE(group(true)->visible());
                EXPECT_TRUE(page()->getEventEnumationMap().isEmpty());
            } },
        { "a click writes that event's own notification; All writes every one", kThreeChunks,
            [&] {
                ASSERT_TRUE(click(true, "ExposureEnd", true));
                EXPECT_EQ(notification(kThreeChunks, kExposureEnd), 1);
                // The two checks move the selector, so it stands on FrameEnd here while
                // ExposureEnd is the event switched on.
                EXPECT_EQ(notification(kThreeChunks, kFrameEnd), 0);
                // The camera sends that event, whatever its selector shows now.
                EXPECT_EQ(VeskSim_FireEvent("FXCH0001", "ExposureEnd", kExposureEnd, 0), VESK_OK);
                // FrameEnd's own notification is off, so the simulator refuses to send it even
                // though the selector points at it.
                EXPECT_EQ(VeskSim_FireEvent("FXCH0001", "FrameEnd", kFrameEnd, 0), VESK_ST_PRECONDITION);
                ASSERT_TRUE(
                    camera(kThreeChunks)
                        ->SetEnumerationNodePropertyValue(QStringLiteral("EventSelector"), kFrameEnd));
                EXPECT_EQ(VeskSim_FireEvent("FXCH0001", "ExposureEnd", kExposureEnd, 0), VESK_OK);
                VeskSim_FlushEvents();
                EXPECT_EQ(stateOf(true, "ExposureEnd"), Qt::Checked);
                // One event of four is on, which is not enough for All.
                EXPECT_EQ(stateOf(true, "AllEvent"), Qt::Unchecked);
                ASSERT_TRUE(click(true, "AllEvent", true));
                for (unsigned e : { kAcquisitionStart, kAcquisitionEnd, kExposureEnd, kFrameEnd })
                    EXPECT_EQ(notification(kThreeChunks, e), 1) << e;
                EXPECT_EQ(stateOf(true, "AllEvent"), Qt::Checked);
                ASSERT_TRUE(click(true, "AcquisitionEnd", false));
                // Switching a single event off takes the tick from All while the other three stay
                // on.
                EXPECT_EQ(stateOf(true, "AllEvent"), Qt::Unchecked);
                // All is already unticked at this point. The click still has to write 0 to the
                // three events left on, so it may not be skipped as no change.
                ASSERT_TRUE(click(true, "AllEvent", false));
                for (unsigned e : { kAcquisitionStart, kAcquisitionEnd, kExposureEnd, kFrameEnd })
                    EXPECT_EQ(notification(kThreeChunks, e), 0) << e;
            } },
        { "a refused selector write refuses the click and the box goes back", kThreeChunks,
            [&] {
                VeskFeatureTree* tree = m_panel->featureTree(kThreeChunks, false);
                tree->StopThread(true);
                // A click writes the selector before the notification, so the single fault hits
                // the selector. The notification may not be written then, as it would land on
                // whichever event was selected before.
                ASSERT_EQ(
                    VeskSim_InjectFault("VESK_CC_SetEnumValue", VESK_ST_GIGE_COMMAND, VESKSIM_FAULT_ONCE, 1),
                    0);
                EXPECT_FALSE(click(true, "FrameEnd", true));
                EXPECT_EQ(stateOf(true, "FrameEnd"), Qt::Unchecked);
                // Selects the event itself, which works again because the one fault was used up by
                // the click.
                EXPECT_EQ(notification(kThreeChunks, kFrameEnd), 0);
                // Refreshed, a notification that cannot be read keeps its box.
                ASSERT_TRUE(
                    camera(kThreeChunks)
                        ->SetEnumerationNodePropertyValue(QStringLiteral("EventSelector"), kFrameEnd));
                // FrameEnd is switched on behind the page's back, so camera and box now disagree.
                ASSERT_TRUE(camera(kThreeChunks)
                                ->SetEnumerationNodePropertyValue(QStringLiteral("EventNotification"), 1));
                // A lasting fault this time: a refresh selects one event after another, and a
                // single failure would spare the later ones.
                ASSERT_EQ(VeskSim_InjectFault(
                              "VESK_CC_SetEnumValue", VESK_ST_GIGE_COMMAND, VESKSIM_FAULT_ALWAYS, 1),
                    0);
                page()->updateEventState(2, nullptr, nullptr);
                EXPECT_EQ(stateOf(true, "FrameEnd"), Qt::Unchecked);
                // Cleared before the second refresh, which can then select FrameEnd and bring its
                // 1 to the box.
                VeskSim_ClearFaults();
                page()->updateEventState(2, nullptr, nullptr);
                EXPECT_EQ(stateOf(true, "FrameEnd"), Qt::Checked);
            } },
        { "the lock node of the XML disables every event box while it reads non-zero", kAllChunks,
            [&] {
                // The name comes from the pIsLocked element in the camera's XML and is not fixed
                // in the page.
                EXPECT_EQ(page()->eventLockNodeName(), QStringLiteral("EventNotificationLock"));
                ASSERT_TRUE(camera(kAllChunks)
                                ->SetIntegerNodePropertyValue(QStringLiteral("EventNotificationLock"), 1));
                page()->updateEventState(3, nullptr, nullptr);
                for (const char* name : { "AcquisitionEnd", "AcquisitionStart", "ExposureEnd", "FrameEnd" })
                    EXPECT_TRUE(disabledOf(true, name)) << name;
                // The camera refuses the locked node too: the click is refused.
                EXPECT_FALSE(click(true, "FrameEnd", true));
                // Setting the lock and clicking must leave the box as it was; the refused click
                // may not leave a tick behind.
                EXPECT_EQ(stateOf(true, "FrameEnd"), Qt::Unchecked);
                ASSERT_TRUE(camera(kAllChunks)
                                ->SetIntegerNodePropertyValue(QStringLiteral("EventNotificationLock"), 0));
                // The lock's value is read on this refresh, so the boxes come free again without
                // the camera being reconnected.
                page()->updateEventState(3, nullptr, nullptr);
                EXPECT_FALSE(disabledOf(true, "FrameEnd"));
            } },
        { "events outside the EventControl group have no lock and stay enabled", kNoGroup,
            [&] {
                EXPECT_EQ(page()->eventLockNodeName(), QString());
                // The node exists on this camera and reads 1 like in the case before. What is
                // missing is the group that names it, so its value must have no effect.
                ASSERT_TRUE(camera(kNoGroup)->SetIntegerNodePropertyValue(
                    QStringLiteral("EventNotificationLock"), 1));
                page()->updateEventState(3, nullptr, nullptr);
                for (const char* name : { "AcquisitionEnd", "FrameEnd" })
                    EXPECT_FALSE(disabledOf(true, name)) << name;
            } },
        { "in Chinese an event shows the device's text, in English its display name", kThreeChunks,
            [&] {
                // Setting the language does not change the rows by itself; translate() applies it
                // to the texts on show.
                QLocalCfg::Instance()->m_strFeatureLangue = QStringLiteral("CH");
                page()->translate();
                EXPECT_EQ(textOf(true, "ExposureEnd"), QStringLiteral("曝光结束"));
                // No text of the device: the display name.
                EXPECT_EQ(textOf(true, "FrameEnd"), QStringLiteral("FrameEnd"));
                QLocalCfg::Instance()->m_strFeatureLangue = QStringLiteral("ENG");
                page()->translate();
                // English shows the node's display name and not the dictionary's "Exposure End".
                EXPECT_EQ(textOf(true, "ExposureEnd"), QStringLiteral("ExposureEnd"));
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CentralStandIn::makeCurrent(c.camera);
        // Ends the whole test, unlike the assertions inside a case: on a wrong camera the
        // remaining cases would check the wrong rows.
        ASSERT_EQ(page()->currentCameraID(), c.camera);
        c.run();
        // A case that stopped early may have left a fault waiting, and it would strike the next
        // case.
        VeskSim_ClearFaults();
    }
}

// Selector entries read while the page built the camera's rows send the page
// no notice: the rows follow once the tree has read everything, or when the
// camera is shown again.
TEST_F(EmbeddedRows, RowsOfSelectorsReadWhileThePageWasBuilt)
{
    // With this off, connecting does not show the camera. Its rows are first built at makeCurrent
    // below, after the selectors have been emptied.
    m_central.m_bMakeCurrent = false;
    VeskFeatureTree* tree = connectRead(kAllChunks, LUMO_INTERFACE_GIGE, "FXCH0003");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(connectRead(kThreeEvents, LUMO_INTERFACE_GIGE, "FXEV0007"), nullptr);
    // The reader has to stand still, or it could fill the selectors again while the test needs
    // them empty.
    tree->StopThread(true);
    // Copies of one selector's four entry lists, with a plain pointer to the value they came from.
    // The value belongs to the tree's item, so the tree has to outlive this.
    struct Saved {
        CTreeEnumationItemValue* value;
        QStringList display, displayCN;
        QMap<qint64, QString> values;
        QMap<QString, QString> names;
    };
    QList<Saved> saved;
    for (const char* name : { "ChunkSelector", "EventSelector" }) {
        auto* value
            = dynamic_cast<CTreeEnumationItemValue*>(tree->propertyItemByName(QLatin1String(name))->value());
        ASSERT_NE(value, nullptr) << name;
        saved.append(
            { value, value->displayList(), value->displayListCN(), value->valueMap(), value->nameMap() });
        // Empties the selector after its lists were copied, which gives the state the page meets
        // when the entries have not been read yet.
        value->replaceEnumList({}, {}, {}, {});
    }
    // Takes the list by reference, so the same lambda serves the second camera once the list has
    // been refilled.
    const auto restore = [&] {
        for (const Saved& s : saved)
            s.value->replaceEnumList(s.display, s.displayCN, s.values, s.names);
    };
    // Without selector entries not even the All box of the chunk rows is offered, while the event
    // group keeps its own.
    const QStringList none { "ChunkModeActive|" };

    // The tree's last read ends (listener message 18).
    CentralStandIn::makeCurrent(kAllChunks);
    ASSERT_EQ(pairs(false), none);
    ASSERT_EQ(pairs(true), QStringList({ "AllEvent|" }));
    restore();
    // Passed by address, so the variable has to live through the notification. The rows are
    // checked right after it without running the event loop, so the page has to rebuild them
    // inside the call.
    long id = kAllChunks;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FEATURE_READ_END, &id);
    EXPECT_EQ(pairs(false).size(), 6);
    EXPECT_EQ(
        pairs(true), QStringList({ "AllEvent|AcquisitionEnd", "AcquisitionStart|ExposureEnd", "FrameEnd|" }));
    // The new rows are the view's: each half has its box.
    VeskPropertyTreeModel* model = page()->treeView()->propertyModel();
    // The third row exists only since the rebuild, so a box found on it cannot be left over from
    // the earlier rows.
    const QModelIndex last = model->indexFromItem(group(true)->child(2), 0);
    ASSERT_TRUE(last.isValid());
    EXPECT_NE(page()->treeView()->indexWidget(last), nullptr);

    // A camera shown again.
    VeskFeatureTree* other = m_panel->featureTree(kThreeEvents, false);
    other->StopThread(true);
    // The first camera's lists are dropped, so the next restore touches this camera's selectors
    // alone.
    saved.clear();
    for (const char* name : { "ChunkSelector", "EventSelector" }) {
        auto* value
            = dynamic_cast<CTreeEnumationItemValue*>(other->propertyItemByName(QLatin1String(name))->value());
        ASSERT_NE(value, nullptr) << name;
        saved.append(
            { value, value->displayList(), value->displayListCN(), value->valueMap(), value->nameMap() });
        value->replaceEnumList({}, {}, {}, {});
    }
    CentralStandIn::makeCurrent(kThreeEvents);
    ASSERT_EQ(pairs(false), none);
    ASSERT_EQ(pairs(true), QStringList({ "AllEvent|" }));
    restore();
    // Going away and back makes the page build the rows anew. No read-end notice is sent for this
    // camera, so the switch alone has to bring them.
    CentralStandIn::makeCurrent(kAllChunks);
    CentralStandIn::makeCurrent(kThreeEvents);
    EXPECT_EQ(pairs(false).size(), 6);
    EXPECT_EQ(pairs(true), QStringList({ "AllEvent|AcquisitionEnd", "AcquisitionStart|ExposureEnd" }));
}

// The lock-node walk reads the camera's own XML: documents of every shape.
TEST(EventLockNode, NamedOnlyByTheEventControlGroup)
{
    // The blanks around %1 check that the name is trimmed. The second EventNotification must lose
    // to the first, and %2 leaves room for a sibling group after this one.
    const QString lockIn = QStringLiteral(
        "<R><Group Comment=\"EventControl\"><Enumeration Name=\"EventSelector\"/>"
        "<Enumeration Name=\"EventNotification\"><pIsLocked> %1 </pIsLocked></Enumeration>"
        "<Enumeration Name=\"EventNotification\"><pIsLocked>Second</pIsLocked></Enumeration></Group>%2</R>");
    // The rules shown are: first match within a group, last group that has one, direct children of
    // the group only. The "later" case uses an Integer element, so the Name attribute counts and
    // not the tag.
    const struct {
        const char* what;
        QString xml;
        QString lock;
    } cases[] = {
        { "the first EventNotification of the group", lockIn.arg(QStringLiteral("Lock"), QString()),
            QStringLiteral("Lock") },
        { "a later group overrides",
            lockIn.arg(QStringLiteral("Lock"),
                QStringLiteral("<Group Comment=\"EventControl\"><Integer Name=\"EventNotification\">"
                               "<pIsLocked>Later</pIsLocked></Integer></Group>")),
            QStringLiteral("Later") },
        { "a later group without the node keeps the earlier lock",
            lockIn.arg(QStringLiteral("Lock"), QStringLiteral("<Group Comment=\"EventControl\"/>")),
            QStringLiteral("Lock") },
        { "no group",
            QStringLiteral("<R><Enumeration Name=\"EventNotification\"><pIsLocked>L</pIsLocked>"
                           "</Enumeration></R>"),
            QString() },
        { "another group",
            QStringLiteral("<R><Group Comment=\"Chunk\"><Enumeration Name=\"EventNotification\">"
                           "<pIsLocked>L</pIsLocked></Enumeration></Group></R>"),
            QString() },
        { "no pIsLocked",
            QStringLiteral("<R><Group Comment=\"EventControl\"><Enumeration "
                           "Name=\"EventNotification\"/></Group></R>"),
            QString() },
        { "nested deeper than the group's children",
            QStringLiteral(
                "<R><Group Comment=\"EventControl\"><Group><Enumeration Name=\"EventNotification\">"
                "<pIsLocked>L</pIsLocked></Enumeration></Group></Group></R>"),
            QString() },
        { "malformed",
            QStringLiteral("<R><Group Comment=\"EventControl\"><Enumeration Name=\"EventNotification\">"
                           "<pIsLocked>L</pIsLocked>"),
            QString() },
        { "empty", QString(), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed from UTF-8 bytes, with no camera involved. QString compares null and empty as
        // equal, so either may come back where no lock is expected.
        EXPECT_EQ(VeskEventLockNode::fromText(c.xml.toUtf8()), c.lock);
    }
}

} // namespace

// The feature toolbar: the feature-name language button, the user level box
// and which action buttons a camera's state and kind allow, over the real
// tasks of virtual cameras and GenTL interfaces.

#include "FeaturePanelFixture.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskFeatureToolBar.h>

#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>

#include <VeskCameraSim.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTextStream>

#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTranslator>

#include <gtest/gtest.h>

// Checks a feature toolbar's texts, images, emitted commands and enabled buttons, first on bars
// built alone and then on the one inside the panel. The standalone tests share the QLocalCfg
// singleton with the bar, so a setting is written before the bar that should read it is built. The
// fixture tests go further: they write device and producer files, load them into the simulator,
// connect cameras or open interfaces, make one current and read the five action buttons as a
// string of flags. The user level ties both parts together, because it also decides whether an
// interface's user set command is visible, and that in turn decides its buttons.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // ThreadSanitizer's runtime calls this hook and reads one suppression per line. A race: entry
    // drops a data race report when a frame of its stacks matches the pattern, here the file name
    // of a shared library. Races with none of these three libraries on the stack are still
    // reported.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

using Bar = VeskFeatureToolBar;

QString normalImage(CustomPushButton* button)
{
    return button->cBackgroundImage(Custom::Normal);
}

// The five action buttons, as a word of flags: import, export, file access,
// user sets, refresh.
QString enabledButtons(Bar* bar)
{
    QString out;
    // The order of this list is the order of the characters, so a bar that allows only user sets
    // and refresh gives "00011". The language button and the level box are left out; EnableTable
    // checks those two by themselves.
    for (int command : { Bar::Command_Import, Bar::Command_Export, Bar::Command_FileAccess,
             Bar::Command_UserSet, Bar::Command_Refresh })
        out += bar->button(command)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

} // namespace

// ---- the language button -------------------------------------------------------

TEST(FeatureToolBarLangue, FirstCallTakesTheSettingClicksAlternate)
{
    // The setting lives in a singleton and outlasts each bar, so every case writes it anew, and
    // the test ends by putting back ENG for whatever runs next.
    QLocalCfg* cfg = QLocalCfg::Instance();
    const struct {
        const char* stored;
        const char* icon; // shown at first: the language a click switches to
        QStringList clicks; // the language after each click
    } cases[] = {
        { "ENG", "Cn", { "CH", "ENG", "CH" } },
        { "CH", "En", { "ENG", "CH", "ENG" } },
        // No translator for it; the first click makes it English.
        { "FR", "En", { "ENG", "CH" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        cfg->m_strFeatureLangue = QLatin1String(c.stored);
        Bar bar;
        CustomPushButton* button = bar.button(Bar::Command_Langue);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(bar.shownLangue(), QLatin1String(c.stored));
        // Building a bar must not rewrite the setting: "FR" stays stored as it is until the first
        // click.
        EXPECT_EQ(cfg->m_strFeatureLangue, QLatin1String(c.stored));
        EXPECT_EQ(normalImage(button), QStringLiteral(":/VeskToolBarBtn/icon_%1_normal.png").arg(c.icon));
        EXPECT_EQ(button->cBackgroundImage(Custom::Hover),
            QStringLiteral(":/VeskToolBarBtn/icon_%1_hover.png").arg(c.icon));
        // Connected after construction, so it counts clicks only: three for "ENG" and "CH", two
        // for "FR".
        QSignalSpy sent(&bar, &Bar::SigToolBarBtnClicked);
        for (const QString& after : c.clicks) {
            button->click();
            EXPECT_EQ(bar.shownLangue(), after);
            // The panel, told after the switch, reads the new language.
            EXPECT_EQ(cfg->m_strFeatureLangue, after);
            // The icon names the language that the next click would bring. After a click that
            // leads to CH it is "En", and after one that leads to ENG it is "Cn".
            const QString icon = after == QLatin1String("ENG") ? QStringLiteral("Cn") : QStringLiteral("En");
            EXPECT_EQ(normalImage(button), QStringLiteral(":/VeskToolBarBtn/icon_%1_normal.png").arg(icon));
        }
        ASSERT_EQ(sent.size(), c.clicks.size());
        for (const QList<QVariant>& args : sent)
            EXPECT_EQ(args.at(0).toInt(), int(Bar::Command_Langue));
    }
    cfg->m_strFeatureLangue = QStringLiteral("ENG");
}

// ---- the user level --------------------------------------------------------------

TEST(FeatureToolBarLevel, BoxFollowsTheStoredLevel)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    const struct {
        int stored;
        int shown;
        const char* text;
    } cases[] = {
        { 0, 0, "Guru" },
        { 1, 1, "Beginner" },
        { 2, 1, "Beginner" }, // no such level: shown and stored as 1
        { -3, 1, "Beginner" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written before the bar exists, because the constructor takes the level from the setting
        // and also corrects it there: -3 has to end as row 1 in the box and as 1 in the setting.
        cfg->SetUserLevel(c.stored);
        Bar bar;
        EXPECT_EQ(bar.levelComboBox()->count(), 2);
        EXPECT_EQ(bar.levelComboBox()->currentIndex(), c.shown);
        EXPECT_EQ(bar.levelComboBox()->currentText(), QLatin1String(c.text));
        EXPECT_EQ(cfg->GetUserLevel(), c.shown);
        // The same through the panel's refresh of an existing bar.
        cfg->SetUserLevel(c.stored);
        Bar other;
        // Moves the box to the other row so that the refresh has something to change. The move
        // itself stores a level, which is why the raw value is written once more below. With 2
        // stored, the box goes to row 0, the setting is put back to 2, and the refresh must bring
        // both to 1.
        other.levelComboBox()->setCurrentIndex(c.shown == 0 ? 1 : 0);
        cfg->SetUserLevel(c.stored);
        // Created only after the box was moved by hand, as that move sends the command too; the
        // expected count of 0 then covers the refresh alone.
        QSignalSpy sent(&other, &Bar::SigToolBarBtnClicked);
        other.OnChangedUserLever();
        EXPECT_EQ(other.levelComboBox()->currentIndex(), c.shown);
        EXPECT_EQ(cfg->GetUserLevel(), c.shown);
        EXPECT_EQ(sent.size(), 0);
    }
    EXPECT_EQ(Bar().levelLabel()->text(), QStringLiteral("User Level: "));
}

// setCurrentIndex() stands in for the user, since it emits the same currentIndexChanged as a pick
// in the list. The bar therefore has to tell its own updates apart from a choice. One spy runs
// through the whole test, so the final count of 1 shows that neither a refresh nor a language
// change added a command.
TEST(FeatureToolBarLevel, OnlyAChoiceSendsTheCommand)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    // Starts at 1 so that row 0 is a real change; a combo box emits nothing when the index stays
    // the same.
    cfg->SetUserLevel(1);
    Bar bar;
    QSignalSpy sent(&bar, &Bar::SigToolBarBtnClicked);
    // The user picks "Guru": stored, one 96.
    bar.levelComboBox()->setCurrentIndex(0);
    EXPECT_EQ(cfg->GetUserLevel(), 0);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).at(0).toInt(), int(Bar::Command_UserLevel));
    // Refilling the texts and following the settings change the box only.
    cfg->SetUserLevel(1);
    bar.RefreshWidgetInfo();
    EXPECT_EQ(bar.levelComboBox()->currentIndex(), 1);
    cfg->SetUserLevel(0);
    bar.OnChangedUserLever();
    EXPECT_EQ(bar.levelComboBox()->currentIndex(), 0);
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once, so the bar has handled the language change by the next line.
    // The chosen row must survive it.
    QCoreApplication::sendEvent(&bar, &change);
    EXPECT_EQ(bar.levelComboBox()->currentIndex(), 0);
    EXPECT_EQ(sent.size(), 1);
    cfg->SetUserLevel(1);
}

TEST(FeatureToolBarLayout, ButtonsAndTexts)
{
    Bar bar;
    EXPECT_EQ(bar.height(), 46);
    const struct {
        int command;
        const char* tip;
        const char* name;
        const char* image;
    } cases[] = {
        { Bar::Command_Langue, "Language", "VeskFeatureLangue", nullptr },
        { Bar::Command_Import, "Import", "VeskFeatureImport", "FileImport" },
        { Bar::Command_Export, "Export", "VeskFeatureExport", "FileExport" },
        { Bar::Command_FileAccess, "FileAccess", "VeskFeatureFileAccess", "FileAccess" },
        { Bar::Command_UserSet, "User Set Control", "VeskFeatureSave", "Save" },
        { Bar::Command_Refresh, "Refresh", "VeskFeatureRefresh", "refresh" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CustomPushButton* button = bar.button(c.command);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QLatin1String(c.tip));
        EXPECT_EQ(button->objectName(), QLatin1String(c.name));
        EXPECT_EQ(button->size(), QSize(34, 34));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        // The language button's picture depends on the stored language, so it has no fixed base
        // name here; the language test covers it.
        if (!c.image)
            continue;
        const QString base = QStringLiteral(":/VeskToolBarBtn/%1").arg(QLatin1String(c.image));
        EXPECT_EQ(button->cBackgroundImage(Custom::Normal), base + QStringLiteral(".png"));
        // Hover and pressed share one picture. For "FileImport" the four states use
        // FileImport.png, FileImport_sel.png twice and FileImport_dis.png.
        EXPECT_EQ(button->cBackgroundImage(Custom::Hover), base + QStringLiteral("_sel.png"));
        EXPECT_EQ(button->cBackgroundImage(Custom::Pressed), base + QStringLiteral("_sel.png"));
        EXPECT_EQ(button->cBackgroundImage(Custom::Disabled), base + QStringLiteral("_dis.png"));
    }
    EXPECT_EQ(bar.levelComboBox()->width(), 95);
    bar.UpdateLangueVisible(-1, false);
    // The bar is not shown in this test, so isVisible() would be false for every child and prove
    // nothing. isHidden() tells whether the button itself was hidden.
    EXPECT_TRUE(bar.button(Bar::Command_Langue)->isHidden());
}

// A level name longer than the box's width, as a translation may give it,
// widens the box: the skin paints the name from a little inside the box up
// to its arrow, and would cut it there.
TEST(FeatureToolBarLayout, ALongLevelNameWidensTheBox)
{
    // Answers for a single text in a single context. For everything else it returns a null string,
    // which makes Qt go on to the next translator and finally to the source text, so "Guru" stays
    // "Guru".
    struct LongNames : QTranslator {
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            if (QLatin1String(context) == QLatin1String("VeskFeatureToolBar")
                && QLatin1String(source) == QLatin1String("Beginner"))
                return QStringLiteral("Anfaengerinnen und Anfaenger");
            return QString();
        }
    } names;
    Bar bar;
    EXPECT_EQ(bar.levelComboBox()->width(), 95);
    QCoreApplication::installTranslator(&names);
    // The bar fetches its texts during this call, so the translator is needed only around it. The
    // box keeps the long name after the translator is gone, until the next refresh.
    bar.RefreshWidgetInfo();
    QCoreApplication::removeTranslator(&names);
    CustomComboBox* box = bar.levelComboBox();
    ASSERT_EQ(box->itemText(1), QStringLiteral("Anfaengerinnen und Anfaenger"));
    QStyleOptionComboBox option;
    // Copies the box's present size, font and state into the option, so the style works out the
    // edit field for the widened box.
    option.initFrom(box);
    option.subControls = QStyle::SC_All;
    const QRect edit
        = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // The name has to fit into the edit field less 7 pixels: a name 180 pixels wide needs an edit
    // field of at least 187.
    EXPECT_GE(edit.width() - 7, box->fontMetrics().horizontalAdvance(box->itemText(1)));
    bar.RefreshWidgetInfo();
    EXPECT_EQ(box->width(), 95) << "the usual names fit the usual width again";
}

// ---- which buttons a camera allows ----------------------------------------------------

namespace {

// These ids are the test's own. They must differ from each other and from the fixture's ids, and
// none may be 99, which EnableTable uses as an id without a task.
constexpr long kVirtual = 66; // a virtual GigE camera
constexpr long kSetsInterface = 72; // CXP interface with an expert "UserSetLoad"
constexpr long kVirtualInterface = 73; // virtual interface with that "UserSetLoad"
constexpr long kUnconnected = 74; // a task that never connected

// Extends the panel wiring with a virtual camera and a producer file. The producer's two
// interfaces share one feature description and differ in their transport type, so different
// buttons for them at the same user level come from that type.
class FeatureToolBarStates : public PanelWiring {
protected:
    void SetUp() override
    {
        PanelWiring::SetUp();
        // A fatal failure in SetUp() makes gtest skip the test body, so no test runs on
        // half-written files. TearDown() still runs.
        ASSERT_TRUE(writeDevices());
    }
    void TearDown() override
    {
        // The level is kept in the singleton, not in the fixture, and both tests here change it.
        QLocalCfg::Instance()->SetUserLevel(1);
        PanelWiring::TearDown();
    }

    // The default devices, and a virtual camera, loaded from the data root;
    // a producer of two interfaces with user sets beside them.
    bool writeDevices()
    {
        const QDir root(qEnvironmentVariable("TARVO_DATA_ROOT"));
        if (!root.exists() || !root.mkpath(QStringLiteral("toolbar")))
            return false;
        const QDir folder(root.filePath(QStringLiteral("toolbar")));
        const QString sim = QStringLiteral(TARVO_SIM_DIR);
        QFile defaults(sim + QStringLiteral("/default.ini"));
        if (!defaults.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QString ini;
        QTextStream in(&defaults);
        while (!in.atEnd()) {
            QString line = in.readLine();
            // The merged file is written to another folder than default.ini, so these two paths
            // get the simulator folder put in front. The text goes in right after the equals sign:
            // at position 4 for "XML=" and 11 for "Dictionary=".
            if (line.startsWith(QLatin1String("XML=")) || line.startsWith(QLatin1String("Dictionary="))) {
                const int at = line.indexOf(QLatin1Char('=')) + 1;
                line.insert(at, sim + QLatin1Char('/'));
            }
            ini += line + QLatin1Char('\n');
        }
        ini += QStringLiteral("\n[Device.VKGV0009]\nTransport=GigE\nCategory=1\nModel=VK-GV1920\n"
                              "Manufacturer=Vesk\nUserName=Virtual\nMAC=00:1c:2d:10:00:09\nIP=192.168.10.19\n"
                              "Mask=255.255.255.0\nGateway=192.168.10.1\nHostIP=192.168.10.2\nXML=%1/models/"
                              "gige_colour.xml\nWidth=640\nHeight=480\nPixelFormat=Mono8\nFrameRate=30\n")
                   .arg(sim);
        const QString iniPath = folder.filePath(QStringLiteral("devices.ini"));
        // The short circuit loads the file only once it was written. write() has closed it by
        // then, so the simulator reads it whole; 0 means that it was accepted.
        if (!write(iniPath, ini) || VeskSim_LoadConfig(iniPath.toLocal8Bit().constData()) != 0)
            return false;

        QFile plain(sim + QStringLiteral("/models/gentl_interface.xml"));
        if (!plain.open(QIODevice::ReadOnly))
            return false;
        QString xml = QString::fromUtf8(plain.readAll());
        const QString root0 = QStringLiteral("<pFeature>TransportLayerControl</pFeature></Category>");
        const QString port = QStringLiteral("<Port Name=\"Device\"");
        // replace() changes nothing and reports nothing when its text is absent. Without this
        // check the interfaces would come up without "UserSetLoad", and the failure would show
        // much later as a wrong row in the table.
        if (!xml.contains(root0) || !xml.contains(port))
            return false;
        // In a GenICam description a feature is reached from the root category through pFeature
        // links, so the new category is linked here as well as defined below.
        xml.replace(root0,
            QStringLiteral("<pFeature>TransportLayerControl</pFeature>"
                           "<pFeature>UserSetControl</pFeature></Category>"));
        // Expert visibility is what the tests turn on: the item shows at level 0 (Guru) and is
        // hidden at level 1 (Beginner). The marker is appended again at the end, since the
        // replacement would otherwise remove the start of the Port element.
        xml.replace(port,
            QStringLiteral(
                "<Category Name=\"UserSetControl\" NameSpace=\"Standard\"><pFeature>UserSetLoad"
                "</pFeature></Category>\n<IntReg Name=\"UserSetLoad_Reg\"><Address>0x2000</Address>"
                "<Length>4</Length><AccessMode>RW</AccessMode><pPort>Device</pPort><Sign>Unsigned"
                "</Sign><Endianess>BigEndian</Endianess></IntReg>\n<Command Name=\"UserSetLoad\" "
                "NameSpace=\"Standard\"><DisplayName>User Set Load</DisplayName><Visibility>Expert"
                "</Visibility><ImposedAccessMode>WO</ImposedAccessMode><pValue>UserSetLoad_Reg"
                "</pValue><CommandValue>1</CommandValue></Command>\n")
                + port);
        const QString setsXml = folder.filePath(QStringLiteral("interface_sets.xml"));
        if (!write(setsXml, xml))
            return false;
        // arg() fills every place that has the same number, so the id lands in the section name,
        // the display name, the serial and the user name. All three values go in by one call, so a
        // percent sign in the path is not taken for a place to fill.
        const QString interfaceText = QStringLiteral(
            "[Interface.%1]\nTLType=%2\nDisplayName=Toolbar %1\nModel=VK-TB\nSerial=%1-S\nVersion=1.0.0\n"
            "Manufacturer=Vesk\nUserName=%1\nXML=%3\n\n");
        const QString cti = QStringLiteral("[Producer]\nVendor=Vesk\nModel=VK-Toolbar-Producer\n\n")
            + interfaceText.arg(QStringLiteral("VKTB-IF1"), QStringLiteral("CXP"), setsXml)
            + interfaceText.arg(QStringLiteral("VKTB-IF2"), QStringLiteral("VIRGEV"), setsXml);
        m_producer = folder.filePath(QStringLiteral("Toolbar.cti")).toStdString();
        return write(QString::fromStdString(m_producer), cti);
    }

    // The file is flushed and closed when it goes out of scope, so a caller may hand the path to
    // another reader at once. Writing returns the byte count or -1, hence an empty text counts as
    // success.
    static bool write(const QString& path, const QString& text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
    }

    // Path of the producer file, set by writeDevices(); the tests pass it to openInterfaceOf()
    // together with an interface id.
    std::string m_producer;
};

} // namespace

// The rows run in order on one set of tasks, and what a row does to a camera or to the user level
// stays for the rows after it. The disconnect of the colour camera therefore comes last, and a new
// row has to fit the state left by those above it.
TEST_F(FeatureToolBarStates, EnableTable)
{
    Bar* bar = m_panel->toolBar();
    QLocalCfg* cfg = QLocalCfg::Instance();
    // Has to precede the connect of kMono; the assertion further down confirms that its task did
    // come up in receive mode.
    m_list->m_receiveMode.insert(kMono);
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    ASSERT_NE(connectRead(kMono, LUMO_INTERFACE_GIGE, "VKGM0001"), nullptr);
    ASSERT_NE(connectRead(kThermal, LUMO_INTERFACE_GIGE, "VKTH0005"), nullptr);
    ASSERT_NE(connectRead(kVirtual, LUMO_INTERFACE_GIGE, "VKGV0009"), nullptr);
    // The CXP interface of the virtual producer has no user sets.
    VeskFeatureTree* plain = openInterface(kInterface);
    ASSERT_NE(plain, nullptr);
    // An unread tree would also answer nullptr for "UserSetLoad", so the lookup below means
    // something only after the first read.
    ASSERT_TRUE(waitFirstRead(plain) && waitIdle(plain));
    ASSERT_EQ(plain->propertyItemByName(QStringLiteral("UserSetLoad")), nullptr);
    for (const auto& i :
        { std::make_pair(kSetsInterface, "VKTB-IF1"), std::make_pair(kVirtualInterface, "VKTB-IF2") }) {
        VeskFeatureTree* tree = openInterfaceOf(i.first, m_producer, i.second);
        ASSERT_NE(tree, nullptr) << i.second;
        ASSERT_TRUE(waitFirstRead(tree) && waitIdle(tree)) << i.second;
    }
    // These checks secure the table's premises. Without them, a camera that came up in the wrong
    // state would look like a fault in the toolbar.
    ASSERT_TRUE(QTaskManager::Instance()->GetTaskByID(kMono, false, false)->_IsCameramReceiveMode());
    ASSERT_EQ(QTaskManager::Instance()->GetTaskByID(kVirtual, false, false)->_GetVirtualType(), 1u);
    ASSERT_TRUE(camera(kThermal)->IsTestTempDevice());
    // Creates a task without connecting it, which sets the row "a task not connected" apart from
    // id 99, which has no task at all.
    ASSERT_NE(QTaskManager::Instance()->AddTask(kUnconnected, false), nullptr);

    enum Action { None, Grab, Stop, Disconnect, Guru, Beginner };
    const struct {
        const char* what;
        long id;
        Action before;
        const char* enabled; // import, export, file access, user sets, refresh
    } cases[] = {
        { "no camera", -1, None, "00000" },
        { "no task", 99, None, "00000" },
        { "a task not connected", kUnconnected, None, "00000" },
        { "connected", kColour, None, "11111" },
        { "grabbing", kColour, Grab, "00011" },
        { "stopped again", kColour, Stop, "11111" },
        { "receive mode", kMono, None, "00001" },
        { "receive mode, grabbing", kMono, Grab, "00001" },
        { "virtual camera", kVirtual, None, "00111" },
        { "thermal camera", kThermal, None, "00111" },
        { "thermal camera, grabbing", kThermal, Grab, "00011" },
        { "interface without user sets", kInterface, None, "11111" },
        { "interface, user sets hidden", kSetsInterface, Beginner, "00011" },
        { "interface, user sets shown", kSetsInterface, Guru, "11111" },
        { "virtual interface, user sets shown", kVirtualInterface, Guru, "00111" },
        { "virtual interface, user sets hidden", kVirtualInterface, Beginner, "00011" },
        { "disconnected", kColour, Disconnect, "00000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.before) {
        case Grab:
            runBatch(Worker::OPERATE_START_GRABBING, { c.id });
            ASSERT_TRUE(camera(c.id)->IsShotting());
            break;
        case Stop:
            runBatch(Worker::OPERATE_STOP_GRABBING, { c.id });
            break;
        case Disconnect:
            runBatch(Worker::OPERATE_DISCONNECT_CAMERA, { c.id });
            break;
        case Guru:
        case Beginner: {
            cfg->SetUserLevel(c.before == Guru ? 0 : 1);
            m_panel->OnUserLeverChanged();
            VeskFeatureTree* tree = m_panel->featureTree(c.id, false);
            // The tree takes over the new level while events run, so this waits until the item's
            // visibility matches: visible for Guru, hidden for Beginner. The item is looked up on
            // each turn, so no pointer to it is kept while events are processed.
            ASSERT_TRUE(runUntil([&] {
                Item* item = tree->propertyItemByName(QStringLiteral("UserSetLoad"));
                return item && item->visible() == (c.before == Guru);
            }));
            ASSERT_TRUE(waitIdle(tree));
            break;
        }
        default:
            break;
        }
        // Every button enabled first: the table says what the camera allows.
        for (int command = Bar::Command_Import; command <= Bar::Command_Refresh; ++command)
            bar->button(command)->setEnabled(true);
        // Making the camera current has the bar work out its buttons, even if the id is the same
        // as in the row before, as with "grabbing" after "connected". All five were enabled just
        // above, so a 0 in the result cannot be left over from an earlier row.
        CentralStandIn::makeCurrent(c.id);
        EXPECT_EQ(enabledButtons(bar), QLatin1String(c.enabled));
        // The language button and the level box never go.
        EXPECT_TRUE(bar->button(Bar::Command_Langue)->isEnabled());
        EXPECT_TRUE(bar->levelComboBox()->isEnabled());
        // A grab lasts for its own row only, so the next row for this camera starts from an idle
        // one.
        if (c.before == Grab)
            runBatch(Worker::OPERATE_STOP_GRABBING, { c.id });
    }
}

TEST_F(FeatureToolBarStates, InterfaceFollowsItsUserSetsVisibility)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    // Set before the interface is opened, so that "UserSetLoad" starts out hidden and the bar at
    // "00011".
    cfg->SetUserLevel(1);
    VeskFeatureTree* tree = openInterfaceOf(kSetsInterface, m_producer, "VKTB-IF1");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree) && waitIdle(tree));
    Bar* bar = m_panel->toolBar();
    ASSERT_EQ(m_panel->CurrentCameraID(), kSetsInterface);
    EXPECT_EQ(enabledButtons(bar), QStringLiteral("00011"));
    // The tree tells the panel when the item's visibility changes; nobody
    // else asks the toolbar.
    cfg->SetUserLevel(0);
    m_panel->OnUserLeverChanged();
    // Unlike EnableTable, nothing makes the camera current again here. The buttons can change only
    // through the tree's notice, which arrives while events run, hence the wait.
    EXPECT_TRUE(runUntil([&] { return enabledButtons(bar) == QLatin1String("11111"); }))
        << enabledButtons(bar).toStdString();
    // Lets the reads begun by the level change finish before the fixture is taken down.
    ASSERT_TRUE(waitIdle(tree));
}

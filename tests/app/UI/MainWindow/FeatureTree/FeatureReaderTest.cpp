// The value readers of a camera's tree over the real camera task: fixture
// descriptions served by virtual cameras, reads slowed and counted by the
// SDK stand-in, the trees built through the worker and the central
// window's part.

#include "FeatureTreeFixture.h"

#include "SignalLog.h"
#include <CTreeEnumationItemValue.h>
#include <CTreeFloatItemValue.h>
#include <CTreeIntergerItemValue.h>
#include <CTreeItemValue.h>
#include <CTreeStringItemValue.h>

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>

#include <VeskCameraSim.h>
#include <VeskFeatureTreeView.h>
#include <VeskHookInstaller.h>
#include <VeskPropertyTreeModel.h>
#include <skinkit/Custom.h>

#include <QElapsedTimer>
#include <QRect>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

// The virtual cameras run on GLib and Aravis, which are not built for the
// race checker.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeatureTreeTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

using Item = VeskPropertyTreeItem;

constexpr long kFixture = 21;
constexpr long kLine = 24; // VKCL0004
constexpr long kDictionary = 25; // VKGM0001, with a Chinese dictionary

// The description the reader cases run on.
QString readerXml()
{
    QString slow;
    QString slowFeatures;
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("Slow%1").arg(i, 2, 10, QLatin1Char('0'));
        slow += QStringLiteral("<pFeature>%1</pFeature>").arg(name);
        slowFeatures
            += QStringLiteral("<Integer Name='%1'><Value>%2</Value><Min>0</Min><Max>100</Max></Integer>")
                   .arg(name)
                   .arg(i);
    }
    return genicam(QStringLiteral(
        "<Category Name='Root'><pFeature>Main</pFeature><pFeature>Shut</pFeature><pFeature>Cat0</pFeature>"
        "<pFeature>Many</pFeature></Category>"
        "<Category Name='Main'><pFeature>Span</pFeature><pFeature>Odd</pFeature><pFeature>Tiny</pFeature>"
        "<pFeature>Small</pFeature><pFeature>Mode</pFeature><pFeature>NoEntry</pFeature>"
        "<pFeature>Text</pFeature><pFeature>VisBeginner</pFeature><pFeature>VisExpert</pFeature>"
        "<pFeature>VisGuru</pFeature><pFeature>VisInvisible</pFeature><pFeature>VisLower</pFeature>"
        "<pFeature>VisEmpty</pFeature><pFeature>Masked</pFeature><pFeature>NAInt</pFeature>"
        "<pFeature>Weird</pFeature><pFeature>Unavail</pFeature><pFeature>Temp</pFeature>"
        "<pFeature>GevCurrentIPAddress</pFeature><pFeature>GevPersistentIPAddress</pFeature>"
        "<pFeature>Lock</pFeature><pFeature>Reach</pFeature></Category>"
        "<Category Name='Shut'><pIsAvailable>Zero</pIsAvailable><pFeature>InShut</pFeature></Category>"
        "<Category Name='Cat0'><pFeature>InCat0</pFeature></Category>"
        "<Category Name='Many'>%1</Category>%2"
        "<Integer Name='Span' NameSpace='Standard'><DisplayName>Image Span</DisplayName>"
        "<Description>Span of the \"image\".</Description><pIsLocked>Lock</pIsLocked>"
        "<Value>32</Value><Min>8</Min><Max>64</Max><Inc>8</Inc></Integer>"
        "<Integer Name='Lock'><Value>0</Value><Min>0</Min><Max>1</Max></Integer>"
        "<Integer Name='Reach'><DisplayName>Reach</DisplayName><Description>How far.</Description>"
        "<Value>3</Value><Min>0</Min><pMax>ReachMax</pMax></Integer>"
        "<Integer Name='ReachMax'><Value>10</Value><Min>0</Min><Max>1000</Max></Integer>"
        "<Integer Name='Odd'><Value>5</Value><Min>11</Min><Max>10</Max></Integer>"
        "<Float Name='Tiny'><Value>0.00001</Value><Min>0</Min><Max>0.00005</Max></Float>"
        "<Float Name='Small'><Value>0.1</Value><Min>0</Min><Max>0.5</Max></Float>"
        "<Enumeration Name='Mode'><EnumEntry "
        "Name='On'><DisplayName>Same</DisplayName><Value>1</Value></EnumEntry>"
        "<EnumEntry Name='Off'><DisplayName>Same</DisplayName><Value>0</Value></EnumEntry>"
        "<EnumEntry Name='Held'><pIsLocked>One</pIsLocked><Value>2</Value></EnumEntry>"
        "<EnumEntry Name='Big'><Value>2149056513</Value></EnumEntry><pValue>Mode_Val</pValue></Enumeration>"
        "<Integer Name='Mode_Val'><Value>1</Value></Integer>"
        "<Enumeration Name='NoEntry'><EnumEntry Name='A'><Value>0</Value></EnumEntry>"
        "<EnumEntry Name='B'><Value>1</Value></EnumEntry><pValue>NoEntry_Val</pValue></Enumeration>"
        "<Integer Name='NoEntry_Val'><Value>77</Value></Integer>"
        "<StringReg Name='Text'><Address>0x2000</Address><Length>256</Length><AccessMode>RW</AccessMode>"
        "<pPort>Device</pPort></StringReg>"
        "<Integer Name='VisBeginner'><Visibility>Beginner</Visibility><Value>1</Value></Integer>"
        "<Integer Name='VisExpert'><Visibility>Expert</Visibility><Value>1</Value></Integer>"
        "<Integer Name='VisGuru'><Visibility>Guru</Visibility><Value>1</Value></Integer>"
        "<Integer Name='VisInvisible'><Visibility>Invisible</Visibility><Value>1</Value></Integer>"
        "<Integer Name='VisLower'><Visibility>beginner</Visibility><Value>1</Value></Integer>"
        "<Integer Name='VisEmpty'><Visibility></Visibility><Value>1</Value></Integer>"
        "<MaskedIntReg Name='Masked'><Address>0x2200</Address><Length>4</Length><AccessMode>RW</AccessMode>"
        "<pPort>Device</pPort><Bit>0</Bit></MaskedIntReg>"
        "<Integer Name='NAInt'><Value>9</Value></Integer>"
        "<Integer Name='Weird'><Value>9</Value></Integer>"
        "<Integer Name='Unavail'><pIsAvailable>Zero</pIsAvailable><Value>4</Value></Integer>"
        "<Integer Name='InShut'><Value>1</Value></Integer>"
        "<Integer Name='InCat0'><Value>1</Value></Integer>"
        "<Float "
        "Name='Temp'><PollingTime>150</PollingTime><Value>20</Value><Min>-50</Min><Max>100</Max></Float>"
        "<Integer Name='GevCurrentIPAddress'><Value>3232238091</Value></Integer>"
        "<Integer Name='GevPersistentIPAddress'><Value>3232238091</Value><Min>0</Min><Max>4294967295</Max>"
        "<Inc>1</Inc></Integer>"
        "<Integer Name='Zero'><Value>0</Value></Integer><Integer Name='One'><Value>1</Value></Integer>")
                       .arg(slow, slowFeatures));
}

class FeatureReader : public FeatureTreeWiring {
protected:
    void SetUp() override
    {
        FeatureTreeWiring::SetUp();
        m_dir = std::make_unique<QTemporaryDir>();
    }
    void TearDown() override
    {
        QLocalCfg::Instance()->SetUserLevel(1);
        FeatureTreeWiring::TearDown();
        m_dir.reset();
    }

    // The fixture camera, connected, its tree built and read once.
    VeskFeatureTree* fixture()
    {
        SimConfig config(m_dir->filePath(QStringLiteral("sim")));
        config.addGigeCamera("FXRD0001", readerXml(),
            { QStringLiteral("AccessMode.NAInt=1"), QStringLiteral("AccessMode.Weird=7"),
                QStringLiteral("AccessMode.Cat0=0"), QStringLiteral("AccessMode.Unavail=4"),
                QStringLiteral("Init.Text=") + QString(256, QLatin1Char('t')) });
        EXPECT_TRUE(config.load());
        VeskFeatureTree* tree = connect(kFixture, LUMO_INTERFACE_GIGE, "FXRD0001");
        EXPECT_NE(tree, nullptr);
        if (!tree)
            return nullptr;
        EXPECT_TRUE(waitFirstRead(tree));
        // The tests ask for polling themselves.
        tree->noCacheTimer()->stop();
        EXPECT_TRUE(waitIdle(tree));
        return tree;
    }
    static Item* item(VeskFeatureTree* tree, const char* name)
    {
        return tree->propertyItemByName(QString::fromLatin1(name));
    }
    template <typename T> static T* value(VeskFeatureTree* tree, const char* name)
    {
        Item* i = item(tree, name);
        return i ? dynamic_cast<T*>(i->value()) : nullptr;
    }
    // A value the readers write, copied under the item's data lock.
    template <typename T, typename M> static M field(VeskFeatureTree* tree, const char* name, M T::*member)
    {
        Item* i = item(tree, name);
        VeskItemDataLocker lock(i);
        T* v = i ? dynamic_cast<T*>(i->value()) : nullptr;
        EXPECT_NE(v, nullptr) << name;
        return v ? v->*member : M {};
    }
    static uint64_t accessReads() { return VeskSim_CallCount("VESK_XML_GetNodeAccessMode"); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

// ---- rules ---------------------------------------------------------------------

TEST(FeatureReaderRules, VisibilityByUserLevel)
{
    struct Case {
        const char* visibility;
        int level;
        bool visible;
    };
    const Case cases[] = {
        { "", 5, true },
        { "", 0, true },
        { "Invisible", 0, false },
        { "Invisible", 1, false },
        { "Guru", 0, true },
        { "Expert", 0, true },
        { "Beginner", 0, true },
        { "Guru", 1, false },
        { "Expert", 1, false },
        { "Beginner", 1, true },
        { "Beginner", 2, false },
        { "beginner", 0, false },
        { "Other", 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.visibility) + " at level " + std::to_string(c.level));
        EXPECT_EQ(QGetFeaturesThread::IsItemVisible(QString::fromLatin1(c.visibility), c.level), c.visible);
    }
    for (const char* tag : { "", "Category", "Boolean", "Command", "Integer", "IntReg", "Enumeration",
             "Float", "Converter", "StringReg", "String" })
        EXPECT_TRUE(QGetFeaturesThread::IsTagNameItemVisible(QString::fromLatin1(tag))) << tag;
    for (const char* tag : { "MaskedIntReg", "SwissKnife", "IntSwissKnife", "Port", "integer" })
        EXPECT_FALSE(QGetFeaturesThread::IsTagNameItemVisible(QString::fromLatin1(tag))) << tag;
}

TEST(FeatureReaderRules, PollingTicks)
{
    const auto due = [](int period) {
        std::vector<int> ticks;
        for (int k = 0; k < 13; ++k) {
            if (QGetFeaturesThread::isPollingDue(k, period))
                ticks.push_back(k);
        }
        return ticks;
    };
    EXPECT_EQ(due(150), (std::vector<int> { 3, 6, 9, 12 }));
    EXPECT_EQ(due(50), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
    EXPECT_EQ(due(2000), (std::vector<int> {}));
    EXPECT_TRUE(QGetFeaturesThread::isPollingDue(40, 2000));
    EXPECT_TRUE(QGetFeaturesThread::isPollingDue(80, 2000));
    EXPECT_FALSE(QGetFeaturesThread::isPollingDue(41, 2000));
}

// ---- item reads over the camera ---------------------------------------------------

TEST_F(FeatureReader, FirstFullReadFillsItemsFromTheCamera)
{
    VeskFeatureTree* tree = fixture();
    ASSERT_NE(tree, nullptr);
    // The tree's one data lock covers every item read below.
    VeskItemDataLocker lock(item(tree, "Span"));

    auto* width = value<CTreeIntergerItemValue>(tree, "Span");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->m_nValue, 32);
    EXPECT_EQ(width->m_nMinValue, 8);
    EXPECT_EQ(width->m_nMaxValue, 64);
    EXPECT_EQ(width->m_nIncrement, 8);
    EXPECT_EQ(width->m_strDisplayName, QStringLiteral("Image Span"));
    EXPECT_FALSE(item(tree, "Span")->readOnly());
    // Quotes of a description become apostrophes in its text.
    EXPECT_TRUE(width->descriptionText(false).contains(QStringLiteral("Span of the &#39;image&#39;.")));
    EXPECT_TRUE(width->descriptionText(false).contains(QStringLiteral("Inc: ")));

    // An empty range reported as minimum = maximum + 1 holds the value only.
    auto* odd = value<CTreeIntergerItemValue>(tree, "Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->m_nMinValue, 5);
    EXPECT_EQ(odd->m_nMaxValue, 5);

    // A float range below 0.0001 gets no limits in its text.
    EXPECT_FALSE(
        value<CTreeFloatItemValue>(tree, "Tiny")->descriptionText(false).contains(QStringLiteral("Max: ")));
    EXPECT_TRUE(
        value<CTreeFloatItemValue>(tree, "Small")->descriptionText(false).contains(QStringLiteral("Max: ")));
    EXPECT_TRUE(value<CTreeFloatItemValue>(tree, "Small")
                    ->descriptionText(false)
                    .contains(QStringLiteral("0.500000")));

    // Address nodes: the current address shows no limits at all, the
    // persistent one only its increment.
    const QString current
        = value<CTreeIntergerItemValue>(tree, "GevCurrentIPAddress")->descriptionText(false);
    EXPECT_FALSE(current.contains(QStringLiteral("Min: ")));
    EXPECT_FALSE(current.contains(QStringLiteral("Inc: ")));
    const QString persistent
        = value<CTreeIntergerItemValue>(tree, "GevPersistentIPAddress")->descriptionText(false);
    EXPECT_FALSE(persistent.contains(QStringLiteral("Min: ")));
    EXPECT_TRUE(persistent.contains(QStringLiteral("Inc: ")));

    // Entries: a repeated display name lands in the maps only, a locked
    // entry nowhere in the tables but in the texts; big values stay positive.
    auto* mode = value<CTreeEnumationItemValue>(tree, "Mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->m_nValue, 1);
    EXPECT_EQ(mode->displayList(), (QStringList { "Same", "Big" }));
    EXPECT_EQ(mode->displayListCN().size(), 2);
    EXPECT_EQ(mode->valueMap().keys(), (QList<qint64> { 0, 1, 0x80180001LL }));
    EXPECT_EQ(mode->nameMap().keys(), (QStringList { "Big", "Off", "On" }));
    EXPECT_TRUE(mode->descriptionText(false).contains(QStringLiteral("Held")));
    EXPECT_TRUE(mode->descriptionText(false).contains(QStringLiteral("2149056513")));

    // A value the entries do not have is kept as it is.
    EXPECT_EQ(field(tree, "NoEntry", &CTreeEnumationItemValue::m_nValue), 77);

    // A string filling its register: the read buffer's 256 bytes hold 255
    // characters and the terminator.
    auto* text = value<CTreeStringItemValue>(tree, "Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_strValue, QString(255, QLatin1Char('t')));
    EXPECT_EQ(text->m_nMaxLength, 256);
}

// The description text of an integer node, built from its rule: name,
// description, the five attribute lines and the limits, in the skin's colours.
QString integerDocText(
    const QString& name, const QString& description, long long min, long long max, long long inc)
{
    const QColor title
        = Custom::getDataBaseColor(QStringLiteral("QGetFeaturesThreadColor_FeatureTitle"), QRect()).color();
    const QColor desc
        = Custom::getDataBaseColor(QStringLiteral("QGetFeaturesThreadColor_FeatureDesc"), QRect()).color();
    const auto h = [](const QString& text, const QColor& colour, bool bold) {
        return QFunction::stringToHtmlFilter(text, colour, bold);
    };
    const auto line = [&](const char* label, const QString& value) {
        return h(QString::fromLatin1(label), desc, false) + h(value + QLatin1Char('\n'), title, true);
    };
    return h(name + QLatin1Char('\n'), title, true) + h(description, desc, true)
        + h(QStringLiteral("\n\n"), desc, true) + line("Node Name: ", name)
        + line("Type: ", QStringLiteral("Integer")) + line("Name Space: ", QStringLiteral("Standard"))
        + line("Visibility: ", QStringLiteral("Beginner")) + line("Streamable: ", QStringLiteral("No"))
        + QStringLiteral("\n") + line("Min: ", QString::number(min)) + line("Max: ", QString::number(max))
        + line("Inc: ", QString::number(inc));
}

TEST_F(FeatureReader, TheDescriptionTextIsMadeWhenReadFromWhatTheLastReadSaw)
{
    VeskFeatureTree* tree = fixture();
    ASSERT_NE(tree, nullptr);
    Item* reach = item(tree, "Reach");
    ASSERT_NE(reach, nullptr);
    const auto text = [&](bool chinese) {
        std::shared_ptr<const CTreeItemValue::DescriptionSource> source;
        {
            VeskItemDataLocker lock(reach);
            source = reach->value()->m_descriptionSource;
        }
        return source ? source->text(chinese) : QString();
    };
    // Without translations the Chinese text is the English one.
    EXPECT_EQ(text(false), integerDocText(QStringLiteral("Reach"), QStringLiteral("How far."), 0, 10, 1));
    EXPECT_EQ(text(true), text(false));

    // The text follows the camera once a read has seen the change, and is
    // the same text each time it is asked for.
    ASSERT_TRUE(camera(kFixture)->SetIntegerNodePropertyValue(QStringLiteral("ReachMax"), 20));
    EXPECT_EQ(text(false), integerDocText(QStringLiteral("Reach"), QStringLiteral("How far."), 0, 10, 1));
    tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(), kOpenFlags, false, false);
    ASSERT_TRUE(runUntil([&] { return !tree->fullReader()->isRunning(); }));
    const QString after = integerDocText(QStringLiteral("Reach"), QStringLiteral("How far."), 0, 20, 1);
    EXPECT_EQ(text(false), after);
    EXPECT_EQ(text(false), after);
    {
        VeskItemDataLocker lock(reach);
        EXPECT_EQ(reach->value()->toolTip(0), after);
    }

    // The tree's description pane shows that text.
    VeskPropertyTreeModel* model = tree->treeView()->propertyModel();
    tree->OnChangeItem(model->indexFromItem(reach));
    QTextDocument expected;
    expected.setHtml(after);
    EXPECT_EQ(tree->descriptionEdit()->toPlainText(), expected.toPlainText());
    EXPECT_TRUE(tree->descriptionEdit()->toPlainText().contains(QStringLiteral("Max: 20")));
}

// The Chinese text names the entries as the camera's dictionary does: the
// names were taken in the read, and the text is made without the camera.
TEST_F(FeatureReader, TheChineseTextOfAnEnumerationNamesTheEntriesFromTheDictionary)
{
    // The program's hooks read the camera's dictionary at the connection.
    QCameraTask::SetHooks(VeskHookInstaller::CameraTaskHooks());
    struct Restore {
        ~Restore() { QCameraTask::SetHooks(QCameraTask::Hooks()); }
    } restore;
    VeskFeatureTree* tree = connect(kDictionary, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree));
    ASSERT_TRUE(waitIdle(tree));
    Item* format = item(tree, "PixelFormat");
    ASSERT_NE(format, nullptr);
    std::shared_ptr<const CTreeItemValue::DescriptionSource> source;
    {
        VeskItemDataLocker lock(format);
        source = format->value()->m_descriptionSource;
    }
    ASSERT_NE(source, nullptr);
    const QString chinese = source->text(true);
    const QString english = source->text(false);
    EXPECT_TRUE(chinese.contains(QStringLiteral("黑白8位"))) << chinese.toStdString();
    EXPECT_FALSE(english.contains(QStringLiteral("黑白8位")));
    EXPECT_TRUE(english.contains(QStringLiteral("Enum Entry Name: ")));
    EXPECT_TRUE(chinese.contains(QStringLiteral("Enum Entry Name: ")));
}

TEST_F(FeatureReader, VisibilityAndReadOnlyFromModesReferencesAndLevel)
{
    QLocalCfg::Instance()->SetUserLevel(0);
    VeskFeatureTree* tree = fixture();
    ASSERT_NE(tree, nullptr);
    struct Case {
        const char* name;
        bool visible; // leaves only: a category is visible while one of its rows is
        const char* visibility;
    };
    const Case guru[] = {
        { "VisBeginner", true, "Beginner" },
        { "VisExpert", true, "Expert" },
        { "VisGuru", true, "Guru" },
        { "VisInvisible", false, "Invisible" },
        { "VisLower", false, "beginner" },
        { "VisEmpty", true, "" },
        // A masked register is shown as the integer register it reads.
        { "Masked", true, "Beginner" },
        // Not available (mode 1) and undefined modes hide a leaf.
        { "NAInt", false, "Invisible" },
        { "Weird", false, "Invisible" },
        // An unavailable leaf stays visible, read-only.
        { "Unavail", true, "Beginner" },
        // An unavailable category is hidden; a category with mode 0 is
        // judged as a writable one.
        { "Shut", false, "Invisible" },
        { "Cat0", true, "Beginner" },
    };
    for (const Case& c : guru) {
        SCOPED_TRACE(c.name);
        Item* i = item(tree, c.name);
        ASSERT_NE(i, nullptr);
        if (i->childCount() == 0) {
            EXPECT_EQ(i->visible(), c.visible);
        }
        EXPECT_EQ(i->visibilityString(), QString::fromLatin1(c.visibility));
    }
    EXPECT_TRUE(item(tree, "Unavail")->readOnly());
    EXPECT_FALSE(item(tree, "VisEmpty")->readOnly());
    // The mode-1 leaf kept the value it never read.
    EXPECT_EQ(field(tree, "NAInt", &CTreeIntergerItemValue::m_nValue), -1);

    // Beginner level, by the level change's own request.
    QLocalCfg::Instance()->SetUserLevel(1);
    tree->OnUserLevelChanged();
    ASSERT_TRUE(runUntil([&] { return !item(tree, "VisExpert")->visible(); }));
    ASSERT_TRUE(waitIdle(tree));
    EXPECT_TRUE(item(tree, "VisBeginner")->visible());
    EXPECT_FALSE(item(tree, "VisGuru")->visible());
    EXPECT_TRUE(item(tree, "VisEmpty")->visible());
}

TEST_F(FeatureReader, FailedAndSlowReadsKeepTheLastValue)
{
    VeskFeatureTree* tree = fixture();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(camera(kFixture)->SetIntegerNodePropertyValue(QStringLiteral("Slow05"), 77));
    ASSERT_EQ(VeskSim_InjectFault("VESK_CC_GetIntValueEx", VESK_ST_GIGE_NETWORK, VESKSIM_FAULT_ALWAYS, 0), 0);
    VeskSim_SetLatency("VESK_CC_GetFloatValue", 20);
    tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(), kOpenFlags, false, false);
    ASSERT_TRUE(runUntil([&] { return !tree->fullReader()->isRunning(); }));
    EXPECT_EQ(field(tree, "Slow05", &CTreeIntergerItemValue::m_nValue), 5);
    EXPECT_FLOAT_EQ(field(tree, "Small", &CTreeFloatItemValue::m_fValue), 0.1f);
    VeskSim_ClearFaults();
    tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(), kOpenFlags, false, false);
    ASSERT_TRUE(runUntil([&] { return !tree->fullReader()->isRunning(); }));
    EXPECT_EQ(field(tree, "Slow05", &CTreeIntergerItemValue::m_nValue), 77);
}

// ---- stops and admission ---------------------------------------------------------

TEST_F(FeatureReader, AStopWithoutWaitingStopsThePass)
{
    VeskFeatureTree* tree = fixture();
    ASSERT_NE(tree, nullptr);
    VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 30);
    tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(), kOpenFlags, false, false);
    ASSERT_TRUE(runUntil([&] { return accessReads() > 0 && tree->fullReader()->isRunning(); }));
    QElapsedTimer timer;
    timer.start();
    tree->StopThread(false);
    EXPECT_LT(timer.elapsed(), 25) << "a stop without waiting waited";
    const uint64_t atStop = accessReads();
    // A full pass would take over two seconds; the stopped one ends after
    // its item.
    ASSERT_TRUE(runUntil([&] { return !tree->fullReader()->isRunning(); }, 1000));
    EXPECT_LE(accessReads() - atStop, 2u);
    EXPECT_TRUE(tree->fullReader()->isStopped());
    // Stopped readers refuse requests until they are re-armed.
    EXPECT_FALSE(tree->fullReader()->DoThreadRunStatus(FEATURES_UPDATE_ALL));
    tree->fullReader()->ReArm();
    EXPECT_TRUE(tree->fullReader()->DoThreadRunStatus(FEATURES_UPDATE_ALL));
}

TEST_F(FeatureReader, AFullPassReadsTheRowsSeenFirstBeforeTheOthers)
{
    VeskFeatureTree* tree = fixture();
    ASSERT_NE(tree, nullptr);
    constexpr qint64 kUnread = -12345;
    const char* const nodes[] = { "VisGuru", "Span", "Odd", "VisBeginner" };
    for (const char* node : nodes) {
        VeskItemDataLocker lock(item(tree, node));
        value<CTreeIntergerItemValue>(tree, node)->m_nValue = kUnread;
    }
    // Late in key order, read first; each read slowed so that the pass is
    // stopped a few items in.
    tree->fullReader()->SetFirstNames({ QStringLiteral("VisGuru"), QStringLiteral("Span") });
    VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 30);
    const uint64_t before = accessReads();
    tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(), kOpenFlags, false, false);
    ASSERT_TRUE(runUntil([&] { return accessReads() >= before + 2; }));
    tree->fullReader()->StopThread(true, true);
    VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 0);
    const struct {
        const char* node;
        qint64 value;
    } cases[] = { { "VisGuru", 1 }, { "Span", 32 }, { "Odd", kUnread }, { "VisBeginner", kUnread } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(field(tree, c.node, &CTreeIntergerItemValue::m_nValue), c.value);
    }
    // The rest is read by the next pass.
    tree->fullReader()->ReArm();
    tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(), kOpenFlags, false, false);
    ASSERT_TRUE(runUntil([&] { return !tree->fullReader()->isRunning(); }));
    EXPECT_EQ(field(tree, "Odd", &CTreeIntergerItemValue::m_nMaxValue), 5);
    EXPECT_EQ(field(tree, "VisBeginner", &CTreeIntergerItemValue::m_nValue), 1);
}

TEST_F(FeatureReader, TheFirstReadOfAnOpenedCameraFillsItsFirstRowsFirst)
{
    SimConfig config(m_dir->filePath(QStringLiteral("sim")));
    config.addGigeCamera("FXRD0001", readerXml());
    ASSERT_TRUE(config.load());
    // Slow reads: the open's pass is stopped a few items in.
    VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 30);
    VeskFeatureTree* tree = connect(kFixture, LUMO_INTERFACE_GIGE, "FXRD0001");
    ASSERT_NE(tree, nullptr);
    const uint64_t before = accessReads();
    ASSERT_TRUE(runUntil([&] { return accessReads() >= before + 3; }));
    tree->StopThread(true);
    VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 0);
    // "Span" heads the first category; the address nodes come first by
    // name but far down the rows.
    EXPECT_EQ(field(tree, "Span", &CTreeIntergerItemValue::m_nValue), 32);
    EXPECT_EQ(field(tree, "GevCurrentIPAddress", &CTreeIntergerItemValue::m_nValue), -1);
    EXPECT_EQ(field(tree, "GevPersistentIPAddress", &CTreeIntergerItemValue::m_nValue), -1);
}

TEST_F(FeatureReader, Admission)
{
    VeskFeatureTree* tree = fixture();
    ASSERT_NE(tree, nullptr);
    QGetFeaturesThread* change = tree->changeReader();
    QGetFeaturesThread* full = tree->fullReader();
    SignalLog changeEnds(change, &QGetFeaturesThread::sigThreadEnd);
    SignalLog fullEnds(full, &QGetFeaturesThread::sigThreadEnd);
    VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 15);

    // Type 2 during a type-1 pass: accepted, no pass of its own.
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("Slow%1").arg(i, 2, 10, QLatin1Char('0'));
    change->SetThreadInfo(FEATURES_UPDATE_INVALIDATED, many, kOpenFlags);
    const uint64_t before = accessReads();
    change->start();
    ASSERT_TRUE(runUntil([&] { return accessReads() > before; }));
    EXPECT_TRUE(change->DoThreadRunStatus(FEATURES_UPDATE_LOCK_DEPENDENT));
    tree->UpdateFeatures(FEATURES_UPDATE_LOCK_DEPENDENT, QString(), kRefreshFlags, false, false);
    EXPECT_EQ(change->FeaturesUpdateType(), FEATURES_UPDATE_LOCK_DEPENDENT);
    ASSERT_TRUE(runUntil([&] { return !change->isRunning() && changeEnds.count() >= 1; }));
    spin(100);
    EXPECT_EQ(changeEnds.count(), 1);
    EXPECT_FALSE(change->isRunning());

    // Type 0 during a type-0 pass: refused.
    full->SetThreadInfo(FEATURES_UPDATE_ALL, {}, kOpenFlags);
    full->start();
    ASSERT_TRUE(runUntil([&] { return full->isRunning() && !change->isRunning(); }));
    EXPECT_FALSE(full->DoThreadRunStatus(FEATURES_UPDATE_ALL));
    EXPECT_FALSE(full->DoThreadRunStatus(FEATURES_UPDATE_POLLING));
    EXPECT_TRUE(full->isRunning());
    ASSERT_TRUE(runUntil([&] { return !full->isRunning(); }));
    spin(20);
    EXPECT_EQ(fullEnds.count(), 1);

    // Type 0 during polling stops the polling pass first.
    VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 0);
    const uint64_t beforePolling = accessReads();
    tree->UpdateFeatures(FEATURES_UPDATE_POLLING, QString(),
        QGetFeaturesThread::UpdateVisibleValue | QGetFeaturesThread::UpdateAttributes, false, false);
    // The polled feature is read in the pass's third tick.
    ASSERT_TRUE(runUntil([&] { return accessReads() > beforePolling; }));
    EXPECT_FALSE(full->DoThreadRunStatus(FEATURES_UPDATE_POLLING));
    tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(), kRefreshFlags, false, false);
    EXPECT_EQ(full->FeaturesUpdateType(), FEATURES_UPDATE_ALL);
    ASSERT_TRUE(runUntil([&] { return !full->isRunning(); }));
    spin(20);
    EXPECT_EQ(fullEnds.count(), 3) << "the polling pass and the full pass";
    EXPECT_FALSE(full->isStopped());
}

// ---- polling -------------------------------------------------------------------

// A clock that moves only when a reader pauses, recording what had been
// read by the end of each tick.
struct TickClock {
    std::atomic<qint64> now { 0 };
    std::mutex mutex;
    std::vector<uint64_t> readsAtTickEnd;
    std::vector<int> pauses;
    const char* counted = "VESK_CC_GetFloatValue";
    std::atomic<bool> park { false };

    QGetFeaturesThread::Clock clock()
    {
        return { [this] { return now.load(); },
            [this](int ms) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    readsAtTickEnd.push_back(VeskSim_CallCount(counted));
                    pauses.push_back(ms);
                }
                now += ms;
                // Enough ticks: the pass goes at the pace of the real clock.
                if (park)
                    QThread::msleep(unsigned(qMax(1, ms)));
            } };
    }
    size_t ticks()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return readsAtTickEnd.size();
    }
};

TEST_F(FeatureReader, APollingPeriodOf150IsReadInTicks3_6And9)
{
    VeskFeatureTree* tree = fixture();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->index().pollingTimes(), (QMap<QString, int> { { QStringLiteral("Temp"), 150 } }));
    TickClock ticks;
    QGetFeaturesThread::setClock(ticks.clock());
    const uint64_t before = VeskSim_CallCount(ticks.counted);
    tree->OnTimerFeatureNoCache();
    ASSERT_TRUE(runUntil([&] {
        if (ticks.ticks() >= 12)
            ticks.park = true;
        return ticks.ticks() >= 12;
    }));
    tree->fullReader()->StopThread(true, true);
    tree->fullReader()->ReArm();
    std::vector<int> readIn;
    uint64_t previous = before;
    for (size_t k = 0; k < 12; ++k) {
        if (ticks.readsAtTickEnd[k] > previous)
            readIn.push_back(int(k));
        EXPECT_LE(ticks.readsAtTickEnd[k] - previous, 1u) << "tick " << k;
        previous = ticks.readsAtTickEnd[k];
    }
    EXPECT_EQ(readIn, (std::vector<int> { 3, 6, 9 }));
    // Each tick sleeps what is left of its 50 ms.
    EXPECT_EQ(ticks.pauses.front(), 50);
}

// ---- user sets on a Camera Link camera -----------------------------------------------

TEST_F(FeatureReader, SavingAUserSetOnCameraLinkEndsNoSoonerThanFiveSecondsAfterItsLastRead)
{
    VeskFeatureTree* tree = connect(kLine, LUMO_INTERFACE_CAMERALINK, SimCamera::kCameraLinkSerial);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree));
    tree->noCacheTimer()->stop();
    ASSERT_TRUE(waitIdle(tree));
    TickClock clock;
    clock.counted = "VESK_XML_GetNodeAccessMode";
    QGetFeaturesThread::setClock(clock.clock());
    // Written on the reader's thread; the connection goes with the test, so
    // that a later pass of the reader writes no stack of a test gone.
    std::atomic<qint64> endedAt { -1 };
    const QMetaObject::Connection ended = QObject::connect(
        tree->changeReader(), &QGetFeaturesThread::sigThreadEnd, tree->changeReader(),
        [&] { endedAt = clock.now.load(); }, Qt::DirectConnection);
    const uint64_t before = accessReads();
    tree->UpdateFeatures(
        FEATURES_UPDATE_INVALIDATED, QStringLiteral("UserSetSave"), kOpenFlags, false, false);
    const bool endedInTime = runUntil([&] { return endedAt >= 0 && !tree->changeReader()->isRunning(); });
    QObject::disconnect(ended);
    ASSERT_TRUE(endedInTime);
    const uint64_t reads = accessReads() - before;
    EXPECT_GE(reads, 1u);
    ASSERT_FALSE(clock.readsAtTickEnd.empty());
    // Every read came before the first pause, and the pauses add up to 5 s.
    EXPECT_EQ(clock.readsAtTickEnd.front(), before + reads);
    EXPECT_GE(endedAt.load(), 5000);
}

TEST_F(FeatureReader, ANameQueuedAfterThePassLastLookedAtItsQueueIsRead)
{
    VeskFeatureTree* tree = connect(kLine, LUMO_INTERFACE_CAMERALINK, SimCamera::kCameraLinkSerial);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree));
    tree->noCacheTimer()->stop();
    ASSERT_TRUE(waitIdle(tree));
    // The wait after a saved user set holds the pass past its last look at
    // the queue; the test queues a name meanwhile.
    std::atomic<bool> waiting { false };
    std::atomic<bool> release { false };
    QGetFeaturesThread::setClock({ nullptr, [&](int) {
                                      waiting = true;
                                      while (!release)
                                          QThread::msleep(1);
                                  } });
    tree->UpdateFeatures(
        FEATURES_UPDATE_INVALIDATED, QStringLiteral("UserSetSave"), kOpenFlags, false, false);
    ASSERT_TRUE(runUntil([&] { return waiting.load(); }));
    ASSERT_TRUE(camera(kLine)->SetFloatNodePropertyValue(QStringLiteral("Gamma"), 2.5f));
    tree->UpdateFeatures(FEATURES_UPDATE_INVALIDATED, QStringLiteral("Gamma"), kOpenFlags, false, false);
    EXPECT_TRUE(tree->changeReader()->hasPendingNames());
    release = true;
    auto* gamma
        = dynamic_cast<CTreeFloatItemValue*>(tree->propertyItemByName(QStringLiteral("Gamma"))->value());
    ASSERT_NE(gamma, nullptr);
    EXPECT_TRUE(runUntil([&] {
        VeskItemDataLocker lock(tree->propertyItemByName(QStringLiteral("Gamma")));
        return gamma->m_fValue == 2.5f;
    }));
    EXPECT_TRUE(waitIdle(tree));
    EXPECT_FALSE(tree->changeReader()->hasPendingNames());
}

TEST_F(FeatureReader, DisablingAFeatureAfterAPassWithoutEndSignalReturns)
{
    VeskFeatureTree* tree = connect(kLine, LUMO_INTERFACE_CAMERALINK, SimCamera::kCameraLinkSerial);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree));
    tree->noCacheTimer()->stop();
    ASSERT_TRUE(waitIdle(tree));
    QGetFeaturesThread* change = tree->changeReader();
    SignalLog ends(change, &QGetFeaturesThread::sigThreadEnd);
    // The camera's task goes while the tree still asks for it: the pass that
    // reads "UserSetSave" then ends without its end signal.
    QTaskManager::Instance()->DelTaskByID(kLine, false);
    change->SetThreadInfo(FEATURES_UPDATE_INVALIDATED, { QStringLiteral("UserSetSave") }, kOpenFlags);
    change->start();
    ASSERT_TRUE(runUntil([&] { return change->isFinished(); }));
    spin(20);
    EXPECT_EQ(ends.count(), 0);
    bool guard = false;
    // The guard's timer goes with the test: fired after it, it would reach
    // into the next test's event loop with this test's references.
    QTimer guardTimer;
    guardTimer.setSingleShot(true);
    QObject::connect(&guardTimer, &QTimer::timeout, [&] {
        guard = true;
        change->SetDisableUpdateList({});
    });
    guardTimer.start(3000);
    change->SetDisableUpdateList({ QStringLiteral("UserSetSave") });
    EXPECT_FALSE(guard) << "the disable list waited for a read that had ended";
    change->SetDisableUpdateList({});
    spin(10);
}

TEST_F(FeatureReader, DisablingTheFeatureBeingReadReturnsAfterThatRead)
{
    VeskFeatureTree* tree = fixture();
    ASSERT_NE(tree, nullptr);
    VeskSim_SetLatency("VESK_CC_GetIntValueEx", 200);
    ASSERT_TRUE(camera(kFixture)->SetIntegerNodePropertyValue(QStringLiteral("Slow07"), 70));
    tree->changeReader()->SetThreadInfo(
        FEATURES_UPDATE_INVALIDATED, { QStringLiteral("Slow07") }, kOpenFlags);
    const uint64_t before = VeskSim_CallCount("VESK_CC_GetIntValueEx");
    tree->changeReader()->start();
    ASSERT_TRUE(runUntil([&] { return VeskSim_CallCount("VESK_CC_GetIntValueEx") > before; }));
    tree->changeReader()->SetDisableUpdateList({ QStringLiteral("Slow07") });
    // The read that was running has ended when the call returns.
    {
        VeskItemDataLocker lock(item(tree, "Slow07"));
        EXPECT_EQ(field(tree, "Slow07", &CTreeIntergerItemValue::m_nValue), 70);
    }
    // A disabled feature is not read.
    ASSERT_TRUE(waitIdle(tree));
    ASSERT_TRUE(camera(kFixture)->SetIntegerNodePropertyValue(QStringLiteral("Slow07"), 71));
    tree->UpdateFeatures(FEATURES_UPDATE_INVALIDATED, QStringLiteral("Slow07"), kOpenFlags, false, false);
    ASSERT_TRUE(waitIdle(tree));
    EXPECT_EQ(field(tree, "Slow07", &CTreeIntergerItemValue::m_nValue), 70);
    tree->changeReader()->SetDisableUpdateList({});
}

TEST_F(FeatureReader, AnUnpluggedCameraEndsThePassAtTheNextRead)
{
    VeskFeatureTree* tree = fixture();
    ASSERT_NE(tree, nullptr);
    VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 20);
    tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(), kOpenFlags, false, false);
    ASSERT_TRUE(runUntil([&] { return accessReads() > 5; }));
    ASSERT_EQ(VeskSim_Unplug("FXRD0001"), 0);
    VeskSim_FlushEvents();
    const uint64_t atUnplug = accessReads();
    ASSERT_TRUE(runUntil([&] { return !tree->fullReader()->isRunning(); }, 2000));
    EXPECT_LE(accessReads() - atUnplug, 2u);
    // The tree keeps what it had read.
    EXPECT_EQ(field(tree, "Span", &CTreeIntergerItemValue::m_nValue), 32);
}

} // namespace

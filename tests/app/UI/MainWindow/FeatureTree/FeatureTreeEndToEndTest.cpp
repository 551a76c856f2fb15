// Every virtual camera model of the SDK stand-in's configuration and its
// GenTL interface, connected through the operation worker over the task
// registry, its tree built by the central window's part: the tree equals an
// independent walk of the model file, and after the first full read every
// item holds what the camera task answers.

#include "FeatureTreeFixture.h"

#include <CTreeBooleanItemValue.h>
#include <CTreeEnumationItemValue.h>
#include <CTreeFloatItemValue.h>
#include <CTreeIntergerItemValue.h>
#include <CTreeItemValue.h>
#include <CTreeStringItemValue.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>

#include <VeskCameraSim.h>

#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace FeatureTreeTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

using Item = VeskPropertyTreeItem;

// What a model file says, read with a stream reader: the "pFeature" lists
// of the categories, the element a name stands for, and its references.
struct Model {
    // The element a name stands for. A reference stays null until its element has been seen, and
    // an element without text is stored as an empty, non-null string.
    struct Node {
        QString tag;
        QString pIsLocked, pIsAvailable;
    };
    QHash<QString, QStringList> categories; // first category of each name
    // Keyed by the Name attribute and without a trace of where the element stood. The first
    // element of a name is kept until one with a feature tag follows: an IntReg after a
    // MaskedIntReg replaces it, a Port after an Integer does not.
    QHash<QString, Node> nodes;

    // Goes through the file once and keeps the elements that are open at the moment on a stack.
    // Returns false when the file cannot be opened or the XML is malformed. The maps are added to
    // and not cleared, so it is meant for a new Model.
    bool read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // The tags that let a later element take over a name from an earlier one, the same rule
        // the tree's build is tested for. Any other tag counts only when it is the first of its
        // name.
        static const QSet<QString> s_featureTags = { "Category", "Boolean", "Command", "Integer", "IntReg",
            "Enumeration", "Float", "Converter", "StringReg", "String" };
        struct Open {
            QString tag, name;
            bool inEntry;
            bool listsFeatures; // the first category of its name
        };
        // Each start element that is pushed is popped at its end element. The branches that call
        // readElementText() consume the end tag themselves and must therefore go on without
        // pushing, or the stack would no longer match the document.
        std::vector<Open> open;
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement()) {
                open.pop_back();
                continue;
            }
            if (!xml.isStartElement())
                continue;
            const QString tag = xml.name().toString();
            const QString name = xml.attributes().value(QStringLiteral("Name")).toString();
            // Points into the vector, so it may be used only until the push_back() at the end of
            // the round, which can move the elements.
            const Open* parent = open.empty() ? nullptr : &open.back();
            // Handed down to everything inside an EnumEntry. Without it the name of an entry, such
            // as "On", would be registered as a node and could be taken for a feature.
            const bool inEntry = tag == QLatin1String("EnumEntry") || (parent && parent->inEntry);
            if (parent && !inEntry) {
                // For a second category of the same name the flag is false. Its pFeature elements
                // then fall through, carry no name, and are pushed like any other element without
                // adding to the list.
                if (tag == QLatin1String("pFeature") && parent->listsFeatures) {
                    categories[parent->name].append(xml.readElementText());
                    continue;
                }
                // A reference counts only if the element around it is the one its name stands for.
                // With a MaskedIntReg N after an Integer N, the tags differ and the references of
                // the second are passed over. The node is always entered before its children are
                // read, as its start element comes first.
                if ((tag == QLatin1String("pIsLocked") || tag == QLatin1String("pIsAvailable"))
                    && nodes.value(parent->name).tag == parent->tag) {
                    const QString text = xml.readElementText();
                    Node& node = nodes[parent->name];
                    QString& slot = tag == QLatin1String("pIsLocked") ? node.pIsLocked : node.pIsAvailable;
                    // The first reference of a kind wins. The null test works because an empty
                    // text is stored as a non-null string, so an empty first reference is not
                    // overwritten by a second one.
                    if (slot.isNull())
                        slot = text.isNull() ? QStringLiteral("") : text;
                    continue;
                }
            }
            // The document element has no parent and is left out. Inserting also replaces the
            // references gathered from an earlier element of the same name, which no longer belong
            // to the node.
            if (parent && !inEntry && !name.isEmpty()
                && (!nodes.contains(name) || s_featureTags.contains(tag)))
                nodes.insert(name, { tag, QString(), QString() });
            // Has to be worked out before the insert below, after which contains() would be true
            // for the first category too. The empty list is inserted at once so that a category
            // without any pFeature is still known as a category.
            const bool first = tag == QLatin1String("Category") && !categories.contains(name);
            if (first)
                categories.insert(name, {});
            open.push_back({ tag, name, inEntry, first });
        }
        return !xml.hasError();
    }

    // The rows the tree must show below its root, as FeatureTreeBuildTest
    // writes them: favourites first, then the walk from "Root".
    QString rows() const
    {
        // The path starts with Root on it, so a category that lists Root gets a row for it without
        // a second descent. The text can equal the tree's when Root lists categories only, each
        // listed name has an element, and the features have tags the tree shows unchanged: this
        // walk prints tags as the file has them and makes no group for loose features.
        QString out = QStringLiteral("VeskCustom_Favorites favorites\n");
        QSet<QString> path { QStringLiteral("Root") };
        walk(QStringLiteral("Root"), 0, path, out);
        return out;
    }

private:
    // Writes one row for each listed name and then descends. The path holds the categories above
    // the current row, not all that were visited, so a category listed in two places is written
    // out in full in both.
    void walk(const QString& category, int depth, QSet<QString>& path, QString& out) const
    {
        for (const QString& name : categories.value(category)) {
            const bool isCategory = categories.contains(name);
            out += QString(depth * 2, QLatin1Char(' ')) + name
                + (isCategory ? QStringLiteral(" category") : QStringLiteral(" feature"));
            // Categories also have a node but are printed without a tag, as dumpRows() prints
            // them.
            if (!isCategory && nodes.contains(name))
                out += QLatin1Char(':') + nodes.value(name).tag;
            out += QLatin1Char('\n');
            if (isCategory && !path.contains(name)) {
                path.insert(name);
                walk(name, depth + 1, path, out);
                // Taken off again after the descent; otherwise the next sibling that lists this
                // category would show it without its rows.
                path.remove(name);
            }
        }
    }
};

// One parameter of the suite. The model is used twice, as the file name of the XML to compare with
// and as the name of the test, and the id is the key of the task and of its tree.
struct Device {
    const char* serial; // null: the GenTL interface
    unsigned type;
    const char* model;
    long id;
};

// Each serial has to be paired with the model whose XML the simulated device delivers, or the row
// comparison would fail for a correct tree.
const Device kDevices[] = {
    { "VKGM0001", LUMO_INTERFACE_GIGE, "gige_mono", 51 },
    { "VKGC0002", LUMO_INTERFACE_GIGE, "gige_colour", 52 },
    { "VKUC0003", LUMO_INTERFACE_USB3, "usb_colour", 53 },
    { "VKCL0004", LUMO_INTERFACE_CAMERALINK, "cl_linescan", 54 },
    { "VKTH0005", LUMO_INTERFACE_GIGE, "thermal", 55 },
    { "VKGJ0006", LUMO_INTERFACE_GIGE, "compressed", 56 },
    { "VKCX0007", LUMO_INTERFACE_GENTL, "cxp_camera", 58 }, // a camera behind the GenTL producer
    { nullptr, LUMO_INTERFACE_GENTL, "gentl_interface", 57 },
};

// Takes the wiring of worker, registry, panel and listener from its base and adds the means to ask
// the task directly, past the tree.
class FeatureTreeEndToEnd : public FeatureTreeWiring, public ::testing::WithParamInterface<Device> {
protected:
    VeskFeatureTree* open(const Device& d)
    {
        return d.serial ? connect(d.id, d.type, d.serial) : openInterface(d.id);
    }
    // Null when the registry has no task for the id.
    static QCameraTask* task(long id)
    {
        QCameraBasicTask* basic = QTaskManager::Instance()->GetTaskByID(id, false, false);
        return basic ? basic->_CameraTak() : nullptr;
    }
    // The reference test the readers make, asked of the task.
    static bool referenceTrue(QCameraTask* camera, const Model& model, const QString& name)
    {
        if (model.nodes.value(name).tag == QLatin1String("Boolean")) {
            bool v = false;
            return camera->GetBooleanNodePropertyValue(name, &v, nullptr, true) && v;
        }
        _VESKCC_INTVALUE_EX_T v {};
        return camera->GetIntegerNodePropertyValue(name, &v, nullptr, true) && v.nCurValue != 0;
    }
};

TEST_P(FeatureTreeEndToEnd, TreeAndValuesFollowTheModel)
{
    const Device& d = GetParam();
    Model model;
    // Checked before anything is connected, so a model file that cannot be read is reported as
    // such and not as a wrong tree.
    ASSERT_TRUE(model.read(QStringLiteral(TARVO_SIM_DIR "/models/%1.xml").arg(QLatin1String(d.model))));
    ASSERT_TRUE(model.categories.contains(QStringLiteral("Root")));

    VeskFeatureTree* tree = open(d);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->rootItem(), nullptr);
    // Needs no wait: the worker's batch has ended when open() returns, and the tree is built while
    // the end of the operation is being notified. The values come later, from the reader.
    EXPECT_EQ(dumpRows(tree->rootItem()), model.rows());
    ASSERT_TRUE(waitFirstRead(tree));
    ASSERT_TRUE(waitIdle(tree));
    // Nothing moves while the items are compared.
    tree->noCacheTimer()->stop();
    tree->StopThread(true);

    QCameraTask* camera = task(d.id);
    ASSERT_NE(camera, nullptr);
    int compared = 0;
    // The map has one item for each name, the one made last, so a feature listed twice is compared
    // once. Items with children or without a tag hold no value of a node and are skipped.
    for (auto it = tree->AllTreeItemsMap()->cbegin(); it != tree->AllTreeItemsMap()->cend(); ++it) {
        const QString name = it.key();
        Item* item = it.value();
        const QString tag = item->tagName();
        if (item->childCount() > 0 || tag.isEmpty())
            continue;
        SCOPED_TRACE(name.toStdString());
        const int mode = camera->GetBaseNodeAccessMode(name);
        // Outside 2 to 4 the node cannot be used at present: its item has to be hidden, and its
        // value is not asked for.
        if (mode < 2 || mode > 4) {
            EXPECT_FALSE(item->visible());
            continue;
        }
        CTreeItemValue* v = item->value();
        bool checked = true;
        if (tag == QLatin1String("Integer") || tag == QLatin1String("IntReg")) {
            _VESKCC_INTVALUE_EX_T want {};
            // In mode 2 there is no value to read, and a failing integer read is tolerated as
            // well. Such an item is not compared, but its read-only state is still checked below.
            // The other kinds must be readable here.
            if (mode == 2 || !camera->GetIntegerNodePropertyValue(name, &want, nullptr, false)) {
                checked = false;
            } else {
                auto* i = dynamic_cast<CTreeIntergerItemValue*>(v);
                ASSERT_NE(i, nullptr);
                EXPECT_EQ(i->m_nValue, want.nCurValue);
                // A range whose minimum is one above its maximum is empty, and the item then pins
                // both ends to the current value: with minimum 1, maximum 0 and value 5, both
                // limits are 5. The first comparison keeps nMax + 1 from overflowing.
                const bool empty
                    = want.nMax < std::numeric_limits<int64_t>::max() && want.nMin == want.nMax + 1;
                EXPECT_EQ(i->m_nMinValue, empty ? want.nCurValue : want.nMin);
                EXPECT_EQ(i->m_nMaxValue, empty ? want.nCurValue : want.nMax);
                EXPECT_EQ(i->m_nIncrement, want.nInc);
            }
        } else if (tag == QLatin1String("Float") || tag == QLatin1String("Converter")) {
            _VESKCC_FLOATVALUE_T want {};
            ASSERT_TRUE(camera->GetFloatNodePropertyValue(name, &want, nullptr, false));
            auto* f = dynamic_cast<CTreeFloatItemValue*>(v);
            ASSERT_NE(f, nullptr);
            // Compared with gtest's tolerance of a few units in the last place, not bit by bit.
            EXPECT_FLOAT_EQ(f->m_fValue, want.fCurValue);
            EXPECT_FLOAT_EQ(f->m_fMinValue, want.fMin);
            EXPECT_FLOAT_EQ(f->m_fMaxValue, want.fMax);
        } else if (tag == QLatin1String("Enumeration")) {
            _VESKCC_ENUMVALUE_T want {};
            ASSERT_TRUE(camera->GetEnumerationNodePropertyValue(name, &want, nullptr, false));
            auto* e = dynamic_cast<CTreeEnumationItemValue*>(v);
            ASSERT_NE(e, nullptr);
            // Through quint32 first, so the value is widened without a sign: 0xFFFFFFFF is
            // expected as 4294967295 and not as -1.
            EXPECT_EQ(e->m_nValue, qint64(quint32(want.nCurValue)));
            // The entries the camera offers are the ones the editor offers.
            QSet<qint64> offered;
            // The first nSupportedNum places of the array are the ones that count. Both sides are
            // compared as sets, because the order of the entries does not matter here.
            for (unsigned k = 0; k < want.nSupportedNum; ++k)
                offered.insert(qint64(want.nSupportValue[k]));
            const QList<qint64> tables = e->valueMap().keys();
            EXPECT_EQ(QSet<qint64>(tables.cbegin(), tables.cend()), offered);
        } else if (tag == QLatin1String("Boolean")) {
            bool want = false;
            ASSERT_TRUE(camera->GetBooleanNodePropertyValue(name, &want, nullptr, false));
            auto* b = dynamic_cast<CTreeBooleanItemValue*>(v);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->m_bValue, want);
        } else if (tag == QLatin1String("StringReg") || tag == QLatin1String("String")) {
            QString want;
            int length = 0;
            ASSERT_TRUE(camera->GetStringRegNodePropertyValue(name, want, &length, nullptr, false));
            auto* s = dynamic_cast<CTreeStringItemValue*>(v);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->m_strValue, want);
            // The length the task returns is the limit for the text, which the item keeps for its
            // editor, and not the length of the current text.
            EXPECT_EQ(s->m_nMaxLength, length);
        } else {
            // Reached by commands, for example, which have no value to compare.
            checked = false;
        }
        const Model::Node node = model.nodes.value(name);
        const bool locked = !node.pIsLocked.isEmpty() && referenceTrue(camera, model, node.pIsLocked);
        const bool available = node.pIsAvailable.isEmpty() || referenceTrue(camera, model, node.pIsAvailable);
        // Three separate reasons make an item read-only: access mode 3, a lock reference that is
        // true, or an availability reference that is not. An item in mode 4 whose lock reads 1
        // must therefore be read-only although the node itself is writable.
        EXPECT_EQ(item->readOnly(), mode == 3 || locked || !available);
        compared += checked;
    }
    // The loop would pass without having compared anything if every item were skipped; this makes
    // sure that values were really looked at.
    EXPECT_GT(compared, 5);

    // Removed and built again, from the same XML.
    tree->removeCameraID(d.id);
    EXPECT_EQ(tree->propertyItemByName(QStringLiteral("Root")), nullptr);
    // The camera stayed connected while its items were removed, so its task can still deliver the
    // XML for the second build.
    tree->OnCameraOpen(0);
    ASSERT_NE(tree->rootItem(), nullptr);
    EXPECT_EQ(dumpRows(tree->rootItem()), model.rows());
    ASSERT_TRUE(waitFirstRead(tree));
    ASSERT_TRUE(waitIdle(tree));
}

// gtest allows letters, digits and underscores in a test name and wants it unique, so the same
// holds for the model names in the table.
INSTANTIATE_TEST_SUITE_P(Models, FeatureTreeEndToEnd, ::testing::ValuesIn(kDevices),
    [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.model); });

// A disconnect with nobody to stop the readers: each read holds the task it
// reads, so the pass ends at its next read and touches no freed task.
TEST_F(FeatureTreeWiring, ADisconnectWhileAPassRunsUnstoppedTouchesNoFreedTask)
{
    // Undoes what the constructor of TestFeaturePanel installed, so the disconnect below does not
    // stop the readers first.
    Worker::setFeatureThreadStopper({});
    VeskFeatureTree* tree = connect(61, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree));
    ASSERT_TRUE(waitIdle(tree));
    // Slows each query of an access mode. Without the delay the pass could be over before the
    // disconnect arrives, and the test would not meet the situation it is about.
    VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 5);
    tree->RefreshFeatures();
    ASSERT_TRUE(runUntil([&] { return tree->fullReader()->isRunning(); }));
    // Lets the pass get some way into the features, so that the disconnect falls between two reads
    // and not before the first one.
    spin(20);
    runBatch(Worker::OPERATE_DISCONNECT_CAMERA, { 61 });
    ASSERT_TRUE(runUntil([&] { return !tree->fullReader()->isRunning(); }, 3000));
    // With the task gone from the registry, the refresh that follows finds no camera to read and
    // must not start the reader.
    QTaskManager::Instance()->DelTaskByID(61, false);
    tree->RefreshFeatures();
    spin(50);
    EXPECT_FALSE(tree->fullReader()->isRunning());
}

} // namespace

namespace {

// What the trees of the camera models must find in them: the references,
// polling and names cameras of their kind carry.
TEST_F(FeatureTreeWiring, TheModelsCarryWhatTheTreesRead)
{
    // Several cameras are connected in this test at the same time, so each has an id of its own;
    // tasks and trees are both kept by id.
    VeskFeatureTree* mono = connect(71, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(mono, nullptr);
    // True when all the names are in the list; further entries do not matter, so a model may grow
    // without breaking these checks.
    const auto has = [](const QStringList& list, std::initializer_list<const char*> names) {
        for (const char* n : names) {
            if (!list.contains(QString::fromLatin1(n)))
                return false;
        }
        return true;
    };
    // Bits of a status register go stale with acquisition.
    EXPECT_TRUE(has(mono->GetFeatureInvalidatorList(QStringLiteral("AcquisitionStart")),
        { "AcquisitionActive", "FrameTriggerWait", "AcquisitionStop" }));
    // Selectors select.
    QStringList selected;
    ASSERT_TRUE(mono->GetFeaturePSelectedList(QStringLiteral("TriggerSelector"), selected));
    EXPECT_TRUE(has(selected, { "TriggerMode", "TriggerSource" }));
    ASSERT_TRUE(mono->GetFeaturePSelectedList(QStringLiteral("LineSelector"), selected));
    EXPECT_TRUE(has(selected, { "LineMode", "LineSource" }));
    ASSERT_TRUE(mono->GetFeaturePSelectedList(QStringLiteral("GainSelector"), selected));
    EXPECT_TRUE(has(selected, { "Gain" }));
    // Polled and uncached features.
    const QMap<QString, int> polling = mono->index().pollingTimes();
    // value() gives 0 for a name that is not in the map, so a feature without a polling time fails
    // here as well.
    EXPECT_EQ(polling.value(QStringLiteral("DeviceTemperature")), 1000);
    EXPECT_EQ(polling.value(QStringLiteral("ResultingFrameRate")), 2000);
    EXPECT_EQ(polling.value(QStringLiteral("TimestampLatchValue")), 2000);
    // Locks, levels, addresses and the names of a GigE camera.
    EXPECT_TRUE(mono->index().lockedFeatures().contains(QStringLiteral("PixelFormat")));
    for (const char* name : { "GevMACAddress", "GevPersistentIPAddress", "GevPersistentSubnetMask",
             "GevPersistentDefaultGateway", "GevCurrentDefaultGateway", "GevSCDA", "GevSCSP",
             "DeviceStreamChannelPacketSize", "SensorShutterMode" })
        EXPECT_NE(mono->propertyItemByName(QString::fromLatin1(name)), nullptr) << name;
    // What follows looks at visibility, values and entries of the items, which are filled by the
    // readers and not by the build.
    ASSERT_TRUE(waitFirstRead(mono));
    ASSERT_TRUE(waitIdle(mono));
    const auto item = [&](VeskFeatureTree* tree, const char* name) {
        return tree->propertyItemByName(QString::fromLatin1(name));
    };
    EXPECT_EQ(item(mono, "Gamma")->visibilityString(), QStringLiteral("Expert"));
    EXPECT_EQ(item(mono, "ScanMode")->visibilityString(), QStringLiteral("Guru"));
    EXPECT_EQ(item(mono, "TLParamsLocked")->visibilityString(), QStringLiteral("Invisible"));
    EXPECT_FALSE(item(mono, "SensorShutterMode")->visible()) << "not implemented on this sensor";
    auto* mac = dynamic_cast<CTreeIntergerItemValue*>(item(mono, "GevMACAddress")->value());
    ASSERT_NE(mac, nullptr);
    // The item is an integer like any other to the camera; its type decides that the editor treats
    // the number as an address. The IP item below shows this in its display text, where the number
    // appears in dotted form.
    EXPECT_EQ(mac->type(), CTreeIntergerItemValue::MacAddress);
    auto* ip = dynamic_cast<CTreeIntergerItemValue*>(item(mono, "GevPersistentIPAddress")->value());
    EXPECT_EQ(ip->type(), CTreeIntergerItemValue::IPv4Address);
    EXPECT_EQ(ip->displayValue(), QStringLiteral("192.168.10.11"));
    // An entry implemented on GigE cameras only, an entry locked by the
    // transport lock (not set while not grabbing).
    auto* source = dynamic_cast<CTreeEnumationItemValue*>(item(mono, "TriggerSource")->value());
    EXPECT_TRUE(source->nameMap().contains(QStringLiteral("Action1")));
    auto* mode = dynamic_cast<CTreeEnumationItemValue*>(item(mono, "AcquisitionMode")->value());
    EXPECT_TRUE(mode->nameMap().contains(QStringLiteral("SingleFrame")));
    // The exposure is listed by two categories.
    int exposures = 0;
    // The list keeps repeats, which is why counting it tells how many categories list the feature.
    for (const QString& name : mono->categoryFeatures())
        exposures += name == QLatin1String("ExposureTime");
    EXPECT_EQ(exposures, 2);
    // Each of its rows shows what the camera holds, not only the last one built.
    std::vector<const Item*> rows;
    // A walk over the whole tree with its own stack, since the lookup by name returns just one of
    // the two items. The order in which rows are found plays no part in the checks.
    std::vector<const Item*> below { mono->rootItem() };
    while (!below.empty()) {
        const Item* at = below.back();
        below.pop_back();
        for (const Item* child : at->children()) {
            // The item type leaves out copies, which carry the same node name but are of another
            // kind.
            if (child->itemType() == Item::ItemType_Feature
                && child->value()->m_strNodeName == QLatin1String("ExposureTime"))
                rows.push_back(child);
            below.push_back(child);
        }
    }
    ASSERT_EQ(rows.size(), 2u);
    for (const Item* row : rows) {
        auto* exposure = dynamic_cast<CTreeFloatItemValue*>(row->value());
        ASSERT_NE(exposure, nullptr);
        // Both rows must have been filled by the read, the one that the lookup by name does not
        // return included.
        EXPECT_FLOAT_EQ(exposure->m_fValue, 5000.0f);
        EXPECT_EQ(exposure->displayName(), QStringLiteral("Exposure Time"));
    }

    VeskFeatureTree* colour = connect(72, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    for (const char* name : { "AutoFunctionAOIWidth", "AutoFunctionAOIHeight", "AutoFunctionAOIOffsetX",
             "AutoFunctionAOIOffsetY", "BalanceRatioSelector" })
        EXPECT_NE(colour->propertyItemByName(QString::fromLatin1(name)), nullptr) << name;
    VeskFeatureTree* line = connect(74, LUMO_INTERFACE_CAMERALINK, SimCamera::kCameraLinkSerial);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->propertyItemByName(QStringLiteral("ShadingCorrection")), nullptr);
    // In this model the name belongs to a category, so the lookup by name has to return category
    // items as well as features.
    EXPECT_EQ(
        line->propertyItemByName(QStringLiteral("ShadingCorrection"))->itemType(), Item::ItemType_Category);
    VeskFeatureTree* thermal = connect(75, LUMO_INTERFACE_GIGE, "VKTH0005");
    ASSERT_NE(thermal, nullptr);
    for (const char* name : { "RegionDisplaySelector", "PalettesMode", "TempControlLoad" })
        EXPECT_NE(thermal->propertyItemByName(QString::fromLatin1(name)), nullptr) << name;
    // The first reads of these trees are let run to their end, so the teardown does not begin in
    // the middle of them.
    for (VeskFeatureTree* tree : { colour, line, thermal }) {
        ASSERT_TRUE(waitFirstRead(tree));
        ASSERT_TRUE(waitIdle(tree));
    }
}

} // namespace

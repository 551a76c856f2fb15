// The dependency index of a camera's XML: what a write makes stale, pairs,
// selectors, locks and polling, over small fixture XMLs.

#include <VeskFeatureIndex.h>

#include <QDomDocument>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// An index over an XML body; the tree features are the names listed.
struct Index {
    // Runs the builders one by one in a fixed order: the element map and the tree features have to
    // be set first, as the tables are made from them. The body gets a root element around it, so
    // it may hold several nodes or none.
    Index(const QString& body, const QStringList& treeFeatures)
    {
        const bool parsed
            = document.setContent(QStringLiteral("<RegisterDescription>%1</RegisterDescription>").arg(body));
        EXPECT_TRUE(parsed);
        QMap<QString, QDomElement> elements;
        VeskFeatureIndex::GenerateDomElementMap(document.documentElement(), elements);
        index.setElementMap(elements);
        index.setTreeFeatures(treeFeatures);
        index.ResetFeaturesInvalidatorMap(document.documentElement());
        index.GenerateFeaturePValueList();
        index.GenerateFeaturePairList();
        index.GenerateFeaturesTLParamsLocked();
        index.GeneratePSelectedList();
        index.GenerateFeatureNoCacheList();
    }
    QSet<QString> stale(const QString& name) const
    {
        // Repeats are checked on the list, before the set swallows them. A repeated name would
        // mean reading the same feature twice after a write.
        const QStringList list = index.GetFeatureInvalidatorList(name);
        EXPECT_EQ(QSet<QString>(list.cbegin(), list.cend()).size(), list.size()) << "repeats";
        return QSet<QString>(list.cbegin(), list.cend());
    }
    // Declared before the index and so destroyed after it, because the index holds elements that
    // belong to this document.
    QDomDocument document;
    VeskFeatureIndex index;
};

QSet<QString> set(std::initializer_list<const char*> names)
{
    QSet<QString> out;
    for (const char* n : names)
        out.insert(QString::fromLatin1(n));
    return out;
}

// One write in one small XML. The comparison is by set, so a case fixes which features are read
// again but not in what order.
struct StaleCase {
    const char* what;
    const char* body;
    // Nodes of the body that are not listed here serve as links but are not expected in the
    // result. With SensorWidth written, the way goes over WidthMax_Calc to WidthMax and on to
    // Width, and WidthMax_Calc itself is left out.
    const char* features; // tree features, space separated
    const char* written;
    // Contains the written feature in every case. The names live in arrays that last as long as
    // the table; copying a case copies just the reference to them, so no case should outlive the
    // table.
    std::initializer_list<const char*> expected;
};

TEST(FeatureIndex, FeaturesToReadAgainAfterAWrite)
{
    // The way runs against the references: F and Lim both have F_Reg as pValue, and G has Lim as
    // pMin, so writing F gives F and G. For the register Status, writing Stop reaches BitA and
    // BitB and through them Active and Wait, but not Start. The acquisition and packet-size pairs
    // are fixed: they appear even when the XML and the tree features have neither name. The cases
    // with cycles also check that the walk ends at all.
    const StaleCase cases[] = {
        { "a feature nobody depends on gives itself only",
            "<Integer Name='A'><Value>1</Value></Integer><Integer Name='B'><Value>2</Value></Integer>", "A B",
            "A", { "A" } },
        { "a node listed in pMax makes its feature stale",
            "<Integer Name='Width'><pMax>WidthMax</pMax></Integer>"
            "<Integer Name='WidthMax'><pValue>WidthMax_Calc</pValue></Integer>"
            "<IntSwissKnife Name='WidthMax_Calc'><pVariable Name='S'>SensorWidth</pVariable></IntSwissKnife>"
            "<Integer Name='SensorWidth'><Value>8</Value></Integer>",
            "Width WidthMax SensorWidth", "SensorWidth", { "SensorWidth", "Width", "WidthMax" } },
        { "a feature whose pValue another feature's invalidator lists re-reads that feature",
            "<Integer Name='F'><pValue>F_Reg</pValue></Integer><IntReg Name='F_Reg'/>"
            "<Integer Name='G'><pMin>Lim</pMin></Integer><Integer "
            "Name='Lim'><pValue>F_Reg</pValue></Integer>",
            "F G", "F", { "F", "G" } },
        { "StructEntry bits take the register's pInvalidators that precede them",
            "<StructReg Name='Status'><pInvalidator>Start</pInvalidator><pInvalidator>Stop</pInvalidator>"
            "<StructEntry Name='BitA'><Bit>0</Bit></StructEntry><StructEntry "
            "Name='BitB'><Bit>1</Bit></StructEntry>"
            "</StructReg>"
            "<Boolean Name='Active'><pValue>BitA</pValue></Boolean><Boolean "
            "Name='Wait'><pValue>BitB</pValue></Boolean>"
            "<Command Name='Start'/><Command Name='Stop'/>",
            "Active Wait Start Stop", "Stop", { "Stop", "Active", "Wait" } },
        { "AcquisitionStart pairs with AcquisitionStop though the XML has neither", "<Integer Name='X'/>",
            "X", "AcquisitionStart", { "AcquisitionStart", "AcquisitionStop" } },
        { "AcquisitionStop pairs with AcquisitionStart", "<Command Name='AcquisitionStop'/>",
            "AcquisitionStop", "AcquisitionStop", { "AcquisitionStart", "AcquisitionStop" } },
        { "the two packet-size nodes pair whether declared or not", "", "", "GevSCPSPacketSize",
            { "GevSCPSPacketSize", "DeviceStreamChannelPacketSize" } },
        { "and the other way", "<Integer Name='DeviceStreamChannelPacketSize'/>",
            "DeviceStreamChannelPacketSize", "DeviceStreamChannelPacketSize",
            { "GevSCPSPacketSize", "DeviceStreamChannelPacketSize" } },
        { "a selector re-reads what it selects",
            "<Enumeration "
            "Name='LineSelector'><pSelected>LineMode</pSelected><pSelected>LineSource</pSelected>"
            "</Enumeration><Enumeration Name='LineMode'/><Enumeration Name='LineSource'/>",
            "LineSelector LineMode LineSource", "LineSelector",
            { "LineSelector", "LineMode", "LineSource" } },
        { "features sharing a pVariable re-read each other",
            "<Converter Name='A'><pVariable Name='V'>Raw</pVariable></Converter>"
            "<Converter Name='B'><pVariable Name='V'>Raw</pVariable></Converter>",
            "A B", "A", { "A", "B" } },
        { "a feature paired through a two-step pValue chain re-reads its partner",
            "<Float Name='ExposureTime'><pValue>ExposureTime_Conv</pValue></Float>"
            "<Converter Name='ExposureTime_Conv'><pValue>ExposureTimeRaw</pValue></Converter>"
            "<Integer Name='ExposureTimeRaw'><Value>5</Value></Integer>",
            "ExposureTime ExposureTimeRaw", "ExposureTimeRaw", { "ExposureTimeRaw", "ExposureTime" } },
        { "a reference cycle through pValue, pVariable and pMin ends",
            "<Integer Name='A'><pValue>B</pValue></Integer><Integer "
            "Name='B'><pMin>C</pMin><pValue>A</pValue></Integer>"
            "<IntSwissKnife Name='C'><pVariable Name='X'>A</pVariable><pVariable "
            "Name='Y'>B</pVariable></IntSwissKnife>",
            "A B", "A", { "A", "B" } },
        { "a formula shown as a feature goes stale with the features it reads",
            "<IntSwissKnife Name='PayloadSize'><pVariable Name='W'>Width</pVariable>"
            "<pVariable Name='H'>Height</pVariable><Formula>W * H</Formula></IntSwissKnife>"
            "<Integer Name='Width'><pValue>WidthReg</pValue></Integer><IntReg Name='WidthReg'/>"
            "<Integer Name='Height'><Value>2</Value></Integer>",
            "Width Height PayloadSize", "Width", { "Width", "PayloadSize" } },
        { "and with the registers it reads, through the features they hold",
            "<SwissKnife Name='Ratio'><pVariable Name='W'>WidthReg</pVariable><Formula>W / 2</Formula>"
            "</SwissKnife><Integer Name='Width'><pValue>WidthReg</pValue></Integer><IntReg Name='WidthReg'/>",
            "Width Ratio", "Width", { "Width", "Ratio" } },
        { "a converter shown as a feature goes stale with its raw value",
            "<Converter Name='Exposure'><pVariable Name='G'>Gear</pVariable><pValue>ExposureRaw</pValue>"
            "<FormulaTo>FROM</FormulaTo><FormulaFrom>TO</FormulaFrom></Converter>"
            "<Integer Name='ExposureRaw'><Value>5</Value></Integer><Integer "
            "Name='Gear'><Value>1</Value></Integer>",
            "Exposure ExposureRaw Gear", "ExposureRaw", { "ExposureRaw", "Exposure" } },
        { "an integer converter likewise",
            "<IntConverter Name='Scaled'><pValue>ScaledRaw</pValue><FormulaTo>FROM</FormulaTo>"
            "<FormulaFrom>TO</FormulaFrom></IntConverter><Integer "
            "Name='ScaledRaw'><Value>5</Value></Integer>",
            "Scaled ScaledRaw", "ScaledRaw", { "ScaledRaw", "Scaled" } },
        { "a feature referring to itself ends",
            "<Integer Name='A'><pValue>A</pValue><pInvalidator>A</pInvalidator></Integer>", "A", "A",
            { "A" } },
    };
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Skipping empty parts matters for the case without features: its empty text must give an
        // empty list and not a list with one empty name.
        const Index index(QString::fromLatin1(c.body),
            QString::fromLatin1(c.features).split(QLatin1Char(' '), Qt::SkipEmptyParts));
        EXPECT_EQ(index.stale(QString::fromLatin1(c.written)), set(c.expected));
    }
}

TEST(FeatureIndex, SkipSelfLeavesNothingForAFeatureNobodyDependsOn)
{
    const Index index(QStringLiteral("<Integer Name='A'/>"), { QStringLiteral("A") });
    // The list holds the written feature itself, and only once, so a caller that does not want to
    // read it again can drop it with a single removeOne().
    QStringList list = index.index.GetFeatureInvalidatorList(QStringLiteral("A"));
    list.removeOne(QStringLiteral("A"));
    EXPECT_TRUE(list.isEmpty());
}

struct PollingCase {
    const char* what;
    const char* body; // defines node "F"
    // 0 means that the map must have no entry for F, not that it has an entry of 0.
    int period; // 0: no entry
};

TEST(FeatureIndex, PollingPeriods)
{
    const auto polled = [](int ms) {
        return QStringLiteral("<Float Name='F'><PollingTime>%1</PollingTime></Float>").arg(ms).toLatin1();
    };
    // The table below keeps bare pointers into these byte arrays, so they need names and must live
    // as long as the table. Pointers into temporaries would dangle as soon as the table is built.
    const QByteArray p1 = polled(1), p24 = polled(24), p25 = polled(25), p74 = polled(74), p75 = polled(75),
                     p124 = polled(124), p125 = polled(125), p1000 = polled(1000), p0 = polled(0);
    // The expected periods are the time rounded to the nearest multiple of 50, but at least 50: 74
    // gives 50, 75 gives 100, 124 gives 100, 125 gives 150, and 1 is raised to 50. A time that is
    // zero, negative or no number counts as none; an uncached node then falls back to 2000. The
    // search follows the children in their order: an own time of 500 before pValue wins over the
    // 100 behind it, while a reference with time 0 is passed over and the later 200 is taken.
    const PollingCase cases[] = {
        { "1 ms gives 50", p1.constData(), 50 },
        { "24 ms gives 50", p24.constData(), 50 },
        { "25 ms gives 50", p25.constData(), 50 },
        { "74 ms gives 50", p74.constData(), 50 },
        { "75 ms gives 100", p75.constData(), 100 },
        { "124 ms gives 100", p124.constData(), 100 },
        { "125 ms gives 150", p125.constData(), 150 },
        { "1000 ms gives 1000", p1000.constData(), 1000 },
        { "0 gives none", p0.constData(), 0 },
        { "text that is no number gives none", "<Float Name='F'><PollingTime>soon</PollingTime></Float>", 0 },
        { "a negative time gives none", "<Float Name='F'><PollingTime>-50</PollingTime></Float>", 0 },
        { "0 on an uncached node gives 2000",
            "<Float Name='F'><PollingTime>0</PollingTime><Cachable>NoCache</Cachable></Float>", 2000 },
        { "text on an uncached node gives 2000",
            "<Float Name='F'><PollingTime>x</PollingTime><Cachable>NoCache</Cachable></Float>", 2000 },
        { "uncached through pValue gives 2000",
            "<Float Name='F'><pValue>R</pValue></Float><FloatReg "
            "Name='R'><Cachable>NoCache</Cachable></FloatReg>",
            2000 },
        { "another Cachable text does not uncache, and the search goes on",
            "<Float "
            "Name='F'><Cachable>WriteThrough</Cachable><pVariable>R</pVariable><Cachable>NoCache</Cachable></"
            "Float>"
            "<IntReg Name='R'/>",
            2000 },
        { "Cachable WriteAround alone is cached", "<Float Name='F'><Cachable>WriteAround</Cachable></Float>",
            0 },
        { "a polling time behind pValue counts",
            "<Float Name='F'><pValue>R</pValue></Float><FloatReg "
            "Name='R'><PollingTime>300</PollingTime></FloatReg>",
            300 },
        { "the node's own polling time ends the search before a later reference",
            "<Float Name='F'><PollingTime>500</PollingTime><pValue>R</pValue></Float>"
            "<FloatReg Name='R'><PollingTime>100</PollingTime></FloatReg>",
            500 },
        { "a reference without polling is passed over",
            "<Float Name='F'><pValue>R</pValue><PollingTime>200</PollingTime></Float>"
            "<FloatReg Name='R'><PollingTime>0</PollingTime></FloatReg>",
            200 },
        { "a polling cycle through pValue and pVariable ends",
            "<Float Name='F'><pValue>G</pValue></Float><Float Name='G'><pVariable>F</pVariable></Float>", 0 },
        { "an uncached cycle ends",
            "<Float Name='F'><pValue>G</pValue></Float><Float "
            "Name='G'><pValue>F</pValue><Cachable>NoCache</Cachable>"
            "</Float>",
            2000 },
    };
    for (const PollingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Index index(QString::fromLatin1(c.body), { QStringLiteral("F") });
        const auto& map = index.index.pollingTimes();
        // Asked with contains(), because value() gives 0 for a missing name as well as for a
        // stored 0 and could not tell the two apart.
        if (c.period == 0)
            EXPECT_FALSE(map.contains(QStringLiteral("F")));
        else
            EXPECT_EQ(map.value(QStringLiteral("F")), c.period);
    }
}

TEST(FeatureIndex, LocksSelectorsAndPairsCoverTreeFeaturesOnly)
{
    // Hidden has the same lock as Width but is not a tree feature, so it must not appear among the
    // locked ones. Height has an empty lock element and counts as locked all the same: the element
    // decides, not its text.
    const Index index(QStringLiteral("<Integer Name='Width'><pIsLocked>TLParamsLocked</pIsLocked></Integer>"
                                     "<Integer Name='Height'><pIsLocked></pIsLocked></Integer>"
                                     "<Integer Name='Hidden'><pIsLocked>TLParamsLocked</pIsLocked></Integer>"
                                     "<Enumeration Name='TriggerSelector'><pSelected>TriggerMode</pSelected>"
                                     "<pSelected>TriggerSource</pSelected></Enumeration>"),
        { QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("TriggerSelector") });
    // In name order, whatever the lock's text.
    EXPECT_EQ(
        index.index.lockedFeatures(), (QStringList { QStringLiteral("Height"), QStringLiteral("Width") }));
    QStringList selected;
    // TriggerMode and TriggerSource are neither nodes of this XML nor tree features. Only the
    // selector has to be a tree feature; the names it selects are taken as they stand, in document
    // order.
    ASSERT_TRUE(index.index.GetFeaturePSelectedList(QStringLiteral("TriggerSelector"), selected));
    EXPECT_EQ(selected, (QStringList { QStringLiteral("TriggerMode"), QStringLiteral("TriggerSource") }));
    // The same list is passed in with two names still in it. For a feature that selects nothing
    // the call returns false and also empties the list, so a caller cannot go on with the names of
    // the feature before.
    EXPECT_FALSE(index.index.GetFeaturePSelectedList(QStringLiteral("Width"), selected));
    EXPECT_TRUE(selected.isEmpty());
    // One relation for each pSelected element, so a selector with two of them gives two entries,
    // in document order and with their flag false.
    ASSERT_EQ(index.index.selectorRelations().size(), 2);
    EXPECT_EQ(index.index.selectorRelations().at(1).strSelector, QStringLiteral("TriggerSelector"));
    EXPECT_EQ(index.index.selectorRelations().at(1).strSelected, QStringLiteral("TriggerSource"));
    EXPECT_FALSE(index.index.selectorRelations().at(1).bFlag);
}

// GenerateTreeFeatureTables() fills in one pass what the separate builders fill in several. The
// two ways must stay equal: a change to the rules of one has to be made in the other too.
TEST(FeatureIndex, TheOneWalkOverTheTreeFeaturesMakesWhatTheFourBuildersMake)
{
    const QString body = QStringLiteral(
        "<Float Name='ExposureTime'><pValue>Conv</pValue><pIsLocked>L</pIsLocked></Float>"
        "<Converter Name='Conv'><pValue>Raw</pValue></Converter><Integer Name='Raw'/>"
        "<Enumeration "
        "Name='Sel'><pSelected>Raw</pSelected><pValue>SelReg</pValue><pSelected>ExposureTime</pSelected>"
        "<pValue>Other</pValue></Enumeration><IntReg Name='SelReg'/>"
        "<Integer Name='Lone'><pIsLocked/><pValue></pValue></Integer>");
    // Missing has no element in the XML. It checks that both ways treat a tree feature without a
    // node alike.
    const QStringList features = { "ExposureTime", "Raw", "Sel", "Lone", "Missing" };
    const Index apart(body, features);
    VeskFeatureIndex together;
    // Both indexes work on the elements of the same document, which lives in apart, so a
    // difference can come only from the builders.
    together.setElementMap(apart.index.elementMap());
    together.setTreeFeatures(features);
    together.GenerateTreeFeatureTables();
    EXPECT_EQ(together.pValues(), apart.index.pValues());
    EXPECT_EQ(together.pairs(), apart.index.pairs());
    EXPECT_EQ(together.lockedFeatures(), apart.index.lockedFeatures());
    EXPECT_EQ(together.pSelected(), apart.index.pSelected());
    // An assertion and not an expectation, because the loop below reads both lists by the same
    // position and must not run past the shorter one.
    ASSERT_EQ(together.selectorRelations().size(), apart.index.selectorRelations().size());
    for (int i = 0; i < together.selectorRelations().size(); ++i) {
        EXPECT_EQ(together.selectorRelations().at(i).strSelector,
            apart.index.selectorRelations().at(i).strSelector);
        EXPECT_EQ(together.selectorRelations().at(i).strSelected,
            apart.index.selectorRelations().at(i).strSelected);
    }
    // ExposureTime leads over Conv to Raw. The pair is kept under the name at the far end of that
    // chain, with the feature that starts it as the value, so a write to Raw finds ExposureTime.
    EXPECT_EQ(apart.index.pairs().value(QStringLiteral("Raw")), QStringLiteral("ExposureTime"));
    // Sel has two pValue elements, SelReg and Other, and the first one counts.
    EXPECT_EQ(apart.index.pValues().value(QStringLiteral("Sel")), QStringLiteral("SelReg"));
    // An empty pValue element is kept as an entry with an empty text. value() gives the same for a
    // name that is absent, so the check with contains() is needed to see the entry.
    EXPECT_EQ(apart.index.pValues().value(QStringLiteral("Lone")), QString());
    EXPECT_TRUE(apart.index.pValues().contains(QStringLiteral("Lone")));
}

TEST(FeatureIndex, ElementMapKeepsTheFirstElementUnlessALaterOneIsAFeature)
{
    QDomDocument document;
    // The map has one element for a name, and four situations are tried. For A the later Port does
    // not replace the IntReg. For B the later Float does replace the MaskedIntReg. The Category C
    // is found inside a Group and keeps its place against the SwissKnife that follows. The entry
    // of the enumeration must stay out of the map, together with what lies below it.
    ASSERT_TRUE(document.setContent(
        QStringLiteral("<R><IntReg Name='A'><Address>1</Address></IntReg><Port Name='A'/>" // IntReg stays
                       "<MaskedIntReg Name='B'/><Float Name='B'/>" // Float replaces
                       "<Enumeration Name='E'><EnumEntry Name='On'><Value>1</Value><Integer "
                       "Name='Deep'/></EnumEntry></Enumeration>"
                       "<Group><Category Name='C'/></Group><SwissKnife Name='C'/></R>")));
    QMap<QString, QDomElement> map;
    VeskFeatureIndex::GenerateDomElementMap(document.documentElement(), map);
    EXPECT_EQ(map.value(QStringLiteral("A")).tagName(), QStringLiteral("IntReg"));
    EXPECT_EQ(map.value(QStringLiteral("B")).tagName(), QStringLiteral("Float"));
    EXPECT_EQ(map.value(QStringLiteral("C")).tagName(), QStringLiteral("Category"));
    // Entry names such as On can occur in many enumerations, and as keys they would stand beside
    // the real nodes. The walk does not go into an entry either, so the Integer named Deep is not
    // found.
    EXPECT_FALSE(map.contains(QStringLiteral("On")));
    EXPECT_FALSE(map.contains(QStringLiteral("Deep")));
    EXPECT_FALSE(map.contains(QStringLiteral("R")));
}

TEST(FeatureIndex, DeepNestingIsWalkedWithoutRecursion)
{
    // Far deeper than any real description; the XML reader itself and the
    // document's own teardown set the limit of what can be tried.
    QString xml;
    constexpr int kDepth = 10000;
    // A level takes 15 characters, 7 to open and 8 to close, so 40 for each is ample and the text
    // grows without being copied again and again.
    xml.reserve(kDepth * 40);
    for (int i = 0; i < kDepth; ++i)
        xml += QStringLiteral("<Group>");
    xml += QStringLiteral("<Integer Name='Leaf'><pValue>Leaf</pValue></Integer>");
    for (int i = 0; i < kDepth; ++i)
        xml += QStringLiteral("</Group>");
    // Reading the XML is a precondition and so asserted: if the reader refused this depth, the
    // checks below would say nothing about the walk.
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral("<R>%1</R>").arg(xml)));
    QMap<QString, QDomElement> map;
    // A walk that called itself for each level would need 10000 nested calls to reach Leaf. The
    // same holds for ResetFeaturesInvalidatorMap() below, which goes through the document from its
    // root as well.
    VeskFeatureIndex::GenerateDomElementMap(document.documentElement(), map);
    EXPECT_TRUE(map.contains(QStringLiteral("Leaf")));
    VeskFeatureIndex index;
    index.setElementMap(map);
    index.setTreeFeatures({ QStringLiteral("Leaf") });
    index.ResetFeaturesInvalidatorMap(document.documentElement());
    // Leaf names itself as its pValue, so the reference from the deepest element has to show up in
    // the table. An empty table would mean that the walk stopped before it got there.
    EXPECT_TRUE(index.invalidators().contains(QStringLiteral("Leaf")));
}

} // namespace

/*
 * Indexes the nodes of a camera's XML description and answers which features go stale when one of
 * them changes. The index rests on two inputs, the name-to-element map and the names of the
 * features in the tree; both must be set before a builder runs, since the builders resolve
 * references through the first and walk or test the second. The builders then fill tables for
 * references, polling and selectors, and the lookups read those tables without touching the XML.
 * GetFeatureInvalidatorList joins most of the tables, so it answers fully only after the builders
 * have run on the same inputs.
 */
#include "VeskFeatureIndex.h"

#include <QStringView>

#include <QVarLengthArray>

#include <cmath>
#include <vector>

namespace {

// The comparison is exact and case-sensitive: "integer" does not match "Integer".
bool isOneOf(const QString& tag, std::initializer_list<const char*> tags)
{
    for (const char* t : tags) {
        if (tag == QLatin1String(t))
            return true;
    }
    return false;
}

// The tags of nodes whose references make a feature's invalidators.
bool isIndexedFeatureTag(const QString& tag)
{
    return isOneOf(tag,
        { "Enumeration", "Integer", "IntReg", "Boolean", "Float", "Converter", "Command", "StringReg",
            "String" });
}

// Nodes that compute their value from the nodes they read (pVariable,
// pValue): a camera's file may show one as a feature of its own.
bool isFormulaTag(const QString& tag)
{
    return isOneOf(tag, { "SwissKnife", "IntSwissKnife", "Converter", "IntConverter" });
}

// References that are followed for what lies behind them, while the name they hold does not itself
// become an invalidator. pValue and pVariable are handled apart, because their names are recorded
// too.
bool isCollectedReference(const QString& tag)
{
    return isOneOf(tag, { "pMin", "pMax", "pInc", "pIsLocked", "pIsImplemented", "pIsAvailable" });
}

// Looks at direct children only and takes the first match. The flag tells a missing child from one
// with empty text, as both return an empty string.
QString firstChildText(const QDomElement& element, const QString& tag, bool* found)
{
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.tagName() == tag) {
            *found = true;
            return c.text();
        }
    }
    *found = false;
    return QString();
}

} // namespace

// ---- element map and helpers ------------------------------------------------

bool VeskFeatureIndex::isFeatureOrCategoryTag(const QString& tag)
{
    // The same tags as isIndexedFeatureTag plus "Category". SwissKnife, IntSwissKnife and
    // IntConverter are left out, so a formula never displaces a feature of the same name in the
    // element map.
    return isOneOf(tag,
        { "Category", "Boolean", "Command", "Integer", "IntReg", "Enumeration", "Float", "Converter",
            "StringReg", "String" });
}

// The form for the map alone: with no list to fill, the walk skips whole EnumEntry subtrees.
void VeskFeatureIndex::GenerateDomElementMap(const QDomElement& element, QMap<QString, QDomElement>& map)
{
    GenerateDomElementMap(element, map, nullptr);
}

void VeskFeatureIndex::GenerateDomElementMap(
    const QDomElement& element, QMap<QString, QDomElement>& map, QVector<QDomElement>* indexed)
{
    // The walk starts at the children, so the root has to be tested here. Its name does not enter
    // the map.
    if (indexed && !element.isNull()
        && (isIndexedFeatureTag(element.tagName()) || isFormulaTag(element.tagName())))
        indexed->append(element);
    // Pre-order without recursion: the stack holds the elements whose
    // following siblings are still to come, and whether they lie below an
    // entry (whose names stay out of the map).
    struct Parent {
        QDomElement element;
        // The state of the level the element stands on, not of its children; it is put back when
        // the walk returns to that level.
        bool inEntry;
    };
    std::vector<Parent> parents;
    QDomElement e = element.firstChildElement();
    bool inEntry = false;
    for (;;) {
        // A null element means the siblings of this level are used up. The walk goes on behind the
        // parent, or ends when no parent is left.
        if (e.isNull()) {
            if (parents.empty())
                break;
            e = parents.back().element.nextSiblingElement();
            inEntry = parents.back().inEntry;
            parents.pop_back();
            continue;
        }
        const QString tag = e.tagName();
        const bool entry = inEntry || tag == QLatin1String("EnumEntry");
        // Done before the entry test, so nodes nested in an EnumEntry are collected for indexing
        // although their names stay out of the map.
        if (indexed && (isIndexedFeatureTag(tag) || isFormulaTag(tag)))
            indexed->append(e);
        if (!entry) {
            const QString name = e.attribute(QStringLiteral("Name"));
            if (!name.isEmpty()) {
                // For a name that occurs twice the first element stays, unless a later one has a
                // feature or category tag. With IntSwissKnife "A", then Integer "A", then
                // IntSwissKnife "A", the map ends with the Integer. Between two feature elements
                // the later one wins.
                auto it = map.find(name);
                if (it == map.end())
                    map.insert(name, e);
                else if (isFeatureOrCategoryTag(tag))
                    it.value() = e;
            }
        } else if (!indexed) {
            // Nothing below an entry counts for the map alone.
            e = e.nextSiblingElement();
            continue;
        }
        QDomElement child = e.firstChildElement();
        if (!child.isNull()) {
            // Stores the flag of this element's own level, not the one for its children. Storing
            // the latter would keep the names of all siblings after an EnumEntry out of the map.
            parents.push_back({ e, inEntry });
            inEntry = entry;
            e = child;
        } else {
            e = e.nextSiblingElement();
        }
    }
}

// Searches the given list only, not the children of its nodes; the first match wins, and nodes
// that are not elements are skipped. The result is a null element when nothing matches.
QDomElement VeskFeatureIndex::findElement(const QString& name, const QDomNodeList& list)
{
    for (int i = 0; i < list.count(); ++i) {
        const QDomElement e = list.at(i).toElement();
        if (!e.isNull() && e.attribute(QStringLiteral("Name")) == name)
            return e;
    }
    return QDomElement();
}

// Returns true for a pValue child with empty text as well; when there is none, the caller's string
// keeps its old content.
bool VeskFeatureIndex::GetPValueText(const QDomElement* element, QString& out)
{
    if (!element)
        return false;
    bool found = false;
    const QString text = firstChildText(*element, QStringLiteral("pValue"), &found);
    if (found)
        out = text;
    return found;
}

// Works as GetPValueText does: the first pIsLocked child counts, and the output is written only on
// success.
bool VeskFeatureIndex::GetPIsLockedText(const QDomElement* element, QString& out)
{
    if (!element)
        return false;
    bool found = false;
    const QString text = firstChildText(*element, QStringLiteral("pIsLocked"), &found);
    if (found)
        out = text;
    return found;
}

// Pre-order search below the start element, which is itself not compared. Unlike the element map
// it also looks inside EnumEntry nodes and takes the first match whatever its tag, so for a
// repeated name the two can give different elements. The output is untouched on failure.
bool VeskFeatureIndex::GetFeatureNode(const QString& name, QDomElement& start, QDomElement& out)
{
    if (start.isNull())
        return false;
    std::vector<QDomElement> parents;
    QDomElement e = start.firstChildElement();
    for (;;) {
        if (e.isNull()) {
            if (parents.empty())
                return false;
            e = parents.back().nextSiblingElement();
            parents.pop_back();
            continue;
        }
        if (e.attribute(QStringLiteral("Name")) == name) {
            out = e;
            return true;
        }
        QDomElement child = e.firstChildElement();
        if (!child.isNull()) {
            parents.push_back(e);
            e = child;
        } else {
            e = e.nextSiblingElement();
        }
    }
}

// Neither tag has precedence: whichever child comes first in the document gives the answer. Empty
// text means that neither is there, or that the first one is empty.
QString VeskFeatureIndex::GetValueAccessMode(QDomElement& element)
{
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString tag = c.tagName();
        if (tag == QLatin1String("ImposedAccessMode") || tag == QLatin1String("AccessMode"))
            return c.text();
    }
    return QString();
}

// Keeps the same content twice: the sorted map, and a hash for the many lookups by name in
// GetDomElementNode. Both must be replaced together. The elements are handles that share their
// nodes with the document, not deep copies. Tables built earlier are not refreshed here.
void VeskFeatureIndex::setElementMap(const QMap<QString, QDomElement>& map)
{
    m_mapDomElement = map;
    m_hashDomElement.clear();
    m_hashDomElement.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        m_hashDomElement.insert(it.key(), it.value());
}

// A name stored with a null element counts as not found, but the output has then been overwritten
// with that null element.
bool VeskFeatureIndex::GetDomElementNode(const QString& name, QDomElement& out) const
{
    auto it = m_hashDomElement.constFind(name);
    if (it == m_hashDomElement.constEnd())
        return false;
    out = it.value();
    return !out.isNull();
}

// ---- builders ---------------------------------------------------------------

void VeskFeatureIndex::setTreeFeatures(const QStringList& names)
{
    // The sorted list gives the builders a fixed order, which decides the winner where a later
    // insert replaces an earlier one; the set answers membership. Duplicates stay in the list and
    // vanish in the set.
    m_listTreeFeatures = names;
    m_listTreeFeatures.sort();
    m_setTreeFeatures = QSet<QString>(names.cbegin(), names.cend());
}

// Empties the inputs and the derived tables together, so that no lookup can mix names of one
// camera description with elements of another.
void VeskFeatureIndex::clear()
{
    m_mapDomElement.clear();
    m_hashDomElement.clear();
    m_listTreeFeatures.clear();
    m_setTreeFeatures.clear();
    m_mapInvalidators.clear();
    m_mapPVariables.clear();
    m_mapPValue.clear();
    m_mapFeaturePair.clear();
    m_mapPSelected.clear();
    m_listLockedFeatures.clear();
    m_mapPollingTime.clear();
    m_listSelectorRelations.clear();
}

// Walks the document just to collect the nodes to index and drops the map this yields. References
// are still resolved through the map given to setElementMap, which must be set before.
void VeskFeatureIndex::ResetFeaturesInvalidatorMap(const QDomElement& documentElement)
{
    QMap<QString, QDomElement> unused;
    QVector<QDomElement> indexed;
    GenerateDomElementMap(documentElement, unused, &indexed);
    ResetFeaturesInvalidatorMap(indexed);
}

// Rebuilds both tables from nothing. The tree's feature names must be set by now, because they
// decide whether a formula gets an entry of its own.
void VeskFeatureIndex::ResetFeaturesInvalidatorMap(const QVector<QDomElement>& indexed)
{
    m_mapInvalidators.clear();
    m_mapPVariables.clear();
    for (const QDomElement& feature : indexed)
        InsertFeatureInvalidator(feature);
}

void VeskFeatureIndex::InsertFeatureInvalidator(const QDomElement& feature)
{
    const QString name = feature.attribute(QStringLiteral("Name"));
    // A formula shown as a feature of its own goes stale with every node it
    // reads, its pValue included; one that only serves another node is
    // indexed through that node.
    const bool formula = isFormulaTag(feature.tagName()) && isTreeFeature(name);
    // Converter is in both tag groups, so one that is no tree feature still passes here, but
    // without the extra pValue entry that a formula gets.
    if (!formula && !isIndexedFeatureTag(feature.tagName()))
        return;
    QStringList invalidators;
    QStringList pVariables;
    for (QDomElement c = feature.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString tag = c.tagName();
        if (tag == QLatin1String("pValue") || isCollectedReference(tag)) {
            if (formula && tag == QLatin1String("pValue"))
                invalidators.append(c.text());
            // A new list for each reference: a node reached through both pValue and pMin is walked
            // twice, and its invalidators may be listed twice. That does no harm, since the
            // lookups only ask whether a name is contained.
            QStringList visited;
            GenerateInvalidatorListByProperty(c.text(), invalidators, pVariables, visited);
        } else if (tag == QLatin1String("pVariable")) {
            invalidators.append(c.text());
            pVariables.append(c.text());
        }
    }
    // Each name added to the variables is added to the invalidators too, so nothing is lost by
    // returning when the latter are empty.
    if (invalidators.isEmpty())
        return;
    m_mapInvalidators.insert(name, invalidators);
    m_mapPVariables.insert(name, pVariables);
}

void VeskFeatureIndex::GenerateInvalidatorListByProperty(
    const QString& name, QStringList& invalidators, QStringList& pVariables, QStringList& visited) const
{
    // What a recursion over the references would do, with an explicit stack:
    // each frame is a node whose remaining children are still to visit.
    std::vector<QDomElement> frames;
    // A node is marked before it is looked up, which ends cycles such as A to B to A and saves a
    // second search for names that have no element. A node without children pushes a null frame,
    // which the loop pops at once.
    const auto enter = [&](const QString& node) {
        if (visited.contains(node))
            return;
        visited.append(node);
        QDomElement element;
        if (!GetDomElementNode(node, element))
            return;
        if (element.tagName() == QLatin1String("StructEntry")) {
            // The register's invalidators stand before its entries.
            for (QDomElement s = element.previousSiblingElement(); !s.isNull();
                 s = s.previousSiblingElement()) {
                if (s.tagName() == QLatin1String("pInvalidator"))
                    invalidators.append(s.text());
            }
        }
        frames.push_back(element.firstChildElement());
    };
    // Example: the start node holds pVariable "Offset" and then pValue "Reg", and Reg holds
    // pInvalidator "Mode". The invalidators become Offset, Reg, Mode and the variables Offset. The
    // start node's own name is not added here.
    enter(name);
    while (!frames.empty()) {
        QDomElement c = frames.back();
        if (c.isNull()) {
            frames.pop_back();
            continue;
        }
        // Moves the frame on before a reference is entered: entering pushes onto the vector, which
        // may move its elements, and the walk must resume at the next child once the referenced
        // node is done.
        frames.back() = c.nextSiblingElement();
        const QString tag = c.tagName();
        const QString text = c.text();
        if (tag == QLatin1String("pInvalidator")) {
            invalidators.append(text);
        } else if (tag == QLatin1String("pVariable")) {
            invalidators.append(text);
            pVariables.append(text);
            enter(text);
        } else if (tag == QLatin1String("pValue")) {
            invalidators.append(text);
            enter(text);
        } else if (isCollectedReference(tag)) {
            enter(text);
        }
    }
}

// Features without a pValue child get no entry. IsFeatureInQList and GetFeaturesNameByPValue
// depend on this table.
void VeskFeatureIndex::GenerateFeaturePValueList()
{
    m_mapPValue.clear();
    for (const QString& name : qAsConst(m_listTreeFeatures)) {
        QDomElement element;
        if (!GetDomElementNode(name, element))
            continue;
        QString text;
        if (GetPValueText(&element, text))
            m_mapPValue.insert(name, text);
    }
}

// Two features form a pair when one reaches the other over exactly two pValue steps: A to node M,
// M to B gives A-B and B-A. The middle node need not be a tree feature, but the far end must be.
void VeskFeatureIndex::GenerateFeaturePairList()
{
    m_mapFeaturePair.clear();
    for (const QString& name : qAsConst(m_listTreeFeatures)) {
        QDomElement element;
        QString first;
        if (!GetDomElementNode(name, element) || !GetPValueText(&element, first))
            continue;
        QDomElement middle;
        QString second;
        if (!GetDomElementNode(first, middle) || !GetPValueText(&middle, second))
            continue;
        // A chain that leads back to its start makes no pair. Each name has one partner: if A and
        // later B both reach C, A and B point to C, while C points to B.
        if (second != name && isTreeFeature(second)) {
            m_mapFeaturePair.insert(name, second);
            m_mapFeaturePair.insert(second, name);
        }
    }
}

// The mere presence of a pIsLocked child counts; neither its text nor the current lock state of
// the camera is looked at.
void VeskFeatureIndex::GenerateFeaturesTLParamsLocked()
{
    m_listLockedFeatures.clear();
    for (const QString& name : qAsConst(m_listTreeFeatures)) {
        QDomElement element;
        QString text;
        if (GetDomElementNode(name, element) && GetPIsLockedText(&element, text))
            m_listLockedFeatures.append(name);
    }
}

void VeskFeatureIndex::GenerateFeaturePSelectedList(const QString& name, QStringList& out)
{
    // Clears the caller's list but appends to the member list of relations, so a second call for
    // the same name repeats its relations. GeneratePSelectedList empties that list before it
    // starts.
    out.clear();
    QDomElement element;
    if (!GetDomElementNode(name, element))
        return;
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.tagName() != QLatin1String("pSelected"))
            continue;
        out.append(c.text());
        m_listSelectorRelations.append({ name, c.text(), false });
    }
}

void VeskFeatureIndex::GeneratePSelectedList()
{
    m_mapPSelected.clear();
    m_listSelectorRelations.clear();
    for (const QString& name : qAsConst(m_listTreeFeatures)) {
        QStringList selected;
        GenerateFeaturePSelectedList(name, selected);
        if (!selected.isEmpty())
            m_mapPSelected.insert(name, selected);
    }
}

// Gives in one pass over each feature's children the same tables as GenerateFeaturePValueList,
// GenerateFeaturePairList, GenerateFeaturesTLParamsLocked and GeneratePSelectedList. A change to a
// rule in one of those has to be made here as well.
void VeskFeatureIndex::GenerateTreeFeatureTables()
{
    m_mapPValue.clear();
    m_mapFeaturePair.clear();
    m_listLockedFeatures.clear();
    m_mapPSelected.clear();
    m_listSelectorRelations.clear();
    for (const QString& name : qAsConst(m_listTreeFeatures)) {
        QDomElement element;
        if (!GetDomElementNode(name, element))
            continue;
        bool havePValue = false;
        bool locked = false;
        QString pValue;
        QStringList selected;
        for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            const QString tag = c.tagName();
            if (tag == QLatin1String("pValue")) {
                // The first pValue counts, as in GetPValueText, even when its text is empty; hence
                // the flag rather than a test of the string.
                if (!havePValue)
                    pValue = c.text();
                havePValue = true;
            } else if (tag == QLatin1String("pIsLocked")) {
                locked = true;
            } else if (tag == QLatin1String("pSelected")) {
                selected.append(c.text());
                m_listSelectorRelations.append({ name, c.text(), false });
            }
        }
        if (havePValue) {
            m_mapPValue.insert(name, pValue);
            QDomElement middle;
            QString second;
            if (GetDomElementNode(pValue, middle) && GetPValueText(&middle, second) && second != name
                && isTreeFeature(second)) {
                m_mapFeaturePair.insert(name, second);
                m_mapFeaturePair.insert(second, name);
            }
        }
        if (locked)
            m_listLockedFeatures.append(name);
        if (!selected.isEmpty())
            m_mapPSelected.insert(name, selected);
    }
}

// Rounds to the nearest multiple of 50, halves upwards, and never gives 0: 120 becomes 100, 125
// becomes 150, and 20 would become 0 and is raised to 50. Negative input stays negative; the
// caller here passes positive times only.
int VeskFeatureIndex::pollingPeriod(int pollingTime)
{
    const float steps = float(pollingTime) / 50.0f + 0.5f;
    const int period = 50 * int(std::floor(steps));
    return period == 0 ? 50 : period;
}

// A positive polling time wins over the cache rule. A feature with none, or with 0, is still
// polled with period 2000 when it or a node behind it is marked NoCache; the others get no entry.
void VeskFeatureIndex::GenerateFeatureNoCacheList()
{
    m_mapPollingTime.clear();
    for (const QString& name : qAsConst(m_listTreeFeatures)) {
        const int time = GetPollingTime(name);
        if (time > 0)
            m_mapPollingTime.insert(name, pollingPeriod(time));
        else if (IsNoCacheFeature(name))
            m_mapPollingTime.insert(name, 2000);
    }
}

// Children are taken in document order, so a positive time behind a pValue that stands before the
// node's own PollingTime is returned first. 0 means that no time was found.
int VeskFeatureIndex::GetPollingTime(const QString& name) const
{
    // Depth-first through pValue and pVariable, each node once; the first
    // "PollingTime" of a node ends that node's search. The chains are short:
    // the visited nodes are kept in a small array.
    QVarLengthArray<QString, 8> visited;
    QVarLengthArray<QDomElement, 8> frames;
    const auto enter = [&](const QString& node) {
        if (visited.contains(node))
            return;
        visited.append(node);
        QDomElement element;
        if (GetDomElementNode(node, element))
            frames.push_back(element.firstChildElement());
    };
    enter(name);
    while (!frames.isEmpty()) {
        QDomElement c = frames.back();
        if (c.isNull()) {
            frames.removeLast();
            continue;
        }
        frames.back() = c.nextSiblingElement();
        const QString tag = c.tagName();
        if (tag == QLatin1String("pValue") || tag == QLatin1String("pVariable")) {
            enter(c.text());
        } else if (tag == QLatin1String("PollingTime")) {
            bool ok = false;
            // Read as decimal: text such as "0x3E8" does not parse and counts as 0.
            const int time = c.text().trimmed().toInt(&ok, 10);
            // One frame on the stack means the child belongs to the node asked for. With 0 there
            // the result is 0 at once; with 0 in a referenced node only that node's frame is
            // dropped and its parent goes on.
            const int value = ok ? time : 0;
            // The node asked for answers with its own time whatever it is; a
            // node reached through a reference only when it polls.
            if (frames.size() == 1 || value > 0)
                return value;
            frames.removeLast();
        }
    }
    return 0;
}

// Any single match among the reachable nodes decides, so the order of the visits does not matter.
// The visited list ends reference cycles, and names without an element are passed over.
bool VeskFeatureIndex::IsNoCacheFeature(const QString& name) const
{
    QVarLengthArray<QString, 8> visited;
    QVarLengthArray<QString, 8> pending;
    pending.append(name);
    while (!pending.isEmpty()) {
        const QString node = pending.back();
        pending.removeLast();
        if (visited.contains(node))
            continue;
        visited.append(node);
        QDomElement element;
        if (!GetDomElementNode(node, element))
            continue;
        for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            const QString tag = c.tagName();
            if (tag == QLatin1String("pValue") || tag == QLatin1String("pVariable"))
                pending.append(c.text());
            else if (tag == QLatin1String("Cachable") && c.text() == QLatin1String("NoCache"))
                return true;
        }
    }
    return false;
}

// ---- lookups ----------------------------------------------------------------

bool VeskFeatureIndex::IsFeatureInQList(const QString& name, const QStringList& list) const
{
    // Invalidator lists name nodes, often the register behind a feature rather than the feature.
    // If Width has pValue WidthReg, a list holding only WidthReg still matches Width. Needs the
    // pValue table.
    if (list.contains(name))
        return true;
    auto it = m_mapPValue.constFind(name);
    return it != m_mapPValue.constEnd() && list.contains(it.value());
}

// Scans the whole table, because several features can share one node; the names come in key order.
QStringList VeskFeatureIndex::GetFeaturesNameByPValue(const QString& node) const
{
    QStringList names;
    for (auto it = m_mapPValue.cbegin(); it != m_mapPValue.cend(); ++it) {
        if (it.value() == node)
            names.append(it.key());
    }
    return names;
}

bool VeskFeatureIndex::GetFeatureInPair(const QString& name, QString& partner) const
{
    auto it = m_mapFeaturePair.constFind(name);
    if (it == m_mapFeaturePair.constEnd())
        return false;
    partner = it.value();
    return true;
}

// The result normally contains the asked feature too, since its own list holds the variable. Its
// order is not defined, as it comes from a set.
QStringList VeskFeatureIndex::GetFeaturesHaveSamePVariable(const QString& name) const
{
    QSet<QString> features;
    for (const QString& variable : m_mapPVariables.value(name)) {
        for (auto it = m_mapPVariables.cbegin(); it != m_mapPVariables.cend(); ++it) {
            if (it.key() != variable && it.value().contains(variable))
                features.insert(it.key());
        }
    }
    return QStringList(features.cbegin(), features.cend());
}

QStringList VeskFeatureIndex::GetFeaturePVariableList(const QString& name) const
{
    return m_mapPVariables.value(name);
}

bool VeskFeatureIndex::GetFeaturePSelectedList(const QString& name, QStringList& out) const
{
    // The output is overwritten in either case, with an empty list when the feature selects
    // nothing.
    out = m_mapPSelected.value(name);
    return !out.isEmpty();
}

QStringList VeskFeatureIndex::GetFeatureInvalidatorList(const QString& name) const
{
    QStringList stale;
    // Finds the features that list the changed name, or its pValue node, among their invalidators:
    // the table is read from effect to cause, hence the full scan.
    for (auto it = m_mapInvalidators.cbegin(); it != m_mapInvalidators.cend(); ++it) {
        if (IsFeatureInQList(name, it.value()))
            stale.append(it.key());
    }
    // Partners are appended to the list while the loop runs, so it goes over a copy. Without it
    // the iterators would become invalid; with it partners are added for the direct hits only.
    const QStringList direct = stale;
    QString partner;
    for (const QString& feature : direct) {
        if (GetFeatureInPair(feature, partner))
            stale.append(partner);
    }
    if (GetFeatureInPair(name, partner))
        stale.append(partner);
    stale.append(GetFeaturesHaveSamePVariable(name));
    QStringList selected;
    if (GetFeaturePSelectedList(name, selected))
        stale.append(selected);
    // These names are tied together here whatever the camera's XML says. They are added without a
    // check that the tree has them, as are the selected names above, so callers can receive names
    // without a tree item.
    if (name == QLatin1String("AcquisitionStart") || name == QLatin1String("AcquisitionStop"))
        stale << QStringLiteral("AcquisitionStop") << QStringLiteral("AcquisitionStart");
    if (name == QLatin1String("DeviceStreamChannelPacketSize") || name == QLatin1String("GevSCPSPacketSize"))
        stale << QStringLiteral("GevSCPSPacketSize") << QStringLiteral("DeviceStreamChannelPacketSize");
    if (!stale.contains(name))
        stale.append(name);
    // The steps above may add a name several times; the set leaves one of each. The order is lost
    // with it, so callers cannot rely on the changed feature being first or last.
    const QSet<QString> unique(stale.cbegin(), stale.cend());
    return QStringList(unique.cbegin(), unique.cend());
}

#pragma once

#include <QDomElement>
#include <QDomNodeList>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// One selector relation of the camera's XML: a feature with a pSelected
// element and the feature that element names.
struct _FEATURE_DEEP_ {
    QString strSelector;
    QString strSelected;
    bool bFlag = false; // kept for the feature files; false in every record made here
};

// The references between the GenICam nodes of one camera, as the feature
// tree needs them: the node name to element map, and the invalidator,
// p-variable, pValue, pair, lock, selector and polling tables built from
// it, with the question that drives refreshing: what must be read again
// after a feature was written.
//
// The XML comes from the camera and is trusted for nothing: every walk is
// iterative (no nesting is too deep) and every walk that follows references
// keeps a visited set (no cycle loops).
//
// Built and asked on the GUI thread only; owned by the feature tree.
class VeskFeatureIndex {
public:
    // ---- the element map and element helpers (exact, case-sensitive) ----
    // Depth-first in document order below element (element itself is not
    // entered); "EnumEntry" elements and what is below them are skipped. A
    // name met again replaces the kept element only when its tag is a
    // feature or category tag.
    static void GenerateDomElementMap(const QDomElement& element, QMap<QString, QDomElement>& map);
    // The same walk, also collecting (when given) every element of the
    // document that the invalidator map may index (features and formulas),
    // in document order, the document element and what lies below entries
    // included.
    static void GenerateDomElementMap(
        const QDomElement& element, QMap<QString, QDomElement>& map, QVector<QDomElement>* indexed);
    // The first element of the list whose "Name" is name; null when none.
    static QDomElement findElement(const QString& name, const QDomNodeList& list);
    // The text of the first direct child tagged "pValue" / "pIsLocked";
    // false (out unchanged) when there is none or the element is null.
    static bool GetPValueText(const QDomElement* element, QString& out);
    static bool GetPIsLockedText(const QDomElement* element, QString& out);
    // Depth-first below start for the first element whose "Name" is name.
    static bool GetFeatureNode(const QString& name, QDomElement& start, QDomElement& out);
    // The first "ImposedAccessMode" or "AccessMode" child's text, "" when none.
    static QString GetValueAccessMode(QDomElement& element);
    // The tags whose later elements replace an earlier one of the same name.
    static bool isFeatureOrCategoryTag(const QString& tag);

    void setElementMap(const QMap<QString, QDomElement>& map);
    const QMap<QString, QDomElement>& elementMap() const { return m_mapDomElement; }
    bool GetDomElementNode(const QString& name, QDomElement& out) const;

    // ---- builders, in the order the tree calls them ----
    // The tree features are the names that have an item (sorted).
    void setTreeFeatures(const QStringList& names);
    void ResetFeaturesInvalidatorMap(const QDomElement& documentElement);
    // From the elements GenerateDomElementMap collected.
    void ResetFeaturesInvalidatorMap(const QVector<QDomElement>& indexed);
    void GenerateFeaturePValueList();
    void GenerateFeaturePairList();
    void GenerateFeaturesTLParamsLocked();
    void GeneratePSelectedList();
    void GenerateFeatureNoCacheList();
    // The four tables of the tree features (pValue, pair, locked, pSelected)
    // in one walk over them, as the four builders above make them.
    void GenerateTreeFeatureTables();
    // Empties every table (the element map too).
    void clear();

    // ---- lookups ----
    QStringList GetFeatureInvalidatorList(const QString& name) const;
    bool IsFeatureInQList(const QString& name, const QStringList& list) const;
    QStringList GetFeaturesNameByPValue(const QString& node) const;
    bool GetFeatureInPair(const QString& name, QString& partner) const;
    QStringList GetFeaturesHaveSamePVariable(const QString& name) const;
    QStringList GetFeaturePVariableList(const QString& name) const;
    bool GetFeaturePSelectedList(const QString& name, QStringList& out) const;
    // Polling time of a node, following pValue and pVariable (0: none).
    int GetPollingTime(const QString& name) const;
    // Whether a node, or one its pValue or pVariable leads to, is uncached.
    bool IsNoCacheFeature(const QString& name) const;
    // The polling period a polling time gives: the nearest multiple of 50,
    // at least 50.
    static int pollingPeriod(int pollingTime);

    const QMap<QString, QStringList>& invalidators() const { return m_mapInvalidators; }
    const QMap<QString, QStringList>& pVariables() const { return m_mapPVariables; }
    const QMap<QString, QString>& pValues() const { return m_mapPValue; }
    const QMap<QString, QString>& pairs() const { return m_mapFeaturePair; }
    const QMap<QString, QStringList>& pSelected() const { return m_mapPSelected; }
    const QStringList& lockedFeatures() const { return m_listLockedFeatures; }
    const QMap<QString, int>& pollingTimes() const { return m_mapPollingTime; }
    const QList<_FEATURE_DEEP_>& selectorRelations() const { return m_listSelectorRelations; }

private:
    void InsertFeatureInvalidator(const QDomElement& feature);
    void GenerateInvalidatorListByProperty(
        const QString& name, QStringList& invalidators, QStringList& pVariables, QStringList& visited) const;
    void GenerateFeaturePSelectedList(const QString& name, QStringList& out);
    bool isTreeFeature(const QString& name) const { return m_setTreeFeatures.contains(name); }

    QMap<QString, QDomElement> m_mapDomElement;
    QHash<QString, QDomElement> m_hashDomElement; // the same, for the look-ups of the builders
    QStringList m_listTreeFeatures; // sorted
    QSet<QString> m_setTreeFeatures;
    QMap<QString, QStringList> m_mapInvalidators;
    QMap<QString, QStringList> m_mapPVariables;
    QMap<QString, QString> m_mapPValue;
    QMap<QString, QString> m_mapFeaturePair;
    QMap<QString, QStringList> m_mapPSelected;
    QStringList m_listLockedFeatures;
    QMap<QString, int> m_mapPollingTime;
    QList<_FEATURE_DEEP_> m_listSelectorRelations;
};

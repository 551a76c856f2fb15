#pragma once

#include "FeatureTestSupport.h"

#include <CTreeIntergerItemValue.h>
#include <IVeskFeatureWidget.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeModel.h>

#include <QMap>
#include <QThread>
#include <QVector>

#include <functional>

namespace FeatureTest {

using Item = VeskPropertyTreeItem;

// A page written for the tests: it builds its rows with a function, records
// every hook the view and the model call (with the thread they came on),
// answers writes with a chosen result, and stands in for a camera's
// feature tree where a page asks one (items by name, favourites, moves).
class TestPage : public IVeskFeatureWidget {
public:
    struct Write {
        QString tag, nodeName;
        QVariant value;
    };
    struct Hook {
        const char* what;
        Item* item;
        int arg;
        QThread* thread;
    };

    explicit TestPage(Item::ParentType kind = Item::ParentType_FeatureTree, QWidget* parent = nullptr)
        : IVeskFeatureWidget(kind, parent)
    {
    }

    bool setFeatureValue(const QString& tag, const QString& nodeName, const QVariant& value) override
    {
        m_writes.append({ tag, nodeName, value });
        if (m_onWrite)
            m_onWrite();
        return m_bWriteResult;
    }
    bool afterSetFeatureValue(const QString& nodeName) override
    {
        m_after.append(nodeName);
        return true;
    }
    void itemValueChanged(Item* item) override { hook("value", item, 0); }
    void itemVisibleStateChanged(Item* item) override { hook("visible", item, 0); }
    void itemExpandStateChanged(Item* item, bool expanded) override { hook("expanded", item, expanded); }
    void itemSpecialInfoChanged(Item* item, int special) override { hook("special", item, special); }
    void updateValue() override { ++m_nUpdates; }
    void resetSpecialItemValue() override { ++m_nResets; }
    void createTransMap() override { m_mapTrans = m_trans; }
    Item* creatRootItem() override
    {
        ++m_nBuilds;
        return m_build ? m_build(this) : nullptr;
    }
    Item* propertyItemByName(const QString& nodeName) override { return m_featureItems.value(nodeName); }
    Item* favoriteItemByName(const QString& nodeName) override { return m_favorites.value(nodeName); }
    void moveFavorteItem(Item* dragged, Item* target) override { m_moves.append(qMakePair(dragged, target)); }

    QVector<Hook> takeHooks()
    {
        QVector<Hook> out;
        out.swap(m_hooks);
        return out;
    }
    int hookCount(const char* what) const
    {
        int n = 0;
        for (const Hook& h : m_hooks)
            n += QByteArray(h.what) == what;
        return n;
    }

    std::function<Item*(TestPage*)> m_build;
    std::function<void()> m_onWrite;
    bool m_bWriteResult = true;
    QVector<Write> m_writes;
    QStringList m_after;
    QVector<Hook> m_hooks;
    int m_nUpdates = 0, m_nResets = 0, m_nBuilds = 0;
    QMap<QString, QString> m_trans;
    QMap<QString, Item*> m_featureItems;
    QMap<QString, Item*> m_favorites;
    QVector<QPair<Item*, Item*>> m_moves;

private:
    void hook(const char* what, Item* item, int arg)
    {
        m_hooks.append({ what, item, arg, QThread::currentThread() });
    }
};

// A leaf of the page, of a tag, under parent.
inline Item* leaf(
    TestPage* page, Item* parent, const QString& node, const QString& tag = QStringLiteral("Integer"))
{
    Item* item = page->createOneItem(true, parent, node, nullptr, false, true);
    item->setTagName(tag);
    item->value()->m_strDisplayName = node;
    return item;
}

inline Item* category(TestPage* page, Item* parent, const QString& node)
{
    Item* item = page->createOneItem(true, parent, node, nullptr, true, true);
    item->setTagName(QStringLiteral("Category"));
    item->value()->m_strDisplayName = node;
    return item;
}

// The rows of a feature tree in three levels:
//   root
//     VeskCustom_Favorites (favourites group, empty)
//     ImageFormatControl: Width, Height, Binning (Horizontal, Vertical)
//     AnalogControl: Gain, Gamma
inline Item* buildThreeLevels(TestPage* page)
{
    auto* root = new Item(nullptr, page->parentType());
    root->setItemType(Item::ItemType_Root);
    root->value()->setNodeName(QStringLiteral("Root"));
    Item* favorites = category(page, root, QStringLiteral("VeskCustom_Favorites"));
    favorites->setItemType(Item::ItemType_Favorites);
    Item* image = category(page, root, QStringLiteral("ImageFormatControl"));
    leaf(page, image, QStringLiteral("Width"));
    leaf(page, image, QStringLiteral("Height"));
    Item* binning = category(page, image, QStringLiteral("Binning"));
    leaf(page, binning, QStringLiteral("BinningHorizontal"));
    leaf(page, binning, QStringLiteral("BinningVertical"));
    Item* analog = category(page, root, QStringLiteral("AnalogControl"));
    leaf(page, analog, QStringLiteral("Gain"), QStringLiteral("Float"));
    leaf(page, analog, QStringLiteral("Gamma"), QStringLiteral("Float"));
    return root;
}

// A favourites copy of source under the group, as the feature tree makes it.
inline Item* addFavorite(TestPage* page, Item* group, Item* source)
{
    auto* copy = new Item(group, page->parentType());
    copy->copy(source);
    copy->setVisible(true, -1);
    copy->registerView(page->treeView());
    source->setMappingItem(copy);
    copy->setItemType(Item::ItemType_Mapping);
    // The test page deletes its copies with its rows when the camera goes.
    copy->setIsFeatureTreeItem(false);
    page->m_favorites.insert(copy->value()->m_strNodeName, copy);
    return copy;
}

} // namespace FeatureTest

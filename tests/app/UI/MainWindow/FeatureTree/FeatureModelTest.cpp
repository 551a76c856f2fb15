// The item model of a feature page: Qt's model checks while favourites come
// and go, roles, flags, the write path and the drag data.

#include "FeaturePageFixture.h"

#include <CTreeCustomWaterMarkItemValue.h>
#include <CTreeEnumationItemValue.h>
#include <CTreeFloatItemValue.h>

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QTreeView>

using namespace FeatureTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

// Id the fixture shows its tree under. It has to differ from -1, which the write path test passes
// to mean no camera.
constexpr long kCamera = 3;

// Fails the running test on every complaint of Qt's model tester.
class ModelTesterWatch {
public:
    // Qt takes a plain function as handler, so the one to fall back on sits in a static. Only one
    // watch may be alive at a time: a second would save handle() itself as the previous handler,
    // and forwarding would then recurse.
    ModelTesterWatch() { s_previous = qInstallMessageHandler(&ModelTesterWatch::handle); }
    ~ModelTesterWatch() { qInstallMessageHandler(s_previous); }

private:
    // Messages of the category qt.modeltest above debug level become test failures; everything
    // else goes on to the handler installed before. The category pointer can be null, so it is
    // checked first, and it is wrapped in QByteArray to compare the text rather than the address.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (context.category && QByteArray(context.category) == "qt.modeltest" && type != QtDebugMsg)
            ADD_FAILURE() << text.toStdString();
        else if (s_previous)
            s_previous(type, context, text);
    }
    static QtMessageHandler s_previous;
};
QtMessageHandler ModelTesterWatch::s_previous = nullptr;

// A page with the three-level tree shown for one camera.
class FeatureModel : public ::testing::Test {
protected:
    // The builder is set before the camera is chosen and the root fetched, so the tree comes from
    // buildThreeLevels. A null root ends the setup through ASSERT_NE, and the test body is then
    // skipped instead of running on null pointers.
    void SetUp() override
    {
        m_page = std::make_unique<TestPage>();
        m_page->m_build = &buildThreeLevels;
        m_page->resetCamaraID(kCamera);
        m_root = m_page->getRootItem(kCamera, false);
        ASSERT_NE(m_root, nullptr);
        m_model = m_page->treeView()->propertyModel();
        // The tests rely on this order below the root: row 0 is the favourites group, row 1 the
        // image group.
        m_favorites = m_root->child(0);
        m_image = m_root->child(1);
    }
    // Drops the camera while the page still exists; m_page itself is destroyed later, with the
    // fixture object.
    void TearDown() override { m_page->removeCameraID(kCamera); }

    Item* find(const char* node) { return m_page->getItemByNodeName(QString::fromLatin1(node)); }
    // Column 1 holds the value, column 0 the name. An index has to be fetched while its row is in
    // the model.
    QModelIndex valueIndex(Item* item) { return m_model->indexFromItem(item, 1); }

    // The page is the only thing the fixture owns. The item and model pointers below are borrowed
    // from it and must not be deleted here.
    std::unique_ptr<TestPage> m_page;
    Item* m_root = nullptr;
    Item* m_favorites = nullptr;
    Item* m_image = nullptr;
    VeskPropertyTreeModel* m_model = nullptr;
};

} // namespace

// Every change is made in the item tree first or announced first, depending on its direction:
// added rows are appended and then passed to addItems, removed rows go through removeItems before
// the items are deleted. The tester and the second view listen throughout, so a wrong announcement
// shows up as a failure even where the row counts match.
TEST_F(FeatureModel, PassesQtsModelChecksWhileFavouritesComeAndGo)
{
    // Declared before the tester so that it is destroyed after it and catches its complaints to
    // the end. Warning mode makes the tester log its findings, which the watch turns into
    // failures; Fatal mode would abort the whole run.
    ModelTesterWatch watch;
    QAbstractItemModelTester tester(m_model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // A second view on the same model follows every announcement too.
    QTreeView other;
    other.setModel(m_model);
    other.expandAll();

    Item* width = find("Width");
    Item* gain = find("Gain");
    Item* gamma = find("Gamma");
    // One row appended, announced with the count after appending.
    Item* copyWidth = addFavorite(m_page.get(), m_favorites, width);
    // Here the second argument is 1, the count after appending, although the new row is row 0. The
    // next announcement passes the first new row instead, and the model has to cope with both
    // conventions.
    m_model->addItems(m_favorites, m_favorites->childCount());
    EXPECT_EQ(m_model->rowCount(m_model->indexFromItem(m_favorites)), 1);
    // Two rows appended, announced from the first new row.
    const int first = m_favorites->childCount();
    addFavorite(m_page.get(), m_favorites, gain);
    Item* copyGamma = addFavorite(m_page.get(), m_favorites, gamma);
    m_model->addItems(m_favorites, first);
    EXPECT_EQ(m_model->rowCount(m_model->indexFromItem(m_favorites)), 3);
    EXPECT_EQ(
        m_model->index(2, 0, m_model->indexFromItem(m_favorites)).data().toString(), QStringLiteral("Gamma"));

    // One removed with its child: detached, not deleted.
    m_model->removeItems(m_favorites, copyWidth);
    EXPECT_EQ(m_model->rowCount(m_model->indexFromItem(m_favorites)), 2);
    // After removeItems the caller owns the copy: it is still alive, has no parent in the feature
    // tree, and has to be deleted by hand.
    EXPECT_TRUE(Item::isLiveItem(copyWidth));
    EXPECT_EQ(copyWidth->parent(Item::ParentType_FeatureTree), nullptr);
    // The page keeps its own record of favourites by node name. The entry goes before the copy is
    // deleted, so that it does not point to a dead item.
    m_page->m_favorites.remove(QStringLiteral("Width"));
    delete copyWidth;
    // Deleting the copy also unlinks it from the original row, which otherwise would keep a
    // dangling mapping pointer.
    EXPECT_EQ(width->mappingItem(), nullptr);

    // All removed without a child; the caller clears the group right after.
    m_model->removeItems(m_favorites, nullptr);
    // The model is told first, then the page's record is emptied, and only then does clear()
    // delete the children. In the other order the model and its views could still reach deleted
    // items.
    m_page->m_favorites.clear();
    m_favorites->clear();
    EXPECT_FALSE(Item::isLiveItem(copyGamma));
    EXPECT_EQ(m_model->rowCount(m_model->indexFromItem(m_favorites)), 0);

    // Rebuilt after clearing; then a reset onto no root and back.
    addFavorite(m_page.get(), m_favorites, gain);
    m_model->addItems(m_favorites, m_favorites->childCount());
    EXPECT_EQ(m_model->rowCount(m_model->indexFromItem(m_favorites)), 1);
    // Showing no root does not delete the tree: the same m_root is put back two steps later and
    // shows its three top-level rows again.
    m_page->treeView()->resetData(kCamera, nullptr);
    EXPECT_EQ(m_model->rowCount(), 0);
    m_page->treeView()->resetData(kCamera, m_root);
    EXPECT_EQ(m_model->rowCount(), 3);

    // Nothing to announce: no parent, nothing added, a parent not shown.
    m_model->addItems(nullptr, 0);
    // An item outside the shown tree has no index in this model, so adding to it or removing from
    // it must leave the three top-level rows untouched.
    Item stray;
    m_model->addItems(&stray, 0);
    m_model->removeItems(nullptr, nullptr);
    m_model->removeItems(&stray, nullptr);
    EXPECT_EQ(m_model->rowCount(), 3);
}

// Checks the mapping between items and indexes in both directions, the bounds of rows and columns,
// and a model that has no root.
TEST_F(FeatureModel, IndexesAndRowsOfTheTree)
{
    const QModelIndex image = m_model->index(1, 0);
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(m_model->itemFromIndex(image), m_image);
    // Top-level rows have no parent index; the root is never one.
    EXPECT_FALSE(m_model->parent(image).isValid());
    // The root is stood for by the invalid index, as Qt expects. That is why rowCount() without an
    // argument counts the root's children.
    EXPECT_FALSE(m_model->indexFromItem(m_root, 0).isValid());
    EXPECT_FALSE(m_model->indexFromItem(nullptr, 0).isValid());
    EXPECT_EQ(m_model->rowCount(image), 3);
    EXPECT_EQ(m_model->rowCount(m_model->index(1, 1)), 0); // the value column has no children
    EXPECT_EQ(m_model->columnCount(), 2);
    const QModelIndex binning = m_model->index(2, 0, image);
    EXPECT_EQ(m_model->parent(binning), image);
    EXPECT_EQ(m_model->rowCount(binning), 2);
    EXPECT_EQ(m_model->index(1, 1, binning).data(Qt::ToolTipRole), QVariant());
    // One past the end in each direction: the image group has rows 0 to 2 and the model columns 0
    // and 1. These and a negative row must give an invalid index, not a child lookup out of range.
    EXPECT_FALSE(m_model->index(3, 0, image).isValid());
    EXPECT_FALSE(m_model->index(0, 2).isValid());
    EXPECT_FALSE(m_model->index(-1, 0).isValid());

    // Without a root: no rows, only invalid indexes.
    VeskPropertyTreeModel empty(Item::ParentType_FeatureTree);
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_FALSE(empty.index(0, 0).isValid());
    EXPECT_FALSE(empty.parent(image).isValid());
    EXPECT_EQ(empty.itemFromIndex(image), nullptr); // another model's index
    EXPECT_EQ(empty.mimeData({ image }), nullptr);
    EXPECT_EQ(empty.headerData(0, Qt::Horizontal), QVariant());
    // Titles are used only for horizontal sections that have one. With two titles, section 1 gives
    // "Value" and section 2 an invalid QVariant, as every section did before.
    empty.setTitle({ QStringLiteral("Name"), QStringLiteral("Value") });
    EXPECT_EQ(empty.headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Value")));
    EXPECT_EQ(empty.headerData(1, Qt::Vertical), QVariant());
    EXPECT_EQ(empty.headerData(2, Qt::Horizontal), QVariant());
}

TEST_F(FeatureModel, RolesOfNameAndValueCells)
{
    Item* width = find("Width");
    // Only Width gets a translation. Gain stays without one, so the same language setting shows
    // both the translated name and the fallback.
    width->value()->m_strTranslateName = QStringLiteral("宽度");
    Item* gain = find("Gain");
    const QModelIndex name = m_model->indexFromItem(width, 0);
    const QModelIndex value = valueIndex(width);
    {
        FeatureLanguage english(QStringLiteral("ENG"));
        EXPECT_EQ(name.data(Qt::DisplayRole), QVariant(QStringLiteral("Width")));
        EXPECT_EQ(name.data(Qt::EditRole), QVariant(QStringLiteral("Width")));
        EXPECT_EQ(name.data(Qt::ToolTipRole), QVariant(QStringLiteral("Width")));
    }
    {
        FeatureLanguage chinese(QStringLiteral("CH"));
        EXPECT_EQ(name.data(Qt::DisplayRole), QVariant(QStringLiteral("宽度")));
        // No translation: the English name.
        EXPECT_EQ(m_model->indexFromItem(gain, 0).data(), QVariant(QStringLiteral("Gain")));
    }
    {
        // A language code other than the two above gives the English name, even though this item
        // has a translation.
        FeatureLanguage other(QStringLiteral("DE"));
        EXPECT_EQ(name.data(), QVariant(QStringLiteral("Width")));
    }
    EXPECT_FALSE(value.data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(value.data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(name.data(Qt::TextAlignmentRole).toInt(), 129);
    EXPECT_EQ(value.data(Qt::TextAlignmentRole).toInt(), 129);
    EXPECT_FALSE(name.data(Qt::DecorationRole).isValid());

    // Text colours: the value of a read-only row (or a model that edits
    // nothing) is dimmed; names never are.
    const QColor normal
        = Custom::getDataBaseColor(QStringLiteral("VeskPropertyTreeModelColor_Foreground_Default")).color();
    const QColor dim
        = Custom::getDataBaseColor(QStringLiteral("VeskPropertyTreeModelColor_Foreground")).color();
    EXPECT_EQ(value.data(Qt::ForegroundRole).value<QBrush>().color(), normal);
    width->setReadOnly(true);
    EXPECT_EQ(value.data(Qt::ForegroundRole).value<QBrush>().color(), dim);
    EXPECT_EQ(name.data(Qt::ForegroundRole).value<QBrush>().color(), normal);
    // Undone before the model-wide switch is tried, so that the dimmed colour below can come only
    // from setIsCanEdit.
    width->setReadOnly(false);
    m_model->setIsCanEdit(false);
    EXPECT_EQ(value.data(Qt::ForegroundRole).value<QBrush>().color(), dim);
    m_model->setIsCanEdit(true);

    // Palette rows show no text; two-switch rows show each column's tip.
    Item* palette = leaf(
        m_page.get(), m_image, QStringLiteral("PalettesMode"), QStringLiteral("CustomTagNamePalettesMode"));
    Item* marks
        = leaf(m_page.get(), m_image, QStringLiteral("Marks"), QStringLiteral("CustomTagNameWatermark"));
    auto* w = dynamic_cast<CTreeCustomWaterMarkItemValue*>(marks->value());
    w->m_strColumn0Text = QStringLiteral("left");
    w->m_strColumn1Text = QStringLiteral("right");
    // Two rows were appended to the three already there, so the count is 5 and 5 - 2 = 3 is the
    // first new row.
    m_model->addItems(m_image, m_image->childCount() - 2);
    EXPECT_EQ(m_model->indexFromItem(palette, 0).data(), QVariant(QString()));
    EXPECT_EQ(m_model->indexFromItem(palette, 1).data(), QVariant(QString()));
    EXPECT_EQ(m_model->indexFromItem(marks, 0).data(Qt::ToolTipRole), QVariant(QStringLiteral("left")));
    EXPECT_EQ(m_model->indexFromItem(marks, 1).data(Qt::ToolTipRole), QVariant(QStringLiteral("right")));
}

// Editing needs three things at once: the value column, a row that is not read-only, and a model
// that allows edits. Each is taken away in turn while the others hold.
TEST_F(FeatureModel, FlagsOfTheCells)
{
    Item* width = find("Width");
    const QModelIndex name = m_model->indexFromItem(width, 0);
    const QModelIndex value = valueIndex(width);
    EXPECT_TRUE(value.flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(name.flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(name.flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(name.flags() & Qt::ItemIsDragEnabled);
    width->setReadOnly(true);
    EXPECT_FALSE(value.flags() & Qt::ItemIsEditable);
    width->setReadOnly(false);
    m_model->setIsCanEdit(false);
    EXPECT_FALSE(value.flags() & Qt::ItemIsEditable);
    m_model->setIsCanEdit(true);

    // The favourites' rows can be dragged and dropped on.
    Item* copy = addFavorite(m_page.get(), m_favorites, width);
    m_model->addItems(m_favorites, m_favorites->childCount());
    const QModelIndex copyName = m_model->indexFromItem(copy, 0);
    EXPECT_TRUE(copyName.flags() & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(copyName.flags() & Qt::ItemIsDropEnabled);
    EXPECT_FALSE(m_model->indexFromItem(m_favorites, 0).flags() & Qt::ItemIsDragEnabled);

    // The colour-matrix row cannot even be selected.
    Item* matrix = leaf(m_page.get(), m_image, QStringLiteral("Matrix"), QStringLiteral("CustomTagNameCCM"));
    m_model->addItems(m_image, m_image->childCount());
    EXPECT_EQ(m_model->indexFromItem(matrix, 0).flags(), Qt::NoItemFlags);
    EXPECT_EQ(m_model->indexFromItem(matrix, 1).flags(), Qt::NoItemFlags);
    // The qualified call bypasses the override, so this compares the model's answer for an invalid
    // index with Qt's own default.
    EXPECT_EQ(m_model->flags(QModelIndex()), m_model->QAbstractItemModel::flags(QModelIndex()));
}

// Follows setData from the comparison with the held value, through the page's writer, to the
// stored value and the notice to views. The last part changes the camera or the tree from inside
// the writer, so setData has to check both again once the writer returns.
TEST_F(FeatureModel, TheWritePath)
{
    Item* width = find("Width");
    auto* v = dynamic_cast<CTreeIntergerItemValue*>(width->value());
    v->m_nValue = 64;
    NoticeLog log;
    width->registerView(&log);
    const QModelIndex value = valueIndex(width);
    // The rows build on each other, as the value stored by one is what the next starts from.
    // Starting at 64, writing 64 calls no writer and sends notice 1; 72 is written, stored and
    // announced with notice 2; 80 is refused, so 72 stays and notice 1 goes out.
    const struct {
        const char* what;
        long camera;
        QVariant written;
        int role;
        bool writeResult;
        // What setData returns. It is false only for the refused write; a value that is equal, or
        // skipped for its role or for lack of a camera, still returns true.
        bool result;
        int writes; // calls of the page's writer
        int notice; // type of the notice, 0 none
        qint64 stored;
    } cases[] = {
        { "equal integer", kCamera, QVariant(qint64(64)), Qt::EditRole, true, true, 0, 1, 64 },
        { "written", kCamera, QVariant(qint64(72)), Qt::EditRole, true, true, 1, 2, 72 },
        { "refused by the camera", kCamera, QVariant(qint64(80)), Qt::EditRole, false, false, 1, 1, 72 },
        { "no camera", -1, QVariant(qint64(88)), Qt::EditRole, true, true, 0, 0, 72 },
        { "not the edit role", kCamera, QVariant(qint64(96)), Qt::DisplayRole, true, true, 0, 0, 72 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_page->m_writes.clear();
        m_page->m_after.clear();
        m_page->m_bWriteResult = c.writeResult;
        m_model->resetCamearID(c.camera);
        EXPECT_EQ(m_model->setData(value, c.written, c.role), c.result);
        EXPECT_EQ(m_page->m_writes.size(), c.writes);
        if (c.writes) {
            EXPECT_EQ(m_page->m_writes[0].tag, QStringLiteral("Integer"));
            EXPECT_EQ(m_page->m_writes[0].nodeName, QStringLiteral("Width"));
            EXPECT_EQ(m_page->m_writes[0].value, c.written);
        }
        // The page's follow-up call belongs to a successful write only, the case with notice 2.
        EXPECT_EQ(m_page->m_after.size(), c.notice == 2 ? 1 : 0);
        const auto notices = log.take();
        // Fatal on purpose: the checks below read notices[0], which must exist.
        ASSERT_EQ(notices.size(), c.notice ? 1 : 0);
        if (c.notice) {
            EXPECT_EQ(notices[0].kind, NoticeLog::Value);
            EXPECT_EQ(notices[0].arg, c.notice);
            EXPECT_FALSE(notices[0].recreate);
        }
        EXPECT_EQ(v->m_nValue, c.stored);
    }
    m_model->resetCamearID(kCamera);
    EXPECT_TRUE(m_model->setData(QModelIndex(), QVariant(1), Qt::EditRole));

    // The page switched to no camera while writing: nothing more happens.
    m_page->m_bWriteResult = true;
    // Runs inside setData, between the write and the storing. The writer succeeds, yet 128 must
    // not be stored and no view may be told, so the item keeps 72.
    m_page->m_onWrite = [&] { m_model->resetCamearID(-1); };
    EXPECT_TRUE(m_model->setData(value, QVariant(qint64(128)), Qt::EditRole));
    EXPECT_EQ(v->m_nValue, 72);
    EXPECT_TRUE(log.take().isEmpty());
    // The page rebuilt its rows while writing: the deleted row is left alone.
    m_model->resetCamearID(kCamera);
    // Deletes Width while setData is still working on it. From here on width, v and value must not
    // be used again, apart from passing the old index into the call that is under way.
    m_page->m_onWrite = [&] { m_image->clear(); };
    // The log is unregistered while the item still exists, since the write below deletes it.
    width->removeView(&log);
    EXPECT_TRUE(m_model->setData(value, QVariant(qint64(136)), Qt::EditRole));
    m_page->m_onWrite = nullptr;
    // The rows were cleared without telling the model, so it is reset onto the same root to drop
    // indexes of deleted items.
    m_page->treeView()->resetData(kCamera, m_root);
}

// Each held value is stored with setItemValue and then compared with one value that must match and
// one that must not, so storing and comparing are checked against each other for every tag listed.
TEST_F(FeatureModel, SameValueAndStoredValueByTag)
{
    struct Case {
        const char* tag;
        QVariant held;
        QVariant same;
        QVariant other;
    };
    // Types may differ between held and compared value. 0x80180001 is 2149056513 as qint64 but
    // -2145910783 as int, and both must count as equal. 0.1f widened to double is not exactly 0.1,
    // yet must match, while 1.50001 must still differ from 1.5.
    const Case cases[] = {
        { "Boolean", true, QVariant(1), QVariant(false) },
        { "Integer", qint64(5), QVariant(5), QVariant(6) },
        { "IntReg", qint64(-7), QVariant(qint64(-7)), QVariant(7) },
        { "Enumeration", qint64(0x80180001), QVariant(int(0x80180001)), QVariant(qint64(0x01080001)) },
        { "CustomTagNamePalettesMode", qint64(2), QVariant(2), QVariant(3) },
        { "Float", 1.5f, QVariant(1.5), QVariant(1.50001) },
        { "Converter", 0.1f, QVariant(0.1), QVariant(0.2) },
        { "String", QStringLiteral("abc"), QVariant(QStringLiteral("abc")), QVariant(QStringLiteral("abd")) },
        { "StringReg", QString(), QVariant(QString()), QVariant(QStringLiteral(" ")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Item item;
        item.setTagName(QString::fromLatin1(c.tag));
        VeskPropertyTreeModel::setItemValue(&item, QString(), c.held);
        EXPECT_TRUE(VeskPropertyTreeModel::isSameValue(item.tagName(), item.value(), c.same));
        EXPECT_FALSE(VeskPropertyTreeModel::isSameValue(item.tagName(), item.value(), c.other));
    }
    Item category;
    category.setTagName(QStringLiteral("Category"));
    // Where nothing can be compared, because the tag has no value of its own, the value is null or
    // its class does not fit the tag, the answer is "not the same".
    EXPECT_FALSE(
        VeskPropertyTreeModel::isSameValue(QStringLiteral("Category"), category.value(), QVariant()));
    EXPECT_FALSE(VeskPropertyTreeModel::isSameValue(QStringLiteral("Integer"), nullptr, QVariant(1)));
    // A value of another class than its tag asks for is left alone.
    EXPECT_FALSE(
        VeskPropertyTreeModel::isSameValue(QStringLiteral("Integer"), category.value(), QVariant(-1)));
    VeskPropertyTreeModel::setItemValue(&category, QString(), QVariant(5));

    // Two-switch rows store the check state of the column the node is in.
    Item marks;
    marks.setTagName(QStringLiteral("CustomTagNameEvent"));
    auto* w = dynamic_cast<CTreeCustomWaterMarkItemValue*>(marks.value());
    w->m_strColumn0NodeName = QStringLiteral("Left");
    w->m_strColumn1NodeName = QStringLiteral("Right");
    // The node name picks the column. Right is switched on and off again while Left stays on,
    // which shows that the columns do not affect each other. The bool has to become a Qt check
    // state: Qt::Checked is 2, not 1.
    VeskPropertyTreeModel::setItemValue(&marks, QStringLiteral("Left"), true);
    VeskPropertyTreeModel::setItemValue(&marks, QStringLiteral("Right"), true);
    VeskPropertyTreeModel::setItemValue(&marks, QStringLiteral("Right"), false);
    EXPECT_EQ(w->m_nColumn0CheckState, int(Qt::Checked));
    EXPECT_EQ(w->m_nColumn1CheckState, int(Qt::Unchecked));
}

TEST_F(FeatureModel, DragDataNamesTheFavouritesCopy)
{
    Item* width = find("Width");
    Item* copy = addFavorite(m_page.get(), m_favorites, width);
    m_model->addItems(m_favorites, m_favorites->childCount());
    const QString format = QString::fromLatin1(VeskPropertyTreeModel::kMoveFavoriteMime);
    EXPECT_EQ(m_model->mimeTypes(), QStringList(format));

    // mimeData() hands over a new object that the caller must delete, hence the unique_ptr. The
    // payload is the node name of the copy as bytes.
    std::unique_ptr<QMimeData> data(m_model->mimeData({ m_model->indexFromItem(copy, 0) }));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList(format));
    EXPECT_EQ(data->data(format), QByteArray("Width"));
    // Any other row, an empty list: none.
    EXPECT_EQ(m_model->mimeData({ m_model->indexFromItem(width, 0) }), nullptr);
    EXPECT_EQ(m_model->mimeData({ m_model->indexFromItem(m_favorites, 0) }), nullptr);
    EXPECT_EQ(m_model->mimeData({}), nullptr);
    EXPECT_EQ(m_model->mimeData({ QModelIndex() }), nullptr);

    // Drops are welcome on the group and on copies only; the view carries
    // them out.
    EXPECT_TRUE(
        m_model->canDropMimeData(data.get(), Qt::CopyAction, 0, 0, m_model->indexFromItem(m_favorites, 0)));
    // Accepted even with null data and another action, because the target index alone decides.
    EXPECT_TRUE(m_model->canDropMimeData(nullptr, Qt::MoveAction, 0, 0, m_model->indexFromItem(copy, 0)));
    EXPECT_FALSE(
        m_model->canDropMimeData(data.get(), Qt::CopyAction, 0, 0, m_model->indexFromItem(width, 0)));
    EXPECT_FALSE(m_model->canDropMimeData(data.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    // Returns true without touching the tree, even with no target: the group still has its one
    // copy afterwards.
    EXPECT_TRUE(m_model->dropMimeData(data.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    EXPECT_EQ(m_root->child(0)->childCount(), 1);
}

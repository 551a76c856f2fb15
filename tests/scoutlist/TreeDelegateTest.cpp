// Painting and the row buttons of the device tree on a real X display: the
// pointer is moved with QCursor::setPos, the rows are grabbed.

#include "TreeFixture.h"

#include "VeskDeviceTreePrivate.h"
#include "VeskGenTLMenu.h"

#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>

#include <QAbstractItemDelegate>
#include <QCursor>
#include <QPaintEngine>
#include <QSignalSpy>
#include <QTextItem>

namespace {

// Keeps the texts a painter draws and where.
class TextEngine : public QPaintEngine {
public:
    // Claiming all features makes QPainter hand its calls straight to this engine; for a feature
    // left out it would first do an emulation of its own, and the text could arrive in another
    // form.
    TextEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    // False here would make QPainter::begin fail, and nothing would be recorded.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawPath(const QPainterPath&) override { }
    // The point is where the painter places the item, so two recordings can be compared by their
    // x. One drawn string may arrive as several items, for instance when the font lacks a
    // character, so the callers check for exactly one entry before reading it.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        texts << qMakePair(p, item.text());
    }
    Type type() const override { return QPaintEngine::User; }
    QList<QPair<QPointF, QString>> texts;
};

class TextDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QList<QPair<QPointF, QString>> texts() const { return m_engine.texts; }

protected:
    // A fixed surface of 2000 by 2000 at 96 dpi with a pixel ratio of 1, so the device adds no
    // scaling taken from the display.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        // Qt divides this value by the same scale to get the ratio, so returning the scale gives
        // 1.0. The plain 1 of the default branch would give a ratio close to zero.
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    // Mutable because paintEngine() is const in QPaintDevice but has to hand out a pointer through
    // which the engine can be written.
    mutable TextEngine m_engine;
};

// The tree holds one network card with the cameras 1, 3 and 5, tied to it by the same n.mac, and
// one GenTL interface. Camera 3 differs from the others in d.state, which the button tests rely
// on.
class TreeDelegate : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // Loaded once per process and before the first use of tree(), so the widgets are created
        // with the skin in place. The result is kept and checked again for each test.
        static bool skin = TreeTest::loadSkin();
        ASSERT_TRUE(skin);
        play("0  1  0  i.kind=1  i.id=80001  i.name=eth0[192.168.10.2]  i.mac=02:00:00:00:00:01\n"
             "3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S0001  d.model=ABC-100  n.mac=02:00:00:00:00:01\n"
             "3  1  0  d.tl=1  d.id=3  d.state=2  d.serial=S0003  d.model=ABC-100  n.mac=02:00:00:00:00:01\n"
             "3  1  0  d.tl=1  d.id=5  d.state=1  d.serial=S0005  d.model=ABC-100  n.mac=02:00:00:00:00:01\n"
             "0  16  0  i.kind=16  g.text=IF0  g.name=Port 0  g.pidx=1  g.id=70001\n");
        // The window covers x 120 to 479 and y 120 to 539, so the resting place of the pointer at
        // (20, 20) lies outside it.
        tree().setGeometry(120, 120, 360, 420);
        tree().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree()));
        // Away from the tree to start with.
        QCursor::setPos(20, 20);
        // Gives the event loop time to see the pointer in its new place, so that no row is still
        // hovered when the test body starts.
        QTest::qWait(50);
    }
    // The row keeps its button as an integer in the item data. An item without that data yields 0
    // and so a null pointer.
    CustomPushButton* buttonOf(QTreeWidgetItem* item)
    {
        return reinterpret_cast<CustomPushButton*>(
            item->data(0, VeskDeviceTree::ItemRightBtnRole).toULongLong());
    }
    // Only direct children are searched, because the row buttons are children of the tree itself
    // and not of its viewport or of the menus.
    QList<CustomPushButton*> visibleButtons()
    {
        QList<CustomPushButton*> out;
        for (CustomPushButton* b :
            tree().findChildren<CustomPushButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (b->isVisible())
                out << b;
        return out;
    }
    // The producer button belongs to no item role used here; it is recognised as the one direct
    // child that has a menu. Null if there is none.
    CustomPushButton* producerButton()
    {
        for (CustomPushButton* b :
            tree().findChildren<CustomPushButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (b->menu())
                return b;
        return nullptr;
    }
    // Moves the real pointer, so the effect comes through the window system later and callers have
    // to wait for it. visualItemRect is in viewport coordinates, hence the mapping through the
    // viewport and not through the tree.
    void hover(QTreeWidgetItem* item)
    {
        const QRect rect = tree().visualItemRect(item);
        QCursor::setPos(tree().viewport()->mapToGlobal(QPoint(rect.left() + 40, rect.center().y())));
    }
    QTreeWidgetItem* group(VeskDeviceTree::ItemType type) { return tree().findItem(type, -1); }
};

} // namespace

TEST_F(TreeDelegate, HoveredRowShowsItsButtonSizedToTheRow)
{
    // The buttons are children of the tree placed by the rows' rectangles,
    // so they are placed in the tree as the rows are in its viewport.
    const struct {
        int rowHeight;
        QSize size;
        // Both offsets are half of the row's spare height plus 7: (26 - 26) / 2 + 7 = 7 and (40 -
        // 32) / 2 + 7 = 11.
        int offset; // below the row's top
    } cases[] = { { 26, { 35, 26 }, 7 }, { 40, { 35, 32 }, 11 } };
    QTreeWidgetItem* first = tree().findCameraItem(1);
    QTreeWidgetItem* second = tree().findCameraItem(5);
    for (const auto& c : cases) {
        for (QTreeWidgetItem* item : { first, second })
            item->setSizeHint(0, QSize(100, c.rowHeight));
        // Lays the rows out at once; otherwise the rectangles read by hover() could still have the
        // old heights.
        tree().doItemsLayout();
        for (QTreeWidgetItem* item : { first, second }) {
            CustomPushButton* button = buttonOf(item);
            hover(item);
            ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, 3000)) << c.rowHeight;
            const QRect row = tree().visualItemRect(item);
            EXPECT_EQ(row.height(), c.rowHeight);
            EXPECT_EQ(button->size(), c.size);
            // QRect::right() is the last column inside the row, so a button 35 wide starting at
            // right - 32 ends at right + 2, two columns past it.
            EXPECT_EQ(button->pos(), QPoint(row.right() - 32, row.top() + c.offset));
            // Comparing the whole list also proves that the button of the row hovered before has
            // gone.
            EXPECT_EQ(visibleButtons(), QList<CustomPushButton*>({ button }));
        }
    }
}

TEST_F(TreeDelegate, GenTLGroupShowsTheProducerButtonUntilTheMenuCloses)
{
    QTreeWidgetItem* gentl = group(VeskDeviceTree::ItemGenTLRoot);
    CustomPushButton* refresh = buttonOf(gentl);
    CustomPushButton* producer = producerButton();
    ASSERT_NE(producer, nullptr);
    hover(gentl);
    ASSERT_TRUE(QTest::qWaitFor([&] { return refresh->isVisible() && producer->isVisible(); }, 3000));
    // The two buttons touch: the producer button ends where the refresh button begins.
    EXPECT_EQ(producer->pos(), refresh->pos() - QPoint(refresh->width(), 0));
    EXPECT_EQ(visibleButtons().size(), 2);

    // Onto another row: the producer button goes.
    QTreeWidgetItem* camera = tree().findCameraItem(1);
    hover(camera);
    ASSERT_TRUE(QTest::qWaitFor([&] { return buttonOf(camera)->isVisible(); }, 3000));
    // Not waited for: by the time the camera's button shows, both buttons of the group must
    // already be hidden.
    EXPECT_FALSE(producer->isVisible());
    EXPECT_FALSE(refresh->isVisible());

    // With the producer menu open nothing moves.
    hover(gentl);
    ASSERT_TRUE(QTest::qWaitFor([&] { return producer->isVisible(); }, 3000));
    auto* menu = qobject_cast<VeskGenTLMenu*>(producer->menu());
    ASSERT_NE(menu, nullptr);
    // popup() returns at once, unlike exec(), so the pointer can be moved while the menu is open.
    menu->popup(producer->mapToGlobal(QPoint(0, producer->height())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 3000));
    hover(camera);
    // That nothing happens cannot be waited for, so a fixed time passes and a repaint is forced
    // with the pointer on the camera row. Had the open menu not held the buttons, they would have
    // moved by then.
    QTest::qWait(300);
    tree().viewport()->repaint();
    EXPECT_TRUE(producer->isVisible());
    EXPECT_TRUE(refresh->isVisible());
    EXPECT_FALSE(buttonOf(camera)->isVisible());
    // The menu has to go first, as the buttons stay where they are while it is open.
    menu->hide();

    // Leaving the tree hides everything.
    hover(gentl);
    QTest::qWait(100);
    QCursor::setPos(20, 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleButtons().isEmpty(); }, 3000));
}

TEST_F(TreeDelegate, ButtonsFollowTheStateAndCanBeSwitchedOff)
{
    // Camera 3 was played with d.state=2: its button keeps the connect image but is disabled.
    EXPECT_EQ(TreeDump::buttonState(buttonOf(tree().findCameraItem(3))), VeskDeviceTree::BtnDisabled);
    EXPECT_EQ(buttonOf(tree().findCameraItem(3))->cBackgroundImage(Custom::Normal),
        QStringLiteral(":/VeskToolBarBtn/item_connect.png"));
    tree().setCameraItemIcon(tree().findCameraItem(5), LUMO_GIGE_CONNECTED);
    CustomPushButton* connected = buttonOf(tree().findCameraItem(5));
    EXPECT_TRUE(connected->isEnabled());
    EXPECT_EQ(connected->cBackgroundImage(Custom::Hover),
        QStringLiteral(":/VeskToolBarBtn/item_disconnet_sel.png"));

    // Switched off: hovering places the button but does not show it, while
    // the GenTL group still gets its producer button.
    hover(tree().findCameraItem(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return buttonOf(tree().findCameraItem(1))->isVisible(); }, 3000));
    tree().setRightBtnVisible(false);
    // Checked without running the event loop, so setRightBtnVisible(false) itself has to hide the
    // button that is showing.
    EXPECT_TRUE(visibleButtons().isEmpty());
    hover(tree().findCameraItem(5));
    QTest::qWait(200);
    EXPECT_TRUE(visibleButtons().isEmpty());
    hover(group(VeskDeviceTree::ItemGenTLRoot));
    ASSERT_TRUE(QTest::qWaitFor([&] { return producerButton()->isVisible(); }, 3000));
    // The group's own refresh button stays hidden with the others; only the producer button is
    // exempt from the switch.
    EXPECT_EQ(visibleButtons(), QList<CustomPushButton*>({ producerButton() }));
    tree().setRightBtnVisible(true);
}

TEST_F(TreeDelegate, LongTextEndsClearOfTheButtonAndCamerasSitFurtherLeft)
{
    QTreeWidgetItem* camera = tree().findCameraItem(1);
    camera->setText(
        0, QStringLiteral("A camera whose name is far too long to fit beside its buttons (S0001)"));
    QAbstractItemDelegate* delegate = tree().itemDelegate();
    // Paints a single row through the delegate into a recording device and returns its texts. The
    // option is filled by hand, so the hover state is chosen by the caller and not by the view.
    auto paintRow = [&](QTreeWidgetItem* item, bool hovered) {
        QStyleOptionViewItem option;
        option.initFrom(&tree());
        option.rect = tree().visualItemRect(item);
        option.widget = &tree();
        option.state = QStyle::State_Enabled | (hovered ? QStyle::State_MouseOver : QStyle::State_None);
        option.font = tree().font();
        option.fontMetrics = tree().fontMetrics();
        TextDevice device;
        QPainter painter(&device);
        const QModelIndex index = tree().model()->index(0, 0); // replaced below
        Q_UNUSED(index);
        QList<int> rows;
        // Collects the row numbers from the item up to its top-level ancestor, prepending each so
        // that the path reads from the top down. A top-level item has no parent and takes its
        // number from the tree.
        for (QTreeWidgetItem* at = item; at; at = at->parent())
            rows.prepend(at->parent() ? at->parent()->indexOfChild(at) : tree().indexOfTopLevelItem(at));
        // Starts at the invalid index, which stands for the root, and goes down one level per
        // number. For the path {0, 2} that is row 0 of the root, then row 2 below it.
        QModelIndex i;
        for (int row : rows)
            i = tree().model()->index(row, 0, i);
        delegate->paint(&painter, option, i);
        painter.end();
        return device.texts();
    };
    // The pointer is really put on the row as well, so its position and the State_MouseOver flag
    // passed below agree.
    QCursor::setPos(tree().viewport()->mapToGlobal(tree().visualItemRect(camera).center()));
    const auto hovered = paintRow(camera, true);
    ASSERT_EQ(hovered.size(), 1);
    // U+2026 is the ellipsis that replaces the cut end of the text.
    EXPECT_TRUE(hovered[0].second.endsWith(QChar(0x2026))) << hovered[0].second.toStdString();
    const QRect row = tree().visualItemRect(camera);
    // The text must leave 74 pixels of the row free; in a row 340 wide it may take 266 at most.
    EXPECT_LE(tree().fontMetrics().horizontalAdvance(hovered[0].second), row.width() - 40 - 34);

    // The same row as a card item is drawn 20 pixels further right.
    camera->setText(0, QStringLiteral("Short"));
    const auto asCamera = paintRow(camera, false);
    camera->setData(0, VeskDeviceTree::ItemTypeRole, int(VeskDeviceTree::ItemNetWork));
    const auto asCard = paintRow(camera, false);
    // The type is put back before the asserts, which leave the test at the first failure.
    camera->setData(0, VeskDeviceTree::ItemTypeRole, int(VeskDeviceTree::ItemGigECamera));
    ASSERT_EQ(asCamera.size(), 1);
    ASSERT_EQ(asCard.size(), 1);
    EXPECT_EQ(asCard[0].first.x() - asCamera[0].first.x(), 20.0);
}

TEST_F(TreeDelegate, PinnedRowIsCoveredFromTheLeftEdge)
{
    tree().setStayTopList({ "S0005" });
    QTreeWidgetItem* pinned = tree().findCameraItem(5);
    QTreeWidgetItem* plain = tree().findCameraItem(1);
    // Without the role the loop below would compare two plain rows.
    ASSERT_TRUE(pinned->data(0, VeskDeviceTree::ItemStayTopRole).toBool());
    tree().clearSelection();
    // Makes a group the current item, so that neither compared row is painted as selected.
    tree().setCurrentItem(group(VeskDeviceTree::ItemAll));
    const QImage image = tree().viewport()->grab().toImage();
    const QRect a = tree().visualItemRect(pinned);
    const QRect b = tree().visualItemRect(plain);
    const QColor overlay
        = Custom::getDataBaseColor(QStringLiteral("ScoutlistColor_VeskDeviceTreeDelegate_StayTopItemRole"))
              .color();
    ASSERT_TRUE(overlay.isValid());
    // An unknown colour or a fully transparent one would leave nothing for the pixel comparison to
    // find.
    ASSERT_GT(overlay.alpha(), 0);
    // Both rows are read at the same x, at the left edge and near the right end, so an overlay
    // that began only at the row's content would fail at 0.
    for (int x : { 0, 2, a.right() - 2 }) {
        const QColor over = image.pixelColor(x, a.center().y());
        const QColor under = image.pixelColor(x, b.center().y());
        EXPECT_NE(over, under) << x;
    }
}

// Editing features as a user does, over the program's own wiring: a colour
// GigE camera and a Camera Link camera connected through the operation
// worker, their trees built by the central window's part; each kind of row
// editor is driven with QTest under X, and what it wrote is read back
// through the camera task's node access, never from the item.

#include "FeatureTreeFixture.h"

#include <CTreeBooleanItemValue.h>
#include <CTreeFloatItemValue.h>
#include <CTreeIntergerItemValue.h>
#include <QPropertyLineEdit.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertySpinBox.h>
#include <VeskPropertyTreeModel.h>

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>

#include <VeskCameraSim.h>

#include <QApplication>
#include <mutex>
#include <QTest>

using namespace FeatureTreeTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

constexpr long kColour = 41;
constexpr long kLineScan = 42;

// Log lines of one kind written meanwhile.
class LogLines {
public:
    explicit LogLines(const QString& start)
    {
        s_self = this;
        m_start = start;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (s_self && text.startsWith(s_self->m_start))
                s_self->m_lines.append(text.mid(s_self->m_start.size()));
        });
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        s_self = nullptr;
    }
    QStringList take()
    {
        QStringList out;
        out.swap(m_lines);
        return out;
    }

private:
    static LogLines* s_self;
    QString m_start;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
LogLines* LogLines::s_self = nullptr;

class FeatureEditEndToEnd : public FeatureTreeWiring {
protected:
    void TearDown() override
    {
        CustomLoadingDialog::hideLoading(int(kLineScan + 3));
        FeatureTreeWiring::TearDown();
    }
    // The camera's tree, built, read once and shown.
    VeskFeatureTree* showTree(long id, unsigned type, const char* serial)
    {
        VeskFeatureTree* tree = connect(id, type, serial);
        if (!tree || !waitFirstRead(tree) || !waitIdle(tree))
            return nullptr;
        tree->resize(640, 900);
        tree->show();
        QApplication::processEvents();
        return tree;
    }
    // The value editor of a node's row, scrolled into view.
    template <typename W> W* editor(VeskFeatureTree* tree, const char* node)
    {
        VeskFeatureTreeView* view = tree->treeView();
        const QModelIndex index
            = view->propertyModel()->indexFromItem(tree->propertyItemByName(QString::fromLatin1(node)), 1);
        view->scrollTo(index);
        return dynamic_cast<W*>(view->indexWidget(index));
    }
    static void type(QWidget* editor, const QString& text)
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            line = dynamic_cast<CustomSpinBox64*>(editor)->interLineEdit();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    qint64 integer(long id, const char* node)
    {
        _VESKCC_INTVALUE_EX_T v {};
        EXPECT_TRUE(camera(id)->GetIntegerNodePropertyValue(QString::fromLatin1(node), &v));
        return v.nCurValue;
    }
};

} // namespace

TEST_F(FeatureEditEndToEnd, EveryEditorOfTheColourCameraWritesTheCamera)
{
    VeskFeatureTree* tree = showTree(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    QCameraTask* task = camera(kColour);

    // A switch.
    bool reversed = true;
    ASSERT_TRUE(task->GetBooleanNodePropertyValue(QStringLiteral("ReverseX"), &reversed));
    auto* check = editor<CustomCheckBox>(tree, "ReverseX");
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(check->isEnabled());
    QTest::mouseClick(check, Qt::LeftButton);
    bool now = reversed;
    ASSERT_TRUE(task->GetBooleanNodePropertyValue(QStringLiteral("ReverseX"), &now));
    EXPECT_EQ(now, !reversed);

    // A spin box, on its step grid.
    auto* spin = editor<VeskPropertySpinBox>(tree, "BlackLevel");
    ASSERT_NE(spin, nullptr);
    type(spin, QStringLiteral("23"));
    EXPECT_EQ(integer(kColour, "BlackLevel"), 23);

    // The line edits of the integer kinds.
    struct Line {
        const char* node;
        const char* typed;
        qint64 written;
        int mode;
    } lines[] = {
        { "GevPersistentIPAddress", "10.1.2.3", 0x0A010203, QPropertyLineEdit::Mode_IPv4 },
        { "GevPersistentSubnetMask", "255.255.0.0", 0xFFFF0000, QPropertyLineEdit::Mode_SubnetMask },
        { "ActionGroupMask", "0x3c", 0x3C, QPropertyLineEdit::Mode_DecimalOrHex },
        // Beyond the range: held at the maximum.
        { "ActionGroupKey", "99999999999", 0xFFFFFFFF, QPropertyLineEdit::Mode_Decimal },
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.node);
        auto* line = editor<QPropertyLineEdit>(tree, l.node);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->mode(), l.mode);
        type(line, QString::fromLatin1(l.typed));
        EXPECT_EQ(integer(kColour, l.node), l.written);
    }
    // An address that fails its check is rolled back and not written.
    auto* address = editor<QPropertyLineEdit>(tree, "GevPersistentIPAddress");
    const QString shown = address->text();
    type(address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(integer(kColour, "GevPersistentIPAddress"), 0x0A010203);
    EXPECT_EQ(address->text(), shown);

    // An enumeration: the next entry.
    _VESKCC_ENUMVALUE_T pattern {};
    ASSERT_TRUE(task->GetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), &pattern));
    auto* combo = editor<CustomComboBox>(tree, "TestPattern");
    ASSERT_NE(combo, nullptr);
    const int entry = combo->currentIndex();
    QTest::keyClick(combo, entry + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
    _VESKCC_ENUMVALUE_T chosen {};
    ASSERT_TRUE(task->GetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), &chosen));
    EXPECT_NE(chosen.nCurValue, pattern.nCurValue);

    // A float; a typo is refused.
    auto* gamma = editor<QPropertyLineEdit>(tree, "Gamma");
    ASSERT_NE(gamma, nullptr);
    type(gamma, QStringLiteral("2.5"));
    _VESKCC_FLOATVALUE_T f {};
    ASSERT_TRUE(task->GetFloatNodePropertyValue(QStringLiteral("Gamma"), &f));
    EXPECT_FLOAT_EQ(f.fCurValue, 2.5f);
    type(gamma, QStringLiteral("1,5"));
    ASSERT_TRUE(task->GetFloatNodePropertyValue(QStringLiteral("Gamma"), &f));
    EXPECT_FLOAT_EQ(f.fCurValue, 2.5f);

    // A text, cut to what the node holds.
    auto* user = editor<QPropertyLineEdit>(tree, "DeviceUserID");
    ASSERT_NE(user, nullptr);
    type(user, QStringLiteral("Line B, left side camera"));
    QString text;
    ASSERT_TRUE(task->GetStringRegNodePropertyValue(QStringLiteral("DeviceUserID"), text));
    EXPECT_EQ(text, QStringLiteral("Line B, left side camera").left(15));

    // A command, pressed twice in quick succession: a software trigger
    // takes both.
    const uint64_t executed = VeskSim_CallCount("VESK_CC_SetCommandValue");
    auto* trigger = editor<CustomPushButton>(tree, "TriggerSoftware");
    ASSERT_NE(trigger, nullptr);
    ASSERT_TRUE(trigger->isVisible());
    QTest::mouseClick(trigger, Qt::LeftButton);
    QTest::mouseClick(trigger, Qt::LeftButton);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_SetCommandValue"), executed + 2);
    EXPECT_EQ(tree->writer().messageBox(), nullptr);
}

// While a camera's first read runs, the rows a user sees show their values
// and get their editors when the GUI thread is free; a click on a row that
// has no editor yet edits it as its editor would have: a switch turns over
// and is written, a line edit takes the focus and what is typed. The read
// is held at its first item here, so that the rows wait for their editors.
TEST_F(FeatureEditEndToEnd, ARowWaitingForItsEditorEditsWithOneClick)
{
    std::mutex* held = nullptr;
    m_panel->m_make = [&](long id) {
        auto* made = new VeskFeatureTree(id);
        if (id == kColour) {
            held = made->GetFeatureMutex();
            held->lock();
        }
        return made;
    };
    struct Release {
        std::mutex*& mutex;
        ~Release()
        {
            if (mutex)
                mutex->unlock();
        }
        void now()
        {
            mutex->unlock();
            mutex = nullptr;
        }
    } release { held };
    VeskFeatureTree* tree = connect(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(held, nullptr);
    QCameraTask* task = camera(kColour);
    VeskFeatureTreeView* view = tree->treeView();
    tree->resize(640, 900);
    tree->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tree));
    view->expandAll();
    ASSERT_TRUE(view->editorsDeferred());
    // Two rows as the read leaves them: writable, with the camera's value
    // and range.
    VeskPropertyTreeItem* reverseItem = tree->propertyItemByName(QStringLiteral("ReverseX"));
    VeskPropertyTreeItem* gammaItem = tree->propertyItemByName(QStringLiteral("Gamma"));
    ASSERT_TRUE(reverseItem && gammaItem);
    bool reversed = false;
    ASSERT_TRUE(task->GetBooleanNodePropertyValue(QStringLiteral("ReverseX"), &reversed));
    _VESKCC_FLOATVALUE_T f {};
    ASSERT_TRUE(task->GetFloatNodePropertyValue(QStringLiteral("Gamma"), &f));
    {
        VeskItemDataLocker lock(reverseItem);
        static_cast<CTreeBooleanItemValue*>(reverseItem->value())->m_bValue = reversed;
        reverseItem->setReadOnly(false);
    }
    {
        VeskItemDataLocker lock(gammaItem);
        auto* value = static_cast<CTreeFloatItemValue*>(gammaItem->value());
        value->m_fValue = f.fCurValue;
        value->m_fMinValue = f.fMin;
        value->m_fMaxValue = f.fMax;
        gammaItem->setReadOnly(false);
    }

    // The row brought into view as the scroll bar would, which makes no
    // editor; the click lands where its value is shown.
    const auto cellOf = [&](const char* node) {
        const QModelIndex cell
            = view->propertyModel()->indexFromItem(tree->propertyItemByName(QString::fromLatin1(node)), 1);
        view->QTreeView::scrollTo(cell);
        return cell;
    };
    const auto click = [&](const QModelIndex& cell) {
        const QPoint at(view->nameColumnRight() + 16, view->visualRect(cell).center().y());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };

    const QModelIndex reverse = cellOf("ReverseX");
    ASSERT_EQ(view->indexWidget(reverse), nullptr);
    click(reverse);
    auto* check = qobject_cast<CustomCheckBox*>(view->indexWidget(reverse));
    ASSERT_NE(check, nullptr);
    EXPECT_NE(check->isChecked(), reversed);
    bool now = reversed;
    ASSERT_TRUE(task->GetBooleanNodePropertyValue(QStringLiteral("ReverseX"), &now));
    EXPECT_EQ(now, !reversed);

    const QModelIndex gammaCell = cellOf("Gamma");
    ASSERT_EQ(view->indexWidget(gammaCell), nullptr);
    click(gammaCell);
    auto* gamma = qobject_cast<QPropertyLineEdit*>(view->indexWidget(gammaCell));
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(tree->focusWidget(), gamma);
    type(gamma, QStringLiteral("2.5"));
    ASSERT_TRUE(task->GetFloatNodePropertyValue(QStringLiteral("Gamma"), &f));
    EXPECT_FLOAT_EQ(f.fCurValue, 2.5f);

    // The other rows in view get theirs while the GUI thread is idle.
    EXPECT_TRUE(runUntil([&] { return !view->hasEditorsDueInView(); }, 5000));
    release.now();
    ASSERT_TRUE(waitFirstRead(tree));
    // Rows the read hid bring others into view, which get theirs in the
    // slices to come; then the deferring ends.
    EXPECT_TRUE(runUntil([&] { return !view->editorsDeferred(); }, 5000));
    EXPECT_FALSE(view->hasEditorsDueInView());
    EXPECT_EQ(view->indexWidget(gammaCell), gamma);
}

TEST_F(FeatureEditEndToEnd, ARefusedValueLeavesTheRowAtTheCamerasValue)
{
    VeskFeatureTree* tree = showTree(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    auto* spin = editor<VeskPropertySpinBox>(tree, "BlackLevel");
    ASSERT_NE(spin, nullptr);
    const qint64 held = integer(kColour, "BlackLevel");
    VeskSim_InjectFault("VESK_CC_SetIntValueEx", int(0x80000201), VESKSIM_FAULT_TIMES, 2);
    type(spin, QString::number(held + 10));
    EXPECT_EQ(integer(kColour, "BlackLevel"), held);
    EXPECT_EQ(spin->value(), held);
    CustomMessageBox* box = tree->writer().messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // A second refusal while the box is open: no second box.
    type(spin, QString::number(held + 20));
    EXPECT_EQ(tree->writer().messageBox(), box);
    EXPECT_EQ(spin->value(), held);
    box->hide();

    // While grabbing, a refused number shows no box.
    runBatch(Worker::OPERATE_START_GRABBING, { kColour });
    ASSERT_TRUE(camera(kColour)->IsShotting());
    VeskSim_InjectFault("VESK_CC_SetFloatValue", int(0x80000201), VESKSIM_FAULT_ONCE, 1);
    auto* gamma = editor<QPropertyLineEdit>(tree, "Gamma");
    const QString gammaShown = gamma->text();
    type(gamma, QStringLiteral("3"));
    EXPECT_FALSE(tree->writer().messageBox()->isVisible());
    EXPECT_EQ(gamma->text(), gammaShown);
    runBatch(Worker::OPERATE_STOP_GRABBING, { kColour });
}

TEST_F(FeatureEditEndToEnd, TheFirstStartAfterAStopIsTakenByTheStop)
{
    VeskFeatureTree* tree = showTree(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    runBatch(Worker::OPERATE_START_GRABBING, { kColour });
    runBatch(Worker::OPERATE_STOP_GRABBING, { kColour });
    auto* start = editor<CustomPushButton>(tree, "AcquisitionStart");
    ASSERT_NE(start, nullptr);
    const uint64_t before = VeskSim_CallCount("VESK_CC_SetCommandValue");
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_SetCommandValue"), before);
    // Past the button's guard against a double click.
    spin(150);
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_SetCommandValue"), before + 1);
    tree->setFeatureValue(QStringLiteral("Command"), QStringLiteral("AcquisitionStop"), QVariant());
}

TEST_F(FeatureEditEndToEnd, TwoWritesInOneTurnReReadOnceForTheSecond)
{
    VeskFeatureTree* tree = showTree(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    LogLines requests(QStringLiteral("VeskFeatureTree::UpdateFeatures "));
    EXPECT_TRUE(tree->setFeatureValue(QStringLiteral("Integer"), QStringLiteral("BlackLevel"), QVariant(30)));
    EXPECT_TRUE(tree->setFeatureValue(QStringLiteral("Float"), QStringLiteral("Gamma"), QVariant(1.25)));
    spin(400);
    EXPECT_EQ(requests.take(), QStringList { QStringLiteral("Gamma") });
    EXPECT_TRUE(waitIdle(tree));
}

TEST_F(FeatureEditEndToEnd, TheCameraLinkLoadingDialogClosesAfterAWrite)
{
    VeskFeatureTree* tree = showTree(kLineScan, LUMO_INTERFACE_CAMERALINK, "VKCL0004");
    ASSERT_NE(tree, nullptr);
    const int dialog = int(kLineScan + 3);
    EXPECT_FALSE(CustomLoadingDialog::isLoading(dialog));
    // A shading command starts no re-read: the dialog does not wait for one.
    auto* activate = editor<CustomPushButton>(tree, "ActivateShading");
    ASSERT_NE(activate, nullptr);
    QTest::mouseClick(activate, Qt::LeftButton);
    EXPECT_FALSE(CustomLoadingDialog::isLoading(dialog));
    // A value re-reads what it makes stale; the dialog stays until then.
    auto* target = editor<VeskPropertySpinBox>(tree, "FFCTargetValue");
    ASSERT_NE(target, nullptr);
    type(target, QStringLiteral("300"));
    EXPECT_EQ(integer(kLineScan, "FFCTargetValue"), 300);
    EXPECT_TRUE(CustomLoadingDialog::isLoading(dialog));
    EXPECT_TRUE(runUntil([&] { return !CustomLoadingDialog::isLoading(dialog); }, 5000));
}

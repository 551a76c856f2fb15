// The three spare editing widgets: the draggable rectangle, the slider with
// its text field, and the combo box bound to a feature node; and a picture
// of them in each skin.

#include "SkinFiles.h"
#include "TextFit.h"

#include <QRealPlayWidget.h>
#include <QSliderSpinCtrl.h>
#include <VeskPropertyComboBox.h>

#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomSlider.h>

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Types a text into the control's field and finishes it as Enter does.
void enter(QSliderSpinCtrl& control, const QString& text)
{
    // Qt's setText does not emit editingFinished, so the signal is raised by hand. That way the
    // control takes the text without needing a shown window or keyboard focus.
    control.edit()->setText(text);
    emit control.edit()->editingFinished();
}

// Gives the value carried by the newest signal. With no signal it returns NAN, which compares
// equal to nothing, so a comparison fails where last() on an empty list would be invalid.
float lastChange(const QSignalSpy& spy)
{
    return spy.isEmpty() ? NAN : spy.last().at(0).toFloat();
}

} // namespace

TEST(RealPlayWidget, IsFreedWithTheParentItWasMadeWith)
{
    auto* parent = new QWidget;
    // QPointer becomes null when its object is destroyed, which lets the test see the deletion
    // made through the parent.
    QPointer<QRealPlayWidget> area = new QRealPlayWidget(parent, 300, 200);
    EXPECT_EQ(area->parentWidget(), parent);
    EXPECT_EQ(area->size(), QSize(300, 200));
    delete parent;
    EXPECT_TRUE(area.isNull());
}

TEST(RealPlayWidget, APressClearOfTheBorderDragsTheRectangleInsideTheArea)
{
    struct Case {
        const char* what;
        QPoint press;
        bool inside;
        QPoint to;
        // Edges are fractions of the area's size, and a drag keeps the rectangle's width and
        // height. In the first case 150 of 300 pixels is 0.5, which would put the right edge at
        // 1.1; it stops at 1.0 and the left edge at 0.6. In the small move, 30 of 300 and 20 of
        // 200 pixels are both 0.1.
        float left, right, top, bottom; // after the drag
    };
    // Rectangle (0.2, 0.2)-(0.6, 0.6) of 300 x 200: pixels 60..180 x 40..120,
    // borders of 3 pixels (0.01 and 0.015).
    const Case cases[] = {
        { "inside, dragged right by 150 px, stops at the right side", { 90, 80 }, true, { 240, 80 }, 0.6f,
            1.0f, 0.2f, 0.6f },
        { "inside, dragged up and left past the corner", { 90, 80 }, true, { 0, 0 }, 0.0f, 0.4f, 0.0f, 0.4f },
        { "inside, a small move", { 90, 80 }, true, { 120, 100 }, 0.3f, 0.7f, 0.3f, 0.7f },
        { "on the left edge", { 60, 60 }, false, { 120, 60 }, 0.2f, 0.6f, 0.2f, 0.6f },
        { "within 3 px of the top edge", { 90, 42 }, false, { 90, 90 }, 0.2f, 0.6f, 0.2f, 0.6f },
        { "outside", { 250, 150 }, false, { 200, 150 }, 0.2f, 0.6f, 0.2f, 0.6f },
    };
    for (const Case& c : cases) {
        // Each case gets a new area, so one drag's result is not the next one's starting
        // rectangle.
        QRealPlayWidget area(nullptr, 300, 200);
        area.UpdateDrawRectLeft(0.2f);
        area.UpdateDrawRectTop(0.2f);
        area.UpdateDrawRectRight(0.6f);
        area.UpdateDrawRectBottom(0.6f);
        // The spy is made after the four setters, so it holds only what the mouse events cause.
        QSignalSpy edges(&area, &QRealPlayWidget::SigDirectDiff);
        QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, c.press);
        EXPECT_EQ(area.isInside(), c.inside) << c.what;
        QTest::mouseMove(&area, c.to);
        // QTest's move carries no button: send the move as a drag does.
        QMouseEvent move(QEvent::MouseMove, c.to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&area, &move);
        QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, c.to);
        EXPECT_NEAR(area.left(), c.left, 1e-5) << c.what;
        EXPECT_NEAR(area.right(), c.right, 1e-5) << c.what;
        EXPECT_NEAR(area.top(), c.top, 1e-5) << c.what;
        EXPECT_NEAR(area.bottom(), c.bottom, 1e-5) << c.what;
        // A press that is not inside must leave the edges alone and also emit nothing during the
        // moves.
        if (!c.inside) {
            EXPECT_TRUE(edges.isEmpty()) << c.what;
            continue;
        }
        // Each move reports left, right, top and bottom, in that order.
        ASSERT_GE(edges.size(), 4) << c.what;
        // Several moves may have been reported, so only the last four entries are read: 8 entries
        // give a start at 4. The assertion above keeps this index from going negative.
        const int at = edges.size() - 4;
        // The first signal argument names the edge: 1 is left, 3 right, 2 top and 4 bottom. The
        // second is that edge's new position.
        const int order[] = { 1, 3, 2, 4 };
        const float values[] = { c.left, c.right, c.top, c.bottom };
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(edges.at(at + i).at(0).toInt(), order[i]) << c.what;
            EXPECT_NEAR(edges.at(at + i).at(1).toFloat(), values[i], 1e-5) << c.what;
        }
        EXPECT_FALSE(area.isPressed());
    }
}

TEST(RealPlayWidget, AnAreaOfNoSizeStartsNoDragAndAMoveWithoutPressDoesNothing)
{
    // No pixel can be expressed as a fraction of a zero width or height, so the press must not
    // count as inside.
    QRealPlayWidget empty(nullptr, 0, 0);
    QTest::mousePress(&empty, Qt::LeftButton, Qt::NoModifier, QPoint(0, 0));
    EXPECT_FALSE(empty.isInside());

    QRealPlayWidget area(nullptr, 300, 200);
    QSignalSpy edges(&area, &QRealPlayWidget::SigDirectDiff);
    QMouseEvent move(QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&area, &move);
    QTest::mousePress(&area, Qt::RightButton, Qt::NoModifier, QPoint(150, 100));
    EXPECT_FALSE(area.isPressed());
    // This covers both steps above: the move without a button and the press of the right button.
    EXPECT_TRUE(edges.isEmpty());
    // Non-finite edges are ignored.
    area.UpdateDrawRectLeft(NAN);
    // NAN never equals 0.0f, so this would fail if the value had been stored.
    EXPECT_EQ(area.left(), 0.0f);
}

TEST(SliderSpinCtrl, DecimalModeCountsHundredthsAndStopsAtItsRange)
{
    // The second argument selects the mode: 1 for decimals, 0 for integers. In decimal mode the
    // slider's 0 to 10000 stands for 0.00 to 100.00.
    QSliderSpinCtrl control(nullptr, 1);
    EXPECT_EQ(control.minValue(), 0);
    EXPECT_EQ(control.maxValue(), 10000);
    EXPECT_EQ(control.edit()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(control.height(), 32);

    struct Case {
        const char* typed;
        int slider;
        const char* shown;
        int changes;
        // The signal carries the number as shown in the field, 12.34, and not the slider's 1234.
        float value;
    };
    // All rows run on one control, so their order matters: the last three expect 29 because the
    // "0.29" row left it there.
    const Case cases[] = {
        { "12.34", 1234, "12.34", 1, 12.34f },
        { "150", 10000, "100.00", 1, 100.0f },
        { "-3", 0, "0.00", 1, 0.0f },
        // Nearest hundredth: 0.29 is 28.999... hundredths in binary.
        { "0.29", 29, "0.29", 1, 0.29f },
        // A typo keeps the value last shown, writing nothing.
        { "abc", 29, "0.29", 0, 0.29f },
        { "", 29, "0.29", 0, 0.29f },
        { "nan", 29, "0.29", 0, 0.29f },
    };
    for (const Case& c : cases) {
        // A new spy for each row starts the count of changes at zero again.
        QSignalSpy changed(&control, &QSliderSpinCtrl::SigChanged);
        enter(control, QString::fromLatin1(c.typed));
        EXPECT_EQ(control.slider()->value(), c.slider) << c.typed;
        EXPECT_EQ(control.edit()->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(changed.size(), c.changes) << c.typed;
        if (c.changes) {
            EXPECT_NEAR(lastChange(changed), c.value, 1e-4) << c.typed;
        }
    }
}

TEST(SliderSpinCtrl, IntegerModeSnapsToItsStepAndClamps)
{
    struct Case {
        const char* what;
        int minimum, maximum, step;
        float set;
        int expected;
    };
    // Snapping goes down to a whole step counted from the minimum, not from zero. From 3 with step
    // 5, 12.9 is 9.9 above the minimum, which holds one whole step, giving 8; the nearest step
    // would be 13. The 1e30 row does not fit an int, so it must be limited before any conversion.
    const Case cases[] = {
        { "step 5 from 0", 0, 100, 5, 12.0f, 10 },
        { "step 5 from 3", 3, 100, 5, 12.9f, 8 },
        { "on a step", 0, 100, 5, 15.0f, 15 },
        { "above the maximum", 0, 100, 5, 250.0f, 100 },
        { "below the minimum", 10, 100, 5, -40.0f, 10 },
        // A step of 0 snaps by 1 instead of dividing by zero.
        { "step 0", 0, 100, 0, 12.0f, 12 },
        { "negative step", 0, 100, -4, 37.5f, 37 },
        { "huge value", 0, 100, 1, 1e30f, 100 },
    };
    for (const Case& c : cases) {
        QSliderSpinCtrl control(nullptr, 0);
        control.SetRange(float(c.minimum), float(c.maximum));
        control.SetInc(c.step);
        // Watching starts after the range and step are set, so the reports seen come from SetValue
        // alone.
        QSignalSpy changed(&control, &QSliderSpinCtrl::SigChanged);
        control.SetValue(c.set);
        EXPECT_EQ(control.slider()->value(), c.expected) << c.what;
        EXPECT_EQ(control.edit()->text(), QString::number(c.expected)) << c.what;
        ASSERT_FALSE(changed.isEmpty()) << c.what;
        EXPECT_EQ(lastChange(changed), float(c.expected)) << c.what;
    }
    // Typing snaps too, and a typo puts back the last value.
    QSliderSpinCtrl control(nullptr, 0);
    control.SetInc(5);
    enter(control, QStringLiteral("23"));
    EXPECT_EQ(control.slider()->value(), 20);
    EXPECT_EQ(control.edit()->text(), QStringLiteral("20"));
    enter(control, QStringLiteral("abc"));
    EXPECT_EQ(control.slider()->value(), 20);
    EXPECT_EQ(control.edit()->text(), QStringLiteral("20"));
}

TEST(SliderSpinCtrl, QuietControlsReportNothingAndNonFiniteValuesAreIgnored)
{
    QSliderSpinCtrl control(nullptr, 1);
    // With this flag set the slider still follows both SetValue and typing; only the signal is
    // held back.
    control.SetUpdateFlage(true);
    QSignalSpy changed(&control, &QSliderSpinCtrl::SigChanged);
    control.SetValue(42.5f);
    enter(control, QStringLiteral("7.25"));
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(control.slider()->value(), 725);
    // Infinity is dropped, unlike the large finite value in the test above, which is clamped to
    // the maximum.
    control.SetValue(INFINITY);
    EXPECT_EQ(control.slider()->value(), 725);
    // One non-finite bound rejects the whole call: the valid 5 is not taken as the maximum either.
    control.SetRange(NAN, 5);
    EXPECT_EQ(control.maxValue(), 10000);
    // A minimum above the maximum is left to the slider; nothing breaks.
    control.SetRange(50, 10);
    control.SetValue(20);
    // After Release there is no slider, and the SetValue that follows must cope with that.
    // Reaching the end without a crash is the check.
    control.Release();
    EXPECT_EQ(control.slider(), nullptr);
    control.SetValue(3);
}

TEST(PropertyComboBox, ReportsTheChosenValueOnlyWhenBoundAndNotQuiet)
{
    QWidget parent;
    auto* box = new VeskPropertyComboBox(&parent, CustomComboBox::Default);
    box->AddItem(QStringLiteral("Off"), 0);
    box->AddItem(QStringLiteral("On"), 7);
    // The value 7 is repeated on purpose, to show below which of two equal items gets chosen.
    box->AddItem(QStringLiteral("Again"), 7);
    QSignalSpy reports(box, &VeskPropertyComboBox::SigPropertyChanged);

    // Without a node name nothing is reported.
    box->setCurrentIndex(1);
    EXPECT_TRUE(reports.isEmpty());

    box->SetNodeName(QStringLiteral("TriggerMode"));
    // The choice really moves from index 1 to 0, giving one report. The count of one also shows
    // that setting the node name reports nothing by itself.
    box->SetCurrentSel(QVariant(0));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.at(0).at(0).toString(), QStringLiteral("TriggerMode"));
    EXPECT_EQ(reports.at(0).at(1).toInt(), 0);
    EXPECT_EQ(reports.at(0).at(2).value<VeskPropertyComboBox*>(), box);

    // The first item of a value is chosen; an unknown value keeps the choice.
    box->SetCurrentSel(QVariant(7));
    EXPECT_EQ(box->currentIndex(), 1);
    box->SetCurrentSel(QVariant(99));
    EXPECT_EQ(box->currentIndex(), 1);
    // Choosing 7 added the second report; the unknown 99 added none.
    EXPECT_EQ(reports.size(), 2);

    box->SetNoSigChangedFlage(true);
    // The index does change here, from 1 to 0, so the unchanged count is due to the quiet flag.
    box->setCurrentIndex(0);
    EXPECT_EQ(reports.size(), 2);
}

TEST(PropertyComboBox, TheWheelNeitherChoosesNorReachesTheParent)
{
    // Qt passes a wheel event that a child ignores on to its parent. This parent counts such
    // events, so zero means the box kept them.
    class WheelCounter : public QWidget {
    public:
        int wheels = 0;

    protected:
        void wheelEvent(QWheelEvent* event) override
        {
            ++wheels;
            event->accept();
        }
    } parent;
    auto* box = new VeskPropertyComboBox(&parent, CustomComboBox::Default);
    box->AddItem(QStringLiteral("A"), 1);
    box->AddItem(QStringLiteral("B"), 2);
    box->setCurrentIndex(0);
    // Angle deltas are in eighths of a degree, so 120 is one 15-degree notch; both directions are
    // sent.
    for (int delta : { -120, 120 }) {
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(box, &wheel);
    }
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(parent.wheels, 0);
}

class SpareWidgetsScreens : public ::testing::TestWithParam<const char*> { };

TEST_P(SpareWidgetsScreens, TheThreeWidgetsInATestWindow)
{
    ASSERT_TRUE(SkinFiles::load(GetParam()));
    {
        // The inner block destroys the window and its children before the skin is unloaded, so no
        // widget outlives the skin it was drawn with.
        QWidget window;
        window.setObjectName(QStringLiteral("SpareWidgets"));
        auto* layout = new QVBoxLayout(&window);
        auto* area = new QRealPlayWidget(&window, 300, 200);
        auto* decimals = new QSliderSpinCtrl(&window, 1);
        decimals->SetValue(12.34f);
        auto* integers = new QSliderSpinCtrl(&window, 0);
        integers->SetInc(5);
        integers->SetValue(40);
        auto* box = new VeskPropertyComboBox(&window, CustomComboBox::Default);
        box->AddItem(QStringLiteral("Continuous"), 0);
        box->AddItem(QStringLiteral("Trigger"), 1);
        layout->addWidget(area);
        layout->addWidget(decimals);
        layout->addWidget(integers);
        layout->addWidget(box);
        window.resize(320, 320);
        window.show();
        // Lets pending layout and paint events run, so that the text is measured at the widgets'
        // final sizes.
        QCoreApplication::processEvents();
        EXPECT_EQ(TextFit::overflows(&window), QStringList());
        const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
        // Saving an image does not create missing folders, so the path is made first; mkpath also
        // succeeds if it already exists.
        QDir().mkpath(dir);
        // The skin's name goes into the file name, so the skins do not overwrite each other's
        // picture.
        EXPECT_TRUE(window.grab().save(dir + QStringLiteral("/spare_widgets_%1.png").arg(GetParam())));
    }
    SkinFiles::unload(GetParam());
}

// Runs the window test once for each entry of kSkins, so a skin added there is covered without a
// change here.
INSTANTIATE_TEST_SUITE_P(Skins, SpareWidgetsScreens, ::testing::ValuesIn(SkinFiles::kSkins));

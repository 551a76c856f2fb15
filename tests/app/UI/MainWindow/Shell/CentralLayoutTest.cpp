// The window division of the central window's multi-view: the one stored
// is the one the window starts with (one window showing the placeholder
// view); a custom division the editor deleted falls back to one window.
#include "CentralFixture.h"
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <IVeskMultiView.h>
#include <QLocalCfg.h>
#include <QVeskMainWindow.h>
#include <VeskListenTools.h>

#include <gtest/gtest.h>

using namespace CentralFixture;

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kWide = QStringLiteral("Wide");
const QString kWideCells = QStringLiteral("2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)");
const QString kPair = QStringLiteral("Pair");
const QString kPairCells = QStringLiteral("1;2;(0,0,0,0)*(0,1,0,1)");

int layoutEvents()
{
    int n = 0;
    for (const auto& e : busEvents())
        n += e.first == VESK_EVENT_LAYOUT_CHANGED ? 1 : 0;
    return n;
}

QWidget* firstCell()
{
    IVeskMultiView* multi = COMMONINTERFACE::multiView();
    return multi ? multi->renderWidget(0, 0) : nullptr;
}

// The division in force, as the settings and the rest of the program see it.
struct Division {
    int stored;
    QString storedName;
    int shared;
    QString sharedName;
};

Division division()
{
    Division d {};
    QLocalCfg::Instance()->GetFrameShowFlage(d.stored, d.storedName);
    d.shared = COMMONINTERFACE::renderWidgetLayout(d.sharedName);
    return d;
}

class LayoutTest {
protected:
    // Two custom divisions saved.
    void storeCustom()
    {
        QLocalCfg::Instance()->SetCustomLayout(
            { qMakePair(kWide, kWideCells), qMakePair(kPair, kPairCells) });
    }

    TempDataRoot root;
    Fixture f;
};

struct StartCase {
    const char* what;
    int kind;
    QString name;
    bool placeholder; // the placeholder view fills the one cell
    QString cells; // the custom division's cells in force
};

class CentralLayoutAtStart : public ::testing::TestWithParam<StartCase>, protected LayoutTest { };

TEST_P(CentralLayoutAtStart, TheStoredDivisionIsTheOneTheWindowStartsWith)
{
    const StartCase& c = GetParam();
    storeCustom();
    QLocalCfg::Instance()->SetFrameShowFlage(c.kind, c.name);
    clearBusEvents();
    ASSERT_NE(f.makeCentral(), nullptr);

    const Division d = division();
    EXPECT_EQ(d.shared, c.kind);
    EXPECT_EQ(d.sharedName, c.name);
    EXPECT_GE(layoutEvents(), 1);
    ASSERT_NE(COMMONINTERFACE::multiView(), nullptr);
    EXPECT_EQ(COMMONINTERFACE::multiView()->currentCeilInfo(), c.cells);
    if (c.placeholder) {
        ASSERT_NE(f.view(-1), nullptr);
        EXPECT_EQ(firstCell(), static_cast<QWidget*>(f.view(-1)));
    } else {
        EXPECT_EQ(firstCell(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Divisions, CentralLayoutAtStart,
    ::testing::Values(StartCase { "one window", 0, QString(), true, QString() },
        StartCase { "four windows", 1, QString(), false, QString() },
        StartCase { "nine windows", 2, QString(), false, QString() },
        StartCase { "custom", 3, kWide, false, kWideCells }),
    [](const ::testing::TestParamInfo<StartCase>& info) {
        return QString::fromLatin1(info.param.what).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
    });

struct EditorCase {
    const char* what;
    // The custom divisions the user leaves in the editor.
    QList<QPair<QString, QString>> left;
    int kind;
    QString name;
    bool announced; // event 0 sent after the editor
    QString cells;
};

class CentralLayoutAfterEditor : public ::testing::TestWithParam<EditorCase>, protected LayoutTest { };

// The custom division in force is "Wide"; the user opens the editor from the
// division pop-up and closes it.
TEST_P(CentralLayoutAfterEditor, TheEditorsOutcomeDecidesTheDivision)
{
    const EditorCase& c = GetParam();
    storeCustom();
    QLocalCfg::Instance()->SetFrameShowFlage(3, kWide);
    ASSERT_NE(f.makeMain(), nullptr);
    ASSERT_EQ(COMMONINTERFACE::multiView()->currentCeilInfo(), kWideCells);
    f.frameSelections = { 3 };
    f.customEditor = [&] { QLocalCfg::Instance()->SetCustomLayout(c.left); };
    clearBusEvents();

    f.central->OnActionMultiFrameEditor();

    EXPECT_EQ(f.frameSelectRuns, 1);
    EXPECT_EQ(f.customEditorRuns, 1);
    const Division d = division();
    EXPECT_EQ(d.stored, c.kind);
    EXPECT_EQ(d.storedName, c.name);
    EXPECT_EQ(d.shared, c.kind);
    EXPECT_EQ(d.sharedName, c.name);
    EXPECT_EQ(layoutEvents(), c.announced ? 1 : 0);
    EXPECT_EQ(COMMONINTERFACE::multiView()->currentCeilInfo(), c.cells);
    if (c.kind == 0) {
        ASSERT_NE(f.view(-1), nullptr);
        EXPECT_EQ(firstCell(), static_cast<QWidget*>(f.view(-1)));
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CentralLayoutAfterEditor,
    ::testing::Values(
        EditorCase { "deleted", { qMakePair(kPair, kPairCells) }, 0, QString(), true, QString() },
        EditorCase { "all deleted", {}, 0, QString(), true, QString() },
        EditorCase { "another deleted", { qMakePair(kWide, kWideCells) }, 3, kWide, false, kWideCells },
        EditorCase { "edited", { qMakePair(kWide, kPairCells), qMakePair(kPair, kPairCells) }, 3, kWide, true,
            kPairCells }),
    [](const ::testing::TestParamInfo<EditorCase>& info) {
        return QString::fromLatin1(info.param.what).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
    });

} // namespace

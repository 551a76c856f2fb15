/*
 * Builds the pop-up's eight buttons in one group, with each button's id equal to its place in
 * m_pButtons, and reports the one clicked. The constructor creates the controls, connects the
 * group and lays everything out in that order, then fills the second row from the settings store
 * and fixes the window's height to suit. A click comes back through the group as an id, is kept
 * together with the button's text, and closes the window with accept, so the caller reads the
 * choice after the window has closed.
 */
#include "VeskMultiFrameSelectWidget.h"

#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QList>
#include <QPair>
#include <QVBoxLayout>

#include <new>

namespace {

// This is both the id of the first saved division's button and the number of fixed buttons. The
// literal 8 used as a bound below is kSavedFirst + kSavedCount.
constexpr int kSavedFirst = 4;
constexpr int kSavedCount = 4;

struct FixedButton {
    const char* picture; // below ":/VeskToolBarBtn/"
    const char* objectName;
    bool hasDisabled;
};

// The index is the button id, and for the first three also the layout kind that SetCurrentIndex
// looks up, so the order must not change.
const FixedButton kFixed[kSavedFirst] = {
    { "SingleFrame", "SignalFrameBtn", false },
    { "FourFrame", "FourFrameBtn", false },
    { "NineFrame", "NineFrameBtn", false },
    { "SelfDefineFrame", "SelfDefineFrameBtn", true },
};

// With base "FourFrame" and suffix "_sel" the result is ":/VeskToolBarBtn/FourFrame_sel.png"; an
// empty suffix gives the plain picture.
QString picture(const QString& base, const char* suffix)
{
    return QStringLiteral(":/VeskToolBarBtn/") + base + QLatin1String(suffix) + QStringLiteral(".png");
}

} // namespace

VeskMultiFrameSelectWidget::VeskMultiFrameSelectWidget(QWidget* parent)
    : CustomMainWindow(parent)
{
    cSetTitleVisible(false);
    cSetBackgroundColor(QStringLiteral("DB_COLOR_VeskMultiFrameSelectWidgetColor_Background"));
    cSetBorderWidth(1, Custom::AllEdge);
    cSetBorderColor(QStringLiteral("DB_COLOR_VeskMultiFrameSelectWidgetColor_Border"), Custom::AllEdge);
    cSetBorderRadius(2, Custom::AllCorner);
    // Four buttons of 75 and three gaps of 2 make 306, and the border of 1 on both sides brings it
    // to 308.
    setFixedWidth(308);
    // The order is fixed: the connection needs the group and the layout needs the buttons and the
    // separator, all of which InitCtrl creates.
    if (!InitCtrl() || !InitSignals() || !InitLayout()) {
        Release();
        throw std::bad_alloc();
    }
    InitSelfDefineFrame();
    // The height follows the saved divisions, which only the store knows.
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg) {
        Release();
        throw std::bad_alloc();
    }
    QList<QPair<QString, QString>> saved;
    cfg->GetCustomLayout(saved);
    m_pSeparator->setVisible(!saved.isEmpty());
    // The first row needs 9 + 68 + 5 = 82; the larger height leaves room for the separator line
    // and the second row of buttons.
    setFixedHeight(saved.isEmpty() ? 82 : 163);
    setFixedWidth(308);
}

VeskMultiFrameSelectWidget::~VeskMultiFrameSelectWidget() = default;

// Gives null for an id outside 0 to 7, which OnBtnClicked relies on to ignore unknown ids.
CustomPushButton* VeskMultiFrameSelectWidget::button(int id) const
{
    return id >= 0 && id < 8 ? m_pButtons[id] : nullptr;
}

bool VeskMultiFrameSelectWidget::InitCtrl()
{
    m_pGroup = new QButtonGroup(this);
    // The group only turns clicks into ids. The mark on the division in force is an icon set by
    // SetCurrentIndex, not a checked state.
    m_pGroup->setExclusive(false);
    const QString texts[kSavedFirst] = { tr("1-Window"), tr("4-Window"), tr("9-Window"), tr("Custom") };
    for (int id = 0; id < 8; ++id) {
        auto* b = new CustomPushButton(this, CustomPushButton::Default);
        b->cSetParentClassName(QStringLiteral("VeskMultiFrameSelectWidget"));
        // The saved divisions share one picture and are told apart by the text that
        // InitSelfDefineFrame gives them.
        const QString base
            = id < kSavedFirst ? QLatin1String(kFixed[id].picture) : QStringLiteral("DefineFrame");
        b->cSetIcon(picture(base, ""), Custom::Normal);
        b->cSetIcon(picture(base, "_sel"), Custom::Pressed);
        if (id < kSavedFirst) {
            b->setText(texts[id]);
            b->setObjectName(QLatin1String(kFixed[id].objectName));
            if (kFixed[id].hasDisabled)
                b->cSetIcon(picture(base, "_dis"), Custom::Disabled);
        }
        b->setIconSize(QSize(34, 34));
        b->setFixedSize(75, 68);
        b->cSetIconAlign(Qt::AlignTop);
        b->cSetFontSize(12);
        b->cSetFontColor(QStringLiteral("DB_COLOR_VeskMultiFrameSelectWidgetColor_Btn_SelectFrame"));
        b->cSetBorderImage(QStringLiteral(":/VeskToolBarBtn/MultiFrameBtn_hov.png"), Custom::Hover);
        b->cSetBorderImage(QStringLiteral(":/VeskToolBarBtn/MultiFrameBtn_hov.png"), Custom::Pressed);
        m_pGroup->addButton(b, id);
        m_pButtons[id] = b;
    }
    m_pSeparator = new QFrame(this);
    m_pSeparator->setFrameShape(QFrame::HLine);
    m_pSeparator->setFrameShadow(QFrame::Raised);
    m_pSeparator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pSeparator->setFixedSize(294, 1);
    m_pSeparator->setStyleSheet(
        QStringLiteral("QFrame{background-color:%1;}")
            .arg(Custom::getDataBaseColor(QStringLiteral("VeskMultiFrameSelectWidgetColor_SeparatorLine"))
                     .color()
                     .name()));
    return true;
}

bool VeskMultiFrameSelectWidget::InitSignals()
{
    return bool(connect(m_pGroup, &QButtonGroup::idClicked, this, &VeskMultiFrameSelectWidget::OnBtnClicked));
}

bool VeskMultiFrameSelectWidget::InitLayout()
{
    // Once laid out, the buttons and the separator become children of this widget, so deleting it
    // in Release deletes them too.
    m_pCentral = new QWidget(this);
    auto* column = new QVBoxLayout(m_pCentral);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(2);
    for (int id = 0; id < kSavedFirst; ++id)
        first->addWidget(m_pButtons[id]);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch();
    line->addWidget(m_pSeparator);
    line->addStretch();
    auto* second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(2);
    for (int id = kSavedFirst; id < 8; ++id)
        second->addWidget(m_pButtons[id]);
    // Keeps the saved buttons at the left when fewer than four are shown, as hidden ones take no
    // space.
    second->addStretch();
    column->addSpacing(9);
    column->addLayout(first);
    column->addSpacing(5);
    column->addLayout(line);
    column->addSpacing(3);
    column->addLayout(second);
    column->addSpacing(5);
    cSetCentralWidget(m_pCentral);
    return true;
}

void VeskMultiFrameSelectWidget::InitSelfDefineFrame()
{
    // All four start hidden, so with two saved divisions buttons 4 and 5 appear and 6 and 7 stay
    // out of sight.
    for (int id = kSavedFirst; id < 8; ++id)
        m_pButtons[id]->hide();
    QList<QPair<QString, QString>> saved;
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        cfg->GetCustomLayout(saved);
    // The settings hold at most four by the editor's rule; a hand-edited
    // file may hold more, and only the first four have a button.
    for (int i = 0; i < saved.size() && i < kSavedCount; ++i) {
        CustomPushButton* b = m_pButtons[kSavedFirst + i];
        b->setText(saved.at(i).first);
        b->setToolTip(saved.at(i).first);
        b->cSetIconAlign(Qt::AlignTop);
        b->show();
    }
    SetCurrentIndex();
}

// Replaces the normal icon of the matching button with its selected picture. It does not take back
// an earlier mark, so it counts on one division being marked in the life of the window.
void VeskMultiFrameSelectWidget::SetCurrentIndex()
{
    QString name;
    const int kind = COMMONINTERFACE::renderWidgetLayout(name);
    if (kind >= 0 && kind < 3) {
        m_pButtons[kind]->cSetIcon(picture(QLatin1String(kFixed[kind].picture), "_sel"), Custom::Normal);
        return;
    }
    if (kind != RENDER_WIDGET_LAYOUT_CUSTOM)
        return;
    // A custom division is recognised by its name, so the texts must be set before this runs. A
    // name without a button leaves nothing marked.
    for (int id = kSavedFirst; id < 8; ++id) {
        if (m_pButtons[id]->text() == name)
            m_pButtons[id]->cSetIcon(QStringLiteral(":/VeskToolBarBtn/DefineFrame_sel.png"), Custom::Normal);
    }
}

// Closes the window with accept even for an unknown id; the index then keeps its previous value,
// which is -1 at the start.
void VeskMultiFrameSelectWidget::OnBtnClicked(int nIndex)
{
    if (CustomPushButton* b = button(nIndex)) {
        m_nSelectedIndex = nIndex;
        m_strSelectedString = b->text();
    }
    accept();
}

// The pointer may still be null when an early building step failed, which delete allows.
void VeskMultiFrameSelectWidget::Release()
{
    delete m_pCentral;
    m_pCentral = nullptr;
}

/*
 * Builds a two-line row for one region slot and turns clicks on its buttons into signals that
 * carry the slot's kind and row number. The constructor makes the controls, connects them, lays
 * them out and then sets the texts; the later steps use the controls unchecked, so that order
 * matters. The kind passed in decides the icon, the numbering and which temperature switches
 * appear. The switches keep their own state, which callers copy in and out. An event filter on the
 * controls repeats a press as a click on the row itself.
 */
#include "ROIEditItemWidget.h"

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomPushButton.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

#include <new>

namespace {

void setButtonImages(CustomPushButton* button, const QString& name)
{
    // Both markers are filled in one call: "rename" with "normal" gives
    // :/Vesk/Temperature/icon_rename_normal.png. The suffixes for Pressed and Disabled are "click"
    // and "disable".
    const QString base = QStringLiteral(":/Vesk/Temperature/icon_%1_%2.png");
    button->cSetBackgroundImage(base.arg(name, QStringLiteral("normal")), Custom::Normal);
    button->cSetBackgroundImage(base.arg(name, QStringLiteral("hover")), Custom::Hover);
    button->cSetBackgroundImage(base.arg(name, QStringLiteral("click")), Custom::Pressed);
    button->cSetBackgroundImage(base.arg(name, QStringLiteral("disable")), Custom::Disabled);
}

} // namespace

ROIEditItemWidget::ROIEditItemWidget(int nRow, ROIActionType oType, QWidget* parent)
    : QWidget(parent)
    , m_nRow(nRow)
    , m_eActionType(oType)
{
    // When a constructor throws, this class's destructor does not run, but the QWidget base is
    // still destroyed and deletes the child controls made so far.
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    UpdateWidgetText();
    setFixedHeight(68);
}

ROIEditItemWidget::~ROIEditItemWidget()
{
    Release();
}

// Empty because the controls have this widget as their parent, and Qt deletes children with their
// parent. The repeated calls on a failed construction therefore do nothing.
void ROIEditItemWidget::Release()
{
}

bool ROIEditItemWidget::InitWidget()
{
    if (!InitCtrl() || !InitSignals() || !InitLayout()) {
        Release();
        return false;
    }
    return true;
}

bool ROIEditItemWidget::InitCtrl()
{
    // With nothrow a failed allocation gives null, so a single test after the last control covers
    // all of them.
    m_pIconLabel = new (std::nothrow) CustomLabel(this);
    m_pTitleLabel = new (std::nothrow) CustomLabel(this);
    m_pEditBtn = new (std::nothrow) CustomPushButton(this, CustomPushButton::Default);
    m_pDeleteBtn = new (std::nothrow) CustomPushButton(this, CustomPushButton::Default);
    m_pSeparatorLine = new (std::nothrow) CustomLineWidget(this);
    m_pMaxCheckBox = new (std::nothrow) CustomCheckBox(this, CustomCheckBox::GrayWhite);
    m_pMinCheckBox = new (std::nothrow) CustomCheckBox(this, CustomCheckBox::GrayWhite);
    m_pAvgCheckBox = new (std::nothrow) CustomCheckBox(this, CustomCheckBox::GrayWhite);
    if (!m_pIconLabel || !m_pTitleLabel || !m_pEditBtn || !m_pDeleteBtn || !m_pSeparatorLine
        || !m_pMaxCheckBox || !m_pMinCheckBox || !m_pAvgCheckBox)
        return false;

    m_pTitleLabel->setFixedHeight(32);
    m_pTitleLabel->cSetFontSize(14, Custom::Normal);
    m_pTitleLabel->cSetFontColor(
        QStringLiteral("DB_COLOR_TestTemperature_ROIEditItemWidget_Title_Font"), Custom::Normal);

    m_pEditBtn->installEventFilter(this);
    setButtonImages(m_pEditBtn, QStringLiteral("rename"));
    // Hidden explicitly, so that showing the row does not show the button as well; SetBtnVisible
    // brings it out together with the separator and the delete button.
    m_pEditBtn->hide();

    m_pDeleteBtn->installEventFilter(this);
    setButtonImages(m_pDeleteBtn, QStringLiteral("delete"));
    m_pDeleteBtn->hide();

    m_pSeparatorLine->installEventFilter(this);
    m_pSeparatorLine->cSetLineType(CustomLineWidget::Horizontal);
    m_pSeparatorLine->setFixedSize(1, 12);
    m_pSeparatorLine->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_TestTemperature_ROIEditItemWidget_SeparatorLine"), Custom::Normal);
    m_pSeparatorLine->hide();

    for (CustomCheckBox* box : { m_pMaxCheckBox, m_pMinCheckBox, m_pAvgCheckBox }) {
        box->installEventFilter(this);
        box->cSetFontSize(12, Custom::Normal);
        box->cSetFontColor(
            QStringLiteral("DB_COLOR_TestTemperature_ROIEditItemWidget_CheckBox_Font"), Custom::Normal);
        box->setFixedSize(68, 32);
    }
    // A point has a single temperature: only its average is offered.
    if (m_eActionType == ROI_ACTION_POINT) {
        // Both boxes still exist for a point, so SetTempCheckState and GetTempCheckState carry all
        // three values for it too.
        m_pMaxCheckBox->hide();
        m_pMinCheckBox->hide();
    }
    return true;
}

bool ROIEditItemWidget::InitSignals()
{
    // Both buttons share one slot, which tells them apart by sender. A failed connection converts
    // to false and makes the construction fail.
    return connect(m_pEditBtn, &QAbstractButton::clicked, this, &ROIEditItemWidget::OnBtnClicked)
        && connect(m_pDeleteBtn, &QAbstractButton::clicked, this, &ROIEditItemWidget::OnBtnClicked);
}

bool ROIEditItemWidget::InitLayout()
{
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addSpacing(5);
    top->addWidget(m_pIconLabel);
    top->addSpacing(3);
    top->addWidget(m_pTitleLabel);
    top->addStretch();
    top->addWidget(m_pEditBtn);
    top->addSpacing(3);
    top->addWidget(m_pSeparatorLine);
    top->addSpacing(3);
    top->addWidget(m_pDeleteBtn);
    top->addSpacing(8);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addSpacing(7);
    if (m_eActionType != ROI_ACTION_POINT) {
        bottom->addWidget(m_pMaxCheckBox);
        bottom->addStretch();
        bottom->addWidget(m_pMinCheckBox);
        bottom->addStretch();
    }
    // For a point this is the only box in the line, and the stretch after it keeps it at the left
    // edge.
    bottom->addWidget(m_pAvgCheckBox);
    bottom->addStretch();

    // Passing this installs the layout on the row; addLayout then takes ownership of the two inner
    // layouts, which were made without a parent.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addLayout(bottom);
    return true;
}

void ROIEditItemWidget::UpdateWidgetText()
{
    m_pMaxCheckBox->setText(tr("Max"));
    m_pMinCheckBox->setText(tr("Min"));
    m_pAvgCheckBox->setText(tr("Avg"));
    SetTitleContent();
}

void ROIEditItemWidget::SetTitleContent()
{
    QString icon;
    int number = m_nRow;
    QString word;
    // The offsets turn the row number into a number within the kind: polygon row 12 is titled
    // "2.Polygon", line row 21 "1.Line" and circle row 22 "1.Circle". Points keep their row
    // number.
    switch (m_eActionType) {
    case ROI_ACTION_POINT:
        icon = QStringLiteral(":/Vesk/Temperature/icon_list_dot.png");
        word = tr("Point");
        break;
    case ROI_ACTION_POLYGON:
        icon = QStringLiteral(":/Vesk/Temperature/icon_list_poligon.png");
        number = m_nRow - 10;
        word = tr("Polygon");
        break;
    case ROI_ACTION_LINE:
        icon = QStringLiteral(":/Vesk/Temperature/icon_list_line.png");
        number = m_nRow - 20;
        word = tr("Line");
        break;
    case ROI_ACTION_CIRCLE:
        icon = QStringLiteral(":/Vesk/Temperature/icon_list_circle.png");
        number = m_nRow - 21;
        word = tr("Circle");
        break;
    }
    m_pIconLabel->setPixmap(QPixmap(icon));
    m_pTitleLabel->setText(QStringLiteral("%1.%2").arg(number).arg(word));
}

void ROIEditItemWidget::SetBtnVisible(bool bVisible)
{
    if (!m_pEditBtn || !m_pSeparatorLine || !m_pDeleteBtn)
        return;
    m_pEditBtn->setVisible(bVisible);
    m_pSeparatorLine->setVisible(bVisible);
    m_pDeleteBtn->setVisible(bVisible);
}

void ROIEditItemWidget::SetTempCheckState(bool bMax, bool bMin, bool bAvg)
{
    if (!m_pMaxCheckBox || !m_pMinCheckBox || !m_pAvgCheckBox)
        return;
    m_pMaxCheckBox->setChecked(bMax);
    m_pMinCheckBox->setChecked(bMin);
    m_pAvgCheckBox->setChecked(bAvg);
}

void ROIEditItemWidget::GetTempCheckState(bool& bMax, bool& bMin, bool& bAvg)
{
    if (!m_pMaxCheckBox || !m_pMinCheckBox || !m_pAvgCheckBox)
        return;
    bMax = m_pMaxCheckBox->isChecked();
    bMin = m_pMinCheckBox->isChecked();
    bAvg = m_pAvgCheckBox->isChecked();
}

void ROIEditItemWidget::OnBtnClicked()
{
    // sender() is null when the slot is called directly; nothing is emitted then.
    const QObject* from = sender();
    if (from && from == m_pEditBtn)
        emit SigEditROI(m_eActionType, m_nRow);
    else if (from && from == m_pDeleteBtn)
        emit SigDeleteROI(m_eActionType, m_nRow);
}

bool ROIEditItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The button is not looked at, so a right press selects the row too. The second press of a
    // double click arrives as MouseButtonDblClick and is not repeated.
    if (event->type() == QEvent::MouseButtonPress) {
        // The list under the row selects it on a click at the row's corner;
        // the control keeps its own press.
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the row gets the whole click before the control handles
        // its own press. The row is not among the watched objects, so these events do not come
        // back through this filter.
        QCoreApplication::sendEvent(this, &press);
        QMouseEvent release(
            QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &release);
    }
    return QWidget::eventFilter(watched, event);
}

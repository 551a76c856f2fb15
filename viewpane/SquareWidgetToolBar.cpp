#include <viewpane/SquareWidgetToolBar.h>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOption>

#include <new>

namespace {

// Button style template; each blank run is kept as hosts' sheets have it.
QString buttonStyleTemplate()
{
    const QString gap(37, QLatin1Char(' '));
    return QStringLiteral("QPushButton{") + gap + QStringLiteral("border-image:url(%1);}") + gap
        + QStringLiteral("QPushButton:hover{") + gap + QStringLiteral("border-image:url(%2);}") + gap
        + QStringLiteral("QPushButton:pressed{") + gap + QStringLiteral("border-image: url(%2);}")
        + gap
        // ":disabled" is the state Qt knows; an unknown one drops the rule
        // and a disabled button would keep its normal image.
        + QStringLiteral("QPushButton:disabled{") + gap + QStringLiteral("border-image: url(%3);}");
}

} // namespace

SquareWidgetToolBar::SquareWidgetToolBar(QWidget* parent)
    : QWidget(parent)
{
    m_pLayout = new QHBoxLayout(this);
    m_pTitleLabel = new QLabel(this);
    m_pBtn1 = new QPushButton(this);
    m_pBtn2 = new QPushButton(this);
    m_pBtnGroup = new QButtonGroup(this);

    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->addSpacing(16);
    m_pLayout->addWidget(m_pTitleLabel, 128);
    m_pLayout->addStretch();
    m_pLayout->addWidget(m_pBtn1);
    m_pLayout->addWidget(m_pBtn2);
    m_pLayout->addSpacing(8);

    setObjectName(QStringLiteral("SquareToolBar"));
    setStyleSheet(QStringLiteral("#SquareToolBar{background-color:rgba(0,0,0,90);}"));
    m_pTitleLabel->setObjectName(QStringLiteral("SquareWidgetTitleLabel"));
    m_pTitleLabel->setStyleSheet(
        QStringLiteral("QLabel#SquareWidgetTitleLabel{color:#FFFFFF;font-size:13pt;}"));

    m_pBtn1->hide();
    m_pBtn2->hide();

    m_pBtnGroup->addButton(m_pBtn1, 1);
    m_pBtnGroup->addButton(m_pBtn2, 2);
    if (!connect(m_pBtnGroup, &QButtonGroup::idClicked, this, &SquareWidgetToolBar::OnBtnClicked)) {
        throw std::bad_alloc();
    }
}

SquareWidgetToolBar::~SquareWidgetToolBar() = default;

void SquareWidgetToolBar::SetTitle(const QString& title)
{
    m_pTitleLabel->setText(title);
}

void SquareWidgetToolBar::SetID(int id)
{
    m_nID = id;
}

int SquareWidgetToolBar::GetID() const
{
    return m_nID;
}

void SquareWidgetToolBar::SetBtnVisible(int btnMask, bool visible)
{
    if (btnMask & 1)
        m_pBtn1->setVisible(visible);
    if (btnMask & 2)
        m_pBtn2->setVisible(visible);
}

void SquareWidgetToolBar::SetBtnIcon(int btnMask, const QStringList& icons)
{
    if (icons.size() < 3)
        return;
    const QString sheet = buttonStyleTemplate().arg(icons[0], icons[1], icons[2]);
    const QSize size = QPixmap(icons[0]).size();
    for (QPushButton* button : { m_pBtn1, m_pBtn2 }) {
        if (!(btnMask & (button == m_pBtn1 ? 1 : 2)))
            continue;
        button->setStyleSheet(sheet);
        // A normal image that does not load would fix the button at 0 x 0 and
        // make it vanish; it keeps its size instead.
        if (!size.isEmpty())
            button->setFixedSize(size);
    }
}

void SquareWidgetToolBar::OnBtnClicked(int nIndex)
{
    emit SigBtnClicked(m_nID, nIndex);
}

void SquareWidgetToolBar::paintEvent(QPaintEvent* event)
{
    // A plain QWidget subclass paints no style-sheet background by itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.end();
    QWidget::paintEvent(event);
}

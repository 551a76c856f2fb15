#include "QAboutDlg.h"

#include <basekit/VeskFunction.h>
#include <grabwire/Grabwire.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomTitleBar.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

#include <memory>
#include <new>

namespace {

CustomLabel* makeLabel(QWidget* parent, int pixels, const char* colourKey)
{
    auto* label = new (std::nothrow) CustomLabel(parent);
    if (!label)
        return nullptr;
    label->cSetFontSize(pixels);
    label->cSetFontColor(QString::fromLatin1(colourKey));
    return label;
}

// One widget centred in a row of its own.
void addCentred(QVBoxLayout* layout, QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(widget);
    row->addStretch();
    layout->addLayout(row);
}

} // namespace

QAboutDlg::QAboutDlg(QWidget* parent)
    : CustomMainWindow(parent)
{
    setObjectName(QStringLiteral("QAboutDlg"));
    cEnableDefualtShadow();
    if (!InitWidget())
        throw std::bad_alloc();
    setFixedHeight(380);
    setSizeGripEnabled(false);
    if (CustomTitleBar* bar = cTitleBar()) {
        bar->cSetTitleText(tr("About"));
        bar->cSetTitleControls(CustomTitleBar::CloseBtn);
    }
}

QAboutDlg::~QAboutDlg()
{
    Release();
}

bool QAboutDlg::InitWidget()
{
    auto body = std::unique_ptr<QWidget>(new (std::nothrow) QWidget);
    if (!body)
        return false;
    m_pNameLabel = makeLabel(body.get(), 23, "DB_COLOR_CommonColor_Dlg_TitleFont");
    m_pVersionLabel = makeLabel(body.get(), 16, "DB_COLOR_CommonColor_Dlg_ContentFont");
    m_pNoticeLabel = makeLabel(body.get(), 11, "DB_COLOR_CommonColor_Dlg_TipFont");
    m_pExtraLabel = makeLabel(body.get(), 12, "DB_COLOR_CommonColor_Font_Little_Black");
    m_pLayout = new (std::nothrow) QVBoxLayout;
    m_pLogoLabel = new (std::nothrow) CustomLabel(body.get());
    if (!m_pNameLabel || !m_pVersionLabel || !m_pNoticeLabel || !m_pExtraLabel || !m_pLayout || !m_pLogoLabel)
        return false;
    m_pNameLabel->setObjectName(QStringLiteral("AboutNameLabel"));
    m_pVersionLabel->setObjectName(QStringLiteral("AboutVersionLabel"));
    m_pNoticeLabel->setObjectName(QStringLiteral("AboutNoticeLabel"));
    m_pExtraLabel->setObjectName(QStringLiteral("AboutExtraLabel"));

    m_pLogoLabel->setFixedSize(338, 120);
    m_pLogoLabel->cSetBackgroundImage(QStringLiteral(":/Vesk/AppIcon/Vesk_52.png"));

    m_pNameLabel->cSetFontFamily(QStringLiteral("Arial"));
    QFont bold = m_pNameLabel->font();
    bold.setWeight(75);
    m_pNameLabel->setFont(bold);
    m_pNameLabel->setText(VeskInterface::appName() + QLatin1Char(' ') + VeskInterface::curExeVersion());
    m_pNameLabel->setFixedSize(m_pNameLabel->sizeHint());

    m_pVersionLabel->setText(
        QStringLiteral("V%1 build%2(%3)")
            .arg(VeskInterface::softwareVersion(), GetSoftwareBuildDate(), GetSDKBuildDate()));
    m_pVersionLabel->setFixedSize(m_pVersionLabel->sizeHint());

    m_pExtraLabel->setAlignment(Qt::AlignCenter);
    m_pExtraLabel->setText(QStringLiteral("%1").arg(GetPCIeVersion()));
    m_pExtraLabel->setFixedSize(m_pExtraLabel->sizeHint());

    m_pNoticeLabel->setText(noticeText());

    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addSpacing(52);
    addCentred(m_pLayout, m_pLogoLabel);
    addCentred(m_pLayout, m_pNameLabel);
    m_pLayout->addSpacing(2);
    addCentred(m_pLayout, m_pVersionLabel);
    m_pLayout->addSpacing(2);
    addCentred(m_pLayout, m_pExtraLabel);
    m_pLayout->addStretch();
    m_pLayout->addSpacing(10);
    addCentred(m_pLayout, m_pNoticeLabel);
    m_pLayout->addSpacing(5);
    body->setLayout(m_pLayout);
    cSetCentralWidget(body.release());
    return true;
}

QString QAboutDlg::noticeText()
{
    if (VeskInterface::isNeutralVision())
        return QString();
    const QString key = Custom::language() == Custom::En_us ? QStringLiteral("Copyright_EN")
                                                            : QStringLiteral("Copyright_CN");
    QString text = VeskInterface::softwareConfigInfor(key);
    return text.replace(QLatin1String("%1"), QString(QChar(0x00A9)));
}

void QAboutDlg::RefreshWidgetInfo()
{
    if (!m_pNoticeLabel)
        return;
    m_pNoticeLabel->setText(noticeText());
    if (CustomTitleBar* bar = cTitleBar())
        bar->cSetTitleText(tr("About"));
}

void QAboutDlg::Release()
{
    // The labels and the layout belong to the central widget, which the
    // window deletes with itself.
    m_pLogoLabel = nullptr;
    m_pNameLabel = nullptr;
    m_pVersionLabel = nullptr;
    m_pExtraLabel = nullptr;
    m_pNoticeLabel = nullptr;
    m_pLayout = nullptr;
}

QString QAboutDlg::GetSoftwareBuildDate()
{
    return ConvertDateFormat(QString::fromLatin1(__DATE__));
}

QString QAboutDlg::ConvertDateFormat(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() != 3 && parts.size() != 4)
        return QString();
    static const char* const kMonths[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    QString month = parts.first();
    for (int i = 0; i < 12; ++i) {
        if (month == QLatin1String(kMonths[i])) {
            month = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            break;
        }
    }
    QString day = parts.at(parts.size() - 2);
    if (day.size() == 1)
        day.prepend(QLatin1Char('0'));
    return parts.last() + month + day;
}

QString QAboutDlg::GetSDKBuildDate()
{
    Grabwire wrapper;
    return QStringLiteral("SDK:V") + Grabwire::GetSdkVersion();
}

QString QAboutDlg::GetPCIeVersion()
{
    return QString();
}

QString QAboutDlg::GetFileVersion(const QString&)
{
    return QString();
}

void QAboutDlg::showEvent(QShowEvent* event)
{
    CustomMainWindow::showEvent(event);
    // The skin gives the labels their fonts when the dialog is first shown;
    // sized before that, a label would cut its text in the font it draws.
    for (CustomLabel* label : { m_pNameLabel, m_pVersionLabel, m_pExtraLabel })
        if (label)
            label->setFixedSize(label->sizeHint());
}

void QAboutDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
    CustomMainWindow::changeEvent(event);
}

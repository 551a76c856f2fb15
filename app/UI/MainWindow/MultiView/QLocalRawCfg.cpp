/*
 * Asks in a modal form for a raw file's type, size, pixel format and frame rate and builds a new
 * file name from the answers. The constructor makes the controls, connects them and lays them out,
 * in that order, and throws when a step fails. The OK button turns the fields into a suffix held
 * in m_strFormatName; GetFormatFileName then puts the path's base before it and overwrites the
 * same member with the full name. So it has to follow an accepted exec() and run once per dialog,
 * which is how AskNewRawName uses it.
 */
#include "QLocalRawCfg.h"

#include <COMMONINTERFACE.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>
#include <skinkit/CustomTitleBar.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <new>

namespace {

constexpr int kFieldWidth = 180;
constexpr int kFieldHeight = 32;

} // namespace

const QStringList& QLocalRawCfg::PixelTokens()
{
    // The names the local-file task reads back from a raw file's name.
    static const QStringList kTokens {
        "Mono8",
        "Mono10",
        "Mono10_Packed",
        "Mono12",
        "Mono12_Packed",
        "Mono16",
        "RGB8",
        "BGR8",
        "YUV422_Packed",
        "YUV422_YUYV_Packed",
        "BayerGR8",
        "BayerGR10",
        "BayerGR10_Packed",
        "BayerGR12",
        "BayerGR12_Packed",
        "BayerGR16",
        "BayerRG8",
        "BayerRG10",
        "BayerRG10_Packed",
        "BayerRG12",
        "BayerRG12_Packed",
        "BayerRG16",
        "BayerGB8",
        "BayerGB10",
        "BayerGB10_Packed",
        "BayerGB12",
        "BayerGB12_Packed",
        "BayerGB16",
        "BayerBG8",
        "BayerBG10",
        "BayerBG10_Packed",
        "BayerBG12",
        "BayerBG12_Packed",
        "BayerBG16",
        "BayerRBGG8",
    };
    return kTokens;
}

// The prefixes catch the mosaics and the 4:2:2 formats; the suffix is what catches Mono10_Packed
// and Mono12_Packed. Mono16 and RGB8 match none. The comparison is case-sensitive and starts at
// the first character, so the token must come without the leading space it has in the combo box.
bool QLocalRawCfg::NeedsEvenSides(const QString& token)
{
    return token.startsWith(QLatin1String("Bayer")) || token.startsWith(QLatin1String("YUV422"))
        || token.endsWith(QLatin1String("_Packed"));
}

QLocalRawCfg::QLocalRawCfg(QWidget* parent)
    : CustomMainWindow(parent)
{
    setObjectName(QStringLiteral("QLocalRawCfg"));
    // An exception leaving a constructor skips this class's own destructor, so Release has to run
    // here before the throw.
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    setFixedSize(370, 438);
}

QLocalRawCfg::~QLocalRawCfg()
{
    Release();
}

bool QLocalRawCfg::InitWidget()
{
    if (CustomTitleBar* title = cTitleBar()) {
        title->cSetTitleText(tr("Edit File Information"));
        title->cSetTitleControls(CustomTitleBar::CloseBtn);
    }
    // The && chain stops at the first failure, so the signals and layouts never meet a control
    // that could not be made.
    return InitCtrls() && InitSignals() && InitLayout();
}

// The literal arrives marked with QT_TR_NOOP, which lets the translation tools find it, and is
// looked up here by tr(). Null means no memory; the caller checks its labels together.
CustomLabel* QLocalRawCfg::makeFormLabel(const char* text)
{
    auto* label = new (std::nothrow) CustomLabel(m_pCentral);
    if (!label)
        return nullptr;
    label->cSetFontSize(14);
    label->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"));
    label->cSetFontFamily(Custom::globalFontFamily());
    label->setText(tr(text));
    return label;
}

CustomSpinBox* QLocalRawCfg::makeSpin(int minimum, int maximum)
{
    auto* spin = new (std::nothrow) CustomSpinBox(m_pCentral, Custom::GrayWhite);
    if (!spin)
        return nullptr;
    spin->setFixedSize(kFieldWidth, kFieldHeight);
    spin->setSingleStep(2);
    spin->setRange(minimum, maximum);
    spin->setValue(minimum);
    spin->setToolTip(tr("Range:%1 to %2").arg(minimum).arg(maximum));
    return spin;
}

bool QLocalRawCfg::InitCtrls()
{
    // Made first because it is the parent of every control below: those already created when a
    // later step fails go with it in Release.
    m_pCentral = new (std::nothrow) QWidget(this);
    if (!m_pCentral)
        return false;
    m_pFileTypeLabel = makeFormLabel(QT_TR_NOOP("File Type:"));
    m_pFrameRateLabel = makeFormLabel(QT_TR_NOOP("Frame Rate:"));
    m_pWidthLabel = makeFormLabel(QT_TR_NOOP("Frame Width:"));
    m_pHeightLabel = makeFormLabel(QT_TR_NOOP("Frame Height:"));
    m_pPixelTypeLabel = makeFormLabel(QT_TR_NOOP("Pixel Type:"));
    if (!m_pFileTypeLabel || !m_pFrameRateLabel || !m_pWidthLabel || !m_pHeightLabel || !m_pPixelTypeLabel)
        return false;

    m_pFileTypeCombo = new (std::nothrow) CustomComboBox(m_pCentral, CustomComboBox::GrayWhite);
    m_pPixelTypeCombo = new (std::nothrow) CustomComboBox(m_pCentral, CustomComboBox::GrayWhite);
    m_pFrameRateSpin = makeSpin(1, kMaxRate);
    m_pWidthSpin = makeSpin(1, kMaxSide);
    m_pHeightSpin = makeSpin(1, kMaxSide);
    if (!m_pFileTypeCombo || !m_pPixelTypeCombo || !m_pFrameRateSpin || !m_pWidthSpin || !m_pHeightSpin)
        return false;
    m_pFileTypeCombo->setFixedSize(kFieldWidth, kFieldHeight);
    m_pFileTypeCombo->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_ComboBox_Font"));
    // OnFileTypeChanged goes by the item data 0 and 1, since the visible texts change with the
    // language.
    m_pFileTypeCombo->addItem(tr(" image"), 0);
    m_pFileTypeCombo->addItem(tr(" video"), 1);
    m_pPixelTypeCombo->setFixedSize(kFieldWidth, kFieldHeight);
    const QStringList& tokens = PixelTokens();
    for (int i = 0; i < tokens.size(); ++i)
        m_pPixelTypeCombo->addItem(QLatin1Char(' ') + tokens.at(i), i);
    // The first entry, image, is already current, but the change signal is connected only later in
    // InitSignals; so the row is hidden by hand to agree with that entry and with m_strFileType's
    // initial value.
    m_pFrameRateLabel->hide();
    m_pFrameRateSpin->hide();

    m_pSeparator = new (std::nothrow) CustomLineWidget(m_pCentral);
    m_pIcon = new (std::nothrow) CustomLabel(m_pCentral);
    m_pHint = new (std::nothrow) CustomLabel(m_pCentral);
    if (!m_pSeparator || !m_pIcon || !m_pHint)
        return false;
    m_pSeparator->cSetLineType(CustomLineWidget::Horizontal);
    m_pSeparator->cSetBackgroundColor(QStringLiteral("DB_COLOR_CommonColor_SeparatorLine_Light"));
    m_pSeparator->setFixedSize(334, 1);
    m_pIcon->setFixedSize(30, 30);
    m_pIcon->cSetBackgroundImage(QStringLiteral(":/Vesk/Hint/information.png"));
    m_pHint->cSetFontSize(12);
    m_pHint->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Label_Font_Light"));
    // At most 298 wide: the window's margins leave the hint row a little
    // less than the icon, its spacing and 298, and the two lines still fit.
    m_pHint->setMaximumWidth(298);
    m_pHint->setFixedHeight(38);
    m_pHint->setWordWrap(true);
    m_pHint->setAlignment(Qt::AlignVCenter);
    m_pHint->setText(
        tr("The original file name does not conform to the rules,please modify the file information "));

    cSetButtons(CustomMainWindow::CustomBtn);
    // The order matters: onButtonCliked takes index 0 as OK and 1 as Cancel.
    cAddCustomButtons({ tr("OK"), tr("Cancel") });
    for (int i = 0; i < 2; ++i) {
        if (CustomPushButton* button = cButton(i))
            button->setFixedSize(66, 24);
    }
    return true;
}

bool QLocalRawCfg::InitSignals()
{
    return connect(m_pFileTypeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &QLocalRawCfg::OnFileTypeChanged)
        && connect(this, &CustomMainWindow::cSigButtonClick, this, &QLocalRawCfg::onButtonCliked);
}

bool QLocalRawCfg::InitLayout()
{
    m_pLabelColumn = new (std::nothrow) QVBoxLayout();
    m_pFieldColumn = new (std::nothrow) QVBoxLayout();
    m_pColumns = new (std::nothrow) QHBoxLayout();
    m_pHintRow = new (std::nothrow) QHBoxLayout();
    m_pOuter = new (std::nothrow) QVBoxLayout(m_pCentral);
    if (!m_pLabelColumn || !m_pFieldColumn || !m_pColumns || !m_pHintRow || !m_pOuter)
        return false;
    // Labels and fields stand in two separate columns and match by position alone, so both lists
    // need the same order. The frame rate's label and field are likewise shown or hidden together;
    // hiding just one would shift the rows of one column against the other.
    for (QWidget* w : { static_cast<QWidget*>(m_pFileTypeLabel), static_cast<QWidget*>(m_pFrameRateLabel),
             static_cast<QWidget*>(m_pWidthLabel), static_cast<QWidget*>(m_pHeightLabel),
             static_cast<QWidget*>(m_pPixelTypeLabel) })
        m_pLabelColumn->addWidget(w);
    for (QWidget* w : { static_cast<QWidget*>(m_pFileTypeCombo), static_cast<QWidget*>(m_pFrameRateSpin),
             static_cast<QWidget*>(m_pWidthSpin), static_cast<QWidget*>(m_pHeightSpin),
             static_cast<QWidget*>(m_pPixelTypeCombo) })
        m_pFieldColumn->addWidget(w);
    m_pColumns->addLayout(m_pLabelColumn);
    m_pColumns->addLayout(m_pFieldColumn);
    m_pHintRow->setContentsMargins(0, 0, 0, 0);
    m_pHintRow->addWidget(m_pIcon);
    m_pHintRow->addSpacing(10);
    m_pHintRow->addWidget(m_pHint);
    // The bottom margin and the hint's 38 pixels make the 62 below the
    // separator.
    m_pOuter->setContentsMargins(28, 25, 40, 24);
    m_pOuter->addLayout(m_pColumns);
    // Takes up the spare height, so the separator and the hint stay at the bottom when the frame
    // rate row comes and goes.
    m_pOuter->addStretch();
    m_pOuter->addWidget(m_pSeparator);
    m_pOuter->addLayout(m_pHintRow);
    cSetCentralWidget(m_pCentral);
    return true;
}

void QLocalRawCfg::Release()
{
    // The central widget holds every control and, through its outer box,
    // every layout; the boxes not yet placed in it are freed alone.
    if (!m_pOuter) {
        for (QLayout* box :
            std::initializer_list<QLayout*> { m_pLabelColumn, m_pFieldColumn, m_pColumns, m_pHintRow })
            delete box;
    }
    delete m_pCentral;
    m_pCentral = nullptr;
    // The controls went with m_pCentral; null pointers let the slots' checks see that and make a
    // second Release harmless.
    m_pFileTypeLabel = m_pFrameRateLabel = m_pWidthLabel = m_pHeightLabel = m_pPixelTypeLabel = nullptr;
    m_pFileTypeCombo = m_pPixelTypeCombo = nullptr;
    m_pFrameRateSpin = m_pWidthSpin = m_pHeightSpin = nullptr;
    m_pSeparator = nullptr;
    m_pIcon = m_pHint = nullptr;
    m_pLabelColumn = m_pFieldColumn = nullptr;
    m_pColumns = m_pHintRow = nullptr;
    m_pOuter = nullptr;
}

// An index of -1 has no item data, which converts to 0 and so counts as an image.
void QLocalRawCfg::OnFileTypeChanged(int nChecked)
{
    if (!m_pFileTypeCombo)
        return;
    switch (m_pFileTypeCombo->itemData(nChecked).toInt()) {
    case 0:
        m_pFrameRateLabel->hide();
        m_pFrameRateSpin->hide();
        m_strFileType = QStringLiteral("image");
        break;
    case 1:
        m_pFrameRateLabel->show();
        m_pFrameRateSpin->show();
        m_strFileType = QStringLiteral("video");
        break;
    default:
        break;
    }
}

// Index 1 cancels, 0 accepts and others are ignored. For a video with width 1921, height 1080,
// BayerRG8 and rate 25, the width becomes 1920 and the suffix _w1920_h1080_pBayerRG8_f25; with
// Mono8 the width would stay 1921. An image gets no _f part.
void QLocalRawCfg::onButtonCliked(int nIndex)
{
    if (nIndex == 1) {
        reject();
        return;
    }
    if (nIndex != 0 || !m_pWidthSpin || !m_pHeightSpin || !m_pPixelTypeCombo || !m_pFrameRateSpin)
        return;
    const QString token = m_pPixelTypeCombo->currentText().trimmed();
    // Only a mosaic, a 4:2:2 or a packed layout needs even sides: an odd
    // Mono8 or RGB8 width is the file's true width, and lowering it would
    // play the file sheared.
    if (NeedsEvenSides(token)) {
        if (m_pWidthSpin->value() % 2)
            m_pWidthSpin->setValue(m_pWidthSpin->value() - 1);
        if (m_pHeightSpin->value() % 2)
            m_pHeightSpin->setValue(m_pHeightSpin->value() - 1);
    }
    QString suffix
        = QStringLiteral("_w%1_h%2_p%3").arg(m_pWidthSpin->value()).arg(m_pHeightSpin->value()).arg(token);
    if (m_strFileType == QLatin1String("video"))
        suffix += QStringLiteral("_f%1").arg(m_pFrameRateSpin->value());
    // Stored before accept() ends exec(), because AskNewRawName goes straight on to
    // GetFormatFileName.
    m_strFormatName = suffix;
    accept();
}

QString QLocalRawCfg::GetFormatFileName(const QString& path)
{
    // Only the file's own name may end at a dot: "/data/set.1/capture"
    // stays in its folder.
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // For /data/set.1/cap.bin the last slash is at 11 and the last dot at 15, so /data/set.1/cap
    // is kept; with the suffix _w640_h480_pMono8 the result is
    // /data/set.1/cap_w640_h480_pMono8.raw. With neither slash nor dot both are -1 and the whole
    // path stays.
    const QString base = dot > slash ? path.left(dot) : path;
    m_strFormatName = base + m_strFormatName + QStringLiteral(".raw");
    return m_strFormatName;
}

// Only works out the new path; the file itself is not touched here. newPath is written just on
// acceptance and keeps its old value otherwise.
bool QLocalRawCfg::AskNewRawName(const QString& path, QString& newPath)
{
    try {
        QLocalRawCfg dialog(COMMONINTERFACE::mainWindow());
        if (dialog.exec() != 1)
            return false;
        newPath = dialog.GetFormatFileName(path);
        return true;
    } catch (const std::bad_alloc&) {
        // Without the dialog the file is given up, as after Cancel.
        return false;
    }
}

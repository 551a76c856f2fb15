/*
 * Builds the settings page for saving recordings and captured pictures, and moves its values
 * between the controls and the QLocalCfg instance. The constructor creates the controls, lays them
 * out, connects the signals and then loads the stored values, so that loading already runs the
 * slots that keep dependent controls in step. Combo box entries carry a number as item data, and
 * that number, not the row, is what is loaded and saved. The slots show, hide or enable groups of
 * widgets, tie each quality value to its quality type and refresh the sample file names. check()
 * tests what the user entered and SaveCfgInfo() writes it back; neither calls the other.
 */
#include "QRecordingCfg.h"

#include "VeskCfgPageLook.h"

#include <QFunction.h>
#include <QIntegerParamSetCtrl.h>
#include <QLocalCfg.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomFolderSelectWidget.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomRadioButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QDir>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QRegExpValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

namespace {

// Colour names passed to cSetFontColor. Captions are made with one of the first two; the two
// example lines are made with kLittleBlack and then recoloured with kLight.
const char* const kMidBlack = "DB_COLOR_CommonColor_Font_Mid_Black";
const char* const kLittleBlack = "DB_COLOR_CommonColor_Font_Little_Black";
const char* const kLight = "DB_COLOR_CommonColor_Label_Font_Light";

// The static lives in a function so that it is built on first use: setClock() can be called before
// a page exists, and all pages share the one clock.
QRecordingCfg::Clock& exampleClock()
{
    static QRecordingCfg::Clock s_clock;
    return s_clock;
}

QDateTime now()
{
    // An empty clock means the system's local time, so nothing has to be set for normal use.
    return exampleClock() ? exampleClock()() : QDateTime::currentDateTime();
}

// Word characters (letters, digits, marks, the underscore) and the CJK
// ideographs: no blank, dot, separator or other sign can reach a file name.
const QRegExp& prefixRule()
{
    // The star accepts the empty text too, so a prefix may be left out and the name then consists
    // of the suffix alone.
    static const QRegExp s_rule(
        QStringLiteral("^[\\w\\x4E00-\\x9FA5]*$"), Qt::CaseSensitive, QRegExp::RegExp);
    return s_rule;
}

// Returns null when the box can't be allocated. InitCtrl() tests all its controls together after
// making them, so the helpers pass a null on instead of reporting it.
CustomComboBox* comboBox(QWidget* parent)
{
    auto* box = new (std::nothrow) CustomComboBox(parent, CustomComboBox::GrayWhite, false);
    if (box)
        box->setFixedHeight(32);
    return box;
}

CustomSpinBox* spinBox(QWidget* parent, int minimum, int maximum, int value)
{
    auto* spin = new (std::nothrow) CustomSpinBox(parent, Custom::GrayWhite);
    if (!spin)
        return nullptr;
    spin->setFixedHeight(32);
    // The range goes in before the value, because a spin box clamps a value to the range in force:
    // a start value beyond the default range would otherwise be cut.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

CustomRadioButton* radio(const QString& text, QWidget* parent)
{
    auto* button = new (std::nothrow) CustomRadioButton(text, parent);
    if (button)
        button->setFixedHeight(32);
    return button;
}

// A line edit for a file name prefix: at most ten characters, checked against prefixRule() while
// typing. The validator has the edit as its parent and is deleted with it.
CustomLineEdit* prefixEdit(QWidget* parent, const QString& text)
{
    auto* edit = new (std::nothrow) CustomLineEdit(parent, CustomLineEdit::GrayWhite);
    if (!edit)
        return nullptr;
    edit->setFixedSize(130, 32);
    edit->setMaxLength(10);
    edit->setValidator(new QRegExpValidator(prefixRule(), edit));
    edit->setText(text);
    return edit;
}

// The entries must stay in order from the shortest unit to the longest, because check() compares
// rows to see which of two units is longer. The data 1 to 3 is what gets stored.
void addUnits(CustomComboBox* box)
{
    box->addItem(QRecordingCfg::tr("Second(s)"), 1);
    box->addItem(QRecordingCfg::tr("Minute(s)"), 2);
    box->addItem(QRecordingCfg::tr("Hour(s)"), 3);
}

// The data must match what bandOf() returns, since the quality slots look an entry up by that
// number.
void addQualityTypes(CustomComboBox* box)
{
    box->addItem(QRecordingCfg::tr("Normal"), 0);
    box->addItem(QRecordingCfg::tr("Better"), 1);
    box->addItem(QRecordingCfg::tr("Best"), 2);
}

QIntegerParamSetCtrl* qualityControl(QWidget* parent)
{
    auto* control = new (std::nothrow) QIntegerParamSetCtrl(parent);
    if (!control)
        return nullptr;
    control->SetInc(1);
    // The same limits as the bands in bandOf(), so each value within this range belongs to a
    // quality type.
    control->SetRange(1, 100);
    return control;
}

// The quality type a value falls in: 1-40 Normal, 41-70 Better, 71-100 Best.
int bandOf(int value)
{
    if (value >= 1 && value <= 40)
        return 0;
    if (value >= 41 && value <= 70)
        return 1;
    if (value >= 71 && value <= 100)
        return 2;
    // Outside 1 to 100, for example 0, there is no band; the callers then leave the quality type
    // as it is.
    return -1;
}

} // namespace

// Replaces the time source of the example names for all pages; an empty clock brings the system
// time back. An example already on screen keeps its text until it is next rebuilt.
void QRecordingCfg::setClock(Clock c)
{
    exampleClock() = std::move(c);
}

// Throws when a control, the layout or a connection can't be made, so a page that exists has its
// full set of controls. The widgets left after Release() are children of this page and are deleted
// by the QWidget base as the exception leaves.
QRecordingCfg::QRecordingCfg(QWidget* parent)
    : CustomWidget(parent)
{
    m_playbackGroup.setExclusive(true);
    m_captureGroup.setExclusive(true);
    if (!InitWidget())
        throw std::bad_alloc();
    VeskCfgPageLook::pageBackground(this);
}

// Release() deletes a few members by hand; the other widgets were created with this page as parent
// and go with the QWidget base.
QRecordingCfg::~QRecordingCfg()
{
    Release();
}

bool QRecordingCfg::InitWidget()
{
    // The order matters: the layout measures boxes that InitCtrl() has filled, and the connections
    // need the controls to exist. The first step that fails stops the rest.
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        // The constructor throws after this, and C++ doesn't run the destructor of an object whose
        // constructor threw, so the clean-up has to happen here.
        Release();
        return false;
    }
    // Runs after the signals are connected, so that setting a stored value also triggers the slot
    // that adjusts the controls depending on it.
    Initialize();
    return true;
}

// Makes a label owned by the page, or returns null when it can't be allocated, which InitCtrl()
// detects later.
CustomLabel* QRecordingCfg::caption(const QString& text, const char* colour, bool bold)
{
    auto* label = new (std::nothrow) CustomLabel(text, this);
    if (!label)
        return nullptr;
    label->cSetFontSize(14, Custom::Normal);
    label->cSetFontColor(QString::fromLatin1(colour), Custom::Normal);
    if (bold) {
        QFont font = label->font();
        font.setWeight(75);
        label->cSetFont(font, Custom::Normal);
    }
    return label;
}

// Creates the controls first, tests them for null in one place and only then fills and configures
// them. Nothing between the creation and that test may use one of the pointers.
bool QRecordingCfg::InitCtrl()
{
    m_pDirectoryTitle = caption(tr("Select Directory"), kMidBlack, true);
    m_pSavingPathName = caption(tr("Saving Path:"), kMidBlack);
    m_pAutoSaveName = caption(tr("Auto Save"), kMidBlack);
    m_pRecordingTitle = caption(tr("Recording"), kMidBlack, true);
    m_pVideoFormatName = caption(tr("Video Format:"), kMidBlack);
    m_pVideoQualityName = caption(tr("Video Quality:"), kMidBlack);
    m_pPlaybackName = caption(tr("Playback Speed:"), kMidBlack);
    m_pFpsName = caption(tr("fps"), kLittleBlack);
    m_pVideoNamingName = caption(tr("Video Naming Rule:"), kMidBlack);
    m_pVideoPlus = caption(QStringLiteral("+"), kMidBlack);
    m_pCapturingTitle = caption(tr("Capturing"), kMidBlack, true);
    m_pImageFormatName = caption(tr("Picture Format:"), kMidBlack);
    m_pImageQualityName = caption(tr("Image Quality:"), kMidBlack);
    m_pFrameIntervalName = caption(tr("Capture Every"), kLittleBlack);
    m_pFrameIntervalUnit = caption(tr("Frame(s)"), kLittleBlack);
    // The trailing blank is deliberate: tr() finds a translation by its source text, so "Frame(s)
    // " can be translated differently from "Frame(s)". The captions of one and two blanks below
    // are told apart in the same way.
    m_pFrameLimitUnit = caption(tr("Frame(s) "), kLittleBlack);
    m_pTimeIntervalName = caption(tr("Capture Every"), kLittleBlack);
    m_pTimeIntervalEnd = caption(tr(" "), kLittleBlack);
    m_pTimeLimitEnd = caption(tr("  "), kLittleBlack);
    m_pContinuousTitle = caption(tr("Continuous Capture"), kLittleBlack, true);
    m_pFileNamingName = caption(tr("File Naming Rule:"), kMidBlack);
    m_pImagePlus = caption(QStringLiteral("+"), kMidBlack);
    m_pVideoExample = caption(QString(), kLittleBlack);
    m_pImageExample = caption(QString(), kLittleBlack);
    m_pSeparator = VeskCfgPageLook::separator(this);

    m_pFolder = new (std::nothrow) CustomFolderSelectWidget(this, QString());
    m_pAutoSave = new (std::nothrow) CustomCheckBox(this, CustomCheckBox::GraySwitch);
    m_pVideoFormat = comboBox(this);
    m_pVideoQualityType = comboBox(this);
    m_pVideoQuality = qualityControl(this);
    m_pOriginalRate = radio(tr("Original Frame Rate"), this);
    m_pCustomRate = radio(tr("Custom"), this);
    m_pCustomSpeed = new (std::nothrow) CustomLineEdit(this, CustomLineEdit::GrayWhite);
    // Start text only: Initialize() replaces it with the stored prefix, and it stays when there is
    // no configuration instance.
    m_pVideoPrefix = prefixEdit(this, QStringLiteral("Video_"));
    m_pVideoIndex = comboBox(this);
    m_pImageFormat = comboBox(this);
    m_pImageQualityType = comboBox(this);
    m_pImageQuality = qualityControl(this);
    m_pByFrame = radio(tr("Capture by Frame"), this);
    m_pByTime = radio(tr("Capture by Time"), this);
    m_pFrameInterval = spinBox(this, 1, 10000, 1);
    m_pFrameLimitCheck
        = new (std::nothrow) CustomCheckBox(tr("Stop Capturing after"), this, CustomCheckBox::GrayWhite);
    m_pFrameLimit = spinBox(this, 1, 100000, 1);
    m_pTimeInterval = spinBox(this, 1, 59, 1);
    m_pIntervalUnit = comboBox(this);
    m_pTimeLimitCheck
        = new (std::nothrow) CustomCheckBox(tr("Stop Capturing after"), this, CustomCheckBox::GrayWhite);
    m_pTimeLimit = spinBox(this, 1, 59, 1);
    m_pLimitUnit = comboBox(this);
    m_pImagePrefix = prefixEdit(this, QStringLiteral("Image_"));
    m_pImageIndex = comboBox(this);

    // A control added above must be added to this list as well, or a failed allocation would go
    // unnoticed until the pointer is used.
    for (QObject* made :
        std::initializer_list<QObject*> { m_pDirectoryTitle, m_pSavingPathName, m_pAutoSaveName,
            m_pRecordingTitle, m_pVideoFormatName, m_pVideoQualityName, m_pPlaybackName, m_pFpsName,
            m_pVideoNamingName, m_pVideoPlus, m_pCapturingTitle, m_pImageFormatName, m_pImageQualityName,
            m_pFrameIntervalName, m_pFrameIntervalUnit, m_pFrameLimitUnit, m_pTimeIntervalName,
            m_pTimeIntervalEnd, m_pTimeLimitEnd, m_pContinuousTitle, m_pFileNamingName, m_pImagePlus,
            m_pVideoExample, m_pImageExample, m_pSeparator, m_pFolder, m_pAutoSave, m_pVideoFormat,
            m_pVideoQualityType, m_pVideoQuality, m_pOriginalRate, m_pCustomRate, m_pCustomSpeed,
            m_pVideoPrefix, m_pVideoIndex, m_pImageFormat, m_pImageQualityType, m_pImageQuality, m_pByFrame,
            m_pByTime, m_pFrameInterval, m_pFrameLimitCheck, m_pFrameLimit, m_pTimeInterval, m_pIntervalUnit,
            m_pTimeLimitCheck, m_pTimeLimit, m_pLimitUnit, m_pImagePrefix, m_pImageIndex })
        if (!made)
            return false;

    for (CustomLabel* plus : { m_pVideoPlus, m_pImagePlus })
        plus->setAlignment(Qt::AlignCenter);
    for (CustomLabel* example : { m_pVideoExample, m_pImageExample }) {
        example->cSetFontColor(QString::fromLatin1(kLight), Custom::Normal);
        example->cSetFontSize(13, Custom::Normal);
    }
    m_pFolder->setFixedHeight(32);
    m_pFolder->cSetAutoSelectFolder(true);
    m_pAutoSave->setFixedSize(40, 32);

    // Data and row differ here: RAW is in row 1 but carries 2. Code that needs the format has to
    // read the item data, not the index.
    m_pVideoFormat->addItem(QStringLiteral("AVI"), 0);
    m_pVideoFormat->addItem(QStringLiteral("RAW"), 2);
    addQualityTypes(m_pVideoQualityType);
    addQualityTypes(m_pImageQualityType);
    // The ids come back in buttonClicked: OnRadioRecordMode() shows the speed field for 1 and
    // hides it for 0.
    m_playbackGroup.addButton(m_pOriginalRate, 0);
    m_playbackGroup.addButton(m_pCustomRate, 1);
    m_pCustomSpeed->setFixedHeight(32);
    // Holds typing to whole numbers. setText() isn't bound by a validator, which is how a stored
    // fraction can still be shown.
    m_pCustomSpeed->setValidator(new QIntValidator(1, 10000, m_pCustomSpeed));
    m_pCustomSpeed->setToolTip(QStringLiteral("1~10000"));
    // In both index boxes the data equals the row, and this must stay so: the example slots pass
    // the current row to GetExampleText() as the type, while loading passes the stored data.
    m_pVideoIndex->addItem(tr("Date and Time"), 0);
    m_pVideoIndex->addItem(tr("Increasing No."), 1);

    // Rows follow the order of display and the data follows the stored format, so JPG is row 2
    // with data 1 and PNG row 3 with data 3.
    m_pImageFormat->addItem(QStringLiteral("BMP"), 0);
    m_pImageFormat->addItem(QStringLiteral("RAW"), 2);
    m_pImageFormat->addItem(QStringLiteral("JPG"), 1);
    m_pImageFormat->addItem(QStringLiteral("PNG"), 3);
    m_pImageFormat->addItem(QStringLiteral("TIFF"), 4);
    // The ids are the stored capture mode itself: SaveCfgInfo() writes checkedId(), and
    // Initialize() compares the stored mode with 0 and 1.
    m_captureGroup.addButton(m_pByFrame, 0);
    m_captureGroup.addButton(m_pByTime, 1);
    addUnits(m_pIntervalUnit);
    addUnits(m_pLimitUnit);
    m_pImageIndex->addItem(tr("Date and Time"), 0);
    m_pImageIndex->addItem(tr("Frame No."), 1);
    m_pImageIndex->addItem(tr("Time Stamp"), 2);
    return true;
}

// Both variants have the same rows in the same order; the language only selects the widths, the
// margins and one extra gap.
bool QRecordingCfg::InitLayout()
{
    return VeskCfgPageLook::englishLayout() ? InitEngLayout() : InitChLayout();
}

bool QRecordingCfg::InitEngLayout()
{
    return layOut(true);
}

bool QRecordingCfg::InitChLayout()
{
    return layOut(false);
}

// Builds the page from top to bottom as a column of rows. Returns false when memory runs out; the
// unfinished layout then stays in m_pLayout, where Release() finds and deletes it.
bool QRecordingCfg::layOut(bool en)
{
    // Created without a parent and attached by setLayout() at the very end, so until then
    // m_pLayout is the only thing that keeps hold of it.
    m_pLayout = new (std::nothrow) QVBoxLayout;
    if (!m_pLayout)
        return false;
    // English / Chinese widths.
    auto w = [en](int english, int chinese) { return en ? english : chinese; };
    m_pLayout->setContentsMargins(en ? 38 : 48, 26, en ? 38 : 20, 20);
    m_pLayout->setSpacing(6);
    try {
        // One row: widgets with their widths (0 keeps the natural width),
        // negative entries are fixed gaps.
        struct Item {
            QWidget* widget;
            int width;
        };
        auto row = [this](std::initializer_list<Item> items) {
            auto* r = new QHBoxLayout;
            r->setSpacing(0);
            r->setContentsMargins(0, 0, 0, 0);
            for (const Item& item : items) {
                // An entry without a widget is a gap, and its width is the space to leave: {
                // nullptr, name } moves a control under the column to the right of the captions.
                if (!item.widget) {
                    r->addSpacing(item.width);
                    continue;
                }
                // A caption takes its width at least, and more where its
                // text needs it: the widths were made for another font, and
                // a skin's may be wider.
                if (item.width > 0) {
                    if (qobject_cast<CustomLabel*>(item.widget))
                        item.widget->setMinimumWidth(item.width);
                    else
                        item.widget->setFixedWidth(item.width);
                }
                r->addWidget(item.widget);
            }
            // Takes up the spare width, so the widgets keep to the left with the widths given.
            r->addStretch();
            m_pLayout->addLayout(r);
        };
        const int name = w(138, 130);
        const int box = w(260, 200);
        // An index box takes the width its longest entry needs where the
        // skin's font is wider than the one the widths were made for, and
        // the prefix edit beside it gives that room up, so that the row
        // keeps its length.
        const auto indexWidth = [&](CustomComboBox* index) {
            // Polishing applies the style and its font; without it sizeHint() could be worked out
            // from the font the box had before.
            index->ensurePolished();
            return std::max(w(120, 80), index->sizeHint().width());
        };
        // English example: base 260 beside an index box of 120. If the box needs 150, the prefix
        // gets 260 - 30 = 230, and the two still add up to 380. If the box needs 300, the result
        // would be 80, so the floor of half the base, 130, applies and the row grows.
        const auto prefixWidth = [&](int index) {
            const int base = w(260, 110);
            return std::max(base / 2, base - (index - w(120, 80)));
        };
        // Both boxes already hold their entries from InitCtrl(); measured empty, they would give
        // too small a width.
        const int videoIndex = indexWidth(m_pVideoIndex);
        const int imageIndex = indexWidth(m_pImageIndex);
        m_pLayout->addWidget(m_pDirectoryTitle);
        m_pLayout->addSpacing(4);
        row({ { m_pSavingPathName, name }, { m_pFolder, w(393, 200) } });
        row({ { m_pAutoSaveName, name }, { m_pAutoSave, 0 } });
        m_pLayout->addSpacing(6);
        m_pLayout->addWidget(m_pSeparator);
        m_pLayout->addSpacing(14);
        m_pLayout->addWidget(m_pRecordingTitle);
        m_pLayout->addSpacing(6);
        row({ { m_pVideoFormatName, name }, { m_pVideoFormat, box } });
        row({ { m_pVideoQualityName, name }, { m_pVideoQualityType, box } });
        row({ { nullptr, name }, { m_pVideoQuality, box } });
        row({ { m_pPlaybackName, name }, { m_pOriginalRate, w(168, 130) }, { m_pCustomRate, 0 } });
        row({ { nullptr, name }, { m_pCustomSpeed, 0 }, { m_pFpsName, 0 } });
        row({ { m_pVideoNamingName, name }, { m_pVideoPrefix, prefixWidth(videoIndex) }, { m_pVideoPlus, 10 },
            { m_pVideoIndex, videoIndex } });
        m_pLayout->addSpacing(6);
        row({ { nullptr, name }, { m_pVideoExample, 0 } });
        m_pLayout->addSpacing(14);
        m_pLayout->addWidget(m_pCapturingTitle);
        m_pLayout->addSpacing(4);
        row({ { m_pImageFormatName, name }, { m_pImageFormat, box } });
        row({ { m_pImageQualityName, name }, { m_pImageQualityType, box } });
        row({ { nullptr, name }, { m_pImageQuality, box } });
        row({ { m_pFileNamingName, name }, { m_pImagePrefix, prefixWidth(imageIndex) }, { m_pImagePlus, 10 },
            { m_pImageIndex, imageIndex } });
        m_pLayout->addSpacing(6);
        row({ { nullptr, name }, { m_pImageExample, 0 } });
        m_pLayout->addSpacing(14);
        // The extra 12 lines the radio buttons up with the rows below: 138 + 12 makes the English
        // indent of 150. In Chinese the name width of 130 already equals the indent.
        if (en)
            row({ { m_pContinuousTitle, name }, { nullptr, 12 }, { m_pByFrame, 168 }, { m_pByTime, 0 } });
        else
            row({ { m_pContinuousTitle, name }, { m_pByFrame, 130 }, { m_pByTime, 0 } });
        const int indent = w(150, 130);
        // The rows for capture by frame and by time are both placed in the layout; the chosen mode
        // decides which set is visible.
        row({ { nullptr, indent }, { m_pFrameIntervalName, w(168, 70) }, { m_pFrameInterval, w(152, 112) },
            { nullptr, 10 }, { m_pFrameIntervalUnit, 0 } });
        row({ { nullptr, indent }, { m_pFrameLimitCheck, w(168, 70) }, { m_pFrameLimit, w(152, 112) },
            { nullptr, 10 }, { m_pFrameLimitUnit, 0 } });
        row({ { nullptr, indent }, { m_pTimeIntervalName, w(168, 62) }, { m_pTimeInterval, w(68, 58) },
            { nullptr, 10 }, { m_pIntervalUnit, w(137, 52) }, { nullptr, 10 }, { m_pTimeIntervalEnd, 0 } });
        row({ { nullptr, indent }, { m_pTimeLimitCheck, w(168, 62) }, { m_pTimeLimit, w(68, 58) },
            { nullptr, 10 }, { m_pLimitUnit, w(137, 52) }, { nullptr, 10 }, { m_pTimeLimitEnd, 0 } });
    } catch (const std::bad_alloc&) {
        return false;
    }
    setLayout(m_pLayout);
    return true;
}

// Connects the controls to their slots and returns false as soon as one connection fails, since &&
// stops there.
bool QRecordingCfg::InitSignals()
{
    using Self = QRecordingCfg;
    // Both signals have overloads in Qt 5, so the int version must be named. buttonClicked is
    // emitted for clicks but not for setChecked(), so code that checks a radio button must update
    // the visible rows itself.
    const auto index = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto clicked = QOverload<int>::of(&QButtonGroup::buttonClicked);
    return connect(m_pVideoFormat, index, this, &Self::OnVideoFormatChanged)
        && connect(&m_playbackGroup, clicked, this, &Self::OnRadioRecordMode)
        && connect(m_pVideoQualityType, index, this, &Self::OnVideoQualityChanged)
        && connect(
            m_pVideoQuality, &QIntegerParamSetCtrl::SigValueChanged, this, &Self::OnVideoQualityCtrlChanged)
        && connect(m_pVideoPrefix, &QLineEdit::textChanged, this, &Self::OnVideoPreNameChanged)
        && connect(m_pVideoIndex, index, this, &Self::OnVideoSuffixTypeChanged)
        && connect(m_pImageFormat, index, this, &Self::OnImgFormatChanged)
        && connect(m_pImageQualityType, index, this, &Self::OnImgQualityChanged)
        && connect(
            m_pImageQuality, &QIntegerParamSetCtrl::SigValueChanged, this, &Self::OnImgQualityCtrlChanged)
        && connect(&m_captureGroup, clicked, this, &Self::OnRadioSavePicMode)
        && connect(m_pFrameLimitCheck, &QCheckBox::stateChanged, this, &Self::OnCheckFixedFrames)
        && connect(m_pTimeLimitCheck, &QCheckBox::stateChanged, this, &Self::OnCheckFixedTime)
        && connect(m_pImagePrefix, &QLineEdit::textChanged, this, &Self::OnImgPreNameChanged)
        && connect(m_pImageIndex, index, this, &Self::OnImgSuffixTypeChanged);
}

// The number stored with the selected entry, or -1 without a box or a selection. The entries on
// this page carry 0 or more, so -1 can't be mistaken for one of them.
int QRecordingCfg::dataOf(const CustomComboBox* box)
{
    const int row = box ? box->currentIndex() : -1;
    return row >= 0 ? box->itemData(row, Qt::UserRole).toInt() : -1;
}

// Selects the first entry whose data equals the value. Without a match the selection stays as it
// was, which after filling is the first entry. QComboBox emits currentIndexChanged only when the
// row really changes, so selecting the current entry again runs no slot.
void QRecordingCfg::SetCurrentIndexByData(CustomComboBox* box, const QVariant& value)
{
    if (!box)
        return;
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemData(i, Qt::UserRole) == value) {
            box->setCurrentIndex(i);
            return;
        }
    }
}

// Builds the sample name from the prefix and a suffix chosen by type; an unknown type, such as -1
// for no selection, gives the prefix alone.
QString QRecordingCfg::GetExampleText(const QString& prefix, int type)
{
    QString suffix;
    const QDateTime at = now();
    switch (type) {
    case 0:
        // Four digits for the year, two each for month, day, hour, minute and second, and three
        // for the milliseconds: 17 digits without separators.
        suffix = at.toString(QStringLiteral("yyyyMMddhhmmsszzz"));
        break;
    case 1:
        suffix = QStringLiteral("01");
        break;
    case 2:
        // Seconds since the epoch, filled with zeros on the left to 16 digits: 1234567890 becomes
        // 0000001234567890.
        suffix = QStringLiteral("%1").arg(at.toSecsSinceEpoch(), 16, 10, QLatin1Char('0'));
        break;
    default:
        break;
    }
    return tr("Example:  ") + prefix + suffix;
}

// Loads the stored values into the controls from top to bottom. It stops at the first group with a
// missing control, and without a configuration instance it leaves the page as InitCtrl() made it.
void QRecordingCfg::Initialize()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg || !m_pFolder || !m_pAutoSave)
        return;
    m_pFolder->setText(cfg->GetDataOutputFolder());
    m_pAutoSave->setChecked(cfg->GetAutoRecordSave());
    if (!m_pVideoFormat || !m_pVideoQualityType || !m_pVideoQuality)
        return;
    SetCurrentIndexByData(m_pVideoFormat, cfg->GetRecdingVideoFormat());
    // The type first: its handler sets a band value the stored one replaces.
    SetCurrentIndexByData(m_pVideoQualityType, cfg->GetVideoQualityType());
    m_pVideoQuality->SetValue(cfg->GetVideoQuality());
    if (!m_pOriginalRate || !m_pCustomRate || !m_pCustomSpeed)
        return;
    const bool fixed = cfg->GetIsEnableFixedPlaybackSpeed();
    m_pOriginalRate->setChecked(!fixed);
    m_pCustomRate->setChecked(fixed);
    // Written through double, so a stored 25 shows as "25" and 12.5 as "12.5".
    m_pCustomSpeed->setText(QStringLiteral("%1").arg(double(cfg->GetFixedPlaybackSpeed())));
    if (!m_pVideoPrefix || !m_pVideoIndex || !m_pVideoExample)
        return;
    // A prefix from a hand-edited file is shown and saved back whole; only
    // typing is held to ten characters.
    auto showPrefix = [](CustomLineEdit* edit, const QString& stored) {
        // The limit has to rise before the text is set, because QLineEdit cuts text at its maximum
        // length. A stored prefix of 14 characters sets the limit to 14, one of 6 leaves it at 10.
        edit->setMaxLength(std::max(10, int(stored.size())));
        edit->setText(stored);
    };
    showPrefix(m_pVideoPrefix, cfg->GetVideoSavePreName());
    SetCurrentIndexByData(m_pVideoIndex, cfg->GetVideoSaveNameIndexType());
    // Set directly, because the slots may not have run: a stored "Video_" with index type 0 is
    // what the controls already hold, so neither of them signals a change.
    m_pVideoExample->setText(GetExampleText(cfg->GetVideoSavePreName(), cfg->GetVideoSaveNameIndexType()));
    // Needed although the signals are connected: setChecked() on the radio buttons emits no
    // buttonClicked, and a stored format equal to the first entry changes no index.
    SetVisibleRecordSaveCtrls();
    if (!m_pImageFormat || !m_pImageQualityType || !m_pImageQuality)
        return;
    // The format goes before the quality type, whose slot reads the format to choose the value for
    // Best.
    SetCurrentIndexByData(m_pImageFormat, cfg->GetImgSaveFormat());
    SetCurrentIndexByData(m_pImageQualityType, cfg->GetImgQualityType());
    m_pImageQuality->SetValue(cfg->GetImgQuality());
    if (!m_pByFrame || !m_pByTime)
        return;
    // Exclusivity is lifted for a moment because Qt doesn't let the checked button of an exclusive
    // group be unchecked. With a stored mode of 5, for example, both calls pass false and neither
    // button stays checked.
    const int mode = cfg->GetImgSaveMode();
    // A mode the page does not know leaves both unchecked.
    m_captureGroup.setExclusive(false);
    m_pByFrame->setChecked(mode == 0);
    m_pByTime->setChecked(mode == 1);
    m_captureGroup.setExclusive(true);
    if (!m_pFrameInterval || !m_pFrameLimitCheck || !m_pFrameLimit)
        return;
    m_pFrameInterval->setValue(cfg->GetImgSaveSpanFrames());
    m_pFrameLimitCheck->setChecked(cfg->GetCheckImgSaveFixedFrames());
    m_pFrameLimit->setValue(cfg->GetImgSaveFixedFramesNum());
    if (!m_pTimeInterval || !m_pIntervalUnit || !m_pTimeLimitCheck || !m_pTimeLimit || !m_pLimitUnit)
        return;
    m_pTimeInterval->setValue(cfg->GetImgSaveSpanTime());
    SetCurrentIndexByData(m_pIntervalUnit, cfg->GetImgSaveSpanTimeUnit());
    m_pTimeLimitCheck->setChecked(cfg->GetCheckImgSaveFixedTimes());
    m_pTimeLimit->setValue(cfg->GetImgSaveFixedTimeNum());
    SetCurrentIndexByData(m_pLimitUnit, cfg->GetImgSaveFixedTimeUnit());
    if (!m_pImagePrefix || !m_pImageIndex || !m_pImageExample)
        return;
    showPrefix(m_pImagePrefix, cfg->GetImgSavePreFileName());
    SetCurrentIndexByData(m_pImageIndex, cfg->GetImgSaveFileNameIndexType());
    m_pImageExample->setText(
        GetExampleText(cfg->GetImgSavePreFileName(), cfg->GetImgSaveFileNameIndexType()));
    SetVisibleImgSaveCtrls();
}

// check() calls this before it refuses a value the user can correct. When it refuses because a
// control is missing, it returns false without a message.
void QRecordingCfg::fail(const QString& text)
{
    QFunction::ShowMessage(this, text, QString(), QString(), 3);
}

// Tests the page without changing it and stops at the first problem, so one message is shown at a
// time. True means that SaveCfgInfo() may store the values.
bool QRecordingCfg::check()
{
    if (!m_pFolder || !m_pAutoSave)
        return false;
    const QString path = m_pFolder->text();
    // The empty text needs its own test: a QDir made from it stands for the current directory,
    // which would pass as existing. A bad path is refused only while auto save is on.
    const bool badPath = path.isEmpty() || !QDir(path).exists() || !VeskInterface::isSupportDir(path);
    if (badPath && m_pAutoSave->isChecked()) {
        fail(tr("The saving path in Recording tab doesn't exist. Please reselect saving path."));
        return false;
    }
    if (!m_pByTime || !m_pIntervalUnit || !m_pLimitUnit || !m_pTimeLimit || !m_pTimeInterval)
        return false;
    if (m_pByTime->isChecked()) {
        const int intervalUnit = m_pIntervalUnit->currentIndex();
        const int limitUnit = m_pLimitUnit->currentIndex();
        // Compares rows first and values only when the units are equal. This works because the
        // values run from 1 to 59, so 59 seconds is still less than 1 minute. An interval of 30
        // seconds with a limit of 1 minute passes; 10 minutes with a limit of 5 minutes is
        // refused.
        if (limitUnit < intervalUnit
            || (limitUnit == intervalUnit && m_pTimeLimit->value() < m_pTimeInterval->value())) {
            fail(tr(
                "The interval for capturing pictures should not be larger than the total capture duration."));
            return false;
        }
    }
    if (m_pCustomRate && m_pCustomSpeed && m_pCustomRate->isChecked()) {
        // A number of frames per second, fractions included: the page shows
        // a stored 12.5 as such and must let it pass.
        bool ok = false;
        const double speed = m_pCustomSpeed->text().toDouble(&ok);
        // Written as a negated test so that a value that is not a number, for which every
        // comparison is false, is refused together with zero and negative speeds.
        if (!ok || !(speed > 0.0)) {
            fail(tr("Custom playback speed must be larger than 0"));
            return false;
        }
    }
    return true;
}

// Writes the controls to the configuration instance without testing them, so check() has to be
// called beforehand where bad input must be kept out.
void QRecordingCfg::SaveCfgInfo()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg || !m_pFolder)
        return;
    cfg->SetDataOutputFolder(m_pFolder->text());
    if (!m_pAutoSave)
        return;
    cfg->SetRecordAutoSave(m_pAutoSave->isChecked());
    // A stored value no entry carries was shown as the first entry: that is
    // what is saved.
    auto data = [](CustomComboBox* box) {
        const int value = dataOf(box);
        // A box with nothing selected gives the data of its first entry, and a missing or empty
        // box gives 0, so the -1 from dataOf() is never stored.
        return value >= 0 ? value : (box && box->count() ? box->itemData(0).toInt() : 0);
    };
    cfg->SetRecdingVideoFormat(data(m_pVideoFormat));
    cfg->SetVideoQualityType(data(m_pVideoQualityType));
    cfg->SetVideoQuality(m_pVideoQuality->GetValue());
    cfg->SetEnableFixedPlaybackSpeeed(m_pCustomRate->isChecked());
    bool ok = false;
    const float speed = m_pCustomSpeed->text().toFloat(&ok);
    // Text that is no number is stored as 0. This can happen with the original frame rate
    // selected, because check() looks at the speed only while the custom rate is chosen.
    cfg->SetFixedPlaybackSpeed(ok ? speed : 0.0f);
    cfg->SetVideoSavePreName(m_pVideoPrefix->text());
    cfg->SetVideoSaveNameIndexType(data(m_pVideoIndex));
    cfg->SetImgSaveFormat(data(m_pImageFormat));
    cfg->SetImgQualityType(data(m_pImageQualityType));
    cfg->SetImgQuality(m_pImageQuality->GetValue());
    // The id of the checked button, 0 by frame or 1 by time, or -1 when neither is checked.
    cfg->SetImgSaveMode(m_captureGroup.checkedId());
    cfg->SetImgSaveSpanFrames(m_pFrameInterval->value());
    cfg->SetCheckImgSaveFixedFrames(m_pFrameLimitCheck->isChecked());
    cfg->SetImgSaveFixedFramesNum(m_pFrameLimit->value());
    cfg->SetImgSaveSpanTime(m_pTimeInterval->value());
    cfg->SetImgSaveSpanTimeUnit(data(m_pIntervalUnit));
    cfg->SetCheckImgSaveFixedTimes(m_pTimeLimitCheck->isChecked());
    cfg->SetImgSaveFixedTimeNum(m_pTimeLimit->value());
    cfg->SetImgSaveFixedTimeUnit(data(m_pLimitUnit));
    cfg->SetImgSavePreFileName(m_pImagePrefix->text());
    cfg->SetImgSaveFileNameIndexType(data(m_pImageIndex));
}

// Called from the destructor and after a failed InitWidget(). InitCtrl() can fail before layOut()
// has assigned m_pLayout, so the pointers deleted here must start out null. Deleting a child
// widget also takes it out of its parent, so the QWidget base won't delete it a second time.
void QRecordingCfg::Release()
{
    delete m_pSavingPathName;
    m_pSavingPathName = nullptr;
    delete m_pFolder;
    m_pFolder = nullptr;
    delete m_pSeparator;
    m_pSeparator = nullptr;
    delete m_pCustomSpeed;
    m_pCustomSpeed = nullptr;
    delete m_pFpsName;
    m_pFpsName = nullptr;
    delete m_pLayout;
    m_pLayout = nullptr;
}

// ---- slots ------------------------------------------------------------------------

void QRecordingCfg::OnVideoFormatChanged(int nFormat)
{
    // A combo box reports -1 when it has no selection, and there is no data to read for that.
    if (!m_pVideoFormat || nFormat < 0)
        return;
    const int format = m_pVideoFormat->itemData(nFormat, Qt::UserRole).toInt();
    if (format == 0 || format == 1)
        SetVisibleVideoFormatCtrls(true);
    else if (format == 2)
        SetVisibleVideoFormatCtrls(false);
}

// Id 1 is the custom rate, the one choice that needs the speed field; other ids than 0 and 1
// change nothing.
void QRecordingCfg::OnRadioRecordMode(int nPlayMode)
{
    if (nPlayMode == 0 || nPlayMode == 1)
        SetVideoPlayFPSCtrlsVisible(nPlayMode == 1);
}

// Sets the quality to the top of the chosen band, 40, 70 or 100. Each of these values lies in its
// own band, so the value slot finds the same type again and the two slots settle.
void QRecordingCfg::OnVideoQualityChanged(int nQuality)
{
    if (!m_pVideoQualityType || !m_pVideoQuality || nQuality < 0)
        return;
    switch (m_pVideoQualityType->itemData(nQuality, Qt::UserRole).toInt()) {
    case 0:
        m_pVideoQuality->SetValue(40);
        break;
    case 1:
        m_pVideoQuality->SetValue(70);
        break;
    case 2:
        m_pVideoQuality->SetValue(100);
        break;
    default:
        break;
    }
}

// The counterpart of OnVideoQualityChanged(): a new value selects its type. With Normal selected
// and 55 entered, the band is 1, selecting Better sets the value to 70, and the last line puts 55
// back. The slot sets the value it was told about, so it relies on the control not signalling when
// the value is unchanged.
void QRecordingCfg::OnVideoQualityCtrlChanged(int nValue)
{
    if (!m_pVideoQualityType || !m_pVideoQuality)
        return;
    const int band = bandOf(nValue);
    if (band >= 0)
        SetCurrentIndexByData(m_pVideoQualityType, band);
    // A band changed above set its own value: the user's stays.
    m_pVideoQuality->SetValue(nValue);
}

// Ignores the argument and reads both controls, so the slot for the index box can call it too. The
// current row serves as the type because the data in that box equals the row.
void QRecordingCfg::OnVideoPreNameChanged(QString)
{
    if (m_pVideoExample && m_pVideoPrefix && m_pVideoIndex)
        m_pVideoExample->setText(GetExampleText(m_pVideoPrefix->text(), m_pVideoIndex->currentIndex()));
}

void QRecordingCfg::OnVideoSuffixTypeChanged(int)
{
    OnVideoPreNameChanged(QString());
}

void QRecordingCfg::OnImgFormatChanged(int nFormat)
{
    if (!m_pImageFormat || !m_pImageQuality || nFormat < 0)
        return;
    // The slot gets a row, which must be turned into its data first: JPG carries 1 but is in row
    // 2.
    if (m_pImageFormat->itemData(nFormat, Qt::UserRole).toInt() == 1) {
        m_pImageQuality->SetInc(1);
        m_pImageQuality->SetRange(1, 100);
        SetVisiableImgSaveQuality(true);
    } else {
        SetVisiableImgSaveQuality(false);
    }
}

void QRecordingCfg::OnImgQualityChanged(int nQuality)
{
    if (!m_pImageQualityType || !m_pImageQuality || nQuality < 0)
        return;
    switch (m_pImageQualityType->itemData(nQuality, Qt::UserRole).toInt()) {
    case 0:
        m_pImageQuality->SetValue(40);
        break;
    case 1:
        m_pImageQuality->SetValue(70);
        break;
    case 2: {
        // Best depends on the picture format: 100 for JPG, 90 for PNG, and no change for the
        // others. 90 still lies in the band from 71 to 100, so the type remains Best.
        const int format = dataOf(m_pImageFormat);
        if (format == 1)
            m_pImageQuality->SetValue(100);
        else if (format == 3)
            m_pImageQuality->SetValue(90);
        break;
    }
    default:
        break;
    }
}

// Works like OnVideoQualityCtrlChanged(): selecting another type sets that type's own value, so
// the entered one is set again at the end.
void QRecordingCfg::OnImgQualityCtrlChanged(int nValue)
{
    if (!m_pImageQualityType || !m_pImageQuality)
        return;
    const int band = bandOf(nValue);
    if (band >= 0)
        SetCurrentIndexByData(m_pImageQualityType, band);
    m_pImageQuality->SetValue(nValue);
}

// Switches both groups of rows on each call, so that one is shown while the other is hidden.
// SetVisibleImgSaveCtrls() calls it directly after loading, when no click has happened.
void QRecordingCfg::OnRadioSavePicMode(int nSavePicMode)
{
    if (nSavePicMode == 0) {
        SetVisibleImgSaveNumCtrls(true);
        SetVisibleImgSaveByTimeCtrls(false);
    } else if (nSavePicMode == 1) {
        SetVisibleImgSaveNumCtrls(false);
        SetVisibleImgSaveByTimeCtrls(true);
    }
}

void QRecordingCfg::OnCheckFixedFrames(int nState)
{
    // The check box stays enabled itself; the limit and its caption follow it, so the user can
    // always switch them back on.
    EnabledImgSaveFixedFramesCtrls(nState == Qt::Checked);
}

void QRecordingCfg::OnCheckFixedTime(int nState)
{
    EnabledImgSaveFixedTimeCtrls(nState == Qt::Checked);
}

void QRecordingCfg::OnImgPreNameChanged(QString)
{
    if (m_pImageExample && m_pImagePrefix && m_pImageIndex)
        m_pImageExample->setText(GetExampleText(m_pImagePrefix->text(), m_pImageIndex->currentIndex()));
}

void QRecordingCfg::OnImgSuffixTypeChanged(int)
{
    OnImgPreNameChanged(QString());
}

// ---- visibility -------------------------------------------------------------------

void QRecordingCfg::setShown(const QList<QWidget*>& widgets, bool visible)
{
    // All or nothing: a single missing widget leaves the whole group untouched. The separate first
    // pass keeps a row from being shown in part.
    for (QWidget* w : widgets)
        if (!w)
            return;
    for (QWidget* w : widgets)
        w->setVisible(visible);
}

void QRecordingCfg::setEnabled(const QList<QWidget*>& widgets, bool enabled)
{
    for (QWidget* w : widgets)
        if (!w)
            return;
    // The list version shares its name with QWidget::setEnabled(bool). The call goes through a
    // plain QWidget pointer and so reaches Qt's function, not this one again.
    for (QWidget* w : widgets)
        w->setEnabled(enabled);
}

// The lists are built anew on each call, so they hold the pointers of that moment, including those
// Release() has set to null.
QList<QWidget*> QRecordingCfg::videoFormatRows() const
{
    return { m_pVideoQualityName, m_pVideoQualityType, m_pVideoQuality, m_pPlaybackName, m_pOriginalRate,
        m_pCustomRate };
}

// Kept apart from videoFormatRows() because these two depend on the custom rate as well as on the
// format.
QList<QWidget*> QRecordingCfg::customSpeedRow() const
{
    return { m_pCustomSpeed, m_pFpsName };
}

QList<QWidget*> QRecordingCfg::imageQualityRows() const
{
    return { m_pImageQualityName, m_pImageQualityType, m_pImageQuality };
}

QList<QWidget*> QRecordingCfg::byFrameRows() const
{
    return { m_pFrameIntervalName, m_pFrameInterval, m_pFrameIntervalUnit, m_pFrameLimitCheck, m_pFrameLimit,
        m_pFrameLimitUnit };
}

QList<QWidget*> QRecordingCfg::byTimeRows() const
{
    return { m_pTimeIntervalName, m_pTimeInterval, m_pIntervalUnit, m_pTimeIntervalEnd, m_pTimeLimitCheck,
        m_pTimeLimit, m_pLimitUnit, m_pTimeLimitEnd };
}

void QRecordingCfg::SetVideoPlayFPSCtrlsVisible(bool visible)
{
    setShown(customSpeedRow(), visible);
}

void QRecordingCfg::SetVisibleVideoFormatCtrls(bool visible)
{
    setShown(videoFormatRows(), visible);
    if (!m_pCustomRate)
        return;
    // The speed row needs both conditions. With the custom rate chosen, switching to RAW hides it,
    // and switching back to AVI shows it again, since the radio button keeps its state while
    // hidden.
    SetVideoPlayFPSCtrlsVisible(visible && m_pCustomRate->isChecked());
}

void QRecordingCfg::SetVisibleRecordSaveCtrls()
{
    // Only RAW, data 2, hides the rows; with no entry selected dataOf() gives -1 and they are
    // shown.
    if (m_pVideoFormat)
        SetVisibleVideoFormatCtrls(dataOf(m_pVideoFormat) != 2);
}

void QRecordingCfg::SetVisiableImgSaveQuality(bool visible)
{
    setShown(imageQualityRows(), visible);
}

void QRecordingCfg::SetVisibleImgSaveCtrls()
{
    if (!m_pImageFormat || !m_pByFrame || !m_pByTime)
        return;
    const int format = dataOf(m_pImageFormat);
    SetVisiableImgSaveQuality(format == 1 || format == 3);
    // With neither button checked, as after loading an unknown mode, both groups of rows keep the
    // visibility they have.
    if (m_pByFrame->isChecked())
        OnRadioSavePicMode(0);
    else if (m_pByTime->isChecked())
        OnRadioSavePicMode(1);
}

// Showing the rows also sets the enabled state again. A check box loaded as unchecked was
// unchecked before and emits no stateChanged, so its slot would not have disabled the limit.
void QRecordingCfg::SetVisibleImgSaveNumCtrls(bool visible)
{
    setShown(byFrameRows(), visible);
    if (visible && m_pFrameLimitCheck)
        EnabledImgSaveFixedFramesCtrls(m_pFrameLimitCheck->isChecked());
}

void QRecordingCfg::SetVisibleImgSaveFixedFramesCtrls(bool visible)
{
    setShown({ m_pFrameLimit, m_pFrameLimitUnit }, visible);
}

void QRecordingCfg::EnabledImgSaveFixedFramesCtrls(bool enabled)
{
    setEnabled({ m_pFrameLimit, m_pFrameLimitUnit }, enabled);
}

// As for the frame rows, the enabled state is taken from the check box here, because loading an
// unchecked box emits no signal.
void QRecordingCfg::SetVisibleImgSaveByTimeCtrls(bool visible)
{
    setShown(byTimeRows(), visible);
    if (visible && m_pTimeLimitCheck)
        EnabledImgSaveFixedTimeCtrls(m_pTimeLimitCheck->isChecked());
}

void QRecordingCfg::SetVisibleImgSaveFixedTimeCtrls(bool visible)
{
    setShown({ m_pTimeLimit, m_pLimitUnit, m_pTimeLimitEnd }, visible);
}

// Value, unit and end caption change together, so the unit can't be edited while the limit it
// belongs to is off.
void QRecordingCfg::EnabledImgSaveFixedTimeCtrls(bool enabled)
{
    setEnabled({ m_pTimeLimit, m_pLimitUnit, m_pTimeLimitEnd }, enabled);
}

// Shows the skinned controls and framed areas of the widget library in each
// built-in skin and writes one picture per skin:
//   skinkit_gallery [output folder] [rcc folder]
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QResource>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <cstdio>

#include "ControlGallery.h"
#include "DialogGallery.h"
#include "GalleryFit.h"
#include "GridGallery.h"
#include "RectAndDateGallery.h"

#include "skinkit/Custom.h"
#include "skinkit/CustomCheckBox.h"
#include "skinkit/CustomFrame.h"
#include "skinkit/CustomGroupBox.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomLineWidget.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomRadioButton.h"
#include "skinkit/CustomWidget.h"

namespace {

// A push button painted in a fixed state, so that hover and pressed looks
// can be shown without a mouse.
class StateButton : public CustomPushButton {
public:
    // The forced flags are kept for painting only; the button's real state doesn't change.
    StateButton(const QString& text, StyleSelector look, QStyle::State forced, QWidget* parent)
        : CustomPushButton(text, parent, look)
        , m_forced(forced)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The option is filled from the real button first, then the forced flags are added. The
        // base class's paintEvent() is not called, as it would draw the button in its real state
        // as well.
        QStyleOptionButton option;
        initStyleOption(&option);
        // This can add flags but not take any away. A disabled look therefore can't be forced and
        // needs setEnabled(false), as buttonRow() does.
        option.state |= m_forced;
        QPainter painter(this);
        cDrawWidget(Custom::PushButton, &painter, rect(), &option);
    }

private:
    QStyle::State m_forced;
};

// The same approach as StateButton, for a check box: its own option is filled, the forced flags
// are added and the box is drawn from that.
class StateCheckBox : public CustomCheckBox {
public:
    StateCheckBox(const QString& text, QStyle::State forced, QWidget* parent)
        : CustomCheckBox(text, parent)
        , m_forced(forced)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionButton option;
        initCheckBoxOption(&option);
        option.state |= m_forced;
        QPainter painter(this);
        cDrawWidget(Custom::CheckBox, &painter, rect(), &option);
    }

private:
    QStyle::State m_forced;
};

// The look is passed by name and the label belongs to the parent; callers still have to add it to
// a layout.
CustomLabel* label(const QString& text, const QString& look, QWidget* parent)
{
    auto* l = new CustomLabel(text, parent);
    l->cSetStyleSelector(look);
    return l;
}

// Caption, four buttons and the gaps take 90 + 4 * 96 + 4 * 10 = 514 px. That fits the panel,
// whose inner width is 760 - 40 - 28 = 692 px; the stretch at the end takes up the rest and keeps
// the buttons to the left.
QWidget* buttonRow(CustomPushButton::StyleSelector look, const QString& name, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* caption = label(name, "Secondary", row);
    caption->setFixedWidth(90);
    layout->addWidget(caption);
    // An empty state forces nothing, so "Normal" is simply the button as it is.
    const struct {
        const char* text;
        QStyle::State state;
    } states[]
        = { { "Normal", {} }, { "Hover", QStyle::State_MouseOver }, { "Pressed", QStyle::State_Sunken } };
    for (const auto& s : states) {
        auto* b = new StateButton(s.text, look, s.state, row);
        b->setFixedSize(96, 30);
        layout->addWidget(b);
    }
    // Kept out of the table because this look comes from the widget's real state and not from a
    // forced flag.
    auto* disabled = new StateButton("Disabled", look, {}, row);
    disabled->setEnabled(false);
    disabled->setFixedSize(96, 30);
    layout->addWidget(disabled);
    layout->addStretch();
    return row;
}

// Returns a frame without a parent, which the caller must delete together with the controls in it.
// Its size is fixed, so a text too long for the space stays cut and can be reported by textsCut()
// instead of widening the window.
QWidget* buildGallery(const QString& skin)
{
    auto* window = new CustomFrame;
    window->setFixedSize(760, 560);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(20, 16, 20, 20);
    outer->setSpacing(12);
    outer->addWidget(label(QStringLiteral("Skin \"%1\"").arg(skin), "Title", window));
    auto* topLine = new CustomLineWidget(window);
    topLine->cSetLineType(CustomLineWidget::Horizontal);
    topLine->setFixedHeight(1);
    outer->addWidget(topLine);

    auto* panel = new CustomWidget(window);
    panel->cSetStyleSelector("Panel");
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(14, 12, 14, 12);
    panelLayout->setSpacing(8);
    panelLayout->addWidget(label("Push buttons", "Default", panel));
    panelLayout->addWidget(buttonRow(CustomPushButton::Default, "Default", panel));
    panelLayout->addWidget(buttonRow(CustomPushButton::GrayWhite, "GrayWhite", panel));
    panelLayout->addWidget(buttonRow(CustomPushButton::DarkBlack, "DarkBlack", panel));
    panelLayout->addWidget(buttonRow(CustomPushButton::LittleBase, "LittleBase", panel));
    outer->addWidget(panel);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(12);
    auto* choices = new CustomGroupBox("Check boxes and radio buttons", window);
    auto* grid = new QGridLayout(choices);
    grid->setContentsMargins(12, 18, 12, 10);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);
    auto* unchecked = new CustomCheckBox("Unchecked", choices);
    auto* checked = new CustomCheckBox("Checked", choices);
    checked->setChecked(true);
    auto* partial = new CustomCheckBox("Partially checked", choices);
    partial->setTristate(true);
    partial->setCheckState(Qt::PartiallyChecked);
    // Hover needs a forced flag, while the checked, partial and disabled looks around it are real
    // states of ordinary check boxes.
    auto* hover = new StateCheckBox("Hover", QStyle::State_MouseOver, choices);
    auto* disabled = new CustomCheckBox("Disabled", choices);
    disabled->setEnabled(false);
    auto* disabledOn = new CustomCheckBox("Disabled, checked", choices);
    disabledOn->setChecked(true);
    disabledOn->setEnabled(false);
    grid->addWidget(unchecked, 0, 0);
    grid->addWidget(checked, 1, 0);
    grid->addWidget(partial, 2, 0);
    grid->addWidget(hover, 3, 0);
    grid->addWidget(disabled, 4, 0);
    grid->addWidget(disabledOn, 5, 0);
    auto* r1 = new CustomRadioButton("Radio off", choices);
    auto* r2 = new CustomRadioButton("Radio on", choices);
    // Radio buttons with the same parent exclude one another by default, so checking this one
    // keeps the first off.
    r2->setChecked(true);
    auto* r3 = new CustomRadioButton("Radio disabled", choices);
    r3->setEnabled(false);
    // Takes the disabled button out of that exclusive group, so its state doesn't depend on the
    // other two.
    r3->setAutoExclusive(false);
    grid->addWidget(r1, 0, 1);
    grid->addWidget(r2, 1, 1);
    grid->addWidget(r3, 2, 1);
    // With the factors 3 and 2, the 708 px left after margins and spacing split into about 425 and
    // 283 px, as far as the contents' minimum widths allow.
    middle->addWidget(choices, 3);

    auto* framed = new CustomFrame(window);
    framed->cSetStyleSelector("Panel");
    auto* framedLayout = new QVBoxLayout(framed);
    framedLayout->setContentsMargins(14, 12, 14, 12);
    framedLayout->setSpacing(6);
    framedLayout->addWidget(label("Labels and lines", "Default", framed));
    framedLayout->addWidget(label("Secondary text for hints", "Secondary", framed));
    framedLayout->addWidget(label("A link-like label", "Link", framed));
    auto* elided = new CustomLabel("This label is far too long for its width and is elided", framed);
    // The width is fixed before the elided text is asked for, so that there is a known width to
    // shorten it to.
    elided->setFixedWidth(200);
    elided->cDisplayElidedText();
    framedLayout->addWidget(elided);
    auto* solid = new CustomLineWidget(framed);
    solid->cSetLineType(CustomLineWidget::Horizontal);
    solid->setFixedHeight(1);
    framedLayout->addWidget(solid);
    auto* dashed = new CustomLineWidget(framed);
    dashed->cSetLineType(CustomLineWidget::Horizontal);
    dashed->cSetIsDottedLine(true);
    dashed->setFixedHeight(2);
    framedLayout->addWidget(dashed);
    auto* lineRow = new QHBoxLayout;
    // Three upright lines: solid and 1 px wide, dotted and 1 px wide, solid and 3 px wide.
    for (int i = 0; i < 3; ++i) {
        auto* v = new CustomLineWidget(framed);
        v->cSetLineType(CustomLineWidget::Vertical);
        v->cSetIsDottedLine(i == 1);
        v->setFixedSize(i == 2 ? 3 : 1, 28);
        lineRow->addWidget(v);
        lineRow->addSpacing(20);
    }
    lineRow->addStretch();
    framedLayout->addLayout(lineRow);
    framedLayout->addStretch();
    middle->addWidget(framed, 2);
    outer->addLayout(middle);
    outer->addStretch();
    return window;
}

} // namespace

// Goes through the skins one after another and keeps going after a failure, so one run reports as
// many problems as it can.
int main(int argc, char** argv)
{
    // The platform plugin is chosen when QApplication is constructed, so the variable has to be
    // set before that. A value already given by the caller is kept, for instance to watch the
    // windows on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Without a second argument the folder compiled in through SKINKIT_RCC_DIR is used.
    const QString rccDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(SKINKIT_RCC_DIR);
    QDir().mkpath(outDir);
    int failures = 0;
    for (const QString skin : { "Default", "GrayWhite", "Blue" }) {
        const QString rcc = QStringLiteral("%1/Skinkit_%2.rcc").arg(rccDir, skin);
        // A skin whose file can't be registered counts as one failure and is skipped with its
        // pictures; the remaining skins still run.
        if (!QResource::registerResource(rcc)) {
            std::fprintf(stderr, "cannot register %s\n", qPrintable(rcc));
            ++failures;
            continue;
        }
        // Takes no skin name: the file just registered is what sets this skin apart. It must
        // therefore follow the registration and come before any widget of this round is built. The
        // language matters too, since the month selector's picture looks for "SEP".
        Custom::changeSkin();
        Custom::setLanguage(Custom::En_us);
        QWidget* gallery = buildGallery(skin);
        gallery->show();
        QApplication::processEvents();
        const QString png = QStringLiteral("%1/Gallery_%2.png").arg(outDir, skin);
        // An unwritten picture counts as one failure and is not checked for cut texts, so this
        // window adds at most one.
        if (!gallery->grab().save(png)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
            ++failures;
        } else {
            std::printf("%s\n", qPrintable(png));
            failures += textsCut(gallery, png);
        }
        // The window goes before the other writers start and before the skin's resource is taken
        // away.
        delete gallery;
        // These writers build their widgets in whichever skin is active; the name passed to them
        // doesn't switch it. Each returns its own count, which is added to the total.
        failures += writeDialogGallery(skin, outDir);
        failures += writeControlGallery(skin, outDir);
        failures += writeGridGallery(skin, outDir);
        failures += writeRectAndDateGallery(skin, outDir);
        // Uses the same path as the registration and ends this skin's round, so that two skins are
        // not registered side by side.
        QResource::unregisterResource(rcc);
    }
    // Reduced to 0 or 1, because many systems keep just the low eight bits of an exit status, and
    // a count of 256 would then read as success.
    return failures == 0 ? 0 : 1;
}

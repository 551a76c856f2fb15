/*
 * Turns skin files into paint values through free functions that take no store argument and so
 * share one skin state. XML and colour files are read in, look-ups fetch attribute text by class
 * name and selector, and the string2 functions turn such text into colours, brushes or gradients.
 * After the store is re-read, a ChangeSkinEvent makes each widget drop what it took from the old
 * skin. The border painter stands apart and works from the styles, widths, colours and radii
 * passed to it.
 */
#pragma once

#include <QBrush>
#include <QColor>
#include <QDomElement>
#include <QFileDialog>
#include <QLinearGradient>
#include <QMap>
#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include "skinkit/SkinkitExport.h"

class QBoxLayout;
class QKeyEvent;
class QLayout;
class QPainter;
class QWidget;

// The skin engine: skin store, colour tables, style sheets, skin and language
// switching, hot keys, dialogs and the CSS-like border painter. Everything
// here runs on the GUI thread.
namespace Custom {

enum ItemStatus { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

// Not the CSS order of top, right, bottom, left: widths of {1, 2, 3, 4} mean left 1, right 2, top
// 3, bottom 4. AllEdge is the number of edges and one past the last valid index, so it must not be
// used to read an array of four.
enum BorderEdge { Left = 0, Right = 1, Top = 2, Bottom = 3, AllEdge = 4 };

enum BorderCorner { LeftTop = 0, RightTop = 1, LeftBottom = 2, RightBottom = 3, AllCorner = 4 };

// The numbers are not shared by every control: CustomCheckBox agrees with them, but CustomComboBox
// has DarkBlack as 1 and GrayWhite as 2, so a look must not be passed between them as a plain
// integer.
enum CommonStyleSelector { Default = 0, GrayWhite = 1, DarkBlack = 2 };

// Each value is a bit of its own, so several fit in one integer: DrawBackgroundImage with
// DrawBorderWidth is 1 | 4 = 5. The full set adds up to 511, which needs more than eight bits, and
// a new entry has to start at 512.
enum ObjectParameter {
    DrawBackgroundImage = 1,
    DrawBackgroundColor = 2,
    DrawBorderWidth = 4,
    DrawBorderRadius = 8,
    DrawBorderColor = 16,
    DrawBorderImage = 32,
    DrawBaseBackgroundImage = 64,
    PrivateFontFamily = 128,
    DrawColorRect = 256,
};

enum CustomWidgetType {
    CheckBox = 0,
    PushButton = 1,
    RadioButton = 2,
    ComboBox = 3,
    Widget = 4,
    Slider = 5,
    DotSlider = 6,
    TwoHandleSlider = 7,
    ProcessSlider = 8,
};

// These enumerators are unscoped and land in namespace Custom itself, so a new name must be unique
// among all the enumerations here. They also hide classes of the same name: inside the namespace a
// bare CustomDoubleSpinBox is the number 7, and the widget class has to be written
// ::CustomDoubleSpinBox.
enum StyleSheetType {
    CustomGroupBox = 0,
    CustomHeaderView = 1,
    CustomLineEdit = 2,
    CustomListView = 3,
    CustomScrollBar = 4,
    CustomSlider = 5,
    CustomSpinBox = 6,
    CustomDoubleSpinBox = 7,
    CustomTabBar = 8,
    CustomTableView = 9,
    CustomTreeWidget = 10,
};

enum Language { Zh_cn = 0, En_us = 1 };

// One less than the style-sheet engine's numbering: there is no "unknown".
// X11's headers define None as a macro; keep it out of the enumeration.
#pragma push_macro("None")
#undef None
enum BorderStyle {
    // Being zero, this is what a zero-filled style array holds for every edge. The macro is
    // restored after the enumeration, so a source that includes X11's headers must undefine it
    // again before writing Custom::None.
    None = 0,
    Dotted = 1,
    Dashed = 2,
    Solid = 3,
    Double = 4,
    DotDash = 5,
    DotDotDash = 6,
    Groove = 7,
    Ridge = 8,
    Inset = 9,
    Outset = 10,
};
#pragma pop_macro("None")

// Texts of the enumerations, as they appear in attribute names and selectors.
SKINKIT_EXPORT QString itemStatus2String(Custom::ItemStatus status);
SKINKIT_EXPORT QString borderEdge2String(Custom::BorderEdge edge);
SKINKIT_EXPORT QString borderCorner2String(Custom::BorderCorner corner);
SKINKIT_EXPORT QString commonStyleSelector(Custom::CommonStyleSelector selector);
SKINKIT_EXPORT QString language2String(Custom::Language language);

// Skin store and colour tables.
SKINKIT_EXPORT void initStyleSheetDataPointer();
SKINKIT_EXPORT void initXmlInfo(const QString& path);
SKINKIT_EXPORT void addOneClassInfo(
    const QDomElement& element, QMap<QString, QMap<QString, QString>>& target);
SKINKIT_EXPORT void readSkinColorFile(const QString& path);
SKINKIT_EXPORT QMap<QString, QString> getAttrMap(
    const QString& className, const QString& selector, const QString& parentClassName = QString());
// The attribute comes before the selector here, while getAttrMap takes the selector second. Both
// are strings, so swapped arguments still compile.
SKINKIT_EXPORT QString attributeValue(const QString& className, const QString& attribute,
    const QString& selector = QStringLiteral("Default"), const QStringList& extraSelectors = QStringList());
SKINKIT_EXPORT QBrush getDataBaseColor(const QString& key, const QRect& rect = QRect());
SKINKIT_EXPORT QBrush string2Brush(const QString& text, const QRect& rect = QRect());
SKINKIT_EXPORT QColor string2Color(const QString& text);
// A returned gradient cannot itself say that the text was not one, hence the optional ok flag. The
// area is a parameter because a linear gradient has start and end points, which a plain colour
// lacks.
SKINKIT_EXPORT QLinearGradient string2Gradient(
    const QString& text, const QRect& rect = QRect(), bool* ok = nullptr);
SKINKIT_EXPORT QString color2String(const QColor& color);
SKINKIT_EXPORT QString brush2String(const QBrush& brush);
SKINKIT_EXPORT QString gradient2String(const QLinearGradient& gradient);
SKINKIT_EXPORT QString styleSheet(Custom::StyleSheetType type);
SKINKIT_EXPORT void initStyleSheets();
SKINKIT_EXPORT QString readFileContent(const QString& path);

// Skin switching, language and fonts.
SKINKIT_EXPORT void addXmlPath(const QString& path);
// The look-ups return strings, brushes and colours by value, so a copy kept by a caller does not
// follow the switch and has to be fetched again.
SKINKIT_EXPORT void changeSkin();
SKINKIT_EXPORT void setLanguage(Custom::Language language);
SKINKIT_EXPORT Custom::Language language();
SKINKIT_EXPORT QString globalFontFamily();
SKINKIT_EXPORT QString globalFontFamily(Custom::Language language);
SKINKIT_EXPORT void setGlobalFontFamily(Custom::Language language, const QString& family);
SKINKIT_EXPORT void initFontFamily();

// Hot keys.
SKINKIT_EXPORT void registerHotKey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key);
SKINKIT_EXPORT void unRegisterHotKey(int id);
SKINKIT_EXPORT void clearHotKey();
SKINKIT_EXPORT void activeHotKey(QKeyEvent* event);
SKINKIT_EXPORT void setMainDialog(QWidget* widget);
SKINKIT_EXPORT QWidget* mainDialog();
SKINKIT_EXPORT bool enableActiveShortcut();

// Dialogs and helpers.
SKINKIT_EXPORT QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
    QFileDialog::Options options = QFileDialog::ShowDirsOnly);
// Five strings follow each other from the caption to the default suffix, so the compiler cannot
// catch two in the wrong order.
SKINKIT_EXPORT QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
    const QString& fileName, const QString& filter, const QString& defaultSuffix = QString(),
    const QStringList& acceptedSuffixes = QStringList(), QString* selectedFilter = nullptr,
    QFileDialog::Options options = QFileDialog::Options());
SKINKIT_EXPORT QString version();
SKINKIT_EXPORT QBoxLayout* createLayout(Qt::Orientation orientation);
SKINKIT_EXPORT void removeChildLayoutItem(QLayout* parent, QLayout* child);

// CSS-like border painter. Arrays of four are indexed by BorderEdge
// (Left, Right, Top, Bottom) and radii by BorderCorner.
SKINKIT_EXPORT void cDrawBorder(QPainter* painter, const QRect& rect, const Custom::BorderStyle* styles,
    const int* widths, const QBrush* colors, const QSize* radii);
SKINKIT_EXPORT void cDrawEdge(QPainter* painter, qreal x1, qreal y1, qreal x2, qreal y2, qreal dw1, qreal dw2,
    Custom::BorderEdge edge, Custom::BorderStyle style, QBrush brush);
SKINKIT_EXPORT void cDrawRoundedCorners(QPainter* painter, qreal x1, qreal y1, qreal x2, qreal y2,
    const QSizeF& r1, const QSizeF& r2, Custom::BorderEdge edge, Custom::BorderStyle style, QBrush brush);
// The four results follow BorderCorner, bottom left before bottom right, whereas CSS lists bottom
// right first. The input array is left unchanged.
SKINKIT_EXPORT void cNormalizeRadii(
    const QRect& rect, const QSize* radii, QSize* tl, QSize* tr, QSize* bl, QSize* br);
SKINKIT_EXPORT QPainterPath cBorderClip(QRect rect, const int* widths, const QSize* radii);

} // namespace Custom

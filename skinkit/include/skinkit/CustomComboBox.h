#pragma once

#include <QComboBox>
#include <QMap>

#include "skinkit/CustomObject.h"
#include "skinkit/SkinkitExport.h"

class QListWidgetItem;
class QStyleOptionComboBox;
class CustomComboBoxPrivate;
class CustomMainWindow;

// Skinned drop-down list with a multi-check mode (rows bound to bits of one
// integer, the closed box listing the checked names joined by ";"), button
// rows, a custom pop-up widget and a fixed display text.
class SKINKIT_EXPORT CustomComboBox : public QComboBox, public CustomObject {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    enum StyleSelector { Default = 0, DarkBlack = 1, GrayWhite = 2 };
    Q_ENUM(StyleSelector)

    explicit CustomComboBox(
        QWidget* parent = nullptr, StyleSelector selector = Default, bool multiCheck = false);
    ~CustomComboBox() override;

    static QString styleSelectorText(int selector);

    void cSetComboBoxStyleSelector(StyleSelector selector);
    void cSetMultiCheckItems(const QMap<int, QString>& items);
    void cSetMultiCheckValue(int value);
    int cGetMultiCheckValue() const;
    void cSetCustomDisplayText(const QString& text);
    void cAddButtonItem(QString text);
    void cSetCustomPopupWidget(QWidget* widget);
    CustomMainWindow* cGetCustomPopupWindows() const;
    QWidget* viewParent() const;
    bool isMultiCheck() const;
    // The option the closed box is painted with, including the shown text.
    void initComboBoxOption(QStyleOptionComboBox* option) const;

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;

signals:
    void sigButtonClicked();
    void sigMultiValueChanged();

private slots:
    void onListItemClicked(QListWidgetItem* item);
    void onMultiCheckChanged(int state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void styleList();
    // Moves an opened list or popup window back inside the screen the box
    // is on.
    void keepOnScreen(QWidget* popup) const;

    CustomComboBoxPrivate* d;
};

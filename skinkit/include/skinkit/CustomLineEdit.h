#pragma once

#include <QLineEdit>

#include "skinkit/CustomQssHelper.h"
#include "skinkit/SkinkitExport.h"

class CustomLineEditPrivate;
class CustomPushButton;

// Skinned single-line field with an optional button at its right end, a
// select-all on the first click after focus gain, no context menu, and no
// keys at all while read-only (they go on to the parent).
class SKINKIT_EXPORT CustomLineEdit : public QLineEdit, public CustomQssHelper {
    Q_OBJECT
    Q_PROPERTY(QString StyleSelector READ cStyleSelector WRITE cSetStyleSelector)
    Q_PROPERTY(QString LanguageString READ cLanguageString)
public:
    enum StyleSelector : int { Default = 0, DarkBlack = 1, GrayWhite = 2 };
    Q_ENUM(StyleSelector)

    explicit CustomLineEdit(QWidget* parent = nullptr, StyleSelector selector = Default);
    explicit CustomLineEdit(const QString& text, QWidget* parent = nullptr, StyleSelector selector = Default);
    ~CustomLineEdit() override;

    static QString styleSelectorText(int selector);

    using CustomQssHelper::cSetStyleSelector;
    void cSetEnableSearchButton(bool enable);
    bool cEnableSearchButton() const;
    void cSetEnableIntoSelected(bool enable);
    CustomPushButton* getSearchButton() const;
    void cSetSearchBackImg(const QString& path, Custom::ItemStatus status = Custom::Normal);

    void setVisible(bool visible) override;

signals:
    void cSigSearchClicked();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void init(StyleSelector selector);
    void resetStyleSheet();
    CustomLineEditPrivate* d;
};

#pragma once

#include <QString>

class CustomCheckBox;
class CustomLabel;
class CustomLineWidget;
class QWidget;

// The looks the Settings dialog's pages share: setting names, section titles,
// explanations, separators and on/off switches. Each maker returns null when
// the control cannot be made.
namespace VeskCfgPageLook {

// "ENG" exactly picks the English layouts; any other language (lower-case
// "eng" included) the Chinese ones.
bool englishLayout();

CustomLabel* name(const QString& text, QWidget* parent);
CustomLabel* title(const QString& text, QWidget* parent);
CustomLabel* explanation(const QString& text, QWidget* parent);
CustomLineWidget* separator(QWidget* parent);
CustomCheckBox* onOff(QWidget* parent);

// The page background every page sets once it is built.
void pageBackground(QWidget* page);

} // namespace VeskCfgPageLook

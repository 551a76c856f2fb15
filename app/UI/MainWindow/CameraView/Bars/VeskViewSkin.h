#pragma once

#include <QString>

class CustomPushButton;
class QWidget;

// Small skin helpers the view's bars share.
namespace VeskViewSkin {

// Fills the widget's background with the brush of a skin colour key.
void fillBackground(QWidget* widget, const QString& colorKey);

// One picture per item status, in the order Normal, Hover, Pressed,
// Disabled; an empty path leaves that status to fall back to Normal.
void setPictures(CustomPushButton* button, const QString& normal, const QString& hover,
    const QString& pressed, const QString& disabled);

// Fixes the widget's width at what its text needs; returns that width.
int fixWidthToText(QWidget* widget);

} // namespace VeskViewSkin

/*
 * Line edit of fixed height with its search button switched on; a click on that button is passed
 * on as SigSelectBtn, and the widget itself opens nothing.
 */
#include "skinkit/CustomSelectWidget.h"

#include "skinkit/CustomPushButton.h"

CustomSelectWidget::CustomSelectWidget(QWidget* parent)
    : CustomLineEdit(parent, CustomLineEdit::GrayWhite)
{
    cSetEnableSearchButton(true);
    setFixedHeight(32);
    connect(this, &CustomLineEdit::cSigSearchClicked, this, &CustomSelectWidget::OnBtnSelect);
}

CustomSelectWidget::~CustomSelectWidget() = default;

void CustomSelectWidget::cSetSelectBtnImg(const QString& path, Custom::ItemStatus status)
{
    cSetSearchBackImg(path, status);
}

void CustomSelectWidget::OnBtnSelect()
{
    emit SigSelectBtn();
}

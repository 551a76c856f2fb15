#include "skinkit/CustomFolderSelectWidget.h"

#include <QDir>

#include "basekit/VeskFunction.h"
#include "skinkit/CustomPushButton.h"

CustomFolderSelectWidget::CustomFolderSelectWidget(QWidget* parent, QString filter)
    : CustomLineEdit(parent, CustomLineEdit::GrayWhite)
    , m_strFilter(std::move(filter))
{
    cSetEnableSearchButton(true);
    getSearchButton()->cSetStyleSelector(QStringLiteral("FolderSelect"));
    setFixedHeight(32);
    setReadOnly(true);
    // A path longer than the field shows only in part: its tooltip gives
    // the whole of it.
    connect(this, &QLineEdit::textChanged, this, &QWidget::setToolTip);
}

CustomFolderSelectWidget::~CustomFolderSelectWidget() = default;

void CustomFolderSelectWidget::cSetAutoSelectFolder(bool enable)
{
    // One connection at most: a second call must not open the dialog twice.
    if (enable)
        connect(getSearchButton(), &QPushButton::clicked, this, &CustomFolderSelectWidget::OnBtnSelectFolder,
            Qt::UniqueConnection);
    else
        disconnect(
            getSearchButton(), &QPushButton::clicked, this, &CustomFolderSelectWidget::OnBtnSelectFolder);
}

void CustomFolderSelectWidget::OnBtnSelectFolder()
{
    QString start = text();
    if (start.isEmpty())
        start = QDir::homePath();
    QString path;
    if (!m_strFilter.isEmpty()) {
        path = VeskInterface::getOpenFileName(
            nullptr, tr("Select File."), start, m_strFilter, nullptr, QFileDialog::Options());
    } else {
        path = Custom::getExistingDirectory(
            this, tr("Open Directory"), start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    }
    if (!path.isEmpty())
        setText(path);
}

#include "VeskFeatureGroup.h"

#include "CFeatureGroupTreeView.h"

#include <skinkit/CustomLineEdit.h>

#include <QVBoxLayout>

namespace {

constexpr int kSearchHeight = 32;

} // namespace

VeskFeatureGroup::VeskFeatureGroup(const QList<VeskPropertyTreeItem*>& roots, long cameraId, QWidget* parent)
    : CustomWidget(parent)
{
    m_pSearchEdit = new CustomLineEdit(this, CustomLineEdit::DarkBlack);
    m_pSearchEdit->setObjectName(QStringLiteral("FeatureSearch"));
    m_pSearchEdit->setFixedHeight(kSearchHeight);
    m_pSearchEdit->cSetEnableSearchButton(true);
    m_pSearchEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_pTreeView = new CFeatureGroupTreeView(roots, cameraId, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 30);
    layout->setSpacing(0);
    layout->addWidget(m_pSearchEdit);
    layout->addSpacing(9);
    layout->addWidget(m_pTreeView);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    cSetBorderWidth(1, Custom::Right, Custom::Normal);
    cSetBorderColor(QStringLiteral("#28292B"), Custom::Right, Custom::Normal);

    connect(m_pSearchEdit, &QLineEdit::textChanged, this, &VeskFeatureGroup::OnSearch);
    connect(m_pSearchEdit, &CustomLineEdit::cSigSearchClicked, this, &VeskFeatureGroup::OnSearch);
    connect(m_pTreeView, &CFeatureGroupTreeView::SigTabChanged, this, &VeskFeatureGroup::SigTabChanged);
}

VeskFeatureGroup::~VeskFeatureGroup() = default;

void VeskFeatureGroup::OnSearch()
{
    const QString text = m_pSearchEdit->text().trimmed();
    if (text == m_strLastSearch)
        return;
    m_strLastSearch = text;
    m_pTreeView->SetSearchText(text);
}

void VeskFeatureGroup::ClearSearch()
{
    m_pSearchEdit->setText(QString());
}

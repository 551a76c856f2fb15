#include "VeskPropertyComboBox.h"

#include <QWheelEvent>

#include <new>

namespace {

constexpr int kFontPixels = 13;

} // namespace

VeskPropertyComboBox::VeskPropertyComboBox(QWidget* parent, CustomComboBox::StyleSelector selector)
    : CustomComboBox(parent, selector, false)
{
    QFont f = font();
    f.setPixelSize(kFontPixels);
    setFont(f);
    if (!connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VeskPropertyComboBox::OnCurrentIndexChanged))
        throw std::bad_alloc();
}

VeskPropertyComboBox::~VeskPropertyComboBox() = default;

void VeskPropertyComboBox::SetNodeName(const QString& name)
{
    m_strNodeName = name;
}

void VeskPropertyComboBox::SetNoSigChangedFlage(bool quiet)
{
    m_bQuiet = quiet;
}

void VeskPropertyComboBox::AddItem(const QString& text, int value)
{
    addItem(text, QVariant(value));
}

void VeskPropertyComboBox::SetCurrentSel(const QVariant& v)
{
    const int wanted = v.toInt();
    for (int i = 0; i < count(); ++i) {
        if (itemData(i, Qt::UserRole).toInt() == wanted) {
            setCurrentIndex(i);
            return;
        }
    }
}

void VeskPropertyComboBox::OnCurrentIndexChanged(int index)
{
    if (m_strNodeName.isEmpty() || m_bQuiet)
        return;
    emit SigPropertyChanged(m_strNodeName, itemData(index, Qt::UserRole).toInt(), this);
}

void VeskPropertyComboBox::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

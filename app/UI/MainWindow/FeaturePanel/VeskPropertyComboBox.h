#pragma once

#include <skinkit/CustomComboBox.h>

#include <QVariant>

// A single-choice combo box bound to the name of a camera feature node: its
// items carry integer values, and a choice is reported as (node, value).
// The wheel never changes the choice, nor scrolls what lies under it.
class VeskPropertyComboBox : public CustomComboBox {
    Q_OBJECT
public:
    VeskPropertyComboBox(QWidget* parent, CustomComboBox::StyleSelector selector);
    ~VeskPropertyComboBox() override;

    void SetNodeName(const QString& name);
    QString nodeName() const { return m_strNodeName; }
    void SetNoSigChangedFlage(bool quiet);
    void AddItem(const QString& text, int value);
    // Chooses the first item whose value is v; without one the choice stays.
    void SetCurrentSel(const QVariant& v);

signals:
    void SigPropertyChanged(QString strNodeName, int nValue, VeskPropertyComboBox* pCommbo);

private slots:
    void OnCurrentIndexChanged(int index);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QString m_strNodeName;
    bool m_bQuiet = false;
};

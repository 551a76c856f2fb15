#pragma once

#include <skinkit/CustomMainWindow.h>

#include <QString>
#include <QStringList>

class CustomLineEdit;

// Asks for the name of a new custom division. OK refuses, with a box that
// keeps the dialog open, a name that is empty once trimmed or that is taken
// (case-sensitive). At most five characters can be typed.
class CAddDialog : public CustomMainWindow {
    Q_OBJECT
public:
    explicit CAddDialog(QWidget* parent);

    void setHadNames(const QStringList& names) { m_hadNames = names; }
    const QStringList& hadNames() const { return m_hadNames; }
    // The accepted name, trimmed as it was checked; empty without an edit.
    QString addName() const;

    CustomLineEdit* nameEdit() const { return m_pNameEdit; }

    void cOnOKClicked() override;

private:
    CustomLineEdit* m_pNameEdit = nullptr;
    QStringList m_hadNames;
};

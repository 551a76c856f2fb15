/*
 * Runs the dialog modally and returns 1 when accepted; any other result is rolled back and gives
 * 0.
 */
#include "VeskOptionsDialog.h"

#include "QOptionsWidget.h"

#include <QDialog>

int VeskOptionsDialog::runOptionsDialog(int tab, QWidget* parent)
{
    QOptionsWidget dialog(enumOptionStackTab(tab), parent);
    const int result = dialog.exec();
    if (result != QDialog::Accepted) {
        dialog.rollback();
        return 0;
    }
    return 1;
}

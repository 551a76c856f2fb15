#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

#include "skinkit/SkinkitExport.h"

class QHBoxLayout;
class QMovie;
class CustomLabel;

// The program's busy indicator: a small frameless modal dialog with a
// spinner and one line of text. Callers use the static functions with an
// identifier; one dialog is kept per identifier, so independent operations
// have independent indicators. GUI thread only.
class SKINKIT_EXPORT CustomLoadingDialog : public QDialog {
    Q_OBJECT
public:
    explicit CustomLoadingDialog(QWidget* parent = nullptr);
    ~CustomLoadingDialog() override;

    static void showLoading(const QString& text, int id = 0);
    static void execLoading(const QString& text, int id = 0);
    static void hideLoading(int id = 0);
    static bool isLoading(int id = 0);
    static void initLoading(int id = 0);
    // The dialog of an identifier, created when it has none.
    static CustomLoadingDialog* loadingDialog(int id);
    // Whether the identifier has a dialog, without creating one.
    static bool hasLoadingDialog(int id);

    void SetLabelText(const QString& text);
    void SetLabelImage(const QString& path);

    CustomLabel* cTextLabel() const { return m_pTextLabel; }
    QMovie* cMovie() const { return m_pMovie; }

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void resetBackground();
    void centreOnMainDialog();

    CustomLabel* m_pIconLabel = nullptr;
    CustomLabel* m_pTextLabel = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    QMovie* m_pMovie = nullptr;
    // What the width was last measured for.
    QString m_strMeasuredText;
    QFont m_measuredFont;
};

#pragma once

#include <skinkit/CustomLineEdit.h>

#include <QString>
#include <QVariant>

class QEvent;

// A line edit that knows the kind of value it holds and reads its text as
// that kind: text within a byte limit, a float or a decimal integer held
// inside bounds, a decimal or hexadecimal integer, an IPv4 address, a subnet
// mask, or a MAC address (shown only). It keeps the text last accepted, so
// that a refused entry can be rolled back, and shows its range or length
// limit as its tooltip.
//
// A user connects editingFinished(), calls SaveProperty, writes the value
// when it returns true, and calls Rollback() when it returns false or the
// write fails. GUI thread only.
class QPropertyLineEdit : public CustomLineEdit {
    Q_OBJECT
public:
    enum Mode {
        Mode_Text = 0,
        Mode_Float = 1,
        Mode_Decimal = 2, // within the integer bounds
        Mode_DecimalOrHex = 3,
        Mode_IPv4 = 4,
        Mode_SubnetMask = 5,
        Mode_Mac = 6, // never saved
    };
    // What the camera SDK writes of a string at most, for a string node whose
    // own length was never read.
    static constexpr int kSdkStringBytes = 255;

    explicit QPropertyLineEdit(QWidget* parent = nullptr, CustomLineEdit::StyleSelector look = Default);

    // Sets the mode and shows the text, which becomes the rollback text.
    void SetText(const QString& text, int mode);
    // Text mode: at most limit - 1 bytes of UTF-8.
    void SetStringLength(int limit);
    // Bounds are given upper first: (maximum, minimum).
    void SetRange(float upper, float lower);
    void SetRange(long long upper, long long lower);
    void Rollback();
    // Reads the shown text by the mode into value; true when there is
    // something new to write.
    bool SaveProperty(QVariant& value);
    void resetToolTip();

    int mode() const { return m_nMode; }
    QString rememberedText() const { return m_strText; }
    // The most bytes a text may take in text mode.
    int byteLimit() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool saveFloat(QVariant& value);
    bool saveDecimal(QVariant& value);
    bool saveDecimalOrHex(QVariant& value);
    bool saveAddress(QVariant& value, bool mask);
    void accept(const QVariant& typed, QVariant& value);

    int m_nMode = Mode_Text;
    QString m_strText; // the rollback text
    float m_fUpper = 0.0f;
    float m_fLower = 0.0f;
    int m_nLimit = 512;
    qint64 m_nUpper = 0;
    qint64 m_nLower = 0;
};

#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>

class VeskPropertyTreeItem;

// How wide the value cells of a feature page must be for its editors to
// show their values whole: an enumeration's box the entry it shows, a line
// edit or spin box its value, a button its text. Each kind of editor is
// measured once on an editor made as the row delegate makes it (its class,
// look and font family), kept hidden beside the view's editors, so that its
// frame, arrow and margins are the skin's; the texts are measured in that
// editor's font, each text once. A row is measured again only when the
// texts it shows change.
//
// GUI thread only.
class VeskValueWidthMeter {
public:
    // lightLooks: the temperature page's looks; parent: where the measuring
    // editors live (the view's viewport).
    VeskValueWidthMeter(bool lightLooks, QWidget* parent);
    ~VeskValueWidthMeter();
    VeskValueWidthMeter(const VeskValueWidthMeter&) = delete;
    VeskValueWidthMeter& operator=(const VeskValueWidthMeter&) = delete;

    // The width the row's editor needs in the language shown (Chinese or
    // English); 0 for a row whose editor shows no text that must fit (check
    // boxes, region buttons, the colour matrix, palettes, which span the
    // row).
    int valueWidth(VeskPropertyTreeItem* item, bool chinese);
    // A new skin or font: every editor and row is measured again.
    void reset();
    // Rows measured so far (each once for each text it shows).
    int measureCount() const { return m_nMeasures; }

private:
    enum Kind { None, Combo, Line, Spin, Button, KindCount };
    struct Measured {
        Kind kind = None;
        QStringList texts;
        int width = 0;
    };
    // The texts the row's editor must show whole, and its kind.
    static Kind textsOf(VeskPropertyTreeItem* item, bool chinese, QStringList* texts);
    // The measuring editor of a kind, made on first use, and what its frame,
    // arrow or buttons take from its width.
    QWidget* editor(Kind kind);
    int chromeOf(Kind kind);

    bool m_bLightLooks;
    QPointer<QWidget> m_pParent;
    std::array<QPointer<QWidget>, KindCount> m_editors;
    std::array<int, KindCount> m_chrome;
    QHash<const VeskPropertyTreeItem*, Measured> m_measured;
    // Each text's advance in each kind's font: many rows show the same
    // values and entry names.
    std::array<QHash<QString, int>, KindCount> m_advances;
    int m_nMeasures = 0;
};

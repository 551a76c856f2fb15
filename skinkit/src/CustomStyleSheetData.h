#pragma once

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include "skinkit/Custom.h"

// The process-wide skin store: every skin file read so far merged into one
// set of maps. Keys are lower case except the QSS keys and the colour keys.
class CustomStyleSheetData {
public:
    QString m_strGlobalFontFamily;
    Custom::Language m_language = Custom::En_us;
    QStringList m_lstXmlPath;
    QMap<int, QString> m_mapFontFamily;
    QMap<QString, QMap<QString, QString>> m_mapClass;
    QMap<QString, QMap<QString, QMap<QString, QString>>> m_mapChildClass;
    QMap<QString, QString> m_mapEqualSelector;
    QMap<QString, QString> m_mapQss;
    QMap<QString, QString> m_mapColor;
};

extern QSharedPointer<CustomStyleSheetData> m_xmlSharePointData;
extern QMap<int, QString> g_StyleSheets;
extern const char* const c_szDBColorSymbol;
extern const char* const c_szBuiltInSkinFile;

namespace Custom {
// Reads the built-in skin file unless it was read already; returns the store.
CustomStyleSheetData* ensureBuiltInSkin();
} // namespace Custom

#include "VeskGlobalShortCut.h"

#include "QLocalCfg.h"
#include "VeskShortcutKeys.h"

#include <skinkit/Custom.h>

VeskGlobalShortCut::VeskGlobalShortCut(QObject* parent)
    : QObject(parent)
{
    RegisterAllHotKey();
}

VeskGlobalShortCut::~VeskGlobalShortCut()
{
    UnRegisterAllHotKey();
}

bool VeskGlobalShortCut::RegisterAllHotKey()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return false;
    for (const VeskShortcutKeys::Action& action : VeskShortcutKeys::actions()) {
        int modifier = 0;
        int key = 0;
        cfg->GetShortcutPair(action.id, modifier, key);
        registerHotKey(modifier, key, action.id);
    }
    return true;
}

void VeskGlobalShortCut::UnRegisterAllHotKey()
{
    Custom::clearHotKey();
}

void VeskGlobalShortCut::ReRegisterHotKey()
{
    UnRegisterAllHotKey();
    RegisterAllHotKey();
}

void VeskGlobalShortCut::registerHotKey(int modifier, int key, int id)
{
    if (VeskShortcutKeys::isNoShortcut(modifier, key))
        return;
    int twinKey = key;
    int twinModifier = modifier;
    const bool hasTwin = VeskShortcutKeys::matchShortcutKey(key, modifier, twinKey, twinModifier);
    Custom::registerHotKey(id, Qt::KeyboardModifiers(modifier), Qt::Key(key));
    if (hasTwin)
        Custom::registerHotKey(id, Qt::KeyboardModifiers(twinModifier), Qt::Key(twinKey));
}

#pragma once

// Event scripts for the device tree, the text dump of a tree, and the set-up
// the tree's tests share.
//
// An event script is a text file of enumeration events, one per line:
//   <code> <engine type> <error> [<field>=<value>]...
// separated by tabs (or, in scripts written by hand, two or more spaces). Fields name the record parts the
// tree reads (see TreeSupport.cpp for the list); a field that is not given is zero. Lines beginning with "#"
// are comments. Scripts are recorded from the real engines (scoutlist_tree_record) or written by hand.

#include <scoutlist/LumoDeviceRecords.h>

#include <QString>
#include <QStringList>

#include <vector>

class VeskDeviceTree;

struct ScriptEvent {
    int code = 0;
    int type = 0;
    int error = 0;
    bool hasInterface = false;
    bool hasDevice = false;
    _LUMO_INTERFACE_INFO_ iface;
    _LUMO_STRUCT_DEVICE_INFO_ device;
    ScriptEvent();
};

namespace TreeScript {

// One line for an event; the fields that are zero are left out.
QString format(const ScriptEvent& event);
// Parses a script; a line that cannot be read is reported in errors.
std::vector<ScriptEvent> parse(const QString& text, QStringList* errors);
std::vector<ScriptEvent> load(const QString& path, QStringList* errors);
// Feeds every event to the tree's onEventSink, as the queued signal does.
void replay(VeskDeviceTree& tree, const std::vector<ScriptEvent>& events);

} // namespace TreeScript

class CustomPushButton;
class QIcon;

namespace TreeDump {

// The display state whose icon this is, 0 for none.
unsigned int iconState(const QIcon& icon);
// The state a right button shows: disabled, else by its images.
int buttonState(const CustomPushButton* button);

// One line per item, indented by depth: type, identifier, text, state,
// icon, right button, flags and hidden.
QString dump(const VeskDeviceTree& tree);

} // namespace TreeDump

namespace TreeTest {

// The folder of the checked-in scripts and golden dumps.
QString dataPath(const QString& name);
// Compares text with the golden file; TARVO_UPDATE_GOLDEN=1 rewrites it.
// Returns an empty text when they match, else a report.
QString compareGolden(const QString& goldenName, const QString& text);
// Registers the built skin files of the Default skin and its XML.
bool loadSkin(const QString& skin = QStringLiteral("Default"));

} // namespace TreeTest

// Records what the real engines report over the virtual cameras as event
// scripts, and checks that the scripts kept with the tests are still exactly
// that (TARVO_UPDATE_GOLDEN=1 writes them anew). The tree's tests replay
// them. Own program: identifiers depend on what the process saw before.

#include "EngineFixture.h"
#include "TreeSupport.h"

#include <scoutlist/LumoRecordFields.h>

#include <QFile>

namespace {

// EngineEvent is given no transport here, so the caller names the one whose engine it asked, and
// that number lands in the type column of each line. The closing line break is part of the
// compared text.
QString scriptOf(const std::vector<EngineEvent>& events, unsigned int type)
{
    QStringList lines;
    for (const EngineEvent& e : events) {
        ScriptEvent s;
        s.code = e.code;
        s.type = static_cast<int>(type);
        s.error = e.error;
        s.hasInterface = e.hasInterface;
        s.hasDevice = e.hasDevice;
        s.iface = e.iface;
        s.device = e.device;
        lines << TreeScript::format(s);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

class TreeRecord : public EngineTest { };

} // namespace

TEST_F(TreeRecord, ScriptsAreWhatTheEnginesReport)
{
    // One recorder per engine keeps the three event streams apart; the order of the passes below
    // is the order of the blocks in the script.
    EventRecorder gigeEvents, usbEvents, gentlEvents;
    auto gige = engine(LUMO_INTERFACE_GIGE, gigeEvents);
    auto usb = engine(LUMO_INTERFACE_USB3, usbEvents);
    auto gentl = engine(LUMO_INTERFACE_GENTL, gentlEvents);
    gentl->AddCtiPath(QString::fromStdString(SimCamera::producerPath()));

    QString start
        = QStringLiteral("# The first rounds: GigE, USB, GenTL, then GenTL with its first port opened.\n");
    start += scriptOf(pass(*gige, gigeEvents), LUMO_INTERFACE_GIGE);
    start += scriptOf(pass(*usb, usbEvents), LUMO_INTERFACE_USB3);
    const std::vector<EngineEvent> interfaces = pass(*gentl, gentlEvents);
    start += scriptOf(interfaces, LUMO_INTERFACE_GENTL);
    // The pointer aims into interfaces, which must stay alive and unchanged until the record has
    // been copied. The engine must have reported the port, or the test stops here.
    const EngineEvent* port0 = nullptr;
    for (const EngineEvent& e : interfaces)
        if (e.code == LUMO_INTERFACE_ADD && e.interfaceText() == "VKCXP-IF0")
            port0 = &e;
    ASSERT_NE(port0, nullptr);
    // A copy, because the open call takes a pointer it may write through and the recorded event is
    // const.
    _LUMO_GENTL_IF_INFO_ record = port0->iface.Info.stGenTLIf;
    Grabwire owner;
    void* handle = nullptr;
    ASSERT_EQ(owner.OpenGenTLInterface(&handle, &record), 0u);
    // The engine only borrows the handle. The owner opened it and closes it at the end, after the
    // engine has been given nullptr for the same interface id.
    gentl->SetGenTLInterfaceHandle(LumoFields::gentlInterfaceId(record), handle);
    start += scriptOf(pass(*gentl, gentlEvents, true, false), LUMO_INTERFACE_GENTL);

    QString unplug = QStringLiteral("# Two GigE rounds: VKGM0001 unplugged, then plugged in again.\n");
    // A pass has to run between unplugging and replugging, since each block records the events of
    // one round.
    ASSERT_EQ(VeskSim_Unplug(SimCamera::kGigeSerial), 0);
    unplug += scriptOf(pass(*gige, gigeEvents), LUMO_INTERFACE_GIGE);
    ASSERT_EQ(VeskSim_Replug(SimCamera::kGigeSerial), 0);
    unplug += scriptOf(pass(*gige, gigeEvents), LUMO_INTERFACE_GIGE);
    gentl->SetGenTLInterfaceHandle(LumoFields::gentlInterfaceId(record), nullptr);
    owner.CloseGenTLInterface(handle);

    for (const auto& script : { std::make_pair(QStringLiteral("recorded_start.events"), start),
             std::make_pair(QStringLiteral("recorded_unplug.events"), unplug) }) {
        const QString path = TreeTest::dataPath(QStringLiteral("scripts/") + script.first);
        // When writing anew there is nothing to compare with, so the checks below are skipped for
        // that script.
        if (qEnvironmentVariableIntValue("TARVO_UPDATE_GOLDEN") == 1) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(script.second.toUtf8());
            continue;
        }
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(QString::fromUtf8(in.readAll()).toStdString(), script.second.toStdString())
            << path.toStdString();
        // And the script reads back into the same events.
        QStringList errors;
        const std::vector<ScriptEvent> parsed = TreeScript::parse(script.second, &errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        // parse drops comment lines, so the heading is taken from the script itself and put back
        // in front. This works for exactly one heading line at the very top; a second comment line
        // would make the comparison fail.
        QStringList again { script.second.section(QLatin1Char('\n'), 0, 0) };
        for (const ScriptEvent& e : parsed)
            again << TreeScript::format(e);
        EXPECT_EQ((again.join('\n') + '\n').toStdString(), script.second.toStdString());
    }
}

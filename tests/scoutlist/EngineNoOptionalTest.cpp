// The GenTL engine over the camera SDK built without its optional
// functions: listing devices of an opened interface is not offered.

#include "EngineFixture.h"

#include <scoutlist/LumoRecordFields.h>

#include <dlfcn.h>

namespace {
QStringList g_log;
std::mutex g_logMutex;

void keepLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.append(text);
}
} // namespace

TEST_F(EngineTest, InterfaceListingWithoutTheOptionalFunctionOnlyLogs)
{
    // The variant library stands in for the SDK in this process.
    void* full = dlopen("libVeskCameraControl.so", RTLD_NOLOAD | RTLD_NOW);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(dlsym(full, "VESK_CC_EnumDevicesByGenTLEx"), nullptr);
    dlclose(full);

    QtMessageHandler previous = qInstallMessageHandler(keepLog);
    EventRecorder r;
    auto gentl = engine(LUMO_INTERFACE_GENTL, r);
    gentl->AddCtiPath(QString::fromStdString(SimCamera::producerPath()));
    std::vector<EngineEvent> first = pass(*gentl, r);
    ASSERT_EQ(codes(first), std::vector<int>({ 6, 0, 0, 7 }));
    const int32_t id0 = LumoFields::gentlInterfaceId(first[1].iface.Info.stGenTLIf);
    static int opened; // any handle: the wrapper refuses before using it
    gentl->SetGenTLInterfaceHandle(id0, &opened);
    std::vector<EngineEvent> second = pass(*gentl, r, true, false);
    qInstallMessageHandler(previous);
    EXPECT_EQ(codes(second), std::vector<int>({ 6, 1, 1, 7 }));
    EXPECT_EQ(second.back().error, 0);
    std::lock_guard<std::mutex> lock(g_logMutex);
    EXPECT_TRUE(
        g_log.filter(QStringLiteral("nRet : %1").arg(static_cast<int>(GRABWIRE_E_FUNC_ABSENT))).size() == 1)
        << g_log.join('\n').toStdString();
}

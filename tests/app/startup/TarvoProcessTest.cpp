// Starts the built program as a user would, closes its main window through
// the X server and checks how it ends.
#include "TempDataRoot.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr), &free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

QByteArray windowName(xcb_connection_t* c, xcb_window_t w)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr),
        &free);
    if (!reply)
        return QByteArray();
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get()));
}

// The process that owns a window, as Qt records it in _NET_WM_PID.
qint64 windowPid(xcb_connection_t* c, xcb_window_t w, xcb_atom_t pidAtom)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return -1;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

// Mapped top-level windows named name that belong to process pid. Other
// tests show windows of the same name on the same server at the same time.
std::vector<xcb_window_t> findWindows(
    xcb_connection_t* c, xcb_window_t root, const QByteArray& name, qint64 pid)
{
    const xcb_atom_t pidAtom = internAtom(c, "_NET_WM_PID");
    std::vector<xcb_window_t> found;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &free);
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attrs(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr), &free);
        if (attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE && windowName(c, children[i]) == name
            && windowPid(c, children[i], pidAtom) == pid)
            found.push_back(children[i]);
    }
    return found;
}

void sendDeleteWindow(xcb_connection_t* c, xcb_window_t w)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = internAtom(c, "WM_PROTOCOLS");
    event.data.data32[0] = internAtom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// The key code the server gives a key symbol; 0 when none.
xcb_keycode_t keycodeOf(xcb_connection_t* c, xcb_keysym_t sym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> map(
        xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr),
        &free);
    if (!map)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < map->keysyms_per_keycode; ++j) {
            if (syms[i * map->keysyms_per_keycode + j] == sym)
                return static_cast<xcb_keycode_t>(setup->min_keycode + i);
        }
    }
    return 0;
}

// A key pressed and released in a window, as the keyboard would send it.
void sendKey(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, xcb_keysym_t sym)
{
    for (uint8_t type : { uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE) }) {
        xcb_key_press_event_t event {};
        event.response_type = type;
        event.detail = keycodeOf(c, sym);
        event.time = XCB_CURRENT_TIME;
        event.root = root;
        event.event = w;
        event.child = XCB_NONE;
        event.same_screen = 1;
        xcb_send_event(c, 0, w, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
            reinterpret_cast<const char*>(&event));
    }
    xcb_flush(c);
}

// Every mapped top-level window of process pid.
std::vector<xcb_window_t> windowsOf(xcb_connection_t* c, xcb_window_t root, qint64 pid)
{
    const xcb_atom_t pidAtom = internAtom(c, "_NET_WM_PID");
    std::vector<xcb_window_t> found;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &free);
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attrs(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr), &free);
        if (attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE && windowPid(c, children[i], pidAtom) == pid)
            found.push_back(children[i]);
    }
    return found;
}

} // namespace

TEST(TarvoProcess, ClosingTheMainWindowEndsWithZeroAndWritesTheSettings)
{
    TempDataRoot root;
    ASSERT_TRUE(root.isValid());
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(x)) << "needs an X display (run the tests under Xvfb)";
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> guard(x, &xcb_disconnect);
    const xcb_window_t screenRoot = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;

    QProcess tarvo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVO_DATA_ROOT"), root.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    tarvo.setProcessEnvironment(env);
    tarvo.setProcessChannelMode(QProcess::SeparateChannels);
    tarvo.start(QStringLiteral(TARVO_OUTPUT_DIR "/Tarvo"), QStringList());
    ASSERT_TRUE(tarvo.waitForStarted(10000));

    QByteArray log;
    QElapsedTimer clock;
    clock.start();
    std::vector<xcb_window_t> windows;
    while (clock.elapsed() < 30000 && tarvo.state() == QProcess::Running) {
        tarvo.waitForReadyRead(50);
        log += tarvo.readAllStandardError();
        if (log.contains("Main window shown")) {
            windows = findWindows(x, screenRoot, QByteArrayLiteral("Tarvo"), tarvo.processId());
            if (!windows.empty())
                break;
        }
    }
    ASSERT_EQ(windows.size(), 1u) << log.toStdString();

    // Closing asks first; the question is answered as a user does with the
    // keyboard: from the box's close button to OK, and OK pressed. While the
    // first enumeration's loading dialog is up the main window takes no
    // input, so the close is asked again each second, as a user would click
    // again.
    sendDeleteWindow(x, windows.front());
    xcb_window_t question = XCB_NONE;
    clock.restart();
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    while (question == XCB_NONE && clock.elapsed() < 20000 && tarvo.state() == QProcess::Running) {
        tarvo.waitForReadyRead(50);
        if (sinceAsked.elapsed() > 1000) {
            sendDeleteWindow(x, windows.front());
            sinceAsked.restart();
        }
        log += tarvo.readAllStandardError();
        // The first enumeration's loading dialog may still be up; it is not
        // the question.
        for (xcb_window_t w : windowsOf(x, screenRoot, tarvo.processId())) {
            if (w != windows.front() && !windowName(x, w).startsWith("Searching"))
                question = w;
        }
    }
    ASSERT_NE(question, XCB_NONE) << log.toStdString();
    // The box takes keys once it holds the input focus; on a loaded machine
    // that comes a while after it is mapped.
    clock.restart();
    while (clock.elapsed() < 20000 && tarvo.state() == QProcess::Running) {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> focus(
            xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr), &free);
        if (focus && focus->focus == question)
            break;
        tarvo.waitForReadyRead(50);
        log += tarvo.readAllStandardError();
    }
    QThread::msleep(200);
    sendKey(x, screenRoot, question, 0xff09); // Tab
    sendKey(x, screenRoot, question, 0x0020); // space
    ASSERT_TRUE(tarvo.waitForFinished(30000)) << log.toStdString();
    log += tarvo.readAllStandardError();
    EXPECT_EQ(tarvo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tarvo.exitCode(), 0) << log.toStdString();

    const int service = log.indexOf("Message service released");
    const int store = log.indexOf("Settings store released");
    EXPECT_GE(log.indexOf("Accept close Client"), 0) << log.toStdString();
    const int window = log.indexOf("Close Client");
    EXPECT_GE(service, 0) << log.toStdString();
    EXPECT_GT(store, service);
    EXPECT_GT(window, store);

    QStringList settings;
    QDirIterator it(
        root.path(), { QStringLiteral("LocalConfig.ini") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        settings << it.next();
    EXPECT_EQ(settings.size(), 1) << settings.join(' ').toStdString();
}

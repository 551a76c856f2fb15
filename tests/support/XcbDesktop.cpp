/*
 * Drives and inspects a program's windows from outside, as a separate X client using plain xcb
 * requests. The constructor connects and notes the root window; the queries then ask the server
 * afresh and turn a null reply into an empty, false or none value. Pointer and key input goes
 * through XTEST, which acts like real devices, except for sendKey(), which addresses one window.
 * The input calls and the watching of top-level windows rely on sync() to know that the server has
 * processed them.
 */
#include "XcbDesktop.h"

#include <xcb/xtest.h>

#include <QThread>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// xcb hands out replies allocated with malloc, which the caller must release with free, not
// delete.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T> Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

// Long enough for the program to see two clicks, short enough to stay
// within its double-click interval (400 ms by default).
constexpr unsigned long kClickGapMs = 60;

// 40 attempts with 50 ms between them wait about two seconds in all before giving up.
constexpr int kConnectAttempts = 40;
constexpr unsigned long kConnectRetryMs = 50;

} // namespace

XcbDesktop::XcbDesktop()
    : m_c(xcb_connect(nullptr, nullptr))
{
    // Xvfb resets itself when its last client leaves, as the test before
    // this one did; a connection made during the reset is dropped, so it is
    // made again for a short while.
    for (int attempt = 0; attempt < kConnectAttempts && xcb_connection_has_error(m_c); ++attempt) {
        // xcb_connect returns an object even when it fails, and that object must be disconnected
        // before the pointer is replaced.
        xcb_disconnect(m_c);
        QThread::msleep(kConnectRetryMs);
        m_c = xcb_connect(nullptr, nullptr);
    }
    // On a broken connection xcb_get_setup returns null, so the code below, like screen(), needs a
    // working one; callers check isConnected() first.
    if (xcb_connection_has_error(m_c))
        return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    // If the server lacks XTEST, libxcb shuts the connection down on this request, so
    // isConnected() turns false too.
    auto version = reply(xcb_test_get_version_reply(m_c, xcb_test_get_version(m_c, 2, 2), nullptr));
    m_xtest = version != nullptr;
}

XcbDesktop::~XcbDesktop()
{
    xcb_disconnect(m_c);
}

bool XcbDesktop::isConnected() const
{
    return !xcb_connection_has_error(m_c);
}

int XcbDesktop::connectionError() const
{
    return xcb_connection_has_error(m_c);
}

QRect XcbDesktop::screen() const
{
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    return QRect(0, 0, s->width_in_pixels, s->height_in_pixels);
}

// The 0 for only_if_exists makes the server create an unknown name, so XCB_ATOM_NONE comes back
// only when the request itself fails. Nothing is cached: a call costs one round trip.
xcb_atom_t XcbDesktop::atom(const char* name) const
{
    auto r = reply(xcb_intern_atom_reply(
        m_c, xcb_intern_atom(m_c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Looks at direct children of the root only, so a client window that a window manager has put
// inside a frame is not found here.
std::vector<xcb_window_t> XcbDesktop::windowsOf(qint64 pid) const
{
    std::vector<xcb_window_t> found;
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    auto tree = reply(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr));
    if (!tree)
        return found;
    // This array lies inside the tree reply and is valid only while `tree` lives.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attrs = reply(
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, children[i]), nullptr));
        // A window can vanish between the tree query and this one, which gives a null reply and is
        // skipped. Viewable means that the window and its ancestors are mapped.
        if (!attrs || attrs->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        auto owner = reply(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        // The value length is in bytes, so 4 is exactly one 32-bit id; a window without the
        // property has length 0 and is left out before the value is read.
        if (owner && xcb_get_property_value_length(owner.get()) == 4
            && *static_cast<const uint32_t*>(xcb_get_property_value(owner.get())) == pid)
            found.push_back(children[i]);
    }
    return found;
}

std::vector<xcb_window_t> XcbDesktop::mappedChildren(xcb_window_t w) const
{
    std::vector<xcb_window_t> found;
    auto tree = reply(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, w), nullptr));
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attrs = reply(
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, children[i]), nullptr));
        if (attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE)
            found.push_back(children[i]);
    }
    return found;
}

QByteArray XcbDesktop::windowName(xcb_window_t w) const
{
    // The length limit counts 4-byte units, so 256 allows names of up to 1024 bytes. The bytes are
    // returned undecoded.
    auto r = reply(xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr));
    if (!r)
        return QByteArray();
    return QByteArray(
        static_cast<const char*>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()));
}

QRect XcbDesktop::geometry(xcb_window_t w) const
{
    auto g = reply(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr));
    if (!g)
        return QRect();
    // xcb_get_geometry gives a position relative to the parent, so the window's own origin is
    // translated to root coordinates instead.
    auto at = reply(
        xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr));
    if (!at)
        return QRect();
    return QRect(at->dst_x, at->dst_y, g->width, g->height);
}

bool XcbDesktop::isModal(xcb_window_t w) const
{
    const xcb_atom_t modal = atom("_NET_WM_STATE_MODAL");
    auto r = reply(xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, w, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32), nullptr));
    if (!r)
        return false;
    const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    // Bytes to atoms: a value of 8 bytes holds two states. An unset property has no bytes and
    // reads as not modal.
    const int count = xcb_get_property_value_length(r.get()) / static_cast<int>(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        if (states[i] == modal)
            return true;
    }
    return false;
}

QByteArray XcbDesktop::windowType(xcb_window_t w) const
{
    auto r = reply(xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 0, 1), nullptr));
    if (!r || xcb_get_property_value_length(r.get()) < static_cast<int>(sizeof(xcb_atom_t)))
        return QByteArray();
    // The property may list several types in order of preference; only the first was requested.
    const xcb_atom_t type = *static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    auto name = reply(xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, type), nullptr));
    if (!name)
        return QByteArray();
    return QByteArray(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
}

xcb_window_t XcbDesktop::inputFocus() const
{
    auto focus = reply(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    return focus ? focus->focus : static_cast<xcb_window_t>(XCB_NONE);
}

void XcbDesktop::watchTopLevels()
{
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
    // Waits until the mask is in force, so that windows mapped after this call returns are
    // reported.
    sync();
}

std::vector<XcbDesktop::MapChange> XcbDesktop::takeTopLevelChanges()
{
    std::vector<MapChange> changes;
    // Events the server generated before answering sync() arrive ahead of its reply, so the loop
    // below finds them all queued, in order.
    sync();
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
        // The top bit marks events sent by another client with SendEvent; masking it off lets
        // those count as well.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (map->event == m_root)
                changes.push_back({ map->window, true });
        } else if (type == XCB_UNMAP_NOTIFY) {
            const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (unmap->event == m_root)
                changes.push_back({ unmap->window, false });
        }
        // xcb_poll_for_event passes ownership, so events of other types are freed here too.
        std::free(event);
    }
    return changes;
}

void XcbDesktop::askToClose(xcb_window_t w)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the message goes to the client that created the window. It is a
    // request: the program decides whether to close.
    xcb_send_event(m_c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(m_c);
}

void XcbDesktop::movePointer(const QPoint& at)
{
    // Detail 0 makes the motion absolute, in root coordinates.
    xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, static_cast<int16_t>(at.x()),
        static_cast<int16_t>(at.y()), 0);
    sync();
}

void XcbDesktop::button(bool press)
{
    // The button acts wherever the pointer is, so movePointer() has to come first.
    xcb_test_fake_input(m_c, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, XCB_BUTTON_INDEX_1,
        XCB_CURRENT_TIME, m_root, 0, 0, 0);
    sync();
}

void XcbDesktop::click(const QPoint& at)
{
    movePointer(at);
    button(true);
    button(false);
}

void XcbDesktop::doubleClick(const QPoint& at)
{
    click(at);
    QThread::msleep(kClickGapMs);
    // The pointer is not moved again, so the second click lands on the same spot.
    button(true);
    button(false);
}

// Returns the lowest keycode that carries the symbol in any column, or 0 if none does. A symbol
// found in a shifted column gives the same keycode as the unshifted one.
xcb_keycode_t XcbDesktop::keycodeOf(xcb_connection_t* c, xcb_keysym_t sym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto map = reply(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr));
    if (!map)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < map->keysyms_per_keycode; ++j) {
            // The table holds one row per keycode: with 7 symbols a row and a min_keycode of 8,
            // index 215 is row 30, column 5, thus keycode 38.
            if (syms[i * map->keysyms_per_keycode + j] == sym)
                return static_cast<xcb_keycode_t>(setup->min_keycode + i);
        }
    }
    return 0;
}

void XcbDesktop::sendKey(
    xcb_connection_t* c, xcb_window_t root, xcb_window_t to, xcb_keysym_t sym, uint16_t modifiers)
{
    for (uint8_t type : { uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE) }) {
        xcb_key_press_event_t event {};
        event.response_type = type;
        event.detail = keycodeOf(c, sym);
        event.time = XCB_CURRENT_TIME;
        event.root = root;
        event.event = to;
        event.child = XCB_NONE;
        // A sent event does not touch the keyboard's real state, so held modifiers have to be
        // stated here.
        event.state = modifiers;
        event.same_screen = 1;
        xcb_send_event(c, 1, to,
            type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
            reinterpret_cast<const char*>(&event));
    }
    xcb_flush(c);
}

// Unlike sendKey(), this goes through the server's normal input path to the focused window, and no
// modifiers are pressed along with it.
bool XcbDesktop::pressKey(xcb_keysym_t sym)
{
    const xcb_keycode_t code = keycodeOf(m_c, sym);
    if (code == 0)
        return false;
    xcb_test_fake_input(m_c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    xcb_test_fake_input(m_c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    sync();
    return true;
}

void XcbDesktop::sync()
{
    // The answer itself is dropped. The server handles a client's requests in order, so its
    // arrival proves the earlier ones were processed, though not that the program has reacted to
    // them.
    reply(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

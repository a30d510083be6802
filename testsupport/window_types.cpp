/*
 * Looks through the direct children of an X display's root window, either asking those that accept
 * it to close or finding one of a given type. Each call opens its own connection through Connect
 * and drops it on return. Both look up their atoms without creating them, then read each child's
 * map state and an atom-list property. An empty optional means that the display or its window tree
 * could not be read, which differs from an answer of 0 or false.
 */
#include "testsupport/window_types.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace testsupport {

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

struct Disconnect {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// The atom named `name`, or XCB_ATOM_NONE when the server knows no such name
// (then no window can carry it).
xcb_atom_t ExistingAtom(xcb_connection_t* c, const std::string& name) {
  // The 1 tells the server not to create the atom, so asking leaves the display unchanged.
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.c_str()), nullptr),
      &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The display's connection and its root, or nothing when it cannot be reached.
struct Connection {
  std::unique_ptr<xcb_connection_t, Disconnect> c;
  xcb_window_t root = 0;
};
std::optional<Connection> Connect(const std::string& display) {
  int screenNumber = 0;
  Connection out{std::unique_ptr<xcb_connection_t, Disconnect>(xcb_connect(display.c_str(), &screenNumber))};
  // The failed connection object still has to be released, which `out` does on this return.
  if (xcb_connection_has_error(out.c.get()) != 0) return std::nullopt;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(out.c.get()));
  for (int i = 0; i < screenNumber && screens.rem != 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) return std::nullopt;
  out.root = screens.data->root;
  return out;
}

}  // namespace

// Returns how many windows were asked, not how many closed; a program may take its time or refuse.
// Windows nested inside another window, such as a window manager's frame, are not looked at.
std::optional<int> AskWindowsToClose(const std::string& display) {
  std::optional<Connection> connection = Connect(display);
  if (!connection) return std::nullopt;
  xcb_connection_t* c = connection->c.get();
  const xcb_atom_t protocols = ExistingAtom(c, "WM_PROTOCOLS");
  const xcb_atom_t close = ExistingAtom(c, "WM_DELETE_WINDOW");
  if (protocols == XCB_ATOM_NONE || close == XCB_ATOM_NONE) return 0;
  const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, connection->root), nullptr),
                                           &std::free);
  if (!tree) return std::nullopt;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  int asked = 0;
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    const Reply<xcb_get_window_attributes_reply_t> shown(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr), &std::free);
    // The 0 keeps the property in place after reading, and 16 limits the answer to sixteen 32-bit
    // units, so atoms beyond the sixteenth go unseen.
    const Reply<xcb_get_property_reply_t> taken(
        xcb_get_property_reply(c, xcb_get_property(c, 0, children[i], protocols, XCB_ATOM_ATOM, 0, 16), nullptr),
        &std::free);
    // A window without the property answers with format 0. Format 32 must be certain before the
    // value is read as an array of atoms.
    if (!shown || shown->map_state != XCB_MAP_STATE_VIEWABLE || !taken || taken->format != 32) continue;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(taken.get()));
    bool takes = false;
    // The length counts bytes: 8 of them are two atoms.
    for (int k = 0; k < xcb_get_property_value_length(taken.get()) / 4; ++k) takes = takes || atoms[k] == close;
    if (!takes) continue;
    // The layout ICCCM sets for WM_DELETE_WINDOW: the message type is WM_PROTOCOLS, the first word
    // names the protocol and the second is a timestamp.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = children[i];
    event.type = protocols;
    event.data.data32[0] = close;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server sends the event to the client that created the window,
    // whatever events that client selected.
    xcb_send_event(c, 0, children[i], XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    ++asked;
  }
  // Requests wait in a local buffer, and the connection closes when this function returns, so they
  // must be pushed out first.
  xcb_flush(c);
  return asked;
}

std::optional<bool> ViewableWindowOfType(const std::string& display, const std::string& type) {
  std::optional<Connection> connection = Connect(display);
  if (!connection) return std::nullopt;
  const std::unique_ptr<xcb_connection_t, Disconnect>& c = connection->c;
  const xcb_atom_t property = ExistingAtom(c.get(), "_NET_WM_WINDOW_TYPE");
  const xcb_atom_t wanted = ExistingAtom(c.get(), type);
  // An atom unknown to the server can be on no window, so the answer is a plain false without a
  // look at the tree.
  if (property == XCB_ATOM_NONE || wanted == XCB_ATOM_NONE) return false;
  const Reply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(c.get(), xcb_query_tree(c.get(), connection->root), nullptr), &std::free);
  if (!tree) return std::nullopt;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  // All questions first, then the answers: one round trip for the lot. A
  // window destroyed meanwhile answers nothing and counts as not shown.
  std::vector<xcb_get_window_attributes_cookie_t> attributes;
  std::vector<xcb_get_property_cookie_t> types;
  // Both cookie lists stay in step with `children`: index i means the same window in all three.
  for (int i = 0; i < count; ++i) {
    attributes.push_back(xcb_get_window_attributes(c.get(), children[i]));
    types.push_back(xcb_get_property(c.get(), 0, children[i], property, XCB_ATOM_ATOM, 0, 16));
  }
  bool found = false;
  for (int i = 0; i < count; ++i) {
    const Reply<xcb_get_window_attributes_reply_t> shown(
        xcb_get_window_attributes_reply(c.get(), attributes[i], nullptr), &std::free);
    const Reply<xcb_get_property_reply_t> kinds(xcb_get_property_reply(c.get(), types[i], nullptr), &std::free);
    // A match does not end the loop. The remaining replies are still fetched, and so freed, and
    // `found` merely skips their inspection.
    if (found || !shown || shown->map_state != XCB_MAP_STATE_VIEWABLE || !kinds || kinds->format != 32) continue;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(kinds.get()));
    const int n = xcb_get_property_value_length(kinds.get()) / 4;
    // A window may list several types in order of preference; a match at any place among those
    // read counts.
    for (int k = 0; k < n; ++k) found = found || atoms[k] == wanted;
  }
  return found;
}

}  // namespace testsupport

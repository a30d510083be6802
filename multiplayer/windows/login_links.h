// The login window's handling of its two connections' events: the lobby
// connection's packets and close go to the login with the connection's
// up flag kept beside them, and the update connection's bytes go to the
// download, whose acknowledgements go back and whose failure ends the
// update connection.
#pragma once

#include <span>
#include <vector>

#include "multiplayer/windows/login_session.h"
#include "multiplayer/windows/update_download.h"

// One whole lobby packet for the login; the connection counts as up from the
// server's notice on.
void LoginLinkPacket(LoginSession& session, std::span<const uint8_t> packet);
// The lobby connection closed: the login hears of it and the connection is
// no longer up.
void LoginLinkClosed(LoginSession& session);

// The update connection is readable: receives, takes the whole packets,
// sends the acknowledgements and closes the connection when the download
// failed. False when the receive failed; nothing happens while the update
// connection is closed.
bool LoginLinkUpdateReadable(UpdateDownload& download, std::vector<UpdateStep>& steps);
// The update connection closed: it is closed on this side too and a partial
// download is removed.
void LoginLinkUpdateClosed(UpdateDownload& download);

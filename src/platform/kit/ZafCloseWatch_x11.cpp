#include "platform/kit/ZafCloseWatch.h"

#include "platform/kit/ZafPeer.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Sees the X server's events before Qt handles them, for the close requests of windows that a
// modal window blocks (zafpeer::CloseRequested). Everything goes on to Qt unchanged.
class CloseWatch : public QAbstractNativeEventFilter {
public:
    explicit CloseWatch(xcb_connection_t* connection)
        : mProtocols(Atom(connection, "WM_PROTOCOLS")),
          mDeleteWindow(Atom(connection, "WM_DELETE_WINDOW")) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client (the window manager's close box).
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->format == 32 && client->type == mProtocols && mProtocols != XCB_ATOM_NONE &&
            client->data.data32[0] == mDeleteWindow) {
            zafpeer::CloseRequested(QWidget::find(client->window));
        }
        return false;
    }

private:
    static xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        xcb_atom_t atom = XCB_ATOM_NONE;
        if (reply != nullptr) {
            atom = reply->atom;
        }
        std::free(reply);
        return atom;
    }

    xcb_atom_t mProtocols;
    xcb_atom_t mDeleteWindow;
};

} // namespace

namespace zafpeer {

void InstallCloseWatch() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers too, with no connection.
    if (x11 != nullptr && x11->connection() != nullptr) {
        // Lives as long as the process: Qt keeps no ownership of its filters.
        static CloseWatch* closes = new CloseWatch(x11->connection());
        qApp->installNativeEventFilter(closes);
    }
}

} // namespace zafpeer

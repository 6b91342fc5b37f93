// Small X11 chores for the window tests that xdotool and xclip do not do:
//   x11-helper close WINDOW       asks a window to close, as a window manager would
//   x11-helper wait-window NAME   waits until a window named NAME is mapped
//   x11-helper hang-clipboard     owns the clipboard and never answers a request;
//                                 prints its process id once it owns it
//   x11-helper late-clipboard TEXT
//                                 owns the clipboard with TEXT as UTF8_STRING and holds
//                                 every request unanswered until it gets SIGUSR1, then
//                                 answers them and every later one; prints its process
//                                 id once it owns the clipboard
//   x11-helper hang-drop X Y W H  a window there that takes every drag offered to it and,
//                                 once the drag is dropped, never asks for the data nor
//                                 says the drop is over; prints its process id once it
//                                 is mapped
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int Close(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    static int failure = 0;
    XSetErrorHandler([](Display*, XErrorEvent* error) {
        failure = error->error_code;
        return 0;
    });
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    if (!sent || failure) {
        std::fprintf(stderr, "x11-helper: close not sent (status %d, error %d)\n", sent, failure);
        return 1;
    }
    return 0;
}

bool IsMappedWindowNamed(Display* display, Window window, const char* name)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    char* windowName = nullptr;
    const bool match = XFetchName(display, window, &windowName) && windowName && std::strcmp(windowName, name) == 0;
    if (windowName)
        XFree(windowName);
    return match;
}

bool FindMapped(Display* display, Window parent, const char* name, int depth)
{
    Window root, grandparent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &grandparent, &children, &count))
        return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i)
        found = IsMappedWindowNamed(display, children[i], name) ||
                (depth > 0 && FindMapped(display, children[i], name, depth - 1));
    if (children)
        XFree(children);
    return found;
}

// Polls every 2 ms: fine enough to time a program's start to its window on screen.
int WaitWindow(Display* display, const char* name)
{
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; }); // windows come and go meanwhile
    while (!FindMapped(display, DefaultRootWindow(display), name, 2))
        usleep(2000);
    return 0;
}

int HangClipboard(Display* display)
{
    const Window owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), owner, CurrentTime);
    XSync(display, False);
    std::printf("%d\n", static_cast<int>(getpid()));
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event); // every request is read and left unanswered
    }
}

volatile std::sig_atomic_t answering = 0;

// Answers a request for the clipboard: its formats, or its text; any other is refused.
void Answer(Display* display, const XSelectionRequestEvent& request, const char* text)
{
    const Atom targets = XInternAtom(display, "TARGETS", False), utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = request.property != None ? request.property : request.target;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = property;
    if (request.target == targets) {
        const Atom offered[] = {targets, utf8};
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
    } else if (request.target == utf8) {
        XChangeProperty(display, request.requestor, property, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
    } else {
        reply.xselection.property = None;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

int LateClipboard(Display* display, const char* text)
{
    std::signal(SIGUSR1, [](int) { answering = 1; });
    const Window owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), owner, CurrentTime);
    XSync(display, False);
    std::printf("%d\n", static_cast<int>(getpid()));
    std::fflush(stdout);
    std::vector<XSelectionRequestEvent> held;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionRequest)
                held.push_back(event.xselectionrequest);
        }
        if (answering) {
            for (const XSelectionRequestEvent& request : held)
                Answer(display, request, text);
            held.clear();
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 20); // a signal, or a while, ends the sleep
    }
}

int HangDrop(Display* display, int x, int y, int width, int height)
{
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True; // placed where asked, with or without a window manager
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    const Window window =
        XCreateWindow(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    const long version = 5;
    XChangeProperty(display, window, XInternAtom(display, "XdndAware", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    XMapWindow(display, window);
    XSync(display, False);
    std::printf("%d\n", static_cast<int>(getpid()));
    std::fflush(stdout);
    const Atom position = XInternAtom(display, "XdndPosition", False),
               status = XInternAtom(display, "XdndStatus", False);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != ClientMessage || event.xclient.message_type != position)
            continue; // XdndEnter, XdndLeave, and XdndDrop above all: left unanswered
        // Takes it, with the action the source proposes.
        XEvent reply{};
        reply.xclient.type = ClientMessage;
        reply.xclient.window = static_cast<Window>(event.xclient.data.l[0]);
        reply.xclient.message_type = status;
        reply.xclient.format = 32;
        reply.xclient.data.l[0] = static_cast<long>(window);
        reply.xclient.data.l[1] = 1 | 2; // accepted; more positions wanted
        reply.xclient.data.l[4] = event.xclient.data.l[4];
        XSendEvent(display, reply.xclient.window, False, NoEventMask, &reply);
        XFlush(display);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-helper: no display\n");
        return 2;
    }
    if (argc == 3 && std::strcmp(argv[1], "close") == 0)
        return Close(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    if (argc == 3 && std::strcmp(argv[1], "wait-window") == 0)
        return WaitWindow(display, argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "hang-clipboard") == 0)
        return HangClipboard(display);
    if (argc == 3 && std::strcmp(argv[1], "late-clipboard") == 0)
        return LateClipboard(display, argv[2]);
    if (argc == 6 && std::strcmp(argv[1], "hang-drop") == 0)
        return HangDrop(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    std::fprintf(stderr, "usage: x11-helper close WINDOW | wait-window NAME | hang-clipboard | late-clipboard TEXT | "
                         "hang-drop X Y W H\n");
    return 2;
}

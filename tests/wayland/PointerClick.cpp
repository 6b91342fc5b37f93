// pointer-click X Y [WIDTH HEIGHT]: clicks the left mouse button at X,Y of a wlroots
// compositor's layout of WIDTH x HEIGHT (default 1280 x 1024) through a virtual pointer
// (the compositor's virtual pointer protocol), as a user's mouse would.
// pointer-click hold: keeps a virtual pointer on the seat until it is ended, so that
// programs started meanwhile take the seat's pointer at once and miss no click.
// A headless compositor has no mouse of its own, and GTK's buttons under Wayland are not
// pressed by keys sent from outside.
//
// The protocol's two interfaces are declared here by hand, as the scanner would write
// them: the program needs four of their requests.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

const wl_interface* kNoTypes[5] = {};
extern const wl_interface kVirtualPointer;
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kVirtualPointer};

const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreateTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kManager = {"zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};

const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},   {"motion_absolute", "uuuuu", kNoTypes},
    {"button", "uuu", kNoTypes},   {"axis", "uuf", kNoTypes},
    {"frame", "", kNoTypes},       {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes}, {"axis_discrete", "uufi", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kVirtualPointer = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};

enum PointerRequest : uint32_t { kMotionAbsolute = 1, kButton = 2, kFrame = 4, kDestroy = 8 };

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, kManager.name) == 0)
        globals->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManager, 1));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t)
{
}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

uint32_t NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

void Sleep(unsigned ms)
{
    usleep(ms * 1000);
}

} // namespace

int main(int argc, char** argv)
{
    const bool hold = argc == 2 && std::strcmp(argv[1], "hold") == 0;
    if (!hold && argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: pointer-click X Y [WIDTH HEIGHT] | pointer-click hold\n");
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "pointer-click: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.seat || !globals.manager) {
        std::fprintf(stderr, "pointer-click: the compositor offers no virtual pointer\n");
        return 1;
    }
    auto* pointer = reinterpret_cast<wl_proxy*>(
        wl_proxy_marshal_flags(globals.manager, 0, &kVirtualPointer, 1, 0, globals.seat, nullptr));
    wl_display_roundtrip(display);
    if (hold) {
        while (wl_display_dispatch(display) != -1) { }
        return 0;
    }
    const auto x = static_cast<uint32_t>(std::atoi(argv[1]));
    const auto y = static_cast<uint32_t>(std::atoi(argv[2]));
    const auto width = static_cast<uint32_t>(argc == 5 ? std::atoi(argv[3]) : 1280);
    const auto height = static_cast<uint32_t>(argc == 5 ? std::atoi(argv[4]) : 1024);
    // A seat that had no pointer has one now: give its clients time to take it up.
    Sleep(300);
    // Coordinates are given within an extent: the layout's own size makes them pixels.
    wl_proxy_marshal_flags(pointer, kMotionAbsolute, nullptr, 1, 0, NowMs(), x, y, width, height);
    wl_proxy_marshal_flags(pointer, kFrame, nullptr, 1, 0);
    wl_display_roundtrip(display);
    Sleep(100);
    wl_proxy_marshal_flags(pointer, kButton, nullptr, 1, 0, NowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    wl_proxy_marshal_flags(pointer, kFrame, nullptr, 1, 0);
    wl_display_roundtrip(display);
    Sleep(50);
    wl_proxy_marshal_flags(pointer, kButton, nullptr, 1, 0, NowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    wl_proxy_marshal_flags(pointer, kFrame, nullptr, 1, 0);
    wl_display_roundtrip(display);
    Sleep(100);
    wl_proxy_marshal_flags(pointer, kDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}

// What a user waits for, read off the screen: a program's window is found by its WM_CLASS, keys
// go to it through XTEST, and the pixels of its text area are polled until they change.
//   ostrel-screen-probe open CLASS START LIMIT [END_IMAGE]
//     seconds from START (seconds since the epoch, taken before the exec) until the window shows
//     text and, given END_IMAGE, has answered Ctrl+End by showing the document's end as that holds
//   ostrel-screen-probe end CLASS END_IMAGE LIMIT
//     writes the text area as Ctrl+End shows it in a window gone idle
//   ostrel-screen-probe key CLASS KEYS LIMIT
//     seconds from sending KEYS ("ctrl+b") until the window's text area changes
// A wait cut off after LIMIT seconds prints ">LIMIT".
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template<typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template<typename T>
Reply<T> owned(T *reply)
{
    return Reply<T>(reply, &std::free);
}

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "ostrel-screen-probe: %s\n", message.c_str());
    std::exit(2);
}

class Screen
{
public:
    Screen()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            fail("cannot open the display");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~Screen() { xcb_disconnect(m_connection); }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    xcb_atom_t atom(const char *name)
    {
        auto reply = owned(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::string property(xcb_window_t window, xcb_atom_t name)
    {
        auto reply = owned(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr));
        if (!reply)
            return {};
        const auto *data = static_cast<const char *>(xcb_get_property_value(reply.get()));
        return std::string(data, xcb_get_property_value_length(reply.get()));
    }

    std::vector<xcb_window_t> children(xcb_window_t window)
    {
        auto reply = owned(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!reply)
            return {};
        const auto *first = xcb_query_tree_children(reply.get());
        return {first, first + xcb_query_tree_children_length(reply.get())};
    }

    xcb_window_t parent(xcb_window_t window)
    {
        auto reply = owned(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        return reply ? reply->parent : xcb_window_t{XCB_WINDOW_NONE};
    }

    bool viewable(xcb_window_t window)
    {
        auto reply = owned(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE && !reply->override_redirect;
    }

    struct Size
    {
        int width = 0;
        int height = 0;
    };
    Size size(xcb_window_t window)
    {
        auto reply = owned(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        return reply ? Size{reply->width, reply->height} : Size{};
    }

    // The pixels of a rectangle as the screen shows them, 32 bits each at depth 24.
    std::vector<std::uint32_t> pixels(xcb_window_t window, int x, int y, int width, int height)
    {
        auto reply = owned(xcb_get_image_reply(
            m_connection,
            xcb_get_image(
                m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, width, height, ~0u),
            nullptr));
        if (!reply)
            return {};
        const auto length = xcb_get_image_data_length(reply.get()) / 4;
        std::vector<std::uint32_t> result(length);
        std::memcpy(result.data(), xcb_get_image_data(reply.get()), length * 4);
        return result;
    }

    xcb_window_t focus()
    {
        auto reply = owned(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
    }

    // Asks the window manager to activate the window, as a pager does.
    void activate(xcb_window_t window)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2;
        xcb_send_event(m_connection,
                       0,
                       m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
    }

    xcb_keycode_t keycode(xcb_keysym_t keysym)
    {
        const auto *setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto reply = owned(xcb_get_keyboard_mapping_reply(
            m_connection,
            xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count),
            nullptr));
        if (!reply)
            fail("cannot read the keyboard mapping");
        const auto *syms = xcb_get_keyboard_mapping_keysyms(reply.get());
        const int per = reply->keysyms_per_keycode;
        for (int code = 0; code < count; ++code)
            for (int level = 0; level < per; ++level)
                if (syms[code * per + level] == keysym)
                    return static_cast<xcb_keycode_t>(setup->min_keycode + code);
        fail("no key gives keysym " + std::to_string(keysym));
    }

    void fakeKey(std::uint8_t type, xcb_keycode_t code)
    {
        xcb_test_fake_input(m_connection, type, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    }
    void flush() { xcb_flush(m_connection); }
    xcb_window_t root() const { return m_root; }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

// A viewable top-level window whose WM_CLASS instance or class is the one asked for, and that is
// not a splash screen (Ostrel Edit's splash has the main window's class).
std::optional<xcb_window_t> findWindow(Screen &screen, const std::string &wantedClass)
{
    const auto wmClass = screen.atom("WM_CLASS");
    const auto type = screen.atom("_NET_WM_WINDOW_TYPE");
    const auto splash = screen.atom("_NET_WM_WINDOW_TYPE_SPLASH");
    std::vector<xcb_window_t> pending = screen.children(screen.root());
    while (!pending.empty()) {
        const auto window = pending.back();
        pending.pop_back();
        const auto names = screen.property(window, wmClass);
        if (names.empty()) {
            // A window manager's frame: the client is inside.
            const auto inner = screen.children(window);
            pending.insert(pending.end(), inner.begin(), inner.end());
            continue;
        }
        const auto instance = names.substr(0, names.find('\0'));
        const auto rest = names.substr(std::min(names.size(), instance.size() + 1));
        const auto className = rest.substr(0, rest.find('\0'));
        if (instance != wantedClass && className != wantedClass)
            continue;
        const auto types = screen.property(window, type);
        bool isSplash = false;
        for (std::size_t at = 0; at + 4 <= types.size(); at += 4) {
            xcb_atom_t value;
            std::memcpy(&value, types.data() + at, 4);
            isSplash = isSplash || value == splash;
        }
        if (!isSplash && screen.viewable(window))
            return window;
    }
    return std::nullopt;
}

// The middle of the window, below the menu bar and toolbar and above the status bar: the text
// area of a word processor's window whatever its exact layout.
struct TextArea
{
    xcb_window_t window;
    int x, y, width, height;

    std::vector<std::uint32_t> pixels(Screen &screen) const
    {
        return screen.pixels(window, x, y, width, height);
    }
};

TextArea textArea(Screen &screen, xcb_window_t window)
{
    const auto size = screen.size(window);
    return {window, size.width / 8, size.height * 3 / 10, size.width * 3 / 4, size.height / 2};
}

// Text is shown when at least one pixel in a hundred differs from the commonest, the background.
bool showsText(const std::vector<std::uint32_t> &pixels)
{
    if (pixels.empty())
        return false;
    std::unordered_map<std::uint32_t, std::size_t> counts;
    std::size_t commonest = 0;
    for (const auto pixel : pixels)
        commonest = std::max(commonest, ++counts[pixel]);
    return (pixels.size() - commonest) * 100 >= pixels.size();
}

std::vector<xcb_keysym_t> parseKeys(const std::string &keys)
{
    std::vector<xcb_keysym_t> result;
    std::stringstream parts(keys);
    std::string part;
    while (std::getline(parts, part, '+')) {
        if (part == "ctrl")
            result.push_back(0xffe3); // Control_L
        else if (part == "End")
            result.push_back(0xff57);
        else if (part.size() == 1 && part[0] >= 'a' && part[0] <= 'z')
            result.push_back(static_cast<xcb_keysym_t>(part[0]));
        else
            fail("unknown key " + part);
    }
    return result;
}

bool contains(Screen &screen, xcb_window_t window, xcb_window_t inner)
{
    for (; inner != XCB_WINDOW_NONE && inner != screen.root(); inner = screen.parent(inner))
        if (inner == window)
            return true;
    return false;
}

class Deadline
{
public:
    explicit Deadline(double seconds)
        : m_end(
            Clock::now()
            + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)))
    {}
    bool passed() const { return Clock::now() > m_end; }

private:
    Clock::time_point m_end;
};

void pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Presses the keys in order and releases them in reverse once the window has the focus.
bool sendKeys(Screen &screen,
              xcb_window_t window,
              const std::string &keys,
              const Deadline &deadline)
{
    if (!contains(screen, window, screen.focus())) {
        screen.activate(window);
        while (!contains(screen, window, screen.focus())) {
            if (deadline.passed())
                return false;
            pause();
        }
    }
    std::vector<xcb_keycode_t> codes;
    for (const auto keysym : parseKeys(keys))
        codes.push_back(screen.keycode(keysym));
    for (const auto code : codes)
        screen.fakeKey(XCB_KEY_PRESS, code);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        screen.fakeKey(XCB_KEY_RELEASE, *code);
    screen.flush();
    return true;
}

// A change is more than one pixel in a thousand, so that a blinking cursor is none.
bool changed(const std::vector<std::uint32_t> &before, const std::vector<std::uint32_t> &after)
{
    if (before.size() != after.size())
        return true;
    std::size_t differing = 0;
    for (std::size_t at = 0; at < before.size(); ++at)
        differing += before[at] != after[at];
    return differing * 1000 > before.size();
}

bool waitForChange(Screen &screen,
                   const TextArea &area,
                   const std::vector<std::uint32_t> &before,
                   const Deadline &deadline)
{
    while (!changed(before, area.pixels(screen))) {
        if (deadline.passed())
            return false;
        pause();
    }
    return true;
}

double secondsSinceEpoch()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int cutOff(const char *limit)
{
    std::printf(">%s\n", limit);
    return 0;
}

std::vector<std::uint32_t> readImage(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        fail("cannot read " + path);
    std::vector<std::uint32_t> pixels;
    std::uint32_t pixel;
    while (std::fread(&pixel, sizeof pixel, 1, file) == 1)
        pixels.push_back(pixel);
    std::fclose(file);
    return pixels;
}

// Waits for the window and for text in its text area; then, given the area as the document's end
// shows it, sends Ctrl+End and waits until the area shows that.
int open(Screen &screen,
         const std::string &wantedClass,
         double start,
         const char *limit,
         const std::optional<std::string> &endImage)
{
    const Deadline deadline(std::atof(limit));
    std::optional<xcb_window_t> window;
    while (!(window = findWindow(screen, wantedClass))) {
        if (deadline.passed())
            return cutOff(limit);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto area = textArea(screen, *window);
    while (!showsText(area.pixels(screen))) {
        if (deadline.passed())
            return cutOff(limit);
        pause();
    }
    if (endImage) {
        const auto end = readImage(*endImage);
        if (!sendKeys(screen, *window, "ctrl+End", deadline))
            return cutOff(limit);
        while (changed(end, area.pixels(screen))) {
            if (deadline.passed())
                return cutOff(limit);
            pause();
        }
    }
    std::printf("%.3f\n", secondsSinceEpoch() - start);
    return 0;
}

// Sends Ctrl+End to a window gone idle, waits until its text area has stayed the same for a
// second, and writes the area's pixels to the file: what open waits for.
int end(Screen &screen, const std::string &wantedClass, const std::string &path, const char *limit)
{
    const auto window = findWindow(screen, wantedClass);
    if (!window)
        fail("no window of class " + wantedClass);
    const auto area = textArea(screen, *window);
    const Deadline deadline(std::atof(limit));
    auto shown = area.pixels(screen);
    if (!sendKeys(screen, *window, "ctrl+End", deadline)
        || !waitForChange(screen, area, shown, deadline))
        return cutOff(limit);
    auto steady = Clock::now();
    shown = area.pixels(screen);
    while (Clock::now() - steady < std::chrono::seconds(1)) {
        if (deadline.passed())
            return cutOff(limit);
        pause();
        auto now = area.pixels(screen);
        if (changed(shown, now)) {
            shown = std::move(now);
            steady = Clock::now();
        }
    }
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(shown.data(), sizeof shown[0], shown.size(), file) != shown.size())
        fail("cannot write " + path);
    std::fclose(file);
    return 0;
}

int key(Screen &screen, const std::string &wantedClass, const std::string &keys, const char *limit)
{
    const auto window = findWindow(screen, wantedClass);
    if (!window)
        fail("no window of class " + wantedClass);
    const auto area = textArea(screen, *window);
    const auto before = area.pixels(screen);
    const Deadline deadline(std::atof(limit));
    const auto sent = Clock::now();
    if (!sendKeys(screen, *window, keys, deadline)
        || !waitForChange(screen, area, before, deadline))
        return cutOff(limit);
    std::printf("%.3f\n", std::chrono::duration<double>(Clock::now() - sent).count());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if ((args.size() == 4 || args.size() == 5) && args[0] == "open") {
        Screen screen;
        return open(screen,
                    args[1],
                    std::atof(argv[3]),
                    argv[4],
                    args.size() == 5 ? std::optional(args[4]) : std::nullopt);
    }
    if (args.size() == 4 && args[0] == "end") {
        Screen screen;
        return end(screen, args[1], args[2], argv[4]);
    }
    if (args.size() == 4 && args[0] == "key") {
        Screen screen;
        return key(screen, args[1], args[2], argv[4]);
    }
    std::fprintf(stderr,
                 "usage: ostrel-screen-probe open CLASS START LIMIT [END_IMAGE]\n"
                 "       ostrel-screen-probe end CLASS END_IMAGE LIMIT\n"
                 "       ostrel-screen-probe key CLASS KEYS LIMIT\n");
    return 2;
}

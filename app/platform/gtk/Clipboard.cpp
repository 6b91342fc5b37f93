// The GTK clipboard (X11 and Wayland), read and written as bytes.
//
// Reading: the owner is asked which formats it offers, and the text is taken in the first
// of UTF8_STRING, text/plain;charset=utf-8 and STRING (ISO-8859-1 by definition, turned
// into UTF-8, the locale's character set here) on that list; some owners answer any
// request with whatever they hold, a picture included, so nothing is asked for blindly.
// The wait for the answers (ClipboardWait.cpp) lets nothing else of the program run.
// With G_MESSAGES_DEBUG=Kelvane each read says on the output how it ended and how long
// it took.
//
// Writing: the bytes are offered as UTF8_STRING and text/plain;charset=utf-8 exactly as
// they are, and as STRING when they are text that ISO-8859-1 can hold.
#include "app/platform/Clipboard.h"

#include <algorithm>
#include <memory>
#include <iterator>
#include <string_view>
#include <vector>

#include <gtk/gtk.h>

#include "app/platform/gtk/ClipboardText.h"
#include "app/platform/gtk/ClipboardWait.h"
#include "app/platform/gtk/PrimarySelection.h"

namespace Clipboard {
namespace {

// One request. GTK may still call back after the wait has given up (an owner that
// answers late), so the callback frees an abandoned request itself.
struct Answered {
    std::string bytes;                // the answer's data
    std::vector<std::string> targets; // for a TARGETS request: the names it lists
};

struct Pending {
    bool done = false;
    bool abandoned = false;
    std::optional<Answered> answer; // when there was one
};

// The answer's data, and for a TARGETS request the names it lists.
Answered Take(GtkSelectionData* data)
{
    Answered answer;
    answer.bytes.assign(reinterpret_cast<const char*>(gtk_selection_data_get_data(data)),
                        static_cast<std::size_t>(gtk_selection_data_get_length(data)));
    GdkAtom* atoms = nullptr;
    gint count = 0;
    if (gtk_selection_data_get_targets(data, &atoms, &count)) {
        const std::unique_ptr<GdkAtom, void (*)(gpointer)> freeAtoms(atoms, g_free);
        for (gint i = 0; i < count; ++i) {
            const std::unique_ptr<gchar, void (*)(gpointer)> name(gdk_atom_name(atoms[i]), g_free);
            answer.targets.emplace_back(name.get());
        }
    }
    return answer;
}

// Takes what is needed from the answer straight away: GTK frees it afterwards, and a
// copy of the whole selection data would only be copied again. Nothing thrown may cross
// GTK's C code: an answer too large to copy is no data.
void OnContents(GtkClipboard*, GtkSelectionData* data, gpointer user)
{
    auto* pending = static_cast<Pending*>(user);
    if (pending->abandoned) {
        delete pending;
        AbandonedRequestSettled();
        return;
    }
    if (data && gtk_selection_data_get_length(data) >= 0) {
        try {
            pending->answer = Take(data);
        } catch (...) {
            pending->answer.reset();
        }
    }
    pending->done = true;
}

enum class Answer { Data, NoData, NoAnswer };

Answer RequestTarget(GtkClipboard* clipboard, const char* target, Clock::time_point deadline, Answered& answer)
{
    if (Clock::now() >= deadline)
        return Answer::NoAnswer;
    auto* pending = new Pending;
    StartRequest(
        [&] { gtk_clipboard_request_contents(clipboard, gdk_atom_intern(target, FALSE), OnContents, pending); });
    WaitForClipboard([pending] { return pending->done; }, deadline);
    if (!pending->done) {
        pending->abandoned = true;
        KeepReadingAbandonedRequest();
        return Answer::NoAnswer;
    }
    const bool data = pending->answer.has_value();
    if (data)
        answer = std::move(*pending->answer);
    delete pending;
    return data ? Answer::Data : Answer::NoData;
}

// The formats the owner offers; nothing when it does not say.
std::optional<std::vector<std::string>> OfferedTargets(GtkClipboard* clipboard, Clock::time_point deadline,
                                                       bool& answered)
{
    Answered answer;
    const Answer outcome = RequestTarget(clipboard, "TARGETS", deadline, answer);
    answered = outcome != Answer::NoAnswer;
    if (outcome != Answer::Data || answer.targets.empty())
        return std::nullopt;
    return std::move(answer.targets);
}

// The bytes as ISO-8859-1, when they are UTF-8 text that it can hold.
std::optional<std::string> Utf8ToLatin1(const std::string& utf8)
{
    std::string latin1;
    latin1.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            latin1 += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            latin1 += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return latin1;
}

// Only one read at a time: a read cannot start inside another (nothing that could start
// one runs during the wait), but the flag says so, and it is put back whatever happens.
class OneReadAtATime {
public:
    OneReadAtATime() : entered_(!reading_) { reading_ = true; }
    ~OneReadAtATime()
    {
        if (entered_)
            reading_ = false;
    }
    explicit operator bool() const { return entered_; }

private:
    static inline bool reading_ = false;
    bool entered_;
};

enum class Outcome { Text, NoText, NoAnswer };

struct ReadResult {
    Outcome outcome = Outcome::NoText;
    std::string text;
};

ReadResult ReadTextOf(GtkClipboard* clipboard, Clock::time_point deadline)
{
    bool answered = false;
    const std::optional<std::vector<std::string>> offered = OfferedTargets(clipboard, deadline, answered);
    if (!answered)
        return {Outcome::NoAnswer, {}};
    // An owner that does not list its formats (some old X programs answer no TARGETS
    // request) is asked for each text format in turn: the first that gives data counts.
    for (const char* target : kTextTargets) {
        if (offered && !Offers(*offered, target))
            continue;
        Answered answer;
        const Answer outcome = RequestTarget(clipboard, target, deadline, answer);
        if (outcome == Answer::NoData)
            continue;
        if (outcome == Answer::NoAnswer)
            return {Outcome::NoAnswer, {}};
        if (std::string_view(target) == "STRING")
            return {Outcome::Text, Latin1ToUtf8(answer.bytes)};
        return {Outcome::Text, std::move(answer.bytes)};
    }
    return {Outcome::NoText, {}};
}

void LogRead(GdkAtom selection, const ReadResult& result, Clock::duration took)
{
    gchar* name = gdk_atom_name(selection);
    const double ms = std::chrono::duration<double, std::milli>(took).count();
    switch (result.outcome) {
    case Outcome::Text:
        g_log("Kelvane", G_LOG_LEVEL_DEBUG, "%s read: %zu bytes of text in %.1f ms", name, result.text.size(), ms);
        break;
    case Outcome::NoText: g_log("Kelvane", G_LOG_LEVEL_DEBUG, "%s read: no text, in %.1f ms", name, ms); break;
    case Outcome::NoAnswer:
        g_log("Kelvane", G_LOG_LEVEL_DEBUG, "%s read: no answer from the owner, given up after %.1f ms", name, ms);
        break;
    }
    g_free(name);
}

std::optional<std::string> Read(GdkAtom selection, std::chrono::milliseconds timeout)
{
    const OneReadAtATime guard;
    if (!guard)
        return std::nullopt;

    const Clock::time_point start = Clock::now();
    ReadResult result = ReadTextOf(gtk_clipboard_get(selection), start + timeout);
    LogRead(selection, result, Clock::now() - start);
    if (result.outcome != Outcome::Text)
        return std::nullopt;
    return std::move(result.text);
}

// What this program offers on a selection until another program takes it.
struct Offer {
    std::string bytes;
    std::optional<std::string> latin1;
};

enum TargetInfo : guint { kBytes = 1, kLatin1 = 2 };

void OnOfferRequested(GtkClipboard*, GtkSelectionData* data, guint info, gpointer user)
{
    const auto* offer = static_cast<const Offer*>(user);
    const std::string& bytes = info == kLatin1 && offer->latin1 ? *offer->latin1 : offer->bytes;
    gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8, reinterpret_cast<const guchar*>(bytes.data()),
                           static_cast<gint>(bytes.size()));
}

void OnOfferCleared(GtkClipboard*, gpointer user)
{
    delete static_cast<Offer*>(user);
}

void Write(GdkAtom selection, const std::string& bytes)
{
    auto* offer = new Offer{bytes, Utf8ToLatin1(bytes)};
    std::vector<GtkTargetEntry> targets = {
        {const_cast<gchar*>(kTextTargets[0]), 0, kBytes},
        {const_cast<gchar*>(kTextTargets[1]), 0, kBytes},
    };
    if (offer->latin1)
        targets.push_back({const_cast<gchar*>(kTextTargets[2]), 0, kLatin1});
    GtkClipboard* clipboard = gtk_clipboard_get(selection);
    if (!gtk_clipboard_set_with_data(clipboard, targets.data(), static_cast<guint>(targets.size()), OnOfferRequested,
                                     OnOfferCleared, offer)) {
        delete offer;
        return;
    }
    // A clipboard manager, where one runs, keeps the text after the program ends.
    if (selection == GDK_SELECTION_CLIPBOARD)
        gtk_clipboard_set_can_store(clipboard, nullptr, 0);
}

} // namespace

std::optional<std::string> ReadText(std::chrono::milliseconds timeout)
{
    return Read(GDK_SELECTION_CLIPBOARD, timeout);
}

std::optional<std::string> ReadPrimarySelection(std::chrono::milliseconds timeout)
{
    return Read(GDK_SELECTION_PRIMARY, timeout);
}

namespace {

void OnTargetsAnswered(GtkClipboard*, GdkAtom* atoms, gint count, gpointer user)
{
    const std::unique_ptr<std::function<void(bool)>> answered(static_cast<std::function<void(bool)>*>(user));
    std::vector<std::string> offered;
    for (gint i = 0; atoms && i < count; ++i) {
        const std::unique_ptr<gchar, void (*)(gpointer)> name(gdk_atom_name(atoms[i]), g_free);
        offered.emplace_back(name.get());
    }
    const bool text = std::any_of(std::begin(kTextTargets), std::end(kTextTargets),
                                  [&](const char* target) { return Offers(offered, target); });
    try {
        (*answered)(text);
    } catch (...) { // nothing thrown may cross GTK's C code
    }
}

} // namespace

void AskOffersText(std::function<void(bool offered)> answered)
{
    // As GTK's own text boxes decide it: by the formats the owner lists, asked for as
    // they ask, the answer handled by the main loop whenever it comes (GTK gives up on
    // an owner that never answers after a while, with no formats). An owner that lists
    // none offers nothing to paste.
    gtk_clipboard_request_targets(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), OnTargetsAnswered,
                                  new std::function<void(bool)>(std::move(answered)));
}

void WriteText(const std::string& bytes)
{
    Write(GDK_SELECTION_CLIPBOARD, bytes);
}

namespace {

// The primary selection offered by this program, asked for its bytes when requested.
struct PrimaryOffer {
    std::function<std::string()> selected;
};

void OnPrimaryRequested(GtkClipboard*, GtkSelectionData* data, guint, gpointer user)
{
    const std::string bytes = static_cast<PrimaryOffer*>(user)->selected();
    gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8, reinterpret_cast<const guchar*>(bytes.data()),
                           static_cast<gint>(bytes.size()));
}

void OnPrimaryCleared(GtkClipboard*, gpointer user)
{
    delete static_cast<PrimaryOffer*>(user);
}

} // namespace

void OfferPrimarySelection(std::function<std::string()> selected)
{
    // As UTF-8 text only: a Latin-1 form would have to be made from the bytes in advance.
    GtkTargetEntry targets[] = {
        {const_cast<gchar*>(kTextTargets[0]), 0, kBytes},
        {const_cast<gchar*>(kTextTargets[1]), 0, kBytes},
    };
    auto* offer = new PrimaryOffer{std::move(selected)};
    if (!gtk_clipboard_set_with_data(gtk_clipboard_get(GDK_SELECTION_PRIMARY), targets, 2, OnPrimaryRequested,
                                     OnPrimaryCleared, offer))
        delete offer;
}

void WithdrawPrimarySelection()
{
    GtkClipboard* primary = gtk_clipboard_get(GDK_SELECTION_PRIMARY);
    if (gtk_clipboard_get_owner(primary) == nullptr)
        gtk_clipboard_clear(primary);
}

bool Offers(const std::vector<std::string>& offered, const char* target)
{
    return std::any_of(offered.begin(), offered.end(),
                       [target](const std::string& name) { return g_ascii_strcasecmp(name.c_str(), target) == 0; });
}

std::string Latin1ToUtf8(const std::string& latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size());
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

} // namespace Clipboard

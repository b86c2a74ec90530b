/*
 * Keeps every command in one constexpr table that a static_assert checks is sorted, and answers
 * name lookups by binary search over it. All returns the same table as a span, so the --help order
 * and the lookup order are the same order.
 */
#include "cli/CommandRegistry.h"

#include "cli/commands/Commands.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tlcli {
namespace {

// Wraps the string literals as QLatin1StringView so each entry can be built in a constant
// expression; the views point at literals with static storage, so the entries stay valid for the
// whole run.
constexpr CommandInfo Command(const char* name, const char* summary, const char* usage,
                              CommandFunction run) {
    return {QLatin1StringView(name), QLatin1StringView(summary), QLatin1StringView(usage), run};
}

// Sorted by name: --help lists them in this order and Find searches it by halves.
constexpr std::array kCommands{
    Command("add", "Copy music files onto the device and add them to its database",
            "add ROOT [--playlist TITLE] FILE...", RunAddCommand),
    Command("add-to-playlist", "Add songs (by track id) to a playlist",
            "add-to-playlist DB TITLE ID...", RunAddToPlaylistCommand),
    Command("check", "Walk the whole chunk tree and report every broken invariant", "check DB",
            RunCheckCommand),
    Command("delete-playlist", "Delete an ordinary playlist (its songs stay)",
            "delete-playlist DB TITLE", RunDeletePlaylistCommand),
    Command(
        "delete-songs", "Remove songs from a playlist, or from every playlist and the track list",
        "delete-songs DB_OR_ROOT [--playlist TITLE] [--with-files] ID...", RunDeleteSongsCommand),
    Command("dump", "Print the playlists and tracks as the readers see them",
            "dump [--json] [--force] DB", RunDumpCommand),
    Command("export", "Copy songs from the device into a folder, named by their tags",
            "export DB_OR_ROOT DEST [--parts title,album,artist] [--delimiter D] [--overwrite] "
            "[ID...]",
            RunExportCommand),
    Command("info",
            "Tell the device's model, the checksum its database needs and whether the writers "
            "accept it",
            "info DB", RunInfoCommand),
    Command("init", "Create an empty database on a device folder that has none",
            "init ROOT [--name NAME] [--force]", RunInitCommand),
    Command("new-playlist",
            "Append a new empty playlist (NewiPod0, NewiPod1, ...) and print its name",
            "new-playlist DB", RunNewPlaylistCommand),
    Command("rename-playlist", "Give a playlist a new title", "rename-playlist DB OLD NEW",
            RunRenamePlaylistCommand),
    Command("set-info", "Rewrite a song's texts, file size and rating",
            "set-info DB ID [--title T] [--artist A] [--album A] [--genre G] [--comment C] "
            "[--composer C] [--size N] [--rating R] [--write-tags]",
            RunSetInfoCommand),
    Command("set-rating", "Set a song's rating (0 to 100, 20 per star)", "set-rating DB ID RATING",
            RunSetRatingCommand),
};

// A std::string_view over the Latin-1 bytes, so that std::is_sorted can compare entries at compile
// time; for the ASCII names here, this byte order is the same order QAnyStringView::compare gives,
// which is the order Find's binary search relies on.
constexpr std::string_view NameOf(const CommandInfo& command) {
    return {command.name.data(), std::size_t(command.name.size())};
}

static_assert(std::is_sorted(kCommands.begin(), kCommands.end(),
                             [](const CommandInfo& a, const CommandInfo& b) {
                                 return NameOf(a) < NameOf(b);
                             }),
              "the command table must stay sorted by name");

}  // namespace

// lower_bound returns the first entry not less than the name, and that entry is a match only if it
// also compares equal. "dump" lands on dump. "du" also lands on dump but compares unequal, so the
// result is nullptr. A name after "set-rating" lands on end.
const CommandInfo* CommandRegistry::Find(QAnyStringView name) {
    const auto found =
        std::lower_bound(kCommands.begin(), kCommands.end(), name,
                         [](const CommandInfo& command, QAnyStringView wanted) {
                             return QAnyStringView::compare(command.name, wanted) < 0;
                         });
    return found != kCommands.end() && QAnyStringView::compare(found->name, name) == 0 ? &*found
                                                                                       : nullptr;
}

std::span<const CommandInfo> CommandRegistry::All() {
    return kCommands;
}

}  // namespace tlcli

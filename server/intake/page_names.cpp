/*
 * Builds and reads the relative names of the site's pages. ParsePageName accepts only names the
 * builders produce: levels are one character ("x" for 10), page 1 has no suffix, and numbers have
 * no leading zeros. This way each page has exactly one name.
 */
#include "page_names.h"

namespace zephron::server {
namespace {

// A positive decimal of at most nine digits without a leading zero, the whole of `text`.
std::optional<int> number(std::string_view text) {
    // Nine digits at most keep the value below 1,000,000,000, inside an int. A leading zero is
    // refused, so "game012.html" cannot stand for game 12, and "0" is refused as well.
    if (text.empty() || text.size() > 9 || text[0] == '0')
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The length check keeps the prefix and suffix from overlapping. On failure `text` is left as it
// was; on success it becomes just the middle, so "game12.html" leaves "12".
bool cut(std::string_view& text, std::string_view prefix, std::string_view suffix) {
    if (text.size() < prefix.size() + suffix.size() || !text.starts_with(prefix) || !text.ends_with(suffix))
        return false;
    text = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    return true;
}

std::optional<PageName> levelPage(std::string_view rest) {
    PageName p;
    p.kind = PageName::Kind::Level;
    // `rest` is not empty here, because ParsePageName checks that first.
    const std::string_view levelPart = rest.substr(0, 1);
    // Each side is one character, so the comparison is a plain digit range.
    if (levelPart == "x")
        p.level = 10;
    else if (levelPart >= "1" && levelPart <= "9")
        p.level = levelPart[0] - '0';
    else
        return std::nullopt;
    rest.remove_prefix(1);
    if (rest.empty())
        return p;
    // The first page has only the level's own name.
    const auto page = rest.starts_with("-") ? number(rest.substr(1)) : std::nullopt;
    if (!page || *page < 2)
        return std::nullopt;
    p.page = *page;
    return p;
}

}  // namespace

std::string RankingPageName(int level) {
    return LevelPageName(level, 1);
}

std::string LevelPageName(int level, int page) {
    // Level 10 is written "x". Page 1 gets no suffix, so (3, 2) gives "zprlev3-2.html" and (10, 1)
    // gives "zprlevx.html".
    const std::string base = "zprlev" + (level == 10 ? std::string("x") : std::to_string(level));
    return base + (page > 1 ? "-" + std::to_string(page) : std::string()) + ".html";
}

std::string GamePageName(int id) {
    return "game" + std::to_string(id) + ".html";
}

std::string PlayerPageName(int playerKey) {
    return "player" + std::to_string(playerKey) + ".html";
}

std::string ReplayAddress(int id) {
    return "game" + std::to_string(id) + ".rpy";
}

std::string ReplayDownloadName(int level, int id) {
    return "zephron_lv" + std::to_string(level) + "_" + std::to_string(id) + ".rpy";
}

std::optional<PageName> ParsePageName(std::string_view name) {
    std::string_view rest = name;
    // "zprlev.html" leaves nothing after the prefix and skips this branch. It then fails every
    // other kind.
    if (cut(rest, "zprlev", ".html") && !rest.empty())
        return levelPage(rest);
    PageName p;
    rest = name;
    // Each try starts again from the whole name.
    if (cut(rest, "game", ".html"))
        p.kind = PageName::Kind::Game;
    else if (rest = name; cut(rest, "game", ".rpy"))
        p.kind = PageName::Kind::Replay;
    else if (rest = name; cut(rest, "player", ".html"))
        p.kind = PageName::Kind::Player;
    else
        return std::nullopt;
    // A middle that is not a valid number, as in "game12x.html", asks for no page.
    const auto n = number(rest);
    if (!n)
        return std::nullopt;
    p.number = *n;
    return p;
}

}  // namespace zephron::server

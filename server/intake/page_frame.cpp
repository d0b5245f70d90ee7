/*
 * Supplies the frame that every site page shares. PageStart opens the document with the inlined
 * style sheet and the title bar, and PageEnd closes the main part and adds the footer. A page's
 * own body goes between the two, and both calls must get the same root so that the header and
 * footer links lead from the same folder. LevelLinks gives the row of ten level links that page
 * builders place at the top of their bodies.
 */
#include "page_frame.h"

#include "html_page.h"
#include "page_names.h"

namespace zephron::server {
namespace {

// The play field's sky, the game's blue bars and its five result colours.
constexpr const char* kStyle = R"css(
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%}
body{margin:0;font-family:"IPAGothic","IPAPGothic","Hiragino Kaku Gothic ProN","Meiryo",sans-serif;
 font-size:15px;line-height:1.5;color:#223;background:#e6fbff}
a{color:#0b5fa5}
header{background:#2a8fd0;color:#fff;border-bottom:4px solid #e83a3a}
header .bar{max-width:880px;margin:0 auto;display:flex;align-items:flex-end;gap:.4em;padding:.3em .8em 0}
header img{width:56px;height:56px;display:block;flex:none}
header .title{flex:1;min-width:0;padding-bottom:.45em}
header .site{display:block;font-size:.8em;color:#dff4ff;text-decoration:none}
h1{margin:0;font-size:1.35em;line-height:1.3;overflow-wrap:anywhere}
h2{font-size:1.1em;border-left:.35em solid #e83a3a;padding-left:.4em;margin:1.2em 0 .5em}
main{max-width:880px;margin:0 auto;padding:.6em .8em 1.5em}
nav.levels,nav.pages{display:flex;flex-wrap:wrap;gap:.3em;margin:.5em 0}
nav.levels a,nav.levels strong,nav.pages a,nav.pages strong,nav.pages span{padding:.1em .55em;
 border:1px solid #9bc;border-radius:.3em;background:#fff;text-decoration:none;white-space:nowrap}
nav.levels strong,nav.pages strong{background:#2a8fd0;border-color:#2a8fd0;color:#fff}
nav.pages span{color:#99a;border-color:#ccd}
p.count{margin:.4em 0}
table{border-collapse:collapse;width:100%;background:#fff;margin:.4em 0}
th,td{border:1px solid #9bc;padding:.25em .45em;vertical-align:top;text-align:left;overflow-wrap:anywhere}
th{background:#dff4ff;font-weight:normal;white-space:nowrap}
td.n,th.n{text-align:right;white-space:nowrap}
td.d{white-space:nowrap}
td.name a{font-weight:bold}
.msg{display:block;font-size:.85em;color:#556}
.empty{background:#fff;border:1px solid #9bc;padding:.8em}
.card{background:#fff;border:1px solid #9bc;border-radius:.4em;padding:.6em .8em;margin:.5em 0}
.score{font-size:2em;font-weight:bold;color:#e83a3a;line-height:1.2}
.rank{font-size:1.2em;font-weight:bold}
dl.facts{display:grid;grid-template-columns:auto 1fr;gap:.15em .8em;margin:.4em 0}
dl.facts dt{color:#556}
dl.facts dd{margin:0;overflow-wrap:anywhere}
td.p{text-align:right;white-space:nowrap;width:4.5em;font-weight:bold}
td.serious{color:#e00}
.c-homerun{background:#f00}.c-strong{background:#ff0}.c-hit{background:#0f0}
.c-weak{background:#0ff}.c-miss{background:#f0f}
ul.legend{list-style:none;padding:0;margin:.4em 0;display:flex;flex-wrap:wrap;gap:.2em 1em;font-size:.9em}
ul.legend i{display:inline-block;width:1em;height:1em;border:1px solid #667;vertical-align:-.15em;margin-right:.3em}
a.button{display:inline-block;margin:.6em 0;padding:.5em 1em;background:#e83a3a;color:#fff;
 border-radius:.4em;text-decoration:none;font-weight:bold}
.note{font-size:.85em;color:#556}
.refused{color:#b00}
footer{max-width:880px;margin:0 auto;padding:.6em .8em 2em;font-size:.85em;color:#556;border-top:1px solid #9bc}
)css";

}  // namespace

// The title is escaped twice, once for the tab and once for the heading. `root` and the picture
// paths go in unescaped, so `root` must stay a plain relative prefix such as "" or "../". The
// pictures have an empty alt because they only decorate the bar.
std::string PageStart(const std::string& title, const std::string& root) {
    return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           HtmlEscaped(title) + " - ザルバト インターネットランキング</title>\n<style>" + kStyle +
           "</style>\n</head>\n<body>\n<header><div class=\"bar\"><img src=\"" + root + kPitcherPicture +
           "\" alt=\"\"><div class=\"title\"><a class=\"site\" href=\"" + root +
           "index.html\">ザルバト インターネットランキング</a><h1>" + HtmlEscaped(title) +
           "</h1></div><img src=\"" + root + kBatterPicture + "\" alt=\"\"></div></header>\n<main>\n";
}

// Closes the main part that PageStart opened, so the two must always be used as a pair.
std::string PageEnd(const std::string& root) {
    return "</main>\n<footer>ザルバト インターネットランキング ・ <a href=\"" + root +
           "index.html\">トップ</a></footer>\n</body>\n</html>\n";
}

// A `current` outside 1–10 marks no level. The not-found page passes 0 for this. Every link leads
// to a level's first page.
std::string LevelLinks(int current, const std::string& root) {
    std::string links = "<nav class=\"levels\">";
    for (int level = 1; level <= 10; ++level) {
        const std::string label = "レベル" + std::to_string(level);
        if (level == current)
            links += "<strong>" + label + "</strong>";
        else
            links += "<a href=\"" + root + RankingPageName(level) + "\">" + label + "</a>";
    }
    return links + "</nav>\n";
}

}  // namespace zephron::server

/*
 * Swaps a deprecated language subtag for its preferred one by a binary search over a table built
 * at compile time. The build itself checks the table's order, so a misplaced row stops compilation
 * instead of making lookups miss. Matching is exact and case-sensitive, so callers pass a bare
 * lower-case subtag: "IW" or "iw-IL" comes back unchanged.
 */
#include "core/l10n/language_subtag.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tessaly::core {
namespace {

// Both views point at string literals, so a row owns no memory and stays valid for the whole run.
struct Replacement {
    std::string_view deprecated, preferred;
};

// The deprecated language subtags of the IANA registry (2025-08-25) with their
// preferred values, sorted for binary search.
constexpr std::array kReplacements = std::to_array<Replacement>({
    {"aam", "aas"}, {"adp", "dz"},  {"ajp", "apc"}, {"ajt", "aeb"}, {"asd", "snz"}, {"aue", "ktz"},
    {"ayx", "nun"}, {"bgm", "bcg"}, {"bic", "bir"}, {"bjd", "drl"}, {"blg", "iba"}, {"ccq", "rki"},
    {"cjr", "mom"}, {"cka", "cmr"}, {"cmk", "xch"}, {"coy", "pij"}, {"cqu", "quh"}, {"dek", "sqm"},
    {"dit", "dif"}, {"drh", "khk"}, {"drr", "kzk"}, {"drw", "prs"}, {"gav", "dev"}, {"gfx", "vaj"},
    {"ggn", "gvr"}, {"gli", "kzk"}, {"gti", "nyc"}, {"guv", "duz"}, {"hrr", "jal"}, {"ibi", "opa"},
    {"ilw", "gal"}, {"in", "id"},   {"iw", "he"},   {"jeg", "oyb"}, {"ji", "yi"},   {"jw", "jv"},
    {"kgc", "tdf"}, {"kgh", "kml"}, {"kgm", "plu"}, {"koj", "kwv"}, {"krm", "bmf"}, {"ktr", "dtp"},
    {"kvs", "gdj"}, {"kwq", "yam"}, {"kxe", "tvd"}, {"kxl", "kru"}, {"kzj", "dtp"}, {"kzt", "dtp"},
    {"lak", "ksp"}, {"lii", "raq"}, {"llo", "ngt"}, {"lmm", "rmx"}, {"meg", "cir"}, {"mo", "ro"},
    {"mst", "mry"}, {"mwj", "vaj"}, {"myd", "aog"}, {"myt", "mry"}, {"nad", "xny"}, {"ncp", "kdz"},
    {"nns", "nbr"}, {"nnx", "ngv"}, {"nom", "cbr"}, {"nte", "eko"}, {"nts", "pij"}, {"nxu", "bpp"},
    {"oun", "vaj"}, {"pat", "kxr"}, {"pcr", "adx"}, {"pmc", "huw"}, {"pmk", "crr"}, {"pmu", "phr"},
    {"ppa", "bfy"}, {"ppr", "lcq"}, {"prp", "gu"},  {"pry", "prt"}, {"puz", "pub"}, {"sca", "hle"},
    {"skk", "oyb"}, {"smd", "kmb"}, {"snb", "iba"}, {"szd", "umi"}, {"tdu", "dtp"}, {"thc", "tpo"},
    {"thw", "ola"}, {"thx", "oyb"}, {"tie", "ras"}, {"tkk", "twm"}, {"tlw", "weo"}, {"tmk", "tdg"},
    {"tmp", "tyj"}, {"tne", "kak"}, {"tnf", "prs"}, {"tpw", "tpn"}, {"tsf", "taj"}, {"uok", "ema"},
    {"xba", "cax"}, {"xia", "acn"}, {"xkh", "waw"}, {"xrq", "dmw"}, {"xss", "zko"}, {"ybd", "rki"},
    {"yma", "lrr"}, {"ymt", "mtm"}, {"yos", "zom"}, {"yuu", "yug"}, {"zir", "scv"}, {"zkb", "kjh"},
});

// Compares each row with the one before it. The strict "<" also rejects a repeated key, for which
// the search would only ever find the first row.
constexpr bool sorted()
{
    for (std::size_t i = 1; i < kReplacements.size(); ++i) {
        if (!(kReplacements[i - 1].deprecated < kReplacements[i].deprecated))
            return false;
    }
    return true;
}
static_assert(sorted(), "kReplacements must stay sorted for the binary search");

} // namespace

QString replaceDeprecatedLanguageSubtag(const QString& subtag)
{
    // The view below points into this buffer, so it must live until the search ends. Characters
    // outside Latin-1 turn into "?", which no key contains, so such input finds no row.
    const QByteArray key = subtag.toLatin1();
    const std::string_view wanted(key.constData(), std::size_t(key.size()));
    const auto it = std::lower_bound(kReplacements.begin(), kReplacements.end(), wanted,
                                     [](const Replacement& r, std::string_view w) { return r.deprecated < w; });
    // The search stops at the first key not less than the wanted one, so a miss must be told from
    // a hit: "en" stops at "gav", and "zz" runs past the end, which may not be dereferenced.
    if (it == kReplacements.end() || it->deprecated != wanted)
        return subtag;
    return QString::fromLatin1(it->preferred.data(), qsizetype(it->preferred.size()));
}

} // namespace tessaly::core

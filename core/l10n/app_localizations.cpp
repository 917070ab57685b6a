/*
 * Serves the app's texts in four languages from JSON label files built in as Qt resources. A
 * language's file is read into an L10nTable the first time one of its label sets is made, and
 * later instances only refer to that table. Plain labels are looked up by enumeration value; the
 * named methods pick a pattern and fill in its arguments. The free functions at the end reduce a
 * locale to its language code and choose the label set, with lookupL10n strict and
 * resolveL10nLanguage falling back.
 */
#include "core/l10n/app_localizations.h"

#include "core/l10n/language_subtag.h"

#include <QFile>
#include <QMetaEnum>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tessaly::core {

// One language's texts, indexed by the label and pattern enumerations.
struct L10nTable {
    // Also the name of the label file the texts came from.
    QString languageCode;
    QStringList labels;
    QStringList patterns;
};

namespace {

using Json = nlohmann::ordered_json;

// The texts of every key of the enumeration, in its order. A key the file
// lacks reads as empty, which the completeness test reports.
template <class Key>
QStringList readSection(const Json& file, const char* section)
{
    // A file that could not be parsed is not an object, and calling value on it would throw, so it
    // is treated as having an empty section.
    const Json texts = file.is_object() ? file.value(section, Json::object()) : Json::object();
    const QMetaEnum keys = QMetaEnum::fromType<Key>();
    QStringList out;
    // Texts are stored by position but read back by int(label), so the enumerations must count up
    // from 0 without gaps or explicit values. A gap would shift every later text.
    for (int i = 0; i < keys.keyCount(); ++i)
        out << QString::fromStdString(texts.value(keys.key(i), std::string()));
    return out;
}

L10nTable loadTable(const QString& code)
{
    QFile file(QStringLiteral(":/l10n/labels/%1.json").arg(code));
    // A missing file gives empty bytes, which then fail to parse; the table ends up with an empty
    // text for each key and no exception is raised.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // The last argument turns exceptions off, so bad JSON yields a discarded value that
    // readSection recognises.
    const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    return {code, readSection<l10n::Label>(json, "labels"), readSection<l10n::Pattern>(json, "patterns")};
}

// Read once per process; std::map keeps the references handed out valid.
const L10nTable& tableFor(const QString& code)
{
    // Entries are never removed, because each L10n keeps a plain reference to its table for its
    // whole life.
    static std::map<QString, L10nTable> tables;
    auto it = tables.find(code);
    if (it == tables.end())
        it = tables.emplace(code, loadTable(code)).first;
    return it->second;
}

// Plain digits with no grouping in any language: 1200 becomes "1200".
QString number(int value) { return QString::number(value); }

} // namespace

QString L10n::languageCode() const { return table_.languageCode; }
// QStringList::value gives an empty string for an index out of range, where at() would assert or
// fail.
QString L10n::text(l10n::Label label) const { return table_.labels.value(int(label)); }
QString L10n::pattern(l10n::Pattern pattern) const { return table_.patterns.value(int(pattern)); }

// Replaces the lowest-numbered marker, so a pattern used here should hold just one.
QString L10n::fill(l10n::Pattern p, const QString& argument) const { return pattern(p).arg(argument); }

QString L10n::fill(l10n::Pattern p, int loaded, std::optional<int> total) const
{
    // Both markers are filled in one call: a pattern "%1/%2" with 40 loaded and no total gives
    // "40/?".
    return pattern(p).arg(number(loaded), total ? number(*total) : QStringLiteral("?"));
}

// The methods from here on differ only in their pattern. Counts are turned into text first, and
// one pattern serves every count, with no separate singular form.
QString L10n::composerHint(const QString& roomName) const { return fill(l10n::Pattern::composerHint, roomName); }
QString L10n::newInvites(int count) const { return fill(l10n::Pattern::newInvites, number(count)); }
QString L10n::accountSwitchHint(const QString& displayName) const
{
    return fill(l10n::Pattern::accountSwitchHint, displayName);
}
QString L10n::newItemsBadge(int count) const { return fill(l10n::Pattern::newItemsBadge, number(count)); }
QString L10n::spaceTooltip(const QString& spaceName) const { return fill(l10n::Pattern::spaceTooltip, spaceName); }
QString L10n::membersHeader(int count) const { return fill(l10n::Pattern::membersHeader, number(count)); }
QString L10n::pinnedHeader(int count) const { return fill(l10n::Pattern::pinnedHeader, number(count)); }
QString L10n::directMessagesHeader(int count) const
{
    return fill(l10n::Pattern::directMessagesHeader, number(count));
}
QString L10n::groupChatsHeader(int count) const { return fill(l10n::Pattern::groupChatsHeader, number(count)); }
QString L10n::unreadHeader(int count) const { return fill(l10n::Pattern::unreadHeader, number(count)); }
QString L10n::allRoomsHeader(int count) const { return fill(l10n::Pattern::allRoomsHeader, number(count)); }
QString L10n::newVersionAvailable(const QString& version) const
{
    return fill(l10n::Pattern::newVersionAvailable, version);
}
QString L10n::officialApkReady(const QString& version) const { return fill(l10n::Pattern::officialApkReady, version); }
QString L10n::accountDeactivationWarning(const QString& userId) const
{
    return fill(l10n::Pattern::accountDeactivationWarning, userId);
}
QString L10n::loadingMembers(int loaded, std::optional<int> total) const
{
    return fill(l10n::Pattern::loadingMembers, loaded, total);
}
QString L10n::incompleteMembers(int loaded, std::optional<int> total) const
{
    return fill(l10n::Pattern::incompleteMembers, loaded, total);
}
QString L10n::centralizedAuthVia(const QString& host) const { return fill(l10n::Pattern::centralizedAuthVia, host); }
QString L10n::publicServerRegistrationNotice(const QString& domain) const
{
    return fill(l10n::Pattern::publicServerRegistrationNotice, domain);
}

QString L10n::updateCheckFailedSince(const QString& time) const
{
    return fill(l10n::Pattern::updateCheckFailedSince, time);
}

// Each constructor names its table's code, which must match a file name, an entry in
// supportedLanguageCodes and a branch in lookupL10n.
L10nVi::L10nVi() : L10n(tableFor(QStringLiteral("vi"))) {}
L10nEn::L10nEn() : L10n(tableFor(QStringLiteral("en"))) {}
L10nKm::L10nKm() : L10n(tableFor(QStringLiteral("km"))) {}
L10nZh::L10nZh() : L10n(tableFor(QStringLiteral("zh"))) {}

const QStringList& supportedLanguageCodes()
{
    // The order matters: the first entry is what resolveL10nLanguage falls back to.
    static const QStringList codes{QStringLiteral("vi"), QStringLiteral("en"), QStringLiteral("km"),
                                   QStringLiteral("zh")};
    return codes;
}

namespace {

// "zh_TW" and "zh-TW" alike.
QStringList subtags(const QString& locale) { return QString(locale).replace(u'_', u'-').split(u'-'); }

// The locale as the error shows it: the normalised language, then the rest.
QString localeName(const QString& locale)
{
    // The list has at least one part even for an empty locale, because split keeps empty parts, so
    // first() is valid. "FR-ca" comes out as "fr_ca".
    QStringList parts = subtags(locale);
    parts.first() = normalizedLanguageCode(locale);
    return parts.join(u'_');
}

} // namespace

QString normalizedLanguageCode(const QString& locale)
{
    // Lower-cased before the deprecated subtag is looked up, so the case of the input does not
    // matter. "EN-gb" gives "en".
    return replaceDeprecatedLanguageSubtag(subtags(locale).first().toLower());
}

bool isL10nSupported(const QString& locale)
{
    return supportedLanguageCodes().contains(normalizedLanguageCode(locale));
}

std::unique_ptr<L10n> lookupL10n(const QString& locale)
{
    // Chooses by language alone, so "zh_TW" and "zh-CN" get the same labels. A code added to
    // supportedLanguageCodes without a branch here would pass isL10nSupported and still throw.
    const QString code = normalizedLanguageCode(locale);
    if (code == u"en")
        return std::make_unique<L10nEn>();
    if (code == u"km")
        return std::make_unique<L10nKm>();
    if (code == u"vi")
        return std::make_unique<L10nVi>();
    if (code == u"zh")
        return std::make_unique<L10nZh>();
    throw std::invalid_argument(
        QStringLiteral("L10n.delegate failed to load unsupported locale \"%1\". Every language the app "
                       "offers needs its label file in core/l10n/labels/ and its branch in lookupL10n.")
            .arg(localeName(locale))
            .toStdString());
}

QString resolveL10nLanguage(const QString& locale)
{
    // "zh_TW" resolves to "zh" and "fr_CA" to "vi", so with the present list the result can always
    // be passed to lookupL10n.
    return isL10nSupported(locale) ? normalizedLanguageCode(locale) : supportedLanguageCodes().first();
}

} // namespace tessaly::core

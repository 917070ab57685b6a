#pragma once

#include "core/l10n/l10n_labels.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tessaly::core {

struct L10nTable;

// The localised label set of one language. Every language has every label;
// there is no fallback from one language to another. Instances hold nothing
// but a reference to their language's texts, so making one is cheap.
class L10n {
public:
    virtual ~L10n() = default;

    // "vi", "en", "km" or "zh".
    QString languageCode() const;
    QString text(l10n::Label label) const;
    // A label with arguments as written, its %1 and %2 not yet filled.
    QString pattern(l10n::Pattern pattern) const;

    QString composerHint(const QString& roomName) const;
    QString newInvites(int count) const;
    QString accountSwitchHint(const QString& displayName) const;
    QString newItemsBadge(int count) const;
    QString spaceTooltip(const QString& spaceName) const;
    QString membersHeader(int count) const;
    QString pinnedHeader(int count) const;
    QString directMessagesHeader(int count) const;
    QString groupChatsHeader(int count) const;
    QString unreadHeader(int count) const;
    QString allRoomsHeader(int count) const;
    // The version as shown, its leading "v" included.
    QString newVersionAvailable(const QString& version) const;
    QString officialApkReady(const QString& version) const;
    QString accountDeactivationWarning(const QString& userId) const;
    // A total that is not known shows as "?".
    QString loadingMembers(int loaded, std::optional<int> total) const;
    QString incompleteMembers(int loaded, std::optional<int> total) const;
    QString centralizedAuthVia(const QString& host) const;
    QString publicServerRegistrationNotice(const QString& domain) const;
    QString updateCheckFailedSince(const QString& time) const;

protected:
    explicit L10n(const L10nTable& table) : table_(table) {}

private:
    QString fill(l10n::Pattern pattern, const QString& argument) const;
    QString fill(l10n::Pattern pattern, int loaded, std::optional<int> total) const;

    const L10nTable& table_;
};

class L10nVi final : public L10n {
public:
    L10nVi();
};

class L10nEn final : public L10n {
public:
    L10nEn();
};

class L10nKm final : public L10n {
public:
    L10nKm();
};

class L10nZh final : public L10n {
public:
    L10nZh();
};

// The languages of the label set in the order the app declares them; the
// first is the one shown for any other language.
const QStringList& supportedLanguageCodes();

// The language subtag of a locale such as "zh_TW" or "en-GB", lower-cased,
// with a deprecated subtag replaced by its current one.
QString normalizedLanguageCode(const QString& locale);

bool isL10nSupported(const QString& locale);

// A new label set for the locale's language. Any language but the four is a
// programming error: std::invalid_argument.
std::unique_ptr<L10n> lookupL10n(const QString& locale);

// The language whose labels the app shows for a chosen locale: its own when
// supported, otherwise the first supported one.
QString resolveL10nLanguage(const QString& locale);

} // namespace tessaly::core

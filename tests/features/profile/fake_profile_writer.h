/*
 * Stands in for the service that saves a profile, keeping what it was given in public fields for
 * the test to compare. Every fetch and write first goes through step(), which notes its name and
 * may raise, and only then stores its values. FakeWriterScope installs one such writer for the
 * forms under test and removes it at the end.
 */
#pragma once

#include "core/matrix/matrix_service_error.h"
#include "features/profile/editors/profile_writer.h"

#include <QStringList>

namespace tessaly::features::profile {

// Records every write in order; the step named in failAt raises instead.
class FakeProfileWriter : public ProfileWriter {
public:
    QString userId = QStringLiteral("@an:devserver");
    core::ExtendedProfile fetched;
    // Compared with the step names used below, such as "bio" or "avatar"; left empty it matches
    // none, so nothing fails.
    QString failAt;
    QStringList steps;
    QString displayName;
    core::ContactProfileFields fields;
    std::optional<QString> profileBio;
    QString separateBio;
    QJsonObject record;
    QByteArray avatarBytes;
    QString avatarName;

    QString signedInUserId() const override { return userId; }
    QCoro::Task<core::ExtendedProfile> fetchExtendedProfile(QString, QString fallbackDisplayName) override
    {
        step(QStringLiteral("fetch"));
        core::ExtendedProfile answer = fetched;
        // The name the caller passed is put into the answer, so a test can see which fallback
        // reached the service.
        answer.insert(QStringLiteral("fallback"), fallbackDisplayName);
        co_return answer;
    }
    QCoro::Task<void> updateDisplayName(QString name) override
    {
        step(QStringLiteral("displayName"));
        displayName = name;
        co_return;
    }
    // The bio that travels with the contact fields is kept apart from the one saved by
    // saveUserBio, so a test can tell which way it was written.
    QCoro::Task<void> saveExtendedContactProfile(core::ContactProfileFields written, std::optional<QString> bio) override
    {
        step(QStringLiteral("contactProfile"));
        fields = written;
        profileBio = bio;
        co_return;
    }
    QCoro::Task<void> saveUserBio(QString bio) override
    {
        step(QStringLiteral("bio"));
        separateBio = bio;
        co_return;
    }
    QCoro::Task<void> saveMetadataRecord(QString, QJsonObject written) override
    {
        step(QStringLiteral("metadata"));
        record = written;
        co_return;
    }
    QCoro::Task<void> updateAvatar(QByteArray bytes, QString fileName) override
    {
        step(QStringLiteral("avatar"));
        avatarBytes = bytes;
        avatarName = fileName;
        co_return;
    }

private:
    void step(const QString& name)
    {
        // Noted before the check, so a refused step is still the last entry. With failAt set to
        // "bio", steps ends in "bio" while separateBio keeps its old value.
        steps << name;
        if (name == failAt)
            throw core::MatrixServiceError(QStringLiteral("refused at ") + name);
    }
};

// Every form made while it lives writes through the fake.
class FakeWriterScope {
public:
    FakeWriterScope() : writer(std::make_shared<FakeProfileWriter>())
    {
        // Each call hands out the same writer, so several forms add to one list of steps. A form
        // may hold on to it after the scope has ended.
        setProfileWriterFactoryForTesting([shared = writer] { return shared; });
    }
    // Clears the factory and does not bring back an earlier one, so scopes are not meant to be
    // nested.
    ~FakeWriterScope() { setProfileWriterFactoryForTesting(nullptr); }
    std::shared_ptr<FakeProfileWriter> writer;
};

} // namespace tessaly::features::profile

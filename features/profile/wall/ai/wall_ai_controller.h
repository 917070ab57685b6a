#pragma once

#include "core/ai/ai_config.h"
#include "core/utils/pending_answer.h"

#include <QCoroTask>
#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {
class DirectAIClient;
}

namespace tessaly::features::profile {

struct ProfileSummaryInput;

// Where the wall's editors and AI assists save, ask and send.
struct WallAiDeps {
    // The signed-in user's own AI configuration.
    std::function<QCoro::Task<core::AIConfig>()> loadConfig;
    core::DirectAIClient* client = nullptr;
    // Writes of the own social profile; a failure reaches the caller.
    std::function<QCoro::Task<void>(QString)> saveBio;
    std::function<QCoro::Task<void>(QString)> saveWorkStatus;
    // The direct room with the user; empty without a room service.
    std::function<QCoro::Task<QString>(QString)> openDirectRoom;
    std::function<QCoro::Task<void>(QString, QString)> sendText;

    // The process-wide services.
    static WallAiDeps standard();
};

// The bio and work status editors and the AI assists of one wall. It lives
// as long as the wall: a request still ends after its dialog has closed.
// Each dialog takes a token when it opens; what concerns one dialog names
// its token, so a later dialog never takes an earlier one's answer.
//
// The wall is read for isMe, currentUserId and userId; changes to it are
// signalled, and the wall's view applies them.
class WallAiController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* wall READ wall WRITE setWall NOTIFY wallChanged)
    // Where the snack bars show.
    Q_PROPERTY(QQuickItem* host READ host WRITE setHost NOTIFY hostChanged)
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor_ NOTIFY primaryColorChanged)
    // Each: title, bio.
    Q_PROPERTY(QVariantList bioStyles READ bioStyles CONSTANT)
    // Each: icon, title, description, status (as stored).
    Q_PROPERTY(QVariantList workStatuses READ workStatuses CONSTANT)
    // The tokens of the dialogs whose request runs.
    Q_PROPERTY(QVariantList busyDialogs READ busyDialogs NOTIFY busyChanged)

public:
    explicit WallAiController(QObject* parent = nullptr);
    WallAiController(WallAiDeps deps, QObject* parent);
    ~WallAiController() override;

    QObject* wall() const { return wall_; }
    void setWall(QObject* wall);
    QQuickItem* host() const { return host_; }
    void setHost(QQuickItem* host);
    static QVariantList bioStyles();
    static QVariantList workStatuses();
    QVariantList busyDialogs() const;
    // What controllers made from QML use from then on; null restores the standard services.
    static void setDepsForTesting(std::function<WallAiDeps()> make);

    Q_INVOKABLE int openDialog();
    // The dialog went: a notice it still asked is refused.
    Q_INVOKABLE void closeDialog(int token);

    Q_INVOKABLE int bioLength(const QString& text) const;
    Q_INVOKABLE QString limitedBioDraft(const QString& text) const;
    // The editor's text, trimmed; an empty one only closes the editor.
    Q_INVOKABLE void saveEditedBio(int token, const QString& text);
    Q_INVOKABLE void chooseBioStyle(int token, int index);
    // Its failures show in the dialog's messages while it is there.
    Q_INVOKABLE void generateBio(int token, const QString& request, QQuickItem* messages);

    // The status as stored; empty removes it.
    Q_INVOKABLE void applyWorkStatus(const QString& status);
    // The stored form of a typed status; empty for a blank text.
    Q_INVOKABLE QString customWorkStatus(const QString& typed) const;

    // The summary dialog's derived values and its first summary and
    // openers, from displayName, identity, bio, sharedGroupCount, postCount,
    // recentPostTexts, workStatus.
    Q_INVOKABLE QVariantMap profileSummary(const QVariantMap& input) const;
    Q_INVOKABLE void analyseProfile(int token, const QVariantMap& input);
    Q_INVOKABLE void answerConsent(int token, bool accepted);
    Q_INVOKABLE void sendIcebreaker(const QString& text, const QString& cleanName);

Q_SIGNALS:
    void wallChanged();
    void hostChanged();
    void primaryColorChanged();
    void busyChanged();
    void closeRequested(int token);
    void localBioChanged(const QString& bio);
    void localWorkStatusChanged(const QString& status);
    // Asked before a colleague's profile goes to a provider not yet allowed.
    void consentRequested(int token, const QString& notice);
    // Empty parts keep what the dialog shows.
    void analysed(int token, const QString& summary, const QStringList& icebreakers);
    void roomOpenRequested(const QString& path);

private:
    using Deps = std::shared_ptr<const WallAiDeps>;
    // Whose bio a save writes, taken when it starts.
    struct BioTarget {
        bool ownWall = false;
        QString userId;
    };

    // The failure's text, none once saved.
    static QCoro::Task<std::optional<QString>> storeBio(Deps deps, QString userId, bool ownWall, QString bio);
    static QCoro::Task<void> saveBioTask(QPointer<WallAiController> self, Deps deps, BioTarget target, int token,
                                         QString bio, QString successText);
    QCoro::Task<void> generateTask(QPointer<WallAiController> self, int token, QString request,
                                   QPointer<QQuickItem> messages);
    QCoro::Task<void> applyStatusTask(QPointer<WallAiController> self, QString status);
    QCoro::Task<void> analyseTask(QPointer<WallAiController> self, int token, QVariantMap input);
    QCoro::Task<bool> consentFor(QPointer<WallAiController> self, int token, core::AIConfig config);
    QCoro::Task<void> icebreakerTask(QPointer<WallAiController> self, QString userId, QString text,
                                     QString cleanName);

    BioTarget bioTarget() const;
    QString wallText(const char* name) const;
    bool ownWall() const;
    void setBusy(int token, bool busy);
    void say(const QString& text, const QColor& background = {}, bool error = false,
             QQuickItem* where = nullptr) const;
    void sayError(const QString& text) const;

    Deps deps_;
    QPointer<QObject> wall_;
    QPointer<QQuickItem> host_;
    QColor primaryColor_;
    int lastToken_ = 0;
    QSet<int> open_;
    QSet<int> busy_;
    QHash<int, std::shared_ptr<core::PendingAnswer<bool>>> consents_;
};

} // namespace tessaly::features::profile

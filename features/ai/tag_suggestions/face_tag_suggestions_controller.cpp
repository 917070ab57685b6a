/*
 * Backs a QML screen that suggests whom to tag in a photo. The status texts are read from the
 * notifier's current state, and its changes reach QML through stateChanged. Actions and photo
 * analysis pass through guarded, which shows the busy text, turns an exception into errorText_ and
 * reports success; it does not check busy_ itself, so the entry points do that first. A pick goes
 * from pickPhoto through analyzePhoto to findFaces, which replaces the photo, suggestions, labels
 * and selection together.
 */
#include "features/ai/tag_suggestions/face_tag_suggestions_controller.h"

#include "core/media/bounded_image_decoder.h"
#include "core/face/face_directory_exception.h"
#include "core/face/face_template_list.h"
#include "core/services/guarded_zone.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/state/view_providers.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <cmath>

namespace tessaly::features::ai {

using namespace Qt::StringLiterals;
using core::FaceConsentStatus;
using core::FaceTagService;

namespace {

// One process-wide value, made on first use, so inputs given through setInputs reach every
// controller, and a pick reads them when it needs them.
TagSuggestionInputs& suggestionInputs()
{
    static TagSuggestionInputs current;
    return current;
}

QString statusName(FaceConsentStatus status)
{
    switch (status) {
    case FaceConsentStatus::active:
        return u"active"_s;
    case FaceConsentStatus::renewalDue:
        return u"renewalDue"_s;
    case FaceConsentStatus::expired:
        return u"expired"_s;
    case FaceConsentStatus::off:
        break;
    }
    return u"off"_s;
}

} // namespace

FaceTagSuggestionsController::FaceTagSuggestionsController(QObject* parent)
    : FaceTagSuggestionsController(*platform::viewProviders(), parent)
{
}

FaceTagSuggestionsController::FaceTagSuggestionsController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
    // Listening creates the notifier, which loads with a maintenance run.
    subscription_ = providers_.listen(core::faceTagProvider, [this](auto&) { Q_EMIT stateChanged(); });
}

void FaceTagSuggestionsController::setInputs(TagSuggestionInputs given)
{
    suggestionInputs() = std::move(given);
}

QString FaceTagSuggestionsController::photoMimeType(const QString& name)
{
    return name.toLower().endsWith(u".png"_s) ? u"image/png"_s : u"image/jpeg"_s;
}

core::FaceTagNotifier& FaceTagSuggestionsController::notifier() const
{
    return providers_.read(core::faceTagProvider);
}

// Can be empty, and each getter built on it picks its own fallback, such as "off" or an empty
// line.
std::optional<core::FaceTagState> FaceTagSuggestionsController::state() const
{
    return notifier().value().value;
}

bool FaceTagSuggestionsController::loading() const
{
    return notifier().value().isLoading();
}

QString FaceTagSuggestionsController::loadError() const
{
    const auto& value = notifier().value();
    return loadFailure_.text(value.hasError() ? value.error : nullptr);
}

QString FaceTagSuggestionsController::status() const
{
    const auto current = state();
    return statusName(current ? current->status : FaceConsentStatus::off);
}

bool FaceTagSuggestionsController::hasTemplates() const
{
    const auto current = state();
    return current && current->templateCount > 0;
}

QString FaceTagSuggestionsController::statusTitle() const
{
    return hasTemplates() ? u"Đã bật & Sẵn sàng"_s : u"Đã đồng ý thỏa thuận"_s;
}

QString FaceTagSuggestionsController::consentLine() const
{
    const auto current = state();
    if (!current || !current->consent)
        return {};
    const QString format = u"dd/MM/yyyy"_s;
    return u"Đồng ý ngày "_s + current->consent->agreedAt.toString(format) + u" · hết hạn "_s
           + current->consent->expiresAt.toString(format);
}

// A missing state is read as a default FaceTagState, so the line keeps its shape before the first
// load.
QString FaceTagSuggestionsController::countsLine() const
{
    const auto current = state();
    const core::FaceTagState shown = current.value_or(core::FaceTagState{});
    const QString colleagues = u" · Đồng nghiệp đã bật: "_s + QString::number(shown.directorySize);
    if (shown.templateCount == 0)
        return u"Mẫu trên thiết bị này: Chưa có"_s + colleagues;
    return u"Mẫu của bạn: "_s + QString::number(shown.templateCount) + colleagues;
}

QString FaceTagSuggestionsController::lastSyncLine() const
{
    const auto current = state();
    if (!current || !current->lastSync)
        return {};
    return u"Đồng bộ lần cuối: "_s + current->lastSync->toString(u"HH:mm dd/MM"_s);
}

QString FaceTagSuggestionsController::labelOf(const QString& userId) const
{
    return labels_.value(userId, userId);
}

QVariantList FaceTagSuggestionsController::faces() const
{
    QVariantList frames;
    for (const core::FaceSuggestion& suggestion : suggestions_) {
        const core::DetectedFace& face = suggestion.face;
        frames.append(QVariantMap{{u"x"_s, face.x},
                                  {u"y"_s, face.y},
                                  {u"width"_s, face.width},
                                  {u"height"_s, face.height},
                                  {u"matched"_s, suggestion.match.has_value()},
                                  {u"label"_s, suggestion.match ? labelOf(suggestion.match->userId) : QString()}});
    }
    return frames;
}

// Skips unmatched faces, so rows can be fewer than faces. Two faces matched to one user give two
// rows that share a userId and are ticked together, since selected_ holds ids and not faces. A
// score of 0.874 becomes lround(87.4), shown as 87%.
QVariantList FaceTagSuggestionsController::rows() const
{
    QVariantList rows;
    for (const core::FaceSuggestion& suggestion : suggestions_) {
        if (!suggestion.match)
            continue;
        const QString& userId = suggestion.match->userId;
        rows.append(QVariantMap{
            {u"userId"_s, userId},
            {u"label"_s, labelOf(userId)},
            {u"similarity"_s, u"Độ giống "_s + QString::number(std::lround(suggestion.match->score * 100)) + u"%"_s},
            {u"checked"_s, selected_.contains(userId)}});
    }
    return rows;
}

// Counts matched faces and not people: three faces of which two match the same user read as 3
// faces and 2 suggestions, while createPostText counts that user once.
QString FaceTagSuggestionsController::summaryLine() const
{
    if (suggestions_.empty())
        return u"Không thấy khuôn mặt nào trong ảnh."_s;
    const auto matched = std::count_if(suggestions_.begin(), suggestions_.end(),
                                       [](const core::FaceSuggestion& suggestion) { return suggestion.match; });
    return QString::number(suggestions_.size()) + u" khuôn mặt · "_s + QString::number(matched) + u" gợi ý"_s;
}

// Also true when suggestions_ is empty, because none_of holds for an empty range; summaryLine
// tells that case apart.
bool FaceTagSuggestionsController::allUnmatched() const
{
    return std::none_of(suggestions_.begin(), suggestions_.end(),
                        [](const core::FaceSuggestion& suggestion) { return suggestion.match.has_value(); });
}

QString FaceTagSuggestionsController::createPostText() const
{
    if (selected_.isEmpty())
        return u"Tạo bài đăng với ảnh này"_s;
    return u"Tạo bài đăng và gắn thẻ "_s + QString::number(selected_.size()) + u" người"_s;
}

QCoro::Task<bool> FaceTagSuggestionsController::guarded(QString text, std::function<QCoro::Task<void>()> action)
{
    // The controller can be destroyed while the action is awaited. This pointer then becomes null,
    // and no member may be touched after the wait until it has been checked.
    QPointer<FaceTagSuggestionsController> self(this);
    busy_ = true;
    busyText_ = text;
    errorText_.clear();
    Q_EMIT busyChanged();
    std::optional<QString> failure;
    try {
        co_await action();
    } catch (const std::exception& error) {
        failure = core::shownFaceError(error);
    }
    if (!self)
        co_return false;
    if (failure)
        errorText_ = *failure;
    // The flag and text are reset before the signal, so a handler sees the idle state together
    // with any new error.
    busy_ = false;
    busyText_.clear();
    Q_EMIT busyChanged();
    co_return !failure;
}

QCoro::Task<void> FaceTagSuggestionsController::runOnService(QString text, NotifierCall call, bool clearsPhoto)
{
    QPointer<FaceTagSuggestionsController> self(this);
    // The work captures the notifier and not this, so the call itself does not reach through a
    // controller that may be gone.
    core::FaceTagNotifier* holder = &notifier();
    // Named: this compiler's coroutines destroy temporaries of an awaited call twice.
    std::function<QCoro::Task<void>()> work = [holder, call] { return call(*holder); };
    const bool done = co_await guarded(std::move(text), std::move(work));
    if (self && done && clearsPhoto)
        clearPhoto();
}

// A request made while another runs is dropped, not queued. QCoro tasks start at once, so busy_ is
// already set when runOnService first suspends, and a second click cannot slip in between.
void FaceTagSuggestionsController::runAction(const QString& text, Action action, bool clearsPhoto)
{
    if (busy_)
        return;
    NotifierCall call = [action](core::FaceTagNotifier& holder) { return holder.run(action); };
    core::spawn(runOnService(text, std::move(call), clearsPhoto));
}

// The parsed vectors serve only as a check: a list that cannot be read or is empty ends here
// without a message, and the notifier receives the original QVariant.
void FaceTagSuggestionsController::enableWith(const QVariant& templates, const QString& text)
{
    const std::optional<std::vector<core::FaceVector>> vectors = core::faceTemplatesOfList(templates);
    if (busy_ || !vectors || vectors->empty())
        return;
    NotifierCall call = [templates](core::FaceTagNotifier& holder) { return holder.enableWithTemplates(templates); };
    core::spawn(runOnService(text, std::move(call)));
}

void FaceTagSuggestionsController::enableWithTemplates(const QVariant& templates)
{
    enableWith(templates, u"Đang bật và gửi mẫu (đã mã hoá) vào phòng Danh bạ..."_s);
}

void FaceTagSuggestionsController::reenrollWithTemplates(const QVariant& templates)
{
    enableWith(templates, u"Đang cập nhật mẫu..."_s);
}

void FaceTagSuggestionsController::renew()
{
    runAction(u"Đang gia hạn..."_s, [](FaceTagService& service) { return service.renew(); });
}

void FaceTagSuggestionsController::sync()
{
    runAction(u"Đang đồng bộ danh bạ..."_s, [](FaceTagService& service) { return service.sync(); });
}

// The last argument clears the photo once the withdrawal succeeds, so matches found before it do
// not stay on screen; a failed withdrawal keeps them.
void FaceTagSuggestionsController::withdraw()
{
    runAction(u"Đang thu hồi và xoá dữ liệu khuôn mặt..."_s,
              [](FaceTagService& service) { return service.withdraw(); }, true);
}

// Each early return is silent: no selector, no chosen path, an unreadable file and an empty file
// all leave the current photo and errorText_ as they were.
void FaceTagSuggestionsController::pickPhoto()
{
    if (busy_)
        return;
    plugins::FileSelectorPlugin* files = suggestionInputs().files;
    if (!files)
        files = plugins::PluginRegistry::installedPlugin<plugins::FileSelectorPlugin>();
    if (!files)
        return;
    const QStringList paths =
        files->openFiles(u"Chọn ảnh"_s, {{u"Ảnh"_s, {u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s, u"bmp"_s}}}, false);
    if (paths.isEmpty())
        return;
    QFile file(paths.front());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    const QString name = QFileInfo(paths.front()).fileName();
    if (!bytes.isEmpty())
        core::spawn(analyzePhoto(bytes, name.isEmpty() ? u"anh.jpg"_s : name));
}

QCoro::Task<void> FaceTagSuggestionsController::analyzePhoto(QByteArray bytes, QString name)
{
    const std::shared_ptr<FaceTagService> service = notifier().service();
    if (!service || bytes.isEmpty() || busy_)
        co_return;
    const auto current = state();
    // Only a missing state or "off" selects the demonstration; an expired or renewalDue status
    // still goes to suggest. The choice is fixed before any waiting, so a later state change does
    // not alter it.
    const bool demonstration = !current || current->status == FaceConsentStatus::off;
    // A plain lambda, not a coroutine: findFaces takes its arguments by value, so its own frame
    // keeps the service, bytes and name alive while it waits.
    std::function<QCoro::Task<void>()> work = [this, service, bytes, name, demonstration] {
        return findFaces(service, bytes, name, demonstration);
    };
    QString text = u"Đang tìm khuôn mặt trên máy..."_s;
    co_await guarded(std::move(text), std::move(work));
}

// Works on locals until the last wait is over. An exception or a destroyed controller therefore
// leaves the earlier photo, suggestions and selection whole, and QML gets one signal for the
// finished set.
QCoro::Task<void> FaceTagSuggestionsController::findFaces(std::shared_ptr<FaceTagService> service, QByteArray bytes,
                                                          QString name, bool demonstration)
{
    QPointer<FaceTagSuggestionsController> self(this);
    QImage decoded = core::decodeImageBounded(bytes);
    std::vector<core::FaceSuggestion> found;
    if (demonstration)
        found = co_await service->demonstrate(decoded);
    else
        found = co_await service->suggest(decoded);
    if (!self)
        co_return;
    QHash<QString, QString> labels;
    QStringList selected;
    std::function<std::unique_ptr<FaceMemberRooms>()> roomsOf = suggestionInputs().memberRooms;
    if (!roomsOf)
        roomsOf = signedInFaceMemberRooms;
    std::unique_ptr<FaceMemberRooms> rooms;
    // Labels each matched user once and starts with all of them selected. With matches a, b, a the
    // second a is skipped, so selected is [a, b]. The rooms are requested at the first match, so a
    // photo without matches never asks for them.
    for (const core::FaceSuggestion& suggestion : found) {
        if (!suggestion.match || labels.contains(suggestion.match->userId))
            continue;
        if (!rooms)
            rooms = roomsOf();
        labels.insert(suggestion.match->userId, faceUserLabel(rooms.get(), suggestion.match->userId));
        selected.append(suggestion.match->userId);
    }
    photo_ = std::move(decoded);
    photoBytes_ = bytes;
    photoName_ = name;
    suggestions_ = std::move(found);
    labels_ = std::move(labels);
    selected_ = std::move(selected);
    Q_EMIT photoChanged();
}

// photoName_ is left as it is; composerOptions looks at the bytes first, so the old name is not
// handed out.
void FaceTagSuggestionsController::clearPhoto()
{
    photo_ = QImage();
    photoBytes_.clear();
    suggestions_.clear();
    labels_.clear();
    selected_.clear();
    Q_EMIT photoChanged();
}

// The early return keeps ids unique in selected_ and avoids a signal without a change. Unticking
// and ticking again moves a person to the end: [a, b] becomes [b] and then [b, a].
void FaceTagSuggestionsController::setSelected(const QString& userId, bool selected)
{
    if (selected == selected_.contains(userId))
        return;
    if (selected)
        selected_.append(userId);
    else
        selected_.removeAll(userId);
    Q_EMIT photoChanged();
}

QVariantMap FaceTagSuggestionsController::composerOptions() const
{
    if (photoBytes_.isEmpty())
        return {};
    const QVariantMap file{{u"bytes"_s, photoBytes_},
                           {u"name"_s, photoName_},
                           {u"mimeType"_s, photoMimeType(photoName_)},
                           {u"size"_s, photoBytes_.size()},
                           {u"kind"_s, u"image"_s}};
    return {{u"initialFiles"_s, QVariantList{file}}, {u"initialMentions"_s, selected_}};
}

} // namespace tessaly::features::ai

#pragma once

#include "shared/widgets/feedback/page_controller.h"

#include <QCoroTask>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The report of one post with one of the fixed reasons, filed in the
// reporter's own account data. A filed report is confirmed and closes the
// page; a refused one keeps the page and the choice for another try.
class ReportPostController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId MEMBER postId_ NOTIFY postIdChanged)
    Q_PROPERTY(QString languageCode MEMBER languageCode_ NOTIFY languageCodeChanged)
    // The reasons in display order; the chosen text itself is filed.
    Q_PROPERTY(QStringList reasons READ reasons CONSTANT)
    Q_PROPERTY(QString selectedReason READ selectedReason WRITE setSelectedReason NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

public:
    explicit ReportPostController(QObject* parent = nullptr);
    ReportPostController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    static QStringList reasons();
    QString selectedReason() const { return selectedReason_; }
    void setSelectedReason(const QString& reason);
    bool submitting() const { return submitting_; }
    bool canSubmit() const { return !submitting_ && !selectedReason_.isEmpty(); }

    Q_INVOKABLE void submit();

Q_SIGNALS:
    void postIdChanged();
    void languageCodeChanged();
    void changed();
    // The report is filed: the page closes.
    void filed();

private:
    QCoro::Task<void> file(QString postId, QString reason);
    void showFiled() const;

    QString postId_;
    QString languageCode_ = QStringLiteral("vi");
    QString selectedReason_;
    bool submitting_ = false;
};

} // namespace tessaly::features::social

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::platform::router {

using PathParameters = QHash<QString, QString>;

// A path pattern such as "/chats/:chatId". Literal segments match without
// regard to letter case; a ":name" segment matches one non-empty segment and
// keeps its value as written.
class RoutePattern {
  public:
    explicit RoutePattern(QString pattern);

    const QString& text() const { return text_; }
    // The parameters of decoded path segments that match the whole pattern.
    std::optional<PathParameters> match(const QStringList& segments) const;
    // The path with each parameter encoded; throws std::invalid_argument when
    // one is missing or empty.
    QString fill(const PathParameters& parameters) const;

  private:
    QString text_;
    QStringList segments_;
};

} // namespace tessaly::platform::router

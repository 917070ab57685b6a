/*
 * Exposes one message body to QML as inputs, finished spans and the state of folding. Three
 * signals split the work: inputsChanged for what the caller sets, presentationChanged for values
 * computed on read, and contentChanged for newly built spans. Since the computed values are not
 * stored, each change they depend on has to send presentationChanged. The class is a QML parser
 * status so that it learns when its initial properties are set.
 */
#pragma once

#include "shared/widgets/rich_text/inline_span.h"
#include "shared/widgets/rich_text/rich_text.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::widgets {

// What VeskaMentionText.qml shows for one message body: the spans (built
// once per body, theme, style and participant count, highlighted on top)
// and whether a long body is collapsed.
class VeskaMentionTextState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY inputsChanged)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY inputsChanged)
    Q_PROPERTY(bool ownMessage READ ownMessage WRITE setOwnMessage NOTIFY inputsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY inputsChanged)
    // A caller's text style; unset, the default body style applies.
    Q_PROPERTY(QFont textFont READ textFont WRITE setTextFont RESET resetTextFont NOTIFY inputsChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY inputsChanged)
    Q_PROPERTY(QString highlightQuery READ highlightQuery WRITE setHighlightQuery NOTIFY inputsChanged)
    Q_PROPERTY(tessaly::widgets::RichText content READ content NOTIFY contentChanged)
    Q_PROPERTY(QColor linkColor READ linkColor NOTIFY presentationChanged)
    Q_PROPERTY(bool shouldCollapse READ shouldCollapse NOTIFY presentationChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY presentationChanged)
    Q_PROPERTY(bool collapsed READ collapsed NOTIFY presentationChanged)
    // The lines shown: 12 while collapsed, else all (0).
    Q_PROPERTY(int maximumLineCount READ maximumLineCount NOTIFY presentationChanged)

public:
    // Lower than the 14 lines that trigger folding, so a plain body of 15 lines hides three, never
    // just one.
    static constexpr int kCollapsedLines = 12;

    explicit VeskaMentionTextState(QObject* parent = nullptr);

    // Over 900 UTF-16 code units or over 14 lines.
    static bool shouldCollapse(const QString& body);

    QString text() const { return text_; }
    void setText(const QString& text);
    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    bool ownMessage() const { return ownMessage_; }
    void setOwnMessage(bool own);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    QColor primaryColor() const { return primary_; }
    void setPrimaryColor(const QColor& color);
    // An unset font reads as a default QFont, so a caller cannot tell the two apart here.
    QFont textFont() const { return textFont_.value_or(QFont()); }
    void setTextFont(const QFont& font);
    void resetTextFont();
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    QString highlightQuery() const { return highlightQuery_; }
    void setHighlightQuery(const QString& query);

    RichText content() const { return content_; }
    // A fixed light blue in dark mode, else primaryColor, which is an invalid colour until it is
    // set.
    QColor linkColor() const;
    QColor bodyColor() const;
    bool shouldCollapse() const { return shouldCollapse(text_); }
    bool expanded() const { return expanded_; }
    // An active search unfolds the body, so that a hit below the twelfth line can be seen.
    // Clearing the query folds it again unless the user expanded it.
    bool collapsed() const { return shouldCollapse() && !expanded_ && highlightQuery_.isEmpty(); }
    int maximumLineCount() const { return collapsed() ? kCollapsedLines : 0; }

    // Changes only how much is shown; the spans stay as they are and build is not called.
    Q_INVOKABLE void toggleExpanded();

    // Required by QQmlParserStatus; the member initialisers already give the starting state.
    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void inputsChanged();
    void contentChanged();
    void presentationChanged();

private:
    // What the cached spans were built from. The defaulted comparison covers each field, so a new
    // input that affects the spans needs a field here, or a change to it would leave old spans on
    // show.
    struct CacheKey {
        QString text;
        QString roomId;
        bool dark = false;
        SpanStyle style;
        QColor link;
        bool ownMessage = false;
        qsizetype participantCount = 0;
        bool operator==(const CacheKey&) const = default;
    };

    // Defined in the source file, so only code there can instantiate it; setters have to stay in
    // that file.
    template <class T>
    void setInput(T& member, const T& value);
    void build();
    SpanStyle style() const;

    QString text_;
    QString roomId_;
    bool ownMessage_ = false;
    bool dark_ = false;
    QColor primary_;
    // Empty means no caller style, which selects the default body style.
    std::optional<QFont> textFont_;
    QColor textColor_;
    QString highlightQuery_;
    // Changed by toggleExpanded alone, so it survives a change of text.
    bool expanded_ = false;
    bool complete_ = false;
    // Set and cleared together with cached_; the pair describes one build.
    std::optional<CacheKey> cacheKey_;
    // Spans without the search highlight. They are const and shared, so highlighting must not
    // alter them.
    std::shared_ptr<const InlineSpan> cached_;
    RichText content_;
};

} // namespace tessaly::widgets

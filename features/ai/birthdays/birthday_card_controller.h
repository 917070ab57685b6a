#pragma once

#include "birthday_card.h"
#include "birthday_card_texts.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::ai {

// The card for one colleague: the wish (written or by AI), the tone, the
// template or an AI picture, the signature, and the send into the direct chat.
class BirthdayCardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY changed)
    Q_PROPERTY(QString wish READ wish WRITE setWish NOTIFY changed)
    Q_PROPERTY(QString signature READ signature WRITE setSignature NOTIFY changed)
    Q_PROPERTY(int templateIndex READ templateIndex NOTIFY changed)
    Q_PROPERTY(int toneIndex READ toneIndex WRITE setToneIndex NOTIFY changed)
    Q_PROPERTY(QByteArray aiBackground READ aiBackground NOTIFY changed)
    Q_PROPERTY(QByteArray aiCard READ aiCard NOTIFY changed)
    Q_PROPERTY(bool writingWish READ writingWish NOTIFY changed)
    Q_PROPERTY(bool paintingBackground READ paintingBackground NOTIFY changed)
    Q_PROPERTY(bool drawingCard READ drawingCard NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString aiNote READ aiNote NOTIFY changed)
    Q_PROPERTY(QStringList toneLabels READ toneLabels CONSTANT)
    Q_PROPERTY(QStringList templateLabels READ templateLabels CONSTANT)

public:
    explicit BirthdayCardController(QObject* parent = nullptr);
    explicit BirthdayCardController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString userId() const { return userId_; }
    void setUserId(const QString& userId);
    QString displayName() const { return displayName_; }
    void setDisplayName(const QString& name);
    QString wish() const { return wish_; }
    void setWish(const QString& wish);
    QString signature() const { return signature_; }
    void setSignature(const QString& signature);
    int templateIndex() const { return static_cast<int>(template_); }
    int toneIndex() const { return static_cast<int>(tone_); }
    void setToneIndex(int index);
    QByteArray aiBackground() const { return aiBackground_; }
    QByteArray aiCard() const { return aiCard_; }
    bool writingWish() const { return writingWish_; }
    bool paintingBackground() const { return paintingBackground_; }
    bool drawingCard() const { return drawingCard_; }
    bool sending() const { return sending_; }
    bool busy() const { return writingWish_ || paintingBackground_ || drawingCard_ || sending_; }
    QString aiNote() const { return aiNote_; }
    QStringList toneLabels() const;
    QStringList templateLabels() const;

    // The template in place of any AI picture.
    Q_INVOKABLE void chooseTemplate(int index);
    Q_INVOKABLE void dropAiCard();
    Q_INVOKABLE void dropAiBackground();
    Q_INVOKABLE void writeWish();
    // After the illustration notice of the given screen.
    Q_INVOKABLE void paintBackground(QQuickItem* context);
    // False, with a message, when there is no wish to paint.
    Q_INVOKABLE bool readyForAiCard();
    // Once the user confirmed sending the texts.
    Q_INVOKABLE void drawFullCard();
    Q_INVOKABLE void send();

    // The card as the preview draws it, with the trimmed texts.
    BirthdayCard card() const;
    // What is sent when no AI card replaces the template.
    QByteArray renderPng() const;

Q_SIGNALS:
    void changed();
    void snack(const QString& message);
    // The card reached the room.
    void sent(const QString& message, const QString& roomId);

private:
    QString mySignature() const;
    QCoro::Task<void> runWriteWish();
    QCoro::Task<void> runPaintBackground(QPointer<QQuickItem> context);
    QCoro::Task<void> runDrawFullCard();
    QCoro::Task<void> runSend();

    platform::ProviderContainer& providers_;
    // The own profile may arrive after the screen opened.
    platform::Subscription profile_;
    QString userId_;
    QString displayName_;
    QString wish_;
    QString signature_;
    // What the signature was filled with; an edit keeps the user's text.
    QString filledSignature_;
    BirthdayCardTemplate template_ = BirthdayCardTemplate::balloons;
    BirthdayWishTone tone_ = BirthdayWishTone::warm;
    QByteArray aiBackground_;
    QByteArray aiCard_;
    bool writingWish_ = false;
    bool paintingBackground_ = false;
    bool drawingCard_ = false;
    bool sending_ = false;
    QString aiNote_;
};

} // namespace tessaly::features::ai

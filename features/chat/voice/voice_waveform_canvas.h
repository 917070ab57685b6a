#pragma once

#include "features/chat/voice/voice_waveform_geometry.h"

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// Draws a voice waveform: a message's bars with their progress, or the
// recorder's live bars, which take the played colour as their base.
class VoiceWaveformCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<qreal> samples MEMBER samples_ NOTIFY changed)
    Q_PROPERTY(bool live MEMBER live_ NOTIFY changed)
    Q_PROPERTY(qreal progress MEMBER progress_ NOTIFY changed)
    Q_PROPERTY(qreal phase MEMBER phase_ NOTIFY changed)
    Q_PROPERTY(bool dimmed MEMBER dimmed_ NOTIFY changed)
    Q_PROPERTY(QColor playedColor MEMBER playedColor_ NOTIFY changed)
    Q_PROPERTY(QColor unplayedColor MEMBER unplayedColor_ NOTIFY changed)
    // The bars drawn, as maps of x, y, width, height, alpha and played, for tests.
    Q_PROPERTY(QVariantList bars READ bars NOTIFY changed)

public:
    explicit VoiceWaveformCanvas(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
    QVariantList bars() const;

Q_SIGNALS:
    void changed();

private:
    QList<WaveformBar> currentBars() const;

    QList<qreal> samples_;
    bool live_ = false;
    qreal progress_ = 0;
    qreal phase_ = 0;
    bool dimmed_ = false;
    QColor playedColor_;
    QColor unplayedColor_;
};

} // namespace tessaly::features::chat

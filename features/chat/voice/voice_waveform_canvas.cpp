/*
 * Paints waveform bars whose geometry is computed afresh from the current properties for each
 * paint and each read of the bars property. Both go through the same helper, so the maps describe
 * what is drawn. Property and size changes all end in one signal, which schedules the repaint.
 */
#include "features/chat/voice/voice_waveform_canvas.h"

#include <QPainter>
#include <QPainterPath>

namespace tessaly::features::chat {

VoiceWaveformCanvas::VoiceWaveformCanvas(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &VoiceWaveformCanvas::changed, this, [this] { update(); });
    connect(this, &QQuickItem::widthChanged, this, &VoiceWaveformCanvas::changed);
    connect(this, &QQuickItem::heightChanged, this, &VoiceWaveformCanvas::changed);
}

QList<WaveformBar> VoiceWaveformCanvas::currentBars() const
{
    const QSizeF box(width(), height());
    return live_ ? liveWaveformBars(samples_, box, phase_, dimmed_) : playerWaveformBars(samples_, box, progress_);
}

void VoiceWaveformCanvas::paint(QPainter* painter)
{
    painter->setPen(Qt::NoPen);
    for (const WaveformBar& bar : currentBars()) {
        // Live bars come with played unset, so live_ has to be tested as well to give them the
        // played colour.
        QColor color = live_ || bar.played ? playedColor_ : unplayedColor_;
        // The two opacities multiply: a colour at 0.5 with a bar at 0.22 is drawn at 0.11.
        color.setAlphaF(float(color.alphaF() * bar.alpha));
        painter->setBrush(color);
        // Half the width as radius rounds the ends into semicircles.
        const qreal radius = bar.rect.width() / 2;
        painter->drawRoundedRect(bar.rect, radius, radius);
    }
}

QVariantList VoiceWaveformCanvas::bars() const
{
    QVariantList list;
    for (const WaveformBar& bar : currentBars())
        list.append(QVariantMap{{QStringLiteral("x"), bar.rect.x()},
                                {QStringLiteral("y"), bar.rect.y()},
                                {QStringLiteral("width"), bar.rect.width()},
                                {QStringLiteral("height"), bar.rect.height()},
                                {QStringLiteral("alpha"), bar.alpha},
                                {QStringLiteral("played"), bar.played}});
    return list;
}

} // namespace tessaly::features::chat

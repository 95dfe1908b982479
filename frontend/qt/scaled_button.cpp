#include "frontend/qt/scaled_button.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace frontend {

void ScaledButton::set_scale(qreal scale, QSize normal_size) {
    if (scale == scale_ && normal_size == normal_size_) return;
    scale_ = scale;
    normal_size_ = normal_size;
    update();
}

void ScaledButton::paintEvent(QPaintEvent* event) {
    if (scale_ == 1) {
        QPushButton::paintEvent(event);
        return;
    }
    // The style draws the button at its normal size into pixels as dense as the window shows
    // it, as it would for a high-density screen: it keeps its own pictures of the bevel per
    // density, so the edges stay sharp, where a scaled painter would stretch them.
    const qreal ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio * scale_);
    image.fill(Qt::transparent);
    {
        QStylePainter painter(&image, this);
        painter.setFont(font());
        QStyleOptionButton option;
        initStyleOption(&option);
        option.rect = QRect(QPoint(), normal_size_);
        painter.drawControl(QStyle::CE_PushButton, option);
    }
    image.setDevicePixelRatio(ratio);
    QPainter(this).drawImage(0, 0, image);
}

}  // namespace frontend

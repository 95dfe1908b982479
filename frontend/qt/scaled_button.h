// A push button that draws itself as it looks at the screen's normal size, scaled: its frame,
// its shading and its caption grow with the window as the painted elements do, and on a
// window twice the normal size it looks as on a screen of twice the pixel density. At the
// normal size it is a plain push button.
#pragma once

#include <QPushButton>

namespace frontend {

class ScaledButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // The button's size at the screen's normal size, and the scale the window shows it at.
    void set_scale(qreal scale, QSize normal_size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal scale_ = 1;
    QSize normal_size_;
};

}  // namespace frontend

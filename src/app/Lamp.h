#pragma once
// Lamp: a round indicator light of one colour, black until it is told otherwise.

#include <QColor>
#include <QWidget>

class Lamp final : public QWidget
{
    Q_OBJECT
public:
    explicit Lamp(QWidget* parent = nullptr);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::black;
};

#pragma once
// CompactTabStyle: the application's style with narrower side room in page tabs, so that the
// captions of every page fit the page area at the window's design width in both languages.

#include <QProxyStyle>

class CompactTabStyle final : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    [[nodiscard]] int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                                  const QWidget* widget = nullptr) const override;
};

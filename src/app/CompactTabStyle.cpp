/*
 * Cuts the tab bar's horizontal tab padding to a third of the base style's value, and passes every
 * other metric through unchanged.
 */
#include "app/CompactTabStyle.h"

int CompactTabStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                 const QWidget* widget) const
{
    if (metric == PM_TabBarTabHSpace)
        return QProxyStyle::pixelMetric(metric, option, widget) / 3;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

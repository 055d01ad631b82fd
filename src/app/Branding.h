#pragma once
// Branding: title and company text of the two brandings of the tool.

#include "core/GlobleVar.h"

// Sets TitleText and, under the customer branding, CompanyText. Returns whether the About entry
// of the help menu is shown (only under the customer branding).
inline bool ApplyBranding(ProgramState& s)
{
    const bool customer = s.BrandingCode == kCustomerBranding;
    if (customer) {
        s.CompanyText = s.pick(QStringLiteral("Zureriv Marlo"), QStringLiteral("上海马洛"));
        s.TitleText =
            s.pick(QStringLiteral("DTU Setting Software"), QStringLiteral("DTU 配置软件"));
    } else {
        s.TitleText =
            s.pick(QStringLiteral("Corvane Setting Software"), QStringLiteral("Corvane 配置软件"));
    }
    s.VersionText = QStringLiteral("V2.47");
    s.VersionDate = QStringLiteral("2017-2-16");
    return customer;
}

[[nodiscard]] inline QString WindowCaption(const ProgramState& s)
{
    return s.TitleText + QLatin1Char(' ') + s.VersionText;
}

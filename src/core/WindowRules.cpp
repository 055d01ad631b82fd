/*
 * Turns the current form state and program settings into show, hide and enable decisions on the
 * form view. WorkModePages only computes which pages a device kind shows, and ApplyWorkMode writes
 * that set to the form. The Apply functions read a list position, a check box or a setting and
 * switch the controls that depend on it. Where a field has a caption, the two local helpers switch
 * it together with its label.
 */
#include "core/WindowRules.h"

#include "core/Choices.h"
#include "core/FormView.h"
#include "core/GlobleVar.h"

namespace {

// For each device kind, one of these two lists is shown and the other is hidden.
const QStringList kDtuPages{"TabSheetLocal", "TabSheetApn", "TabSheetCom", "TabSheetDtuSms"};
const QStringList kSmsModemPages{"TabSheetSmsModem", "TabSheetSmsExtend", "TabSheetSmsSend"};
const QString kPositionPage = QStringLiteral("TabSheetPosition");
const QString kTimerPage = QStringLiteral("TabSheetTimer");

// The field must have a caption, because only then does the catalogue give it a control named
// field + "Label".
void showWithLabel(IFormView& form, const QString& field, bool shown)
{
    form.setVisible(field, shown);
    form.setVisible(field + QStringLiteral("Label"), shown);
}

void enableWithLabel(IFormView& form, const QString& field, bool enabled)
{
    form.setEnabled(field, enabled);
    form.setEnabled(field + QStringLiteral("Label"), enabled);
}

} // namespace

namespace WindowRules {

PageSet WorkModePages(int deviceKind, bool showJinWei)
{
    PageSet set;
    const bool dtu = deviceKind == 0;
    set.shown = dtu ? kDtuPages : kSmsModemPages;
    set.hidden = dtu ? kSmsModemPages : kDtuPages;
    (dtu && showJinWei ? set.shown : set.hidden) << kPositionPage;
    set.shown << kTimerPage;
    // The timer page is always added, so shown is never empty. The active page is TabSheetLocal
    // for a DTU and TabSheetSmsModem otherwise.
    set.active = set.shown.constFirst();
    return set;
}

QString ApplyWorkMode(IFormView& form, int deviceKind, bool showJinWei)
{
    const PageSet set = WorkModePages(deviceKind, showJinWei);
    for (const QString& page : set.shown)
        form.setVisible(page, true);
    for (const QString& page : set.hidden)
        form.setVisible(page, false);
    return set.active;
}

bool IsHttpModem(const IFormView& form)
{
    return form.itemIndex(QStringLiteral("ComboBox1")) == Choices::kDeviceTypeHttpModem;
}

void ApplyDeviceType(IFormView& form)
{
    const bool http = IsHttpModem(form);
    showWithLabel(form, QStringLiteral("Edit48"), http);
    showWithLabel(form, QStringLiteral("Edit49"), http);
}

void ApplyUserProtocol(IFormView& form)
{
    form.setVisible(QStringLiteral("PanelDeviceName"),
                    form.itemIndex(QStringLiteral("ComboBox7")) == Choices::kUserProtocolZjdl);
}

void ApplyMultiServerBox(IFormView& form)
{
    const bool on = form.checked(QStringLiteral("CheckBox4"));
    for (const char* field : {"ComboBox25", "Edit78", "Edit79", "Edit80", "Edit81"})
        enableWithLabel(form, QLatin1String(field), on);
}

void ApplyDataModeBox(IFormView& form)
{
    enableWithLabel(form, QStringLiteral("ComboBox15"), form.checked(QStringLiteral("CheckBox5")));
}

void ApplyProtect(IFormView& form, int protect)
{
    // Protect 9 unlocks both lists and 1 unlocks only User Protocol. Any other value, such as 0,
    // locks both.
    enableWithLabel(form, QStringLiteral("ComboBox1"), protect == 9);
    enableWithLabel(form, QStringLiteral("ComboBox7"), protect == 1 || protect == 9);
}

void ApplyLinkKind(IFormView& form, const ProgramState& state)
{
    // Over the network the network menu is shown and the search controls are hidden. The port
    // settings are disabled, while N12 and SpeedButton9 are enabled. Over the serial link all of
    // these are reversed.
    const bool network = state.isNetwork();
    form.setVisible(QStringLiteral("MenuNetwork"), network);
    form.setVisible(QStringLiteral("SpeedButtonSearch"), !network);
    form.setVisible(QStringLiteral("MenuSearch"), !network);
    form.setEnabled(QStringLiteral("MenuComSetting"), !network);
    form.setEnabled(QStringLiteral("N12"), network);
    form.setEnabled(QStringLiteral("SpeedButton9"), network);
}

void EnableNetworkSmsButtons(IFormView& form, const ProgramState& state)
{
    // Over the serial link the buttons keep whatever state they already have.
    if (!state.isNetwork())
        return;
    for (const char* button : {"SpeedButton18", "SpeedButton19", "SpeedButton20", "SpeedButton21"})
        form.setEnabled(QLatin1String(button), true);
}

QString SearchHint(const QString& caption, bool english)
{
    // Only the caption "Stop" gives the stop hint; any other caption gives the start hint.
    if (english)
        return caption != QLatin1String("Stop") ? QStringLiteral("Star Search")
                                                : QStringLiteral("Stop Search");
    return caption != QStringLiteral("停止") ? QStringLiteral("启动搜索")
                                             : QStringLiteral("停止搜索");
}

QString ExitCaption(bool english)
{
    return english ? QStringLiteral("Exit") : QStringLiteral("退出");
}

QString NetworkProtocolStatus(const ProgramState& state)
{
    // The Chinese prefix is used only when the language is "CN", so any other language gives, for
    // example, "Protocol：UDP".
    return state.pickCn(QStringLiteral("网络协议："), QStringLiteral("Protocol：")) +
           state.Protocol;
}

} // namespace WindowRules

#pragma once
// WindowRules: the rules the main window applies by itself, as decisions over the form view:
// which pages a work mode shows, which fields a choice or a check box shows or enables, what the
// protection level and the link kind allow.

#include <QString>
#include <QStringList>

class IFormView;
struct ProgramState;

namespace WindowRules {

struct PageSet
{
    QStringList shown;
    QStringList hidden;
    QString active;
};

// The DTU pages for device kind 0, the SMS modem pages otherwise; the position page only with
// ShowJinWei and in the DTU mode; the timed-switch page always.
[[nodiscard]] PageSet WorkModePages(int deviceKind, bool showJinWei);
// Shows and hides the pages; returns the page that becomes active.
QString ApplyWorkMode(IFormView& form, int deviceKind, bool showJinWei);

// Device Type is "Http Modem": URL and Memo(NT), fields and labels, are shown only then (the user's
// choice and a read reply both apply it), and the checks take wider bounds for two intervals.
[[nodiscard]] bool IsHttpModem(const IFormView& form);
void ApplyDeviceType(IFormView& form);
// The device-name panel is shown only while User Protocol is its fourth entry ("ZJDL").
void ApplyUserProtocol(IFormView& form);
// "Above Enable when setting" enables the multi-server choice and the four backup server fields.
void ApplyMultiServerBox(IFormView& form);
// The Data Mode box enables the Data Mode list.
void ApplyDataModeBox(IFormView& form);
// 0 neither Device Type nor User Protocol may be changed, 1 User Protocol only, 9 both, any other
// value neither.
void ApplyProtect(IFormView& form, int protect);

// The search controls, the network settings entry, the port settings entry and the read entries
// of the link kind.
void ApplyLinkKind(IFormView& form, const ProgramState& state);
// Over the network the set and read buttons of the backup numbers and IO alarm settings are usable
// at once (over the serial link they wait for a device to answer the search).
void EnableNetworkSmsButtons(IFormView& form, const ProgramState& state);

// The search button's hint for its current caption.
[[nodiscard]] QString SearchHint(const QString& caption, bool english);
// The exit button's caption, set again whenever the mouse moves over it.
[[nodiscard]] QString ExitCaption(bool english);
// The second status panel in network mode.
[[nodiscard]] QString NetworkProtocolStatus(const ProgramState& state);

} // namespace WindowRules
